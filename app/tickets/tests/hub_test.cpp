#include <gtest/gtest.h>

#include "app/kit/nav/ModalNavigation.h"
#include "app/tickets/TicketsScreens.h"
#include "app/tickets/flight/QVPlaneQueryViewController.h"
#include "app/tickets/hub/QVTicketHomeViewController.h"
#include "app/tickets/train/QVTrainViewController.h"
#include "platform/render/Snapshot.h"
#include "platform/ui/drivers/TouchDriver.h"
#include "platform/ui/drivers/ViewQuery.h"
#include "tickets_fixture.h"

using namespace tickets_test;

namespace {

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
        navigation = std::dynamic_pointer_cast<ui::NavigationController>(
            kit::presentInNavigation(hub, home, kit::HiddenBar::ByBarView));
        finishTransitions();
        return hub;
    }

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
    EXPECT_EQ(sdk::EventAnalytics::events(), (std::vector<Event>{{"飞机票", "票务", ""}}));
    finishTransitions();
    EXPECT_TRUE(std::dynamic_pointer_cast<QVPlaneQueryViewController>(top()));
    popToRoot();

    ASSERT_TRUE(ui::TouchDriver::tap(*hub->railwayButton()));
    EXPECT_EQ(sdk::EventAnalytics::events(), (std::vector<Event>{{"飞机票", "票务", ""}, {"火车票", "票务", ""}}));
    finishTransitions();
    EXPECT_TRUE(std::dynamic_pointer_cast<QVTrainViewController>(top()));
    popToRoot();

    // Back closes the whole ticket area, after the queries came and went.
    ASSERT_TRUE(ui::TouchDriver::tap(*hub->leftButton()));
    finishTransitions();
    EXPECT_FALSE(home->presentedViewController());
}
