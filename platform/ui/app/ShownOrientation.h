#pragma once

#include <optional>

#include "platform/ui/app/Application.h"

namespace ui {

// The orientation of the interface the key window shows, read from its
// views: a shown view that covers the whole window and is turned a quarter
// (a full-screen player's picture, or an interface turned to landscape) puts
// the interface on its side, +90° landscape-right (its top along the screen's
// right edge), −90° landscape-left; the front-most such view decides. Nothing
// when no view is turned so. The status bar, the alerts and the window's turn
// follow it, so they stand the way the screen under them does.
std::optional<InterfaceOrientation> turnedInterfaceOrientation();

// The orientation the status bar is drawn in: the turned interface's, else
// the one the application set.
InterfaceOrientation shownStatusBarOrientation();

}  // namespace ui
