#pragma once

// Adds the shell's own screens to the kit's screen table, so that other
// libraries open them by class name: "QVHomePageViewController" and
// "HomeSecondViewController" (properties "modelTitle", a text, and
// "modelListArray", the module records), and "QVNewWebViewController"
// (properties "requestUrl", "titleStr", "subTitleStr", "picStr", "adId"),
// "HomeAllModelViewController" (property "allModeDic", the module lists) and
// the first-run guide "BeginnerViewController" (property "sourceStr", "1"
// from the settings screen).
void registerShellScreens();
