/*
 * Answers screen and device queries from the current DeviceProfile. The profile is read again on
 * each call, so a switched profile shows at once through the same two shared objects. Brightness
 * is the exception here: it is stored in the Screen object and survives a profile switch.
 */
#include "platform/ui/app/Screen.h"

#include <algorithm>

namespace ui {

Screen& Screen::mainScreen() {
    static Screen screen;
    return screen;
}

Rect Screen::bounds() const {
    const DeviceProfile& p = DeviceProfile::current();
    return Rect(0, 0, p.screenSize.width, p.screenSize.height);
}

Rect Screen::applicationFrame() const {
    const DeviceProfile& p = DeviceProfile::current();
    // The height shrinks by as much as the top moves down, so the bottom edge stays put: 320×568
    // with a 20-point bar gives (0, 20, 320, 548).
    return Rect(0, p.statusBarHeight, p.screenSize.width, p.screenSize.height - p.statusBarHeight);
}

double Screen::scale() const { return DeviceProfile::current().scale; }

Size Screen::currentModeSize() const {
    const DeviceProfile& p = DeviceProfile::current();
    return Size(p.screenSize.width * p.scale, p.screenSize.height * p.scale);
}

void Screen::setBrightness(double value) { brightness_ = std::clamp(value, 0.0, 1.0); }

Device& Device::currentDevice() {
    static Device device;
    return device;
}

std::string Device::systemName() const { return DeviceProfile::current().systemName; }
std::string Device::systemVersion() const { return DeviceProfile::current().systemVersion; }
std::string Device::model() const { return DeviceProfile::current().model; }
std::string Device::localizedModel() const { return DeviceProfile::current().localizedModel; }
std::string Device::name() const { return DeviceProfile::current().name; }
UserInterfaceIdiom Device::userInterfaceIdiom() const { return DeviceProfile::current().idiom; }
bool Device::isMultitaskingSupported() const { return DeviceProfile::current().multitaskingSupported; }

}  // namespace ui
