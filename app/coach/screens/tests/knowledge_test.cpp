/*
 * Checks the knowledge tab: its one-row dashboard, the web page that row opens, and a separate
 * list screen with the same row. The tests follow a tap from the table to the detail screen pushed
 * on the third tab's stack, then compare the address in its web view with the request that reaches
 * the local server. The detail's tag selects both the page and the title picture. Page requests
 * arrive some time after the push, so they are awaited with runUntil().
 */
#include <gtest/gtest.h>

#include "app/coach/base/ViewControllerBusTickets.h"
#include "app/coach/core/bus_tickets_CommonMgr.h"
#include "app/coach/screens/bus_tickets_KBDetail_ViewController.h"
#include "app/coach/screens/bus_tickets_KBList_TableViewCell.h"
#include "app/coach/screens/bus_tickets_KBList_ViewController.h"
#include "app/coach/screens/bus_tickets_KnowledgebaseDashboard_ViewController.h"
#include "coach_orders_fixture.h"
#include "platform/net/URL.h"
#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/views/Label.h"

using namespace coach_screens_test;

namespace {

class KnowledgeTest : public CoachOrdersTest {
protected:
    // The dashboard is the root of the third tab, so it is the top screen there as long as nothing
    // has been pushed. The cast gives null for another kind of screen.
    std::shared_ptr<bus_tickets_KnowledgebaseDashboard_ViewController> shownDashboard() {
        return std::dynamic_pointer_cast<bus_tickets_KnowledgebaseDashboard_ViewController>(
            openTab(2)->topViewController());
    }

    // Reads the address the web view was asked to load, whether or not the page has come. It is
    // empty before a request is made; the detail's view must be loaded, as the web view is used
    // unchecked.
    static std::string pageOf(const bus_tickets_KBDetail_ViewController& detail) {
        const auto request = detail.webView()->request();
        return request && request->url() ? request->url()->absoluteString() : "";
    }
};

}  // namespace

TEST_F(KnowledgeTest, TheDashboardShowsOneRowThatOpensTheNotesPage) {
    auto dashboard = shownDashboard();
    ASSERT_TRUE(dashboard);
    EXPECT_EQ(dashboard->titleImageViewName(), ViewControllerBusTickets::kKnowledgeTitleImage);
    EXPECT_EQ(dashboard->nibName(), "bus_tickets_KnowledgebaseDashboard_ViewController") << "made with its interface name";
    ASSERT_EQ(ui::TableDriver::visibleRows(*dashboard->tableView()).size(), 1u);
    auto row = std::dynamic_pointer_cast<bus_tickets_KBList_TableViewCell>(
        dashboard->tableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(0, 0)));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->lblContent()->text(), "购票须知");
    auto registered = std::dynamic_pointer_cast<bus_tickets_KBList_TableViewCell>(
        dashboard->tableView()->dequeueReusableCellWithIdentifier(bus_tickets_KBList_TableViewCell::kIdentifier));
    ASSERT_TRUE(registered) << "the row's interface file is registered for its identifier";
    EXPECT_TRUE(registered->imgViewLeft() && registered->lblContent());

    ASSERT_TRUE(ui::TableDriver::tapRow(dashboard->tableView(), ui::IndexPath::forRow(0, 0)));
    finish();
    auto detail = std::dynamic_pointer_cast<bus_tickets_KBDetail_ViewController>(tabStack(2)->topViewController());
    ASSERT_TRUE(detail);
    // Tag 1 stands for the notes page; the next test covers the other branch.
    EXPECT_EQ(detail->tag(), 1);
    EXPECT_TRUE(detail->hidesBottomBarWhenPushed());
    EXPECT_EQ(detail->titleImageViewName(), "bus_tickets_kbdetail_title.png");
    EXPECT_EQ(pageOf(*detail), ServerSettings::value(ServerSettings::kNewHost) + "/serviceapi/coach/instruction");
    // The request is awaited first and finish() then lets the page settle, so the inset is read
    // after loading and not in the middle of it.
    ASSERT_TRUE(loop.runUntil([&] { return !requestsFor("/serviceapi/coach/instruction").empty(); }));
    finish();
    EXPECT_EQ(bus_tickets_CommonMgr::scrollViewFromWebView(detail->webView())->contentInset().top, 64)
        << "the page starts under the see-through bar";
}

TEST_F(KnowledgeTest, ADetailWithAnyOtherTagLoadsTheProcedurePage) {
    openModule();
    auto detail = bus_tickets_KBDetail_ViewController::create();
    // The tag is set before the push, because the push loads the view and with it the page the tag
    // selects.
    detail->setTag(2);
    pushed<bus_tickets_KBDetail_ViewController>(detail, stack());
    EXPECT_EQ(detail->titleImageViewName(), "bus_tickets_kb_workflow_title.png");
    EXPECT_EQ(pageOf(*detail), ServerSettings::value(ServerSettings::kNewHost) + "/coach/web/procedure");
    ASSERT_TRUE(loop.runUntil([&] { return !requestsFor("/coach/web/procedure").empty(); }));
    EXPECT_FALSE(detail->showTabBar());
}

TEST_F(KnowledgeTest, AnUnloadedDetailDropsItsViewsAndLoadsThePageAgainWhenShown) {
    auto dashboard = shownDashboard();
    ASSERT_TRUE(ui::TableDriver::tapRow(dashboard->tableView(), ui::IndexPath::forRow(0, 0)));
    finish();
    auto detail = std::dynamic_pointer_cast<bus_tickets_KBDetail_ViewController>(tabStack(2)->topViewController());
    ASSERT_TRUE(detail);
    // The first request must have arrived before the tab changes, or a late arrival could be
    // mistaken for the reload counted at the end.
    ASSERT_TRUE(loop.runUntil([&] { return requestsFor("/serviceapi/coach/instruction").size() == 1; }));

    // Choosing another tab takes the detail off screen while it stays on its own stack, so the
    // memory warning can drop its view.
    module->setSelectedIndex(0);
    finish();
    ui::ViewController::simulateMemoryWarning();
    EXPECT_FALSE(detail->isViewLoaded());
    EXPECT_FALSE(detail->webView());
    EXPECT_FALSE(detail->spinnerView());
    EXPECT_FALSE(detail->spinnerShadow());

    module->setSelectedIndex(2);
    finish();
    ASSERT_TRUE(detail->webView());
    EXPECT_EQ(pageOf(*detail), ServerSettings::value(ServerSettings::kNewHost) + "/serviceapi/coach/instruction");
    // A count of two shows that the page was fetched afresh; the address alone would also match a
    // web view that never asked again.
    EXPECT_TRUE(loop.runUntil([&] { return requestsFor("/serviceapi/coach/instruction").size() == 2; }));
}

TEST_F(KnowledgeTest, OfflineTheNoteOpensNothingButTheNetworkAlert) {
    auto dashboard = shownDashboard();
    // The network goes down once the dashboard is up, so the tap is the step that meets the
    // missing connection.
    sdk::Reachability::setSimulatedStatus(sdk::NetworkStatus::NotReachable);
    ASSERT_TRUE(ui::TableDriver::tapRow(dashboard->tableView(), ui::IndexPath::forRow(0, 0)));
    finish();
    EXPECT_EQ(alertText(), ViewControllerBusTickets::kNetworkNotAvailable);
    // One screen on the stack is the dashboard itself, so no detail was pushed behind the alert.
    EXPECT_EQ(tabStack(2)->viewControllers().size(), 1u);
}

// This screen is shown in a plain navigation stack outside the module. Its row accepts the tap
// like the dashboard's, but the stack must still hold one screen afterwards.
TEST_F(KnowledgeTest, TheListTwinShowsTheSameRowAndOpensNothing) {
    auto list = bus_tickets_KBList_ViewController::create();
    showInNavigation(list);
    EXPECT_EQ(list->nibName(), "bus_tickets_KBList_ViewController") << "made with its interface name";
    ASSERT_EQ(ui::TableDriver::visibleRows(*list->tableView()).size(), 1u);
    ASSERT_TRUE(ui::TableDriver::tapRow(list->tableView(), ui::IndexPath::forRow(0, 0)));
    finish();
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
}
