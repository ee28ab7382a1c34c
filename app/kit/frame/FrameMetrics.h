#pragma once

#include "platform/ui/app/DeviceProfile.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/geometry/Color.h"

// The facts every screen frame is laid out from.
namespace kit {

// From system 7 the status bar overlaps the screen: bars start 20 points
// lower and are 20 points taller. Read from the float value of the system
// version text, as the screens always have.
inline bool statusBarOverlaps() { return ui::DeviceProfile::current().systemVersionFloat() >= 7.0; }
inline double statusBarOffset() { return statusBarOverlaps() ? 20.0 : 0.0; }
// The content row of every bar.
inline constexpr double kBarHeight = 44;

inline double screenWidth() { return ui::Screen::mainScreen().bounds().size.width; }
inline double screenHeight() { return ui::Screen::mainScreen().bounds().size.height; }

// The house colours.
inline ui::Color houseBlue() { return ui::Color::rgb255(88, 120, 201); }
inline ui::Color skyBlue() { return ui::Color::rgb255(87, 189, 235); }

}  // namespace kit
