/*
 * Holds the values the rest of the UI layer takes as the device it runs on. The presets and the
 * with... methods each work on a copy, so they chain without changing the profile they start from.
 * One process-wide profile is replaced whole by setCurrent, and references from current() then
 * show the new values. ScopedDeviceProfile swaps it for a scope and restores it on destruction, so
 * nested scopes must end in reverse order.
 */
#include "platform/ui/app/DeviceProfile.h"

#include <cstdlib>

namespace ui {

namespace {
DeviceProfile& currentProfile() {
    static DeviceProfile profile;
    return profile;
}
}  // namespace

DeviceProfile DeviceProfile::iPhone35Inch() { return DeviceProfile{}.withScreenSize({320, 480}); }

DeviceProfile DeviceProfile::iPhone47Inch() {
    return DeviceProfile{}.withScreenSize({375, 667}).withSystemVersion("8.1");
}

DeviceProfile DeviceProfile::iPhone55Inch() {
    return DeviceProfile{}.withScreenSize({414, 736}).withScale(3).withSystemVersion("8.1");
}

DeviceProfile DeviceProfile::iPad() {
    DeviceProfile p = DeviceProfile{}.withScreenSize({768, 1024}).withModel("iPad");
    p.idiom = UserInterfaceIdiom::Pad;
    return p;
}

DeviceProfile DeviceProfile::withSystemVersion(std::string version) const {
    DeviceProfile p = *this;
    p.systemVersion = std::move(version);
    return p;
}

DeviceProfile DeviceProfile::withModel(std::string m) const {
    DeviceProfile p = *this;
    // Copied before the move in the next statement, which leaves m without a dependable value.
    p.localizedModel = m;
    p.model = std::move(m);
    return p;
}

DeviceProfile DeviceProfile::withScale(double s) const {
    DeviceProfile p = *this;
    p.scale = s;
    return p;
}

DeviceProfile DeviceProfile::withScreenSize(Size s) const {
    DeviceProfile p = *this;
    p.screenSize = s;
    return p;
}

double DeviceProfile::systemVersionFloat() const { return std::strtod(systemVersion.c_str(), nullptr); }

const DeviceProfile& DeviceProfile::current() { return currentProfile(); }
void DeviceProfile::setCurrent(const DeviceProfile& profile) { currentProfile() = profile; }

// previous_ has to be a copy: current() refers to the very object that setCurrent overwrites.
ScopedDeviceProfile::ScopedDeviceProfile(const DeviceProfile& profile) : previous_(DeviceProfile::current()) {
    DeviceProfile::setCurrent(profile);
}

ScopedDeviceProfile::~ScopedDeviceProfile() { DeviceProfile::setCurrent(previous_); }

}  // namespace ui
