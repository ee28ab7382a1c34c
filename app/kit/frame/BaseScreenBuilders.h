#pragma once

#include <memory>
#include <string>

#include "platform/ui/geometry/Geometry.h"

namespace ui {
class Button;
class Label;
class View;
class ViewController;
}  // namespace ui

// The views and settings the bar-building base screens share.
namespace kit {

// The bar title: clear, "Arial" 20, white, centred.
std::shared_ptr<ui::Label> makeBarTitle(const ui::Rect& frame);
// A hidden custom button; with a normal and highlighted background image
// when names are given.
std::shared_ptr<ui::Button> makeBarButton(const char* name, const ui::Rect& frame, const std::string& normal = {},
                                          const std::string& highlighted = {});
// Gives a freshly loaded screen view the frame a screen takes: the whole
// screen from system 7, below the status bar before, so that the views laid
// out from its height in viewDidLoad fit the screen it will fill.
void sizeViewToScreen(ui::ViewController& screen);
// Sets up a screen from system 7: no extended layout, no inset adjustment.
void adoptFullScreenLayout(ui::ViewController& screen);
// The status-bar offset of a bar-building screen: 20 from system 7, where
// it also adopts the full-screen layout; 0 before.
double adoptStatusBarOffset(ui::ViewController& screen);
// The clear "content" view below a bar whose bottom is at `top`, filling the
// rest of `root`, added to it.
std::shared_ptr<ui::View> addContentViewBelowBar(ui::View& root, double top);

inline constexpr const char* kLoadingText = "正在加载...";

}  // namespace kit
