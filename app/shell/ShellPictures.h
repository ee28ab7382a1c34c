#pragma once

#include <string_view>

#include "platform/ui/image/Image.h"

// A picture of the application's own by name. Artwork the bundle does not
// have comes back as a picture without pixels that keeps the name, which the
// renderer draws as a named placeholder box, so a missing picture still
// shows where it belongs.
ui::ImagePtr bundlePictureNamed(std::string_view name);

// Whether the main screen is 568 points high: such screens get pictures of
// their own (the advert, the guide's interface, the help overlays).
bool isScreen568PointsHigh();
