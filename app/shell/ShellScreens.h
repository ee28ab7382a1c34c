#pragma once

// Adds the shell's own screens to the kit's screen table, so that other
// libraries open them by class name: "QVHomePageViewController" and
// "HomeSecondViewController" (properties "modelTitle", a text, and
// "modelListArray", the module records).
void registerShellScreens();
