/*
 * Creates the navigation controller and attaches its root screen, telling the root before and
 * after the move.
 */
#include "app/tickettabs/bus_tickets_NavigationController.h"

std::shared_ptr<bus_tickets_NavigationController> bus_tickets_NavigationController::create(ui::ViewControllerPtr root) {
    // A navigation controller given as root is dropped, leaving the same result as a null root.
    if (std::dynamic_pointer_cast<ui::NavigationController>(root)) root.reset();
    auto navigation = std::shared_ptr<bus_tickets_NavigationController>(new bus_tickets_NavigationController(root));
    if (root) {
        root->willMoveToParentViewController(navigation.get());
        navigation->attachChild(root);
        root->didMoveToParentViewController(navigation.get());
    }
    return navigation;
}
