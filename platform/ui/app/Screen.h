#pragma once

#include <string>

#include "platform/ui/app/DeviceProfile.h"
#include "platform/ui/geometry/Geometry.h"

namespace ui {

// The main screen (UIScreen), read from the current device profile.
class Screen {
public:
    static Screen& mainScreen();

    Rect bounds() const;           // (0, 0, width, height) in points
    Rect applicationFrame() const;  // bounds less the status bar (20 points at the top)
    double scale() const;
    Size currentModeSize() const;  // pixels: bounds × scale
    double brightness() const { return brightness_; }
    void setBrightness(double value);

private:
    double brightness_ = 0.5;
};

// The device (UIDevice), read from the current device profile.
enum class DeviceOrientation { Unknown = 0, Portrait = 1, PortraitUpsideDown = 2, LandscapeLeft = 3, LandscapeRight = 4, FaceUp = 5, FaceDown = 6 };

class Device {
public:
    static Device& currentDevice();

    std::string systemName() const;
    std::string systemVersion() const;
    std::string model() const;
    std::string localizedModel() const;
    std::string name() const;
    UserInterfaceIdiom userInterfaceIdiom() const;
    bool isMultitaskingSupported() const;

    DeviceOrientation orientation() const { return generating_ > 0 ? orientation_ : DeviceOrientation::Unknown; }
    // Tests turn the device; the orientation is reported only while
    // notifications are being generated, as on the platform.
    void setOrientation(DeviceOrientation o) { orientation_ = o; }
    void beginGeneratingDeviceOrientationNotifications() { ++generating_; }
    void endGeneratingDeviceOrientationNotifications() {
        if (generating_ > 0) --generating_;
    }
    bool isGeneratingDeviceOrientationNotifications() const { return generating_ > 0; }

private:
    DeviceOrientation orientation_ = DeviceOrientation::Portrait;
    int generating_ = 0;
};

}  // namespace ui
