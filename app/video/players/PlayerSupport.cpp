/*
 * Small stateless helpers shared by the players: an error alert, two-picture buttons, and
 * questions about the screen and the device's orientation. The orientation filter keeps its memory
 * in a variable owned by the caller.
 */
#include "app/video/players/PlayerSupport.h"

#include <algorithm>

#include "platform/ui/alerts/AlertView.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/views/Button.h"

namespace player_support {

void showPlaybackError(const fnd::Error& error) {
    ui::AlertView::create(std::string(kErrorTitle), error.localizedDescription(), {}, std::string(kErrorButton))->show();
}

// Works on an existing button, so its pictures can be swapped without making it again.
void setButtonImages(ui::Button& button, const std::string& normal, const std::string& highlighted) {
    button.setImage(ui::Image::imageNamed(normal), ui::ControlState::Normal);
    button.setImage(ui::Image::imageNamed(highlighted), ui::ControlState::Highlighted);
}

std::shared_ptr<ui::Button> imageButton(const ui::Rect& frame, const std::string& normal,
                                        const std::string& highlighted) {
    auto button = ui::Button::create(frame);
    setButtonImages(*button, normal, highlighted);
    return button;
}

ui::Size landscapeScreenSize() {
    const ui::Size size = ui::Screen::mainScreen().bounds().size;
    // Taking the larger and smaller side gives 568 x 320 whether the bounds read 320 x 568 or 568
    // x 320.
    return {std::max(size.width, size.height), std::min(size.width, size.height)};
}

bool takeDeviceOrientation(std::int64_t& current) {
    const auto orientation = ui::Device::currentDevice().orientation();
    const auto number = static_cast<std::int64_t>(orientation);
    if (orientation == ui::DeviceOrientation::FaceUp || orientation == ui::DeviceOrientation::FaceDown ||
        orientation == ui::DeviceOrientation::Unknown || number == current) {
        // current stays as it was, so lying flat and returning to the same orientation is not
        // reported as a turn.
        return false;
    }
    current = number;
    return true;
}

// An exact match on the height: a taller screen does not count.
bool isTallScreen() { return ui::Screen::mainScreen().bounds().size.height == 568; }

}  // namespace player_support
