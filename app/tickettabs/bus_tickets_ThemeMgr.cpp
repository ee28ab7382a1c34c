/*
 * Builds the two-state tab items and sends a chosen tab back to its root screen. Items go to the
 * screen on top of a navigation stack, not to the stack itself. Both selection callbacks, the
 * container's and the platform tab bar's, end in the same pop, which leaves a controller that is
 * no navigation controller untouched.
 */
#include "app/tickettabs/bus_tickets_ThemeMgr.h"

#include "app/tickettabs/bus_tickets_TabBar.h"
#include "app/tickettabs/bus_tickets_TabScreen.h"
#include "platform/base/Format.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/image/Image.h"

namespace {

void popToFirstScreen(ui::ViewController& controller) {
    if (auto* navigation = dynamic_cast<ui::NavigationController*>(&controller)) {
        navigation->popToRootViewControllerAnimated(ui::Animated::No);
    }
}

}  // namespace

std::shared_ptr<bus_tickets_ThemeMgr> bus_tickets_ThemeMgr::instance() {
    // The static pointer keeps the manager alive for the whole process, so a delegate held weakly,
    // as the container holds it, does not expire.
    static const auto shared = std::make_shared<bus_tickets_ThemeMgr>();
    return shared;
}

void bus_tickets_ThemeMgr::setRootTabVC(const std::shared_ptr<bus_tickets_TabBarViewController>& container) {
    rootTabVC_ = container;
    // Null clears the stored container but leaves the delegate of the earlier one set.
    if (container) container->setDelegate(instance());
}

void bus_tickets_ThemeMgr::configureTabBarItemWithImageName(const std::string& imageName, const std::string& text,
                                                            const std::shared_ptr<ui::ViewController>& controller) {
    if (!controller) return;
    // "bus" gives "bus_selected" for the highlighted picture.
    auto highlighted = ui::Image::imageNamed(base::format(kSelectedImageFormat, imageName));
    auto item = bus_tickets_TabBarItem::initWithTitle(text, ui::Image::imageNamed(imageName), highlighted, 0);
    ui::TitleTextAttributes normal, selected;
    normal.textColor = ui::Color::rgb255(125, 125, 125);
    selected.textColor = ui::Color::rgb255(87, 189, 235);
    item->setTitleTextAttributes(normal, ui::ControlState::Normal);
    item->setTitleTextAttributes(selected, ui::ControlState::Selected);
    auto screen = controller;
    if (auto navigation = std::dynamic_pointer_cast<ui::NavigationController>(controller)) {
        screen = navigation->topViewController();
    }
    // An empty navigation stack has no top screen, so the item is dropped.
    if (!screen) return;
    auto* tabScreen = dynamic_cast<bus_tickets_TabScreen*>(screen.get());
    // holdTabItem both offers the item and reports whether it was kept, so call it once.
    if (!tabScreen || !tabScreen->holdTabItem(item)) {
        // A screen on another base shows its own tab item in the bar, so
        // the item goes there rather than being lost.
        screen->setTabBarItem(item);
    }
}

void bus_tickets_ThemeMgr::bus_tickets_TabBarViewControllerDidSelectedViewControllerAtIndex(
    bus_tickets_TabBarViewController&, const std::shared_ptr<ui::ViewController>& controller, std::size_t) {
    if (controller) popToFirstScreen(*controller);
}

void bus_tickets_ThemeMgr::didSelectViewController(ui::TabBarController&, ui::ViewController& controller) {
    popToFirstScreen(controller);
}
