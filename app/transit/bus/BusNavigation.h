#pragma once

// How the bus screens move on their navigation stack: the bottom-up ripple
// before a search screen comes or goes, and the way back from a stop or
// line detail to the bus main screen.

#include <memory>

#include "platform/base/Value.h"

namespace ui {
class NavigationController;
class ViewController;
}  // namespace ui

namespace bus_navigation {

inline constexpr double kRippleDuration = 0.7;
inline constexpr const char* kTransitionKey = "animation";
inline constexpr const char* kBusMainClassName = "BusMainViewController";

// Adds the 0.7 s "rippleEffect" transition from the bottom to the
// navigation view under "animation".
void addRipple(ui::NavigationController& navigation);
// The ripple, then the push, animated.
void pushWithRipple(ui::NavigationController* navigation, const std::shared_ptr<ui::ViewController>& screen);
// Pops back to the bus main screen when it is on the stack, dropping every
// screen above it; else pops one screen (a detail opened from elsewhere
// has no bus main screen to go back to).
void popToBusMainOrBack(ui::NavigationController* navigation);

// The transfer screens, by name in the screen table: the place search for
// the start (true) or the destination, behind the ripple; a plan with its
// steps; the route map.
void openTransferPlaceSearch(ui::NavigationController* navigation, bool fromBool);
void openTransferPlan(ui::NavigationController* navigation, const base::Dictionary& plan);
void openTransferMap(ui::NavigationController* navigation);

}  // namespace bus_navigation
