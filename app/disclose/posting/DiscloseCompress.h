#pragma once

// The photo reduction of the tip-off forms: a picture whose longer side is
// above 960 points is redrawn so that side becomes 960, at its proportions;
// a smaller picture (or one without area) is kept as it is. Beside it, the
// JPEG quality that brings a picture near 50,000 bytes and its JPEG form at
// a quality (the forms upload the reduced picture only).

#include <optional>
#include <string>

#include "platform/ui/image/Image.h"

namespace disclose_compress {

inline constexpr double kLongestSide = 960;

// compressedImage: the picture to upload.
ui::ImagePtr compressedImage(const ui::ImagePtr& image);

inline constexpr double kTargetBytes = 50000;

// compressionQuality: 1.0 when the picture's JPEG form at quality 1.0 is at
// most 50,000 bytes long, else 1 - 50,000 / that length.
double compressionQuality(const ui::Image& image);
// compressedData: the JPEG form at `quality`, which must lie within 0...1;
// a quality outside that range (or a picture that does not encode) gives
// nothing.
std::optional<std::string> compressedData(const ui::Image& image, double quality);
// compressedData at compressionQuality.
std::optional<std::string> compressedData(const ui::Image& image);

}  // namespace disclose_compress
