/*
 * Moves the bus screens on a navigation stack that the caller passes in. The functions taking a
 * pointer leave the stack alone when it is null. The transfer screens are made by name through
 * ScreenTable, with their inputs in a dictionary where they have some.
 */
#include "app/transit/bus/BusNavigation.h"

#include "app/kit/nav/ScreenTable.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/views/Layer.h"

namespace bus_navigation {

void addRipple(ui::NavigationController& navigation) {
    navigation.view()->layer().addAnimation(
        ui::LayerAnimation::transition("rippleEffect", ui::transition::kFromBottom, kRippleDuration), kTransitionKey);
}

void pushWithRipple(ui::NavigationController* navigation, const std::shared_ptr<ui::ViewController>& screen) {
    if (!navigation) return;
    addRipple(*navigation);
    navigation->pushViewController(screen, ui::Animated::Yes);
}

void popToBusMainOrBack(ui::NavigationController* navigation) {
    if (!navigation) return;
    for (const auto& screen : navigation->viewControllers()) {
        // Matched by class name, so this code needs no bus main type. With a stack of home, bus
        // main, line and stop, the line and the stop go in one pop.
        if (screen->className() == kBusMainClassName) {
            navigation->popToViewController(screen, ui::Animated::Yes);
            // Leaving here keeps the single pop below from running as well and ends the walk over
            // a stack that has just changed.
            return;
        }
    }
    navigation->popViewControllerAnimated(ui::Animated::Yes);
}

void openTransferPlaceSearch(ui::NavigationController* navigation, bool fromBool) {
    pushWithRipple(navigation, ScreenTable::makeScreen("NewTransferSearchViewController", {{"fromBool", fromBool}}));
}

void openTransferPlan(ui::NavigationController* navigation, const base::Dictionary& plan) {
    if (!navigation) return;
    const base::Value* found = plan.find("steps");
    // A plan without steps still opens the screen, with an empty Value under "stepsArray".
    const base::Value steps = found ? *found : base::Value();
    navigation->pushViewController(ScreenTable::makeScreen("NewTransferDetailViewConrtroller",
                                                           {{"collectDic", base::Value(plan)}, {"stepsArray", steps}}),
                                   ui::Animated::Yes);
}

void openTransferMap(ui::NavigationController* navigation) {
    if (!navigation) return;
    navigation->pushViewController(ScreenTable::makeScreen("TransferMapViewController"), ui::Animated::Yes);
}

}  // namespace bus_navigation
