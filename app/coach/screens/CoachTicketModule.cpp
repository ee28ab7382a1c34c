/*
 * Assembles the coach module's tab container. Each tab's first screen is wrapped in a navigation
 * controller of its own, so a push in one tab leaves the others' stacks alone. The tab bar's look
 * is set last, on an object shared by the class and not on this container.
 */
#include "app/coach/screens/CoachTicketModule.h"

#include "app/coach/screens/bus_tickets_KnowledgebaseDashboard_ViewController.h"
#include "app/coach/screens/bus_tickets_OrderDashboard_ViewController.h"
#include "app/coach/screens/bus_tickets_OrderManagement_ViewController.h"
#include "app/tickettabs/bus_tickets_NavigationController.h"
#include "app/tickettabs/bus_tickets_TabBar.h"
#include "app/tickettabs/bus_tickets_TabBarViewController.h"
#include "app/tickettabs/bus_tickets_ThemeMgr.h"

namespace coach {
namespace {

constexpr double kCoachTabBarHeight = 49;
constexpr double kCoachTabTitleSize = 10;

// Writes to the shared appearance object, so the change isn't limited to the container being
// built. Calling it again writes the same values. The Normal and Selected titles differ in colour
// alone, which keeps a title's width the same when its tab is chosen.
void setCoachTabBarLook() {
    auto& look = bus_tickets_TabBar::appearance();
    look.borderBackgroundColor = ui::Color::whiteColor();
    look.tabBarHeight = kCoachTabBarHeight;
    const ui::Font font = ui::Font::boldSystemFontOfSize(kCoachTabTitleSize);
    look.titleAttributes[ui::ControlState::Normal] = {font, ui::Color::rgb255(125, 125, 125), {}, {}};
    look.titleAttributes[ui::ControlState::Selected] = {font, ui::Color::rgb255(87, 189, 235), {}, {}};
}

}  // namespace

std::shared_ptr<bus_tickets_TabBarViewController> makeCoachTicketModule() {
    auto container = bus_tickets_TabBarViewController::create();
    auto navigation = bus_tickets_NavigationController::create(bus_tickets_OrderDashboard_ViewController::create());
    navigation->view()->setBackgroundColor(ui::Color::whiteColor());
    bus_tickets_ThemeMgr::configureTabBarItemWithImageName("bus_tickets_tabbar_order", "在线订单", navigation);
    // The orders hub brings its own tab item ("我的订单").
    auto orders = bus_tickets_NavigationController::create(bus_tickets_OrderManagement_ViewController::create());
    orders->view()->setBackgroundColor(ui::Color::whiteColor());
    auto knowledge =
        bus_tickets_NavigationController::create(bus_tickets_KnowledgebaseDashboard_ViewController::create());
    knowledge->view()->setBackgroundColor(ui::Color::whiteColor());
    bus_tickets_ThemeMgr::configureTabBarItemWithImageName("bus_tickets_tabbar_kb", "购票须知", knowledge);
    // The order here is the order of the tabs, and the index below counts in it: 0 is the search
    // dashboard.
    container->setViewControllers({navigation, orders, knowledge});
    container->setSelectedIndex(0);
    setCoachTabBarLook();
    return container;
}

}  // namespace coach
