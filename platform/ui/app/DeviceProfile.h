#pragma once

#include <string>

#include "platform/ui/geometry/Geometry.h"

namespace ui {

enum class UserInterfaceIdiom { Phone = 0, Pad = 1 };

// The facts of the device the application runs on: screen, scale, system
// version, model. One profile is current for the whole process; tests switch
// it (ScopedDeviceProfile) to exercise both sides of the "iOS 7" and
// "568-point screen" branches.
struct DeviceProfile {
    Size screenSize{320, 568};  // points, portrait
    double scale = 2;
    std::string systemName = "iPhone OS";
    std::string systemVersion = "7.0";
    std::string model = "iPhone";
    std::string localizedModel = "iPhone";
    std::string name = "QuviMarsk test phone";
    UserInterfaceIdiom idiom = UserInterfaceIdiom::Phone;
    bool multitaskingSupported = true;
    double statusBarHeight = 20;

    // The default: iPhone, 320×568 @2x (640×1136 pixels), "7.0".
    static DeviceProfile iPhone4Inch() { return {}; }
    // 320×480 @2x (640×960).
    static DeviceProfile iPhone35Inch();
    // 375×667 @2x (750×1334), "8.1".
    static DeviceProfile iPhone47Inch();
    // 414×736 @3x (mode 1242×2208), "8.1".
    static DeviceProfile iPhone55Inch();
    // 768×1024 @2x, idiom pad, model "iPad".
    static DeviceProfile iPad();

    DeviceProfile withSystemVersion(std::string version) const;
    DeviceProfile withModel(std::string m) const;
    DeviceProfile withScale(double s) const;
    DeviceProfile withScreenSize(Size s) const;

    // The float value of the version text ("7.0" → 7.0, "8.1.2" → 8.1), as
    // the platform's floatValue reads it.
    double systemVersionFloat() const;

    // The current profile (the default until one is set).
    static const DeviceProfile& current();
    static void setCurrent(const DeviceProfile& profile);
};

// Sets a profile for a scope (a test) and puts the previous one back.
class ScopedDeviceProfile {
public:
    explicit ScopedDeviceProfile(const DeviceProfile& profile);
    ~ScopedDeviceProfile();
    ScopedDeviceProfile(const ScopedDeviceProfile&) = delete;
    ScopedDeviceProfile& operator=(const ScopedDeviceProfile&) = delete;

private:
    DeviceProfile previous_;
};

}  // namespace ui
