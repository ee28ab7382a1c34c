#pragma once

// The pieces of the electricity detail screens' header: the header picture
// "Public_navDetail_Image.png" and the 50 by 44 back button with its two
// pictures. The screen adds them and gives the button its action.

#include <memory>

#include "platform/ui/geometry/Geometry.h"

namespace ui {
class Button;
class ImageView;
class View;
}  // namespace ui

namespace electricity {

std::shared_ptr<ui::ImageView> detailHeaderImage(const ui::Rect& frame);
// The back button at (0, top).
std::shared_ptr<ui::Button> detailBackButton(double top);
// From system 7 on, starts the screen's view's bounds 20 points up, so a
// layout drawn from y 0 lies below the status bar; a header picture, when
// given, then reaches up behind the status bar (0, -20, 320, 64).
void layOutUnderStatusBar(ui::View& root, ui::View* headerPicture);

}  // namespace electricity
