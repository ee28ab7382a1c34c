#include "app/tickets/ship/ShipOwnBarScreen.h"

#include "platform/ui/controllers/NavigationController.h"

void ShipOwnBarScreen::viewWillAppear(bool animated) {
    BaseOfDravinViewController::viewWillAppear(animated);
    if (auto navigation = navigationController()) {
        barWasHidden_ = navigation->isNavigationBarHidden();
        navigation->setNavigationBarHidden(true, animated ? ui::Animated::Yes : ui::Animated::No);
    }
}

void ShipOwnBarScreen::viewWillDisappear(bool animated) {
    BaseOfDravinViewController::viewWillDisappear(animated);
    if (auto navigation = navigationController()) {
        navigation->setNavigationBarHidden(barWasHidden_, animated ? ui::Animated::Yes : ui::Animated::No);
    }
}
