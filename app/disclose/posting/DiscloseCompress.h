#pragma once

// The photo reduction of the tip-off forms: a picture whose longer side is
// above 960 points is redrawn so that side becomes 960, at its proportions;
// a smaller picture (or one without area) is kept as it is.

#include "platform/ui/image/Image.h"

namespace disclose_compress {

inline constexpr double kLongestSide = 960;

// compressedImage: the picture to upload.
ui::ImagePtr compressedImage(const ui::ImagePtr& image);

}  // namespace disclose_compress
