#pragma once

// What the video screens' players share: the playback error alert, the
// image buttons of their bars and the landscape screen size.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/foundation/Error.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/geometry/Geometry.h"

namespace ui {
class Button;
}

namespace player_support {

inline constexpr const char* kErrorTitle = "错误";
inline constexpr const char* kErrorButton = "确定";

// The alert "错误" with the error's description and the one button "确定".
void showPlaybackError(const fnd::Error& error);

// A custom button of a bar with its normal and highlighted pictures.
std::shared_ptr<ui::Button> imageButton(const ui::Rect& frame, const std::string& normal,
                                        const std::string& highlighted);
void setButtonImages(ui::Button& button, const std::string& normal, const std::string& highlighted);

// The screen's long side (width) and short side (height).
ui::Size landscapeScreenSize();

// Whether the main screen is the tall (568 points) one, which the players
// lay out on their own.
bool isTallScreen();

// Whether a turn of the device is one the movie screens follow: not face up
// or down, not undetermined, and not the orientation they last acted on
// (kept as the device orientation's number), which it then becomes.
bool takeDeviceOrientation(std::int64_t& current);

}  // namespace player_support
