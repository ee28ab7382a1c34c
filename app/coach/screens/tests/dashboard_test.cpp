/*
 * Runs the coach search screen through the whole module, from opening it to the pushed schedules
 * and the order confirmation. The tests put routes or stations into the shared core manager, open
 * the module, tap its buttons and rows, and read the outcome from the screen on top of the first
 * tab's stack, from the manager and from the requests the local server received. Time is virtual,
 * so finish() has to follow a tap before its push, alert or request can be checked. The core
 * manager lives on across openings within one test and is released between tests.
 */
#include <gtest/gtest.h>

#include "app/coach/base/ViewControllerBusTickets.h"
#include "app/coach/screens/CoachTravelDay.h"
#include "app/coach/screens/bus_tickets_BusNumbers_ViewController.h"
#include "app/coach/screens/bus_tickets_ConfirmOrder_ViewController.h"
#include "app/tickettabs/bus_tickets_TabBar.h"
#include "coach_screens_fixture.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/render/Snapshot.h"
#include "platform/ui/nib/NibRegistry.h"
#include "platform/ui/drivers/TableDriver.h"
#include "platform/ui/drivers/TextInputDriver.h"
#include "platform/ui/drivers/TouchDriver.h"
#include "platform/ui/textinput/TextField.h"
#include "platform/ui/views/Button.h"

using namespace coach_screens_test;

namespace {

// The accessor names run against what the buttons do: btnPickFrom opens the destination picker and
// shows the destination, while btnPickTo and txtTo belong to the departure.
class DashboardTest : public CoachScreenTest {
protected:
    // A button without a title for the normal state reads as an empty string, so a wrong title
    // fails as a plain comparison.
    static std::string title(const std::shared_ptr<ui::Button>& button) {
        return button->titleForState(ui::ControlState::Normal).value_or("");
    }
    // Flattens the stored history to "from→to" strings in the manager's own order, newest first,
    // so that one comparison covers content, order and duplicates.
    static std::vector<std::string> routes() {
        std::vector<std::string> found;
        for (const auto& route : bus_tickets_CoreMgr::instance()->favoriteRoutes()) {
            found.push_back(route["fromSiteName"].stringValue() + "→" + route["toAddress"].stringValue());
        }
        return found;
    }
    // Stores a route without going through the pickers. The codes are built from the names, so
    // 汽车东站 to 温州 gets "C汽车东站" and "D温州", and a test can tell a code from a name and one end of the
    // route from the other.
    static void remember(const std::string& from, const std::string& to) {
        bus_tickets_CoreMgr::instance()->addFavoriteRouteFromAreaCode("C" + from, from, to, "D" + to);
    }
};

}  // namespace

// Both routes are stored before the module opens, so the rows checked are those of the first
// showing and not the effect of a later refresh.
TEST_F(DashboardTest, OpenedByNameTheModuleShowsTheDashboardWithItsHistoryInTheOrderTab) {
    remember("宁波北站", "杭州");
    remember("汽车东站", "温州");
    auto dashboard = openModule();
    ASSERT_TRUE(dashboard);
    // The fixture clears the theme manager's root tab controller before each test, so finding the
    // module there shows that this opening recorded it.
    EXPECT_EQ(bus_tickets_ThemeMgr::instance()->rootTabVC(), module);
    EXPECT_TRUE(ui::query::findByText(module->view(), "在线订单"));
    EXPECT_EQ(title(dashboard->btnPickFrom()), "点击选择");
    EXPECT_EQ(title(dashboard->btnPickDate()), "3月1日");
    EXPECT_EQ(bus_tickets_CoreMgr::instance()->selectedBusDate(), sdk::CalendarMonthView::dayDate(2024, 3, 1))
        << "the start of today";
    ASSERT_EQ(dashboard->favoriteRouteTblView()->numberOfRowsInSection(0), 2);
    // 汽车东站 to 温州 was stored second and must be in row 0, since the latest route leads the list.
    auto newest = std::dynamic_pointer_cast<bus_tickets_HistoricSearchItemTableViewCell>(
        dashboard->favoriteRouteTblView()->cellForRowAtIndexPath(ui::IndexPath::forRow(0, 0)));
    ASSERT_TRUE(newest);
    EXPECT_EQ(newest->lblContent()->text(), "汽车东站至温州");
    // The rows come from their interface file, registered on first use.
    EXPECT_TRUE(ui::NibRegistry::contains(bus_tickets_HistoricSearchItemTableViewCell::kInterfaceFileName));
    // Dequeuing by identifier has the table build the cell itself. A cell made directly by the
    // screen would pass the checks above but not this one.
    EXPECT_TRUE(std::dynamic_pointer_cast<bus_tickets_HistoricSearchItemTableViewCell>(
        dashboard->favoriteRouteTblView()->dequeueReusableCellWithIdentifier(
            bus_tickets_HistoricSearchItemTableViewCell::kIdentifier)))
        << "the table makes the rows from the registered file";
    EXPECT_EQ(newest->backgroundColor(), ui::Color::clearColor());
    EXPECT_EQ(dashboard->favoriteRouteTblView()->rectForRowAtIndexPath(ui::IndexPath::forRow(1, 0)).size.height, 37);
    EXPECT_TRUE(render::snapshotScreen("coach_dashboard", goldenOptions()));
}

// 09:00 plus 7.5 hours is 16:30 and plus 14.99 hours is 23:59:24, both on 1 March in UTC+8; plus
// 15.01 hours is 00:00:36 on 2 March. At that last moment GMT is still on 1 March, so a day
// counted in GMT would fail the third case.
TEST_F(DashboardTest, LateInTheEveningTheTravelDayIsStillTodayOnEveryScreenAndInTheRequest) {
    // The clock starts at 09:00 in UTC+8; the day turns at local midnight,
    // not when GMT's day turns (16:00 here).
    struct Case {
        double hoursLater;
        const char* button;
        const char* sent;
    } cases[] = {
        {7.5, "3月1日", "2024-03-01"},
        {14.99, "3月1日", "2024-03-01"},
        {15.01, "3月2日", "2024-03-02"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hoursLater);
        // The clock is set before the module opens because the dashboard shows the day that holds
        // at its opening. Each offset counts from the fixed start, not from the previous case.
        loop.setNow(testkit::MainLoop::kStartDate + c.hoursLater * 3600);
        auto manager = bus_tickets_CoreMgr::instance();
        // The stations go straight into the manager, so the schedules screen can be pushed without
        // the pickers and still has a route to ask about.
        manager->setSelectedFromAreaCode("DL01");
        manager->setSelectedFromSiteName("宁波北站");
        manager->setSelectedDstCode("DD01");
        manager->setSelectedDstName("杭州");
        auto dashboard = openModule();
        ASSERT_TRUE(dashboard);
        EXPECT_EQ(title(dashboard->btnPickDate()), c.button);
        // The queries of the earlier cases stay with the server, so the count is taken before the
        // push and exactly one more is expected after it.
        const std::size_t before = queriesFor("/serviceapi/coach/residueQuery").size();
        auto schedules = bus_tickets_BusNumbers_ViewController::create();
        stack()->pushViewController(schedules, ui::Animated::No);
        finish();
        EXPECT_EQ(schedules->lblDate()->text(), c.sent);
        // The step to the previous day is off when the screen takes the held day for today, so
        // this fails if its reckoning of today differs from the dashboard's.
        EXPECT_FALSE(schedules->btnPrevious()->isEnabled()) << "the day held is today";
        const auto asked = queriesFor("/serviceapi/coach/residueQuery");
        ASSERT_EQ(asked.size(), before + 1);
        EXPECT_EQ(asked.back()["departdate"].stringValue(), c.sent);
    }
}

TEST_F(DashboardTest, OfflineNeitherTheDestinationPickerNorTheSearchOpens) {
    auto dashboard = openModule();
    // A departure code and a destination title are in place before the taps, so a missing station
    // cannot be what stops either button. The network goes down after the module has opened.
    bus_tickets_CoreMgr::instance()->setSelectedFromAreaCode("DL01");
    dashboard->btnPickFrom()->setTitle("杭州", ui::ControlState::Normal);
    sdk::Reachability::setSimulatedStatus(sdk::NetworkStatus::NotReachable);
    for (const auto& button : {dashboard->btnPickFrom(), dashboard->btnSearch()}) {
        ASSERT_TRUE(ui::TouchDriver::tap(*button));
        finish();
        EXPECT_TRUE(alertShows(ViewControllerBusTickets::kNetworkNotAvailable));
        EXPECT_EQ(top(), dashboard);
        // The alert is closed before the next round; otherwise its text would still be found and
        // the second button would pass without raising an alert of its own.
        ASSERT_TRUE(ui::TouchDriver::tap(*ui::query::findByText(window, "确定")));
        finish();
    }
    // A search refused for want of a network must leave no history entry, even though both ends
    // looked chosen.
    EXPECT_TRUE(routes().empty());
}

TEST_F(DashboardTest, ADestinationNeedsADepartureFirstAndASearchNeedsADestination) {
    auto dashboard = openModule();
    ASSERT_TRUE(ui::TouchDriver::tap(*dashboard->btnPickFrom()));
    finish();
    EXPECT_TRUE(alertShows("请先选择出发站点"));
    EXPECT_EQ(top(), dashboard);
    ASSERT_TRUE(ui::TouchDriver::tap(*ui::query::findByText(window, "确定")));
    finish();

    // The departure is still missing here too, yet the search's alert asks for the destination.
    ASSERT_TRUE(ui::TouchDriver::tap(*dashboard->btnSearch()));
    finish();
    EXPECT_TRUE(alertShows("请选择目的地"));
    EXPECT_EQ(top(), dashboard);
    EXPECT_TRUE(routes().empty());
}

TEST_F(DashboardTest, PickedStationsAreSearchedTheRouteStoredOnTopAndTheSchedulesPushed) {
    auto dashboard = openModule();
    ASSERT_TRUE(ui::TouchDriver::tap(*dashboard->btnPickTo()));
    finish();
    auto departures = std::dynamic_pointer_cast<bus_ticket_PickAddress_ViewController>(top());
    ASSERT_TRUE(departures);
    // The coach bar keeps its own look above the picker: the picker tints
    // nothing, its own title bar carries the way back.
    EXPECT_FALSE(departures->navigationController()->navigationBar()->tintColor());
    EXPECT_TRUE(render::snapshotScreen("coach_departure_picker", goldenOptions()));
    // Tapping a row both chooses the station and pops the picker; no separate confirmation is
    // needed. The same holds for the destination picker below.
    ASSERT_TRUE(ui::TableDriver::tapRow(departures->tableView(), ui::IndexPath::forRow(0, 0)));
    finish();
    EXPECT_EQ(top(), dashboard);
    EXPECT_FALSE(dashboard->navigationController()->navigationBar()->tintColor());
    EXPECT_EQ(dashboard->txtTo()->text(), "宁波北站");

    ASSERT_TRUE(ui::TouchDriver::tap(*dashboard->btnPickFrom()));
    finish();
    auto destinations = std::dynamic_pointer_cast<bus_tickets_PickFromViewController>(top());
    ASSERT_TRUE(destinations);
    // The search leaves a single site in the picker, so the tap on row 0 can choose nothing but
    // 杭州.
    ASSERT_TRUE(ui::TextInputDriver::type(destinations->searchText(), "杭"));
    ui::TextInputDriver::pressReturn();
    finish();
    ASSERT_EQ(destinations->sitesArray().size(), 1u);
    ASSERT_TRUE(ui::TableDriver::tapRow(destinations->tableView(), ui::IndexPath::forRow(0, 0)));
    finish();
    EXPECT_EQ(top(), dashboard);
    EXPECT_EQ(title(dashboard->btnPickFrom()), "杭州");

    ASSERT_TRUE(ui::TouchDriver::tap(*dashboard->btnSearch()));
    finish();
    EXPECT_TRUE(std::dynamic_pointer_cast<bus_tickets_BusNumbers_ViewController>(top()));
    EXPECT_EQ(routes(), std::vector<std::string>{"宁波北站→杭州"});
    auto manager = bus_tickets_CoreMgr::instance();
    // The row taps must carry the stations' codes into the manager along with the names on show,
    // because the names alone would satisfy the checks on the labels.
    EXPECT_EQ(manager->selectedFromAreaCode(), "DL01");
    EXPECT_EQ(manager->selectedDstCode(), "DD01");

    // Searching again keeps one entry; the eleventh route drops the oldest.
    stack()->popViewControllerAnimated(ui::Animated::No);
    finish();
    ASSERT_TRUE(ui::TouchDriver::tap(*dashboard->btnSearch()));
    finish();
    EXPECT_EQ(routes(), std::vector<std::string>{"宁波北站→杭州"});
    stack()->popViewControllerAnimated(ui::Animated::No);
    finish();
    // The loop stores 站0 to 站9. The search then puts 宁波北站→杭州 on top, and as ten routes are kept,
    // 站0 falls off the end: one route plus 站9 down to 站1 makes ten, with 站1 last.
    for (int i = 0; i < 10; ++i) remember("站" + std::to_string(i), "杭州");
    ASSERT_TRUE(ui::TouchDriver::tap(*dashboard->btnSearch()));
    finish();
    ASSERT_EQ(routes().size(), 10u);
    EXPECT_EQ(routes().front(), "宁波北站→杭州");
    EXPECT_EQ(routes().back(), "站1→杭州") << "the oldest route has gone";
    EXPECT_EQ(dashboard->favoriteRouteTblView()->numberOfRowsInSection(0), 10);
}

TEST_F(DashboardTest, APaidOrderAfterSearchesPushesOneConfirmationOverTheDashboard) {
    remember("汽车东站", "温州");
    auto dashboard = openModule();
    ASSERT_TRUE(ui::TableDriver::tapRow(dashboard->favoriteRouteTblView(), ui::IndexPath::forRow(0, 0)));
    finish();
    // The search runs twice because each run could leave an observer of the paid notice behind.
    // Two live observers would answer one notice with two confirmations. Only the first schedules
    // screen is popped, so the notice arrives with the second still on the stack and must clear it
    // away.
    for (int search = 0; search < 2; ++search) {
        ASSERT_TRUE(ui::TouchDriver::tap(*dashboard->btnSearch()));
        finish();
        ASSERT_TRUE(std::dynamic_pointer_cast<bus_tickets_BusNumbers_ViewController>(top()));
        if (search == 0) {
            stack()->popViewControllerAnimated(ui::Animated::No);
            finish();
        }
    }
    fnd::NotificationCenter::defaultCenter().postNotificationName(
        bus_tickets_OrderDashboard_ViewController::kOrderPaidNotification);
    finish();
    const auto screens = stack()->viewControllers();
    ASSERT_EQ(screens.size(), 2u) << "popped to the dashboard, then one confirmation pushed";
    EXPECT_EQ(screens[0], dashboard);
    EXPECT_TRUE(std::dynamic_pointer_cast<bus_tickets_ConfirmOrder_ViewController>(screens[1]));

    // The observation ended with the notice: a second one changes nothing.
    fnd::NotificationCenter::defaultCenter().postNotificationName(
        bus_tickets_OrderDashboard_ViewController::kOrderPaidNotification);
    finish();
    EXPECT_EQ(stack()->viewControllers().size(), 2u);
}

TEST_F(DashboardTest, AHistoryTapSetsTheRouteButLeavesTheDay) {
    remember("汽车东站", "温州");
    auto dashboard = openModule();
    auto manager = bus_tickets_CoreMgr::instance();
    const base::Date later = coach::addDays(coach::today(), 5);
    // The day is changed after the opening, which starts from today, and before the tap, so the
    // tap is the only step that could reset it. With the clock on 1 March the held day is 6 March.
    manager->setSelectedBusDate(later);
    ASSERT_TRUE(ui::TableDriver::tapRow(dashboard->favoriteRouteTblView(), ui::IndexPath::forRow(0, 0)));
    finish();
    EXPECT_EQ(dashboard->txtTo()->text(), "汽车东站");
    EXPECT_EQ(title(dashboard->btnPickFrom()), "温州");
    EXPECT_EQ(manager->selectedFromAreaCode(), "C汽车东站");
    EXPECT_EQ(manager->selectedDstCode(), "D温州");
    EXPECT_EQ(manager->selectedDstName(), "温州");
    EXPECT_EQ(manager->selectedBusDate(), later);
    // No departure was picked by hand, so the destination picker can open only because the tapped
    // row filled in the departure code.
    ASSERT_TRUE(ui::TouchDriver::tap(*dashboard->btnPickFrom()));
    finish();
    EXPECT_TRUE(std::dynamic_pointer_cast<bus_tickets_PickFromViewController>(top()))
        << "a history route counts as a departure";
}

TEST_F(DashboardTest, TheBackButtonClosesTheModule) {
    auto dashboard = openModule();
    auto back = ui::query::find<ui::Button>(stack()->navigationBar(), "bus_tickets_back");
    ASSERT_TRUE(back);
    ASSERT_TRUE(ui::TouchDriver::tap(*back));
    finish();
    // The dashboard is the first screen of its stack, so there is nothing to pop to: going back
    // has to dismiss the module that the plain root screen presents.
    EXPECT_FALSE(root->presentedViewController());
}
