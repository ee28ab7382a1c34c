/*
 * Assembles the ship-ticket tab container and returns it without presenting it. A local table
 * pairs each screen with its tab picture and title; a loop wraps each screen in its own navigation
 * controller and configures the tab item. The finished list then goes to the container, and the
 * tab bar's shared look is set last.
 */
#include "app/tickets/hub/ShipTicketModule.h"

#include <string>
#include <vector>

#include "app/tickets/ship/QVMyShipOrderViewController.h"
#include "app/tickets/ship/QVShipTipViewController.h"
#include "app/tickets/ship/QVShipViewController.h"
#include "app/tickettabs/bus_tickets_NavigationController.h"
#include "app/tickettabs/bus_tickets_TabBar.h"
#include "app/tickettabs/bus_tickets_TabBarViewController.h"
#include "app/tickettabs/bus_tickets_ThemeMgr.h"
#include "platform/sdk/analytics/EventAnalytics.h"

namespace tickets {
namespace {

// The two pointers refer to string literals, so they stay valid for as long as the program runs.
struct ShipTab {
    std::shared_ptr<ui::ViewController> screen;
    const char* image;
    const char* title;
};

constexpr double kShipTabBarHeight = 49;
constexpr double kShipTabTitleSize = 10;

// Writes through a reference to the shared appearance object; running it again for a second module
// just sets the same values.
void setShipTabBarLook() {
    auto& look = bus_tickets_TabBar::appearance();
    look.borderBackgroundColor = ui::Color::whiteColor();
    look.tabBarHeight = kShipTabBarHeight;
    const ui::Font font = ui::Font::boldSystemFontOfSize(kShipTabTitleSize);
    look.titleAttributes[ui::ControlState::Normal] = {font, ui::Color::rgb255(125, 125, 125), {}, {}};
    look.titleAttributes[ui::ControlState::Selected] = {font, ui::Color::rgb255(87, 189, 235), {}, {}};
}

}  // namespace

std::shared_ptr<bus_tickets_TabBarViewController> makeShipTicketModule() {
    auto container = bus_tickets_TabBarViewController::create();
    sdk::EventAnalytics::event(kShipTicketEvent, kShipTicketEventLabel);
    const ShipTab shipTabs[] = {
        {QVShipViewController::create(), "bus_tickets_tabbar_order", "在线订单"},
        {QVMyShipOrderViewController::create(), "bus_tickets_tabbar_myorders", "我的订单"},
        {QVShipTipViewController::create(), "bus_tickets_tabbar_kb", "购票须知"},
    };
    std::vector<std::shared_ptr<ui::ViewController>> tabs;
    for (const auto& tab : shipTabs) {
        auto navigation = bus_tickets_NavigationController::create(tab.screen);
        navigation->view()->setBackgroundColor(ui::Color::whiteColor());
        // The item is configured for the navigation controller, since that is what the container
        // holds as a tab, not the screen inside it.
        bus_tickets_ThemeMgr::configureTabBarItemWithImageName(tab.image, tab.title, navigation);
        tabs.push_back(std::move(navigation));
    }
    container->setViewControllers(std::move(tabs));
    // Index 0 refers to the list set just above, so the controllers have to go in first.
    container->setSelectedIndex(0);
    setShipTabBarLook();
    return container;
}

}  // namespace tickets
