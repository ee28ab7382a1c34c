#pragma once

// Adds the shell's own screens to the kit's screen table, so that other
// libraries open them by class name: "QVHomePageViewController" and
// "HomeSecondViewController" (properties "modelTitle", a text, and
// "modelListArray", the module records), and "QVNewWebViewController"
// (properties "requestUrl", "titleStr", "subTitleStr", "picStr", "adId"),
// the all-modules screen "HomeAllModelViewController" (property "allModeDic", the module lists),
// the first-run guide "BeginnerViewController" (property "sourceStr", "1"
// from the settings screen), the module screens "QDRNumMainViewController"
// (the phone-number directory) and "QVCateVC" (the food guide), and the web
// modules
// "MutableOprationWebViewController" (health) and "PublicWebViewController"
// (public payment; both "requestUrl" and "navType"),
// "QVYingYongViewController" ("requestUrl"), "GameCenterWebViewController",
// "QVFilmViewController" and "ShowWebViewController" ("webViewURL").
void registerShellScreens();
