#pragma once

// The plain named views the tip-off screens and cells are built of: a
// label on a clear ground in the system font, and a picture from the
// bundle.

#include <memory>

#include "platform/ui/geometry/Color.h"
#include "platform/ui/geometry/Geometry.h"

namespace ui {
class ImageView;
class Label;
}  // namespace ui

namespace disclose_views {

std::shared_ptr<ui::Label> makeLabel(const char* name, const ui::Rect& frame, double fontSize,
                                     const ui::Color& colour = ui::Color::blackColor());
std::shared_ptr<ui::ImageView> makePicture(const char* name, const ui::Rect& frame, const char* imageName);

}  // namespace disclose_views
