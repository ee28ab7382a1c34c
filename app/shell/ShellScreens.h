#pragma once

// Adds the shell's own screens to the kit's screen table, so that other
// libraries open them by class name (properties in brackets):
//   "QVHomePageViewController"
//   "HomeSecondViewController"          ("modelTitle", "modelListArray")
//   "QVNewWebViewController"            ("requestUrl", "titleStr",
//                                        "subTitleStr", "picStr", "adId")
//   "HomeAllModelViewController"        ("allModeDic", the module lists)
//   "BeginnerViewController"            ("sourceStr": "1" from settings)
//   "QDRNumMainViewController"          the phone-number directory
//   "QVCateVC"                          the food guide
//   "MutableOprationWebViewController"  health ("requestUrl", "navType")
//   "PublicWebViewController"           public payment ("requestUrl",
//                                        "navType")
//   "QVYingYongViewController"          the market ("requestUrl")
//   "GameCenterWebViewController", "QVFilmViewController"
//   "ShowWebViewController"             a browser page ("webViewURL")
void registerShellScreens();
