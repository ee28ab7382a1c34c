#pragma once

// The cashier's pictures, in "LMPayResources.bundle" of the main bundle,
// and the colours its screens share.

#include "platform/ui/image/Image.h"
#include "platform/ui/geometry/Color.h"

namespace lmpay {

inline constexpr const char* kBackImage = "LMPayResources.bundle/lmpay_titlebar_back_blue";
inline constexpr const char* kSeparateLine = "LMPayResources.bundle/lmpay_separate_line";
inline constexpr const char* kChecked = "LMPayResources.bundle/lmpay_checked.png";
inline constexpr const char* kUnchecked = "LMPayResources.bundle/lmpay_unchecked.png";
inline constexpr const char* kButtonBackground = "LMPayResources.bundle/lmpay_button_bg_orange.png";

// The cashier's title colour, RGB 92, 190, 233.
inline ui::Color titleBlue() { return ui::Color::rgb255(92, 190, 233); }

}  // namespace lmpay
