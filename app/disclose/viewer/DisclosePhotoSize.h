#pragma once

// The size a loaded tip-off photo is shown at in a detail screen: its own,
// or 250 points wide at its proportions when it is wider.

#include "platform/ui/geometry/Geometry.h"

namespace disclose_photo {

inline constexpr double kMaxPhotoWidth = 250;

inline ui::Size setNowImage(const ui::Size& size) {
    if (size.width <= kMaxPhotoWidth || size.width <= 0) return size;
    return ui::Size(kMaxPhotoWidth, size.height * (kMaxPhotoWidth / size.width));
}

}  // namespace disclose_photo
