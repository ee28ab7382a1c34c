/*
 * Exercises the orders hub on the tab at index 1 with orders recorded at the centre and, for some
 * of them, a state given by the operator. Showing the hub starts a count; its labels stay empty
 * until the count ends, so tests run the loop until a text appears and only then compare both
 * entries as one string. The later tests follow the tap on each entry, the filter it leaves in the
 * shared order manager, and the hub's life through a memory warning, a missing sign-in and the
 * closing of the module.
 */
#include <gtest/gtest.h>

#include <functional>

#include "app/coach/screens/bus_tickets_LinkPersonMgr_ViewController.h"
#include "app/coach/screens/bus_tickets_MyOrders_ViewController.h"
#include "app/coach/screens/bus_tickets_OrderManagement_ViewController.h"
#include "coach_orders_fixture.h"
#include "platform/render/Snapshot.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/Label.h"

using namespace coach_screens_test;

namespace {

class OrdersHubTest : public CoachOrdersTest {
protected:
    // Gives null when the top screen is of another class. The counts may still be loading on
    // return, so a test that reads them must wait first.
    std::shared_ptr<bus_tickets_OrderManagement_ViewController> shownHub() {
        auto stack = openTab(1);
        return std::dynamic_pointer_cast<bus_tickets_OrderManagement_ViewController>(stack->topViewController());
    }

    // What the hub's entries show: the paid and unpaid counts ("-" when
    // hidden) and whether each picture is the active one.
    static std::string entries(const bus_tickets_OrderManagement_ViewController& hub) {
        // A hidden label reads "-" whatever its text is; a zero count is hidden yet has a text,
        // which is why waiting for a non-empty text also works without paid orders.
        const auto count = [](const ui::Label& label) { return label.isHidden() ? "-" : label.text(); };
        const auto active = [](const ui::ImageView& view) {
            // The state is judged by the picture's name, so renaming the pictures without
            // "_active" would turn each entry grey here.
            return pictureOf(view).find("_active") != std::string::npos ? "active" : "grey";
        };
        // Two paid orders and no unpaid one read "2 active / - grey".
        return count(*hub.lblPaidCount()) + " " + active(*hub.imgPaidBG()) + " / " + count(*hub.lblUnpaidCount()) +
               " " + active(*hub.imgUnpaidBG());
    }
};

}  // namespace

TEST_F(OrdersHubTest, TheHubCountsPaidAndUnpaidOrdersWithTheOperatorsStatesAndIsAGolden) {
    // States 0, 1, 3, 3 and 4 in the centre; the operator confirms the
    // unpaid one and the paid one.
    const int states[] = {0, 1, 3, 3, 4};
    // CO0 is unpaid, CO2 and CO3 are paid with state 3, and CO1 and CO4 fall outside both counts,
    // which gives 2 and 1.
    for (int i = 0; i < 5; ++i) recordOrder("CO" + std::to_string(i), states[i]);
    coachOperator->setOrderState("CO0", 0);
    coachOperator->setOrderState("CO1", 1);
    // Drops what the setup logged, so that the two operator requests expected below come from the
    // hub's own load.
    server.clearLog();
    auto hub = shownHub();
    ASSERT_TRUE(hub);
    ASSERT_TRUE(loop.runUntil([&] { return !hub->lblPaidCount()->text().empty(); }));
    finish();
    EXPECT_EQ(entries(*hub), "2 active / 1 active") << "states 1 and 4 are not counted";
    EXPECT_EQ(requestsFor(std::string(backend::CoachOperator::kServicePath)).size(), 2u)
        << "the operator is asked about the unpaid and the paid order";
    EXPECT_EQ(bus_tickets_OrderMgr::instance()->filterType(), bus_tickets_OrderMgr::kFilterAll);
    EXPECT_EQ(hub->tbItem()->title, "我的订单");
    EXPECT_TRUE(render::snapshotScreen("coach_orders_hub", goldenOptions()));

    // The operator's word counts: the paid order has been fetched meanwhile.
    coachOperator->setOrderState("CO1", 3);
    // Called directly, without showing the hub again; the labels must be emptied before the loop
    // runs, or the wait below would end at once on the old count.
    hub->populateOrderInformation();
    EXPECT_EQ(hub->lblPaidCount()->text(), "") << "both counts are empty while they load";
    ASSERT_TRUE(loop.runUntil([&] { return !hub->lblPaidCount()->text().empty(); }));
    // CO1 now has state 3 from the operator and joins CO2 and CO3, while the centre's record of it
    // was never touched.
    EXPECT_EQ(entries(*hub), "3 active / 1 active");
}

TEST_F(OrdersHubTest, WithoutPaidOrdersThePaidEntryIsGreyHiddenAndOpensNothing) {
    recordOrder("CO0", 0);
    coachOperator->setOrderState("CO0", 0);
    auto hub = shownHub();
    ASSERT_TRUE(loop.runUntil([&] { return !hub->lblPaidCount()->text().empty(); }));
    EXPECT_EQ(entries(*hub), "- grey / 1 active");
    ASSERT_TRUE(ui::TouchDriver::tap(*hub->imgPaidBG()));
    finish();
    // One controller means the hub alone: the grey entry pushed nothing.
    EXPECT_EQ(tabStack(1)->viewControllers().size(), 1u);

    // The counts shown straight from a list: other states are not counted.
    bus_tickets_order_center_orderdetail order;
    std::vector<bus_tickets_order_center_orderdetail> orders;
    // None of these is 0 or 3, so the unpaid entry, active until now, must turn grey as well.
    for (const int state : {1, 2, 4}) {
        order.status = state;
        orders.push_back(order);
    }
    hub->updateOrderSummaryWithOrder(orders);
    EXPECT_EQ(entries(*hub), "- grey / - grey");
}

TEST_F(OrdersHubTest, AnUnloadedHubLetsItsViewsAndRecognisersGoAndCountsAgainWhenShown) {
    recordOrder("CO0", 0);
    coachOperator->setOrderState("CO0", 0);
    auto hub = shownHub();
    ASSERT_TRUE(loop.runUntil([&] { return !hub->lblPaidCount()->text().empty(); }));
    finish();

    // A count on its way when another screen covers the hub and its view
    // goes at a memory warning.
    hub->populateOrderInformation();
    coverAndWarn(hub);
    ASSERT_FALSE(hub->isViewLoaded());
    // The outlets are null while no view is loaded, so a reply that arrives now has no label to
    // write to.
    EXPECT_FALSE(hub->lblPaidCount());
    EXPECT_FALSE(hub->lblUnpaidCount());
    EXPECT_FALSE(hub->imgPaidBG());
    EXPECT_FALSE(hub->imgUnpaidBG());
    EXPECT_FALSE(hub->spinnerView());
    EXPECT_FALSE(hub->paidTapGes());
    EXPECT_FALSE(hub->unpaidTapGes());
    finish();
    EXPECT_FALSE(hub->isViewLoaded()) << "the count that came meanwhile loads no view";

    uncover(hub);
    // The pointer is tested before the text because the label does not exist until the view is
    // loaded again.
    ASSERT_TRUE(loop.runUntil([&] { return hub->lblUnpaidCount() && !hub->lblUnpaidCount()->text().empty(); }));
    finish();
    EXPECT_EQ(entries(*hub), "- grey / 1 active");
    ASSERT_TRUE(ui::TouchDriver::tap(*hub->imgUnpaidBG()));
    finish();
    EXPECT_TRUE(std::dynamic_pointer_cast<bus_tickets_MyOrders_ViewController>(tabStack(1)->topViewController()))
        << "the new entry's recogniser opens the unpaid orders";
}

TEST_F(OrdersHubTest, SignedOutEveryAppearancePresentsTheSignIn) {
    // Has to precede the hub's appearance, which is when the sign-in is presented.
    signIn("");
    auto hub = shownHub();
    ASSERT_EQ(madeNamed("NewLoginViewController").size(), 1u);
    EXPECT_EQ(madeNamed("NewLoginViewController").front()->properties["isComeFromTraffic"].boolValue(), true);
    EXPECT_TRUE(requestsFor("/serviceapi/coach/order/list").empty());
    // Closed without signing in: the hub, shown again, asks again.
    topPresented()->dismissViewControllerAnimated(ui::Animated::No);
    finish();
    // The list keeps the closed screen too, so two means one new sign-in for the second
    // appearance.
    EXPECT_EQ(madeNamed("NewLoginViewController").size(), 2u);
    EXPECT_TRUE(hub->lblPaidCount()->isHidden());
}

TEST_F(OrdersHubTest, TheEntriesSetTheFilterAndPushMyOrdersOrThePassengers) {
    // A grey entry opens nothing, so each entry needs an order of its own. CO3 gets no operator
    // state, since a paid order in state 3 is not asked about.
    recordOrder("CO0", 0);
    recordOrder("CO3", 3);
    coachOperator->setOrderState("CO0", 0);
    auto hub = shownHub();
    ASSERT_TRUE(loop.runUntil([&] { return !hub->lblPaidCount()->text().empty(); }));
    auto stack = tabStack(1);
    // The screen an entry pushed and the filter it set (the hub, shown
    // again, counts all orders once more).
    struct Opened {
        std::shared_ptr<ui::ViewController> screen;
        bool hidesBottomBar;
        std::int32_t filterType;
    };
    // Runs one entry and returns to the hub; the second finish lets the recount end, so the next
    // entry starts from a loaded hub.
    const auto opens = [&](const std::function<void()>& entry) {
        entry();
        finish();
        // Read before the pop: afterwards the hub is on top again and its recount has set the
        // filter back to all orders.
        Opened opened{stack->topViewController(), stack->topViewController()->hidesBottomBarWhenPushed(),
                      bus_tickets_OrderMgr::instance()->filterType()};
        stack->popToRootViewControllerAnimated(ui::Animated::No);
        finish();
        return opened;
    };
    const auto paid = opens([&] { ui::TouchDriver::tap(*hub->imgPaidBG()); });
    EXPECT_TRUE(std::dynamic_pointer_cast<bus_tickets_MyOrders_ViewController>(paid.screen));
    EXPECT_TRUE(paid.hidesBottomBar);
    EXPECT_EQ(paid.filterType, 1);
    EXPECT_EQ(opens([&] { ui::TouchDriver::tap(*hub->imgUnpaidBG()); }).filterType, 2);
    const auto all = opens([&] { ui::TouchDriver::tap(*hub->btnOrderManage()); });
    EXPECT_TRUE(std::dynamic_pointer_cast<bus_tickets_MyOrders_ViewController>(all.screen));
    EXPECT_EQ(all.filterType, 3);
    const auto passengers = opens([&] { ui::TouchDriver::tap(*hub->btnLinkPerson()); });
    EXPECT_TRUE(std::dynamic_pointer_cast<bus_tickets_LinkPersonMgr_ViewController>(passengers.screen));
    EXPECT_TRUE(passengers.hidesBottomBar);
}

// The hub is the root of its stack, so there is nothing to pop and the back button dismisses the
// whole presented module.
TEST_F(OrdersHubTest, TheBackButtonClosesTheModule) {
    shownHub();
    auto back = ui::query::find<ui::Button>(tabStack(1)->navigationBar(), "bus_tickets_back");
    ASSERT_TRUE(back);
    ASSERT_TRUE(ui::TouchDriver::tap(*back));
    finish();
    EXPECT_FALSE(root->presentedViewController());
}
