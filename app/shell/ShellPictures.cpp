/*
 * Finds bundle pictures, with a named empty one for those missing, and recognises the 568-point
 * screen.
 */
#include "app/shell/ShellPictures.h"

#include "platform/ui/app/Screen.h"

#include <cmath>
#include <limits>
#include <memory>
#include <string>

ui::ImagePtr bundlePictureNamed(std::string_view name) {
    if (auto picture = ui::Image::imageNamed(name)) return picture;
    return std::make_shared<ui::Image>(std::make_shared<ui::PixelBuffer>(), 1.0, std::string(name),
                                       ui::ImageFormat::Unknown);
}

bool isScreen568PointsHigh() {
    // An exact match in effect: 480 and 667 both fail.
    return std::fabs(ui::Screen::mainScreen().bounds().size.height - 568) < std::numeric_limits<double>::epsilon();
}
