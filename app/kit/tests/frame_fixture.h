#pragma once

// The fixture of the screen-frame tests: a fresh application on a chosen
// device over the application's own bundle and appearance, and the main
// loop on a virtual clock.

#include <string>

#include "app/kit/tests/kit_test_support.h"
#include "platform/ui/app/DeviceProfile.h"

namespace frame_test {

// The devices the frame is checked on: 320 and 375 points wide, before and
// from system 7.
inline ui::DeviceProfile device(double width, const std::string& version) {
    ui::DeviceProfile profile = width == 375 ? ui::DeviceProfile::iPhone47Inch() : ui::DeviceProfile::iPhone4Inch();
    return profile.withSystemVersion(version);
}

class FrameTest : public kit_test::ScreenTest {
protected:
    FrameTest() { openAppScreen(QV_RESOURCES_DIR, device(320, "7.0")); }
};

}  // namespace frame_test
