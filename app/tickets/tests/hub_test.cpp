/*
 * Checks the ticket hub and the ship module that it opens. The hub is presented over a home screen
 * inside its own navigation controller; flight and train entries push their query screens there,
 * while the ship entry presents a separate tab module on top. Each entry also records an analytics
 * event, and the events add up during a test. The module's look is checked by one shared helper,
 * because it can be opened from the hub or directly by name and must come out the same.
 */
#include <gtest/gtest.h>

#include "app/kit/nav/ModalNavigation.h"
#include "app/kit/nav/NavigationBarBackground.h"
#include "app/tickets/TicketsScreens.h"
#include "app/tickets/flight/QVPlaneQueryViewController.h"
#include "app/tickets/hub/QVTicketHomeViewController.h"
#include "app/tickets/train/QVTrainViewController.h"
#include "app/tickettabs/bus_tickets_TabBar.h"
#include "app/tickettabs/bus_tickets_TabBarViewController.h"
#include "app/tickettabs/bus_tickets_ThemeMgr.h"
#include "platform/render/Snapshot.h"
#include "platform/ui/drivers/TouchDriver.h"
#include "platform/ui/drivers/ViewQuery.h"
#include "tickets_fixture.h"

using namespace tickets_test;

namespace {

// Besides the hub itself this fixture looks after state shared by the whole process, the bar
// painting and the tab bar's appearance, which would otherwise reach the next test.
class TicketHubTest : public TicketsTest {
protected:
    // The hub as the home page opens it: by class name, presented over the
    // home screen as the root of a navigation controller with a hidden bar.
    std::shared_ptr<QVTicketHomeViewController> openHub() {
        registerTicketsScreens();
        home = ui::ViewController::create();
        window->setRootViewController(home);
        EXPECT_TRUE(loop.settle());
        auto hub = std::dynamic_pointer_cast<QVTicketHomeViewController>(
            ScreenTable::makeScreen("QVTicketHomeViewController", {}));
        EXPECT_TRUE(hub);
        if (!hub) return nullptr;
        // Keeps the presented controller in the fixture's navigation member, so the tests can
        // reach the hub's stack and what is presented over it.
        navigation = std::dynamic_pointer_cast<ui::NavigationController>(
            kit::presentInNavigation(hub, home, kit::HiddenBar::ByBarView));
        finishTransitions();
        return hub;
    }

    void TearDown() override {
        // Taken out even if the test did not install it; one test does, to have the bars painted.
        NavigationBarBackground::uninstall();
        TicketsTest::TearDown();
        // The appearance is a static object that outlives the module, so it is set back to its
        // defaults for the next test.
        bus_tickets_TabBar::appearance() = {};
    }

    // The ship module's look: three tabs, the first chosen, under a
    // 49-point bar with light-blue and grey titles.
    static void expectShipModule(bus_tickets_TabBarViewController& module) {
        auto bar = module.tabBar();
        ASSERT_TRUE(bar);
        // The bar's top is at 568 - 49 = 519 and its bottom at the screen's edge.
        EXPECT_EQ(bar->frame(), ui::Rect(0, 568 - 49, 320, 49)) << "built 44 high, 49 keeping its bottom";
        ASSERT_EQ(bar->buttons().size(), 3u);
        // The buttons get their frames during layout, so it is forced before they are read.
        bar->layoutIfNeeded();
        const char* titles[] = {"在线订单", "我的订单", "购票须知"};
        // Buttons are 106 wide and start 107 apart, which leaves a one-point gap: 0 to 106, 107 to
        // 213, and 214 to 320, the right edge of the screen.
        const double xs[] = {0, 107, 214};
        for (std::size_t i = 0; i < 3; ++i) {
            auto button = bar->buttons()[i];
            EXPECT_EQ(button->currentTitle(), titles[i]);
            EXPECT_EQ(button->frame().origin.x, xs[i]);
            EXPECT_EQ(button->frame().size.width, 106);
            EXPECT_EQ(button->titleLabel()->font(), ui::Font::boldSystemFontOfSize(10));
            // Only the chosen tab, the first, has the light-blue title.
            EXPECT_EQ(button->currentTitleColor(),
                      i == 0 ? ui::Color::rgb255(87, 189, 235) : ui::Color::rgb255(125, 125, 125));
        }
        EXPECT_EQ(bar->borderBackgroundColor(), ui::Color::whiteColor());
        EXPECT_EQ(module.selectedIndex(), std::optional<std::size_t>(0));
        EXPECT_EQ(module.viewControllers()[0]->view()->superview(), module.view());
        // The theme manager is shared, and it must point at this module and not at one built
        // earlier.
        EXPECT_EQ(bus_tickets_ThemeMgr::instance()->rootTabVC().get(), &module);
    }

    // Kept by the fixture to ask what is presented over it: the hub's controller while the area is
    // open, null once it is closed.
    std::shared_ptr<ui::ViewController> home;
};

}  // namespace

TEST_F(TicketHubTest, TheCoachScreenIsTheHubUnderItsOwnBar) {
    auto hub = openHub();
    ASSERT_TRUE(hub);
    ASSERT_TRUE(navigation);
    EXPECT_EQ(home->presentedViewController(), navigation);
    EXPECT_EQ(hub->titleLabel()->text(), "票务");
    EXPECT_FALSE(hub->leftButton()->isHidden());
    EXPECT_EQ(hub->leftButton()->tag(), 1);
    EXPECT_TRUE(ui::query::findByText(hub->view(), "飞机票"));
    EXPECT_TRUE(ui::query::findByText(hub->view(), "火车票"));
    EXPECT_TRUE(render::snapshotScreen("ticket_hub", goldenOptions()));
}

TEST_F(TicketHubTest, EachEntryRecordsItsEventAndPushesItsQuery) {
    auto hub = openHub();
    ASSERT_TRUE(hub);
    using Event = sdk::EventAnalytics::Event;

    ASSERT_TRUE(ui::TouchDriver::tap(*hub->planeButton()));
    // Read before the transition ends, so the event is known to be recorded by the tap and not by
    // the arrival of the next screen.
    EXPECT_EQ(sdk::EventAnalytics::events(), (std::vector<Event>{{"飞机票", "票务", ""}}));
    finishTransitions();
    EXPECT_TRUE(std::dynamic_pointer_cast<QVPlaneQueryViewController>(top()));
    popToRoot();

    ASSERT_TRUE(ui::TouchDriver::tap(*hub->railwayButton()));
    // The record is not cleared between the taps, so both events are expected, in the order of the
    // taps.
    EXPECT_EQ(sdk::EventAnalytics::events(), (std::vector<Event>{{"飞机票", "票务", ""}, {"火车票", "票务", ""}}));
    finishTransitions();
    EXPECT_TRUE(std::dynamic_pointer_cast<QVTrainViewController>(top()));
    popToRoot();

    // Back closes the whole ticket area, after the queries came and went.
    ASSERT_TRUE(ui::TouchDriver::tap(*hub->leftButton()));
    finishTransitions();
    EXPECT_FALSE(home->presentedViewController());
}

TEST_F(TicketHubTest, ShipTicketPresentsTheShipModuleWithItsThreeTabs) {
    // The module's bars as the running application paints them.
    NavigationBarBackground::install();
    auto hub = openHub();
    ASSERT_TRUE(hub);
    // Called directly instead of through a button of the hub.
    hub->shipTicket();
    finishTransitions();
    EXPECT_EQ(sdk::EventAnalytics::events(), (std::vector<sdk::EventAnalytics::Event>{{"船票", "票务", ""}}));
    // The module is presented over the hub's navigation controller, not pushed onto it, which is
    // why it is looked up as the presented controller.
    auto module = std::dynamic_pointer_cast<bus_tickets_TabBarViewController>(navigation->presentedViewController());
    ASSERT_TRUE(module);
    expectShipModule(*module);
    for (const auto& tab : module->viewControllers()) {
        auto stack = std::dynamic_pointer_cast<ui::NavigationController>(tab);
        ASSERT_TRUE(stack);
        EXPECT_EQ(stack->view()->backgroundColor(), ui::Color::whiteColor());
    }
    EXPECT_TRUE(render::snapshotScreen("ship_ticket_module", goldenOptions()));

    // The other two tabs hold my ship orders and the purchase notes, by name.
    auto tabTop = [&](std::size_t tab) {
        // Each tab is wrapped in its own navigation controller, so the screen it holds is the top
        // of that stack.
        return std::dynamic_pointer_cast<ui::NavigationController>(module->viewControllers()[tab])->topViewController();
    };
    EXPECT_EQ(tabTop(1)->className(), "QVMyShipOrderViewController");
    EXPECT_EQ(tabTop(2)->className(), "QVShipTipViewController");
}

TEST_F(TicketHubTest, TheShipModuleOpensByNameAsTheHubMakesIt) {
    registerTicketsScreens();
    home = ui::ViewController::create();
    window->setRootViewController(home);
    ASSERT_TRUE(loop.settle());
    // Making the screen by this name already records the ship event, before anything is presented,
    // so the entry counts the same as when the hub opens it.
    auto module = std::dynamic_pointer_cast<bus_tickets_TabBarViewController>(ScreenTable::makeScreen("shipTicket"));
    ASSERT_TRUE(module);
    EXPECT_EQ(sdk::EventAnalytics::events(), (std::vector<sdk::EventAnalytics::Event>{{"船票", "票务", ""}}));
    kit::presentInNavigation(module, home);
    finishTransitions();
    expectShipModule(*module);
}
