// The bus main screen and its nearby panes: location asked for once, both
// nearby requests for the same position, the nearby cards, favourites per
// user, each tab's own rows, the swiped favourite, the pull-down header,
// the pane buttons with the last queries, and what the panes open.

#include <gtest/gtest.h>

#include <future>

#include "BusServiceFixture.h"
#include "app/kit/nav/ScreenTable.h"
#include "app/network/ServerSettings.h"
#include "app/transit/bus/detail/BusRouteCell.h"
#include "app/transit/bus/detail/NewStationDeatilViewConteoller.h"
#include "app/transit/bus/main/BusMainViewController.h"
#include "app/transit/bus/search/NewSearchViewController.h"
#include "platform/sdk/StandInLog.h"
#include "platform/ui/drivers/AlertDriver.h"
#include "platform/ui/drivers/ScrollDriver.h"
#include "platform/ui/drivers/TableDriver.h"

using namespace transit_test;

namespace {

// Holds the main screen and the helpers that work its panes by their own controls. Most tests call
// open() and then compare three things: the rows a pane holds, the cards it draws and the bodies
// the backend saw.
class BusMainTest : public BusServiceTest {
protected:
    // The screen is let go before the base fixture takes its parts down. The table is reset
    // because a maker registered by a test may capture that test's locals by reference, as the one
    // for the line detail does.
    void TearDown() override {
        screen.reset();
        ScreenTable::resetForTesting();
        BusServiceTest::TearDown();
    }

    // Comes back after the nearby requests have been answered, so a test that wants to hold a
    // reply has to build the navigation itself.
    void open() {
        screen = BusMainViewController::create();
        showInNavigation(screen);
        settleWithPictures();
    }

    // Reads the list on show, which follows the selected tab; nearArray() and saveArray() hold the
    // rows of each tab whether it is selected or not.
    static std::vector<std::string> namesShown(const BusNearbyPane& pane, const char* key) {
        std::vector<std::string> names;
        for (const auto& row : pane.myArray()) names.push_back(row.get(key).description());
        return names;
    }

    // Each record has a section of its own with a single row, so a record's index is the section
    // number. Null when there is no cell or it is of another class, which is why some callers
    // assert it first.
    std::shared_ptr<BusRouteCell> card(BusNearbyPane& pane, long section) {
        return std::dynamic_pointer_cast<BusRouteCell>(
            pane.listTable()->cellForRowAtIndexPath(ui::IndexPath::forRow(0, section)));
    }

    void tapTab(BusNearbyPane& pane, const std::shared_ptr<ui::Button>& tab) {
        tab->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
        ASSERT_TRUE(loop.settle());
    }

    // Pulls 90 points past the top, far enough to start the header's refresh, and then runs the
    // loop until any request has been answered.
    void pullDown(BusNearbyPane& pane) {
        ui::ScrollDriver::pull(pane.listTable(), -90);
        ASSERT_TRUE(loop.settle());
    }

    std::shared_ptr<BusMainViewController> screen;
};

TEST_F(BusMainTest, BothPanesAskForTheSamePositionAndTheNearbyLinesShowHowFarTheirBusesAre) {
    open();
    EXPECT_EQ(screen->titleLabel()->text(), "公交");
    EXPECT_EQ(screen->leftButton()->tag(), 1);
    EXPECT_TRUE(screen->routeBtn()->isSelected());
    EXPECT_FALSE(screen->stationBtn()->isSelected());
    EXPECT_EQ(screen->frontPane(), screen->routeView());
    EXPECT_TRUE(PublicBusSearchRecord::getInstance().locationBool);
    EXPECT_TRUE(ui::AlertDriver::visible().empty());

    const auto bodies = busBodies("getVicinity");
    // One request from each pane, although both carry the same position; each pane takes its own
    // part of the reply.
    ASSERT_EQ(bodies.size(), 2u);
    // SetUp() removed the stored fix, so the position falls back to the city's default settings.
    const base::Value defaultPosition(
        base::Dictionary{{"lat", ServerSettings::value(ServerSettings::kCityDefaultLatitude)},
                         {"lng", ServerSettings::value(ServerSettings::kCityDefaultLongitude)}});
    for (const auto& body : bodies) {
        EXPECT_EQ(body.get("lat"), defaultPosition.get("lat"));
        EXPECT_EQ(body.get("lng"), defaultPosition.get("lng"));
    }

    auto& lines = *screen->routeView();
    ASSERT_EQ(namesShown(lines, "LName"), (std::vector<std::string>{"1路", "10路", "101路", "502路"}));
    struct Row {
        long section;
        bool labelShown;
        bool estimateShown;
        const char* estimate;
    };
    // The caption LableL goes with a count of stops only: "3站" has it, while the two worded
    // estimates stand alone. The fourth line has no estimate, so both labels are hidden.
    const Row rows[] = {{0, false, true, "暂无发车"}, {1, false, true, "即将进站"}, {2, true, true, "3站"},
                        {3, false, false, ""}};
    for (const auto& row : rows) {
        auto cell = card(lines, row.section);
        ASSERT_TRUE(cell) << row.section;
        EXPECT_EQ(!cell->LableL()->isHidden(), row.labelShown) << row.section;
        EXPECT_EQ(!cell->numberStationL()->isHidden(), row.estimateShown) << row.section;
        // The text left in a hidden label does not matter, so it is compared only where the
        // estimate is shown.
        if (row.estimateShown) {
            EXPECT_EQ(cell->numberStationL()->text(), row.estimate);
        }
    }
    EXPECT_EQ(card(lines, 0)->directionL()->text(), "天一广场站");
    EXPECT_EQ(namesShown(*screen->stationView(), "SName"), (std::vector<std::string>{"天一广场", "鼓楼"}));
    // Lets the HUD finish fading out, or it would still be in the picture.
    loop.advance(sdk::ProgressHUD::kAnimationDuration);
    EXPECT_TRUE(render::snapshotScreen("transit_bus_main_nearby", goldenOptions()));
}

TEST_F(BusMainTest, NearbyTextsAndRowsOfAnotherKindShowEmptyWhileTheDistanceKeepsANumbersDigits) {
    // A number, an array, an object and a null, each put where a text is expected. "12" matters
    // most: it could easily be turned into a text, but the names must stay empty.
    const std::vector<std::string> kinds{"12", R"(["12"])", R"({"a":"b"})", "null"};
    std::string lineRows;
    std::string stopRows;
    for (const auto& v : kinds) {
        if (!lineRows.empty()) {
            lineRows += ",";
            stopRows += ",";
        }
        // One kind fills all the text members of one line and one stop, so section n of both lists
        // belongs to kinds[n]. The distance stays a proper 3 in each line.
        lineRows += R"({"LID":"1","LName":)" + v + R"(,"vicinity_station_info":)" + v + R"(,"Distince":3})";
        stopRows += R"({"SID":"2","SName":)" + v + R"(,"sname_info":)" + v + R"(,"lines_info":)" + v + "}";
    }
    // A last element that is no record at all gives a card with empty texts.
    server.route("host.new", "POST", kBusPath + "getVicinity",
                 backend::Reply::json(R"({"errorCode":0,"data":{"line":[)" + lineRows + R"(,"1路"],"station":[)" +
                                      stopRows + ",7]}}"));
    open();
    auto& lines = *screen->routeView();
    auto& stops = *screen->stationView();
    // Four kinds and the element that is no record make five rows: odd records are kept, so the
    // sections still match the reply's order.
    ASSERT_EQ(lines.myArray().size(), kinds.size() + 1);
    ASSERT_EQ(stops.myArray().size(), kinds.size() + 1);
    const auto last = static_cast<long>(kinds.size());
    EXPECT_EQ(card(lines, last)->routeL()->text(), "");
    EXPECT_TRUE(card(lines, last)->numberStationL()->isHidden()) << "no estimate";
    EXPECT_EQ(card(stops, last)->routeL()->text(), "");
    EXPECT_EQ(card(stops, last)->directionL()->text(), "");
    for (long section = 0; section < static_cast<long>(kinds.size()); ++section) {
        SCOPED_TRACE(kinds[static_cast<std::size_t>(section)]);
        auto line = card(lines, section);
        ASSERT_TRUE(line);
        EXPECT_EQ(line->routeL()->text(), "");
        EXPECT_EQ(line->directionL()->text(), "");
        // The distance is the one member where a number counts: 3 gives "3站", while the 12 in the
        // name above gives nothing.
        EXPECT_EQ(line->numberStationL()->text(), "3站");
        auto stop = card(stops, section);
        ASSERT_TRUE(stop);
        EXPECT_EQ(stop->routeL()->text(), "");
        EXPECT_EQ(stop->toAddressL()->text(), "");
        EXPECT_EQ(stop->directionL()->text(), "");
    }
}

TEST_F(BusMainTest, TheLocationServiceStopsWhenTheScreenGoes) {
    open();
    ASSERT_TRUE(screen->locak());
    // Shows that the service was running, so the zero further down is the work of the teardown.
    ASSERT_EQ(sdk::LocationServices::shared().runningClientCount(), 1u);
    // Emptied so that a stop logged while the screen was opening cannot satisfy the check at the
    // end.
    sdk::StandInLog::shared().clear();
    // The window, the navigation stack and the test's own pointer all keep the screen alive; each
    // has to let go before it can be destroyed.
    window->setRootViewController(nullptr);
    navigation.reset();
    screen.reset();
    ASSERT_TRUE(loop.settle());
    EXPECT_EQ(sdk::LocationServices::shared().runningClientCount(), 0u);
    bool stopped = false;
    // The |= keeps a match once found, whatever events follow it in the log.
    for (const auto& event : sdk::StandInLog::shared().events("map")) stopped |= event.name == "stopUserLocationService";
    EXPECT_TRUE(stopped);
}

TEST_F(BusMainTest, WithLocationDeniedTheAlertShowsOnceAndNothingNearbyIsAsked) {
    // Must be in place before open(), since the screen decides while opening whether to start the
    // location service and ask for nearby rows.
    sdk::LocationServices::shared().setAuthorizationStatus(sdk::AuthorizationStatus::Denied);
    open();
    const auto alerts = ui::AlertDriver::visible();
    // One alert for the whole screen, not one for each pane.
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].title, "提示");
    EXPECT_EQ(alerts[0].message, BusMainViewController::kLocationOffMessage);
    EXPECT_EQ(alerts[0].buttons, std::vector<std::string>{"确定"});
    EXPECT_FALSE(PublicBusSearchRecord::getInstance().locationBool);
    EXPECT_FALSE(screen->locak());
    EXPECT_TRUE(busBodies("getVicinity").empty());
    EXPECT_TRUE(screen->routeView()->myArray().empty());

    // A pull that can send nothing ends the header's loading at once.
    pullDown(*screen->routeView());
    EXPECT_FALSE(screen->routeView()->reloading());
    EXPECT_EQ(screen->routeView()->refreshHeaderView()->state(), glim_state::kNormal);
    EXPECT_TRUE(busBodies("getVicinity").empty());
}

TEST_F(BusMainTest, WithoutAUserTheFavouritesTabAsksNothingAndShowsNoNearbyRows) {
    open();
    auto& lines = *screen->routeView();
    // Nobody is signed in here, yet the tab still switches: the underline moves from x 25 to 171
    // and the list is emptied instead of keeping the nearby lines.
    tapTab(lines, lines.saveButton());
    EXPECT_TRUE(lines.favouritesSelected());
    EXPECT_FALSE(lines.nearButton()->isSelected());
    EXPECT_EQ(lines.selectLine()->frame().origin.x, 171);
    EXPECT_TRUE(lines.myArray().empty());
    pullDown(lines);
    EXPECT_FALSE(lines.reloading());
    EXPECT_EQ(lines.refreshHeaderView()->state(), glim_state::kNormal);
    EXPECT_TRUE(busBodies("getFavoriteList").empty());

    tapTab(lines, lines.nearButton());
    EXPECT_EQ(lines.selectLine()->frame().origin.x, 25);
    // The four nearby rows were kept aside while the other tab was selected.
    EXPECT_EQ(lines.myArray().size(), 4u);
}

TEST_F(BusMainTest, EachReplyFillsItsOwnTabAndShowsOnlyWhileThatTabIsSelected) {
    signIn("20001");
    // The nearby replies are held until the favourites are on show.
    std::promise<void> release;
    // A shared future can be copied into the handler and waited on by several requests, so a
    // single set_value() frees the requests of both panes.
    auto released = release.get_future().share();
    server.handle("host.new", "POST", kBusPath + "getVicinity", [released](const backend::RecordedRequest&) {
        // Holds the nearby reply back on purpose, which makes the favourites arrive first although
        // they were asked for last.
        released.wait();
        return backend::Reply::json(
            R"({"errorCode":0,"data":{"line":[{"LID":"1001","LName":"1路","Distince":"2"}],"station":"none"}})");
    });
    screen = BusMainViewController::create();
    // Not settled: the nearby requests are held.
    navigation = ui::NavigationController::create(screen);
    navigation->setNavigationBarHidden(true);
    window->setRootViewController(navigation);
    auto& lines = *screen->routeView();
    lines.saveButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    // Waits for the favourites alone; the loop cannot come to rest while the nearby replies are
    // held.
    ASSERT_TRUE(loop.runUntil([&] { return !lines.saveArray().empty(); }));
    EXPECT_EQ(busBodies("getFavoriteList").at(0).get("uid"), base::Value("20001"));
    EXPECT_EQ(namesShown(lines, "LName"), (std::vector<std::string>{"1路", "101路"}));
    // A favourite's card shows the two ends of the line and, unlike a nearby one, no estimate.
    EXPECT_EQ(card(lines, 0)->directionL()->text(), "火车站-东部新城");
    EXPECT_TRUE(card(lines, 0)->numberStationL()->isHidden());

    release.set_value();
    ASSERT_TRUE(loop.settle());
    // The late reply went into the nearby tab's own rows, and the list on show did not change.
    EXPECT_EQ(lines.nearArray().size(), 1u);
    EXPECT_EQ(namesShown(lines, "LName"), (std::vector<std::string>{"1路", "101路"}));
    tapTab(lines, lines.nearButton());
    // The held reply has one line and the favourites have two, so the lists cannot be mistaken for
    // each other.
    EXPECT_EQ(namesShown(lines, "LName"), std::vector<std::string>{"1路"});
    // A "station" member that is no array empties the stops.
    EXPECT_TRUE(screen->stationView()->myArray().empty());
    // The favourites come back from memory without a request.
    tapTab(lines, lines.saveButton());
    EXPECT_EQ(lines.myArray().size(), 2u);
    // Still the single request from the first tap on the tab: rows that are already there are not
    // asked for again.
    EXPECT_EQ(busBodies("getFavoriteList").size(), 1u);
}

TEST_F(BusMainTest, AFailedOrUnreadableReplyKeepsEachTabsRowsAndEndsTheLoading) {
    signIn("20001");
    open();
    auto& lines = *screen->routeView();
    // Four ways to fail: a refusing code, a good reply wrapped in an array, text that is not JSON,
    // and a status of 500. The first two carry an empty line list, so a pane that used the data
    // without judging the reply would lose its four rows.
    const struct {
        const char* what;
        backend::Reply reply;
    } failures[] = {
        {"refused", backend::Reply::json(R"({"errorCode":1,"data":{"line":[]}})")},
        {"no dictionary", backend::Reply::json(R"([{"errorCode":0,"data":{"line":[]}}])")},
        {"unreadable", backend::Reply::malformedJson()},
        {"server error", backend::Reply::json("{}", 500)},
    };
    for (const auto& failure : failures) {
        SCOPED_TRACE(failure.what);
        // Set only after open(), so the pane already holds four rows from a good reply that a
        // failure could wrongly clear.
        server.route("host.new", "POST", kBusPath + "getVicinity", failure.reply);
        server.route("host.new", "POST", kBusPath + "getFavoriteList", failure.reply);
        // From the second round on the favourites tab is still selected, and a pull would refresh
        // that tab instead of the nearby one.
        if (lines.favouritesSelected()) tapTab(lines, lines.nearButton());
        // Counted afresh in each round, because open() has already sent two and every round adds
        // another.
        const auto asked = busBodies("getVicinity").size();
        pullDown(lines);
        // Exactly one more: a pull refreshes the pulled pane and leaves the stop pane alone.
        EXPECT_EQ(busBodies("getVicinity").size(), asked + 1);
        EXPECT_EQ(lines.myArray().size(), 4u);
        EXPECT_EQ(lines.nearArray().size(), 4u);
        EXPECT_FALSE(lines.publicProgress()->isShowing());
        EXPECT_FALSE(lines.reloading());
        EXPECT_EQ(lines.refreshHeaderView()->state(), glim_state::kNormal);

        // The favourites tab opened with no rows asks again; its failure
        // leaves it empty, and a pull's failure ends the loading.
        tapTab(lines, lines.saveButton());
        EXPECT_TRUE(lines.saveArray().empty());
        pullDown(lines);
        EXPECT_TRUE(lines.myArray().empty());
        EXPECT_FALSE(lines.reloading());
        EXPECT_EQ(lines.refreshHeaderView()->state(), glim_state::kNormal);
    }
    // Two per round, one from opening the empty tab and one from the pull: 2 × 4 = 8.
    EXPECT_EQ(busBodies("getFavoriteList").size(), 2 * std::size(failures));
}

TEST_F(BusMainTest, ASwipedFavouriteGoesLaterAfterTheServerAgreedAndStaysOtherwise) {
    signIn("20001");
    open();
    auto& lines = *screen->routeView();
    // Nearby rows cannot be swiped away.
    EXPECT_FALSE(lines.canEditRowAtIndexPath(*lines.listTable(), ui::IndexPath::forRow(0, 0)));
    tapTab(lines, lines.saveButton());
    ASSERT_EQ(lines.myArray().size(), 2u);
    ASSERT_TRUE(ui::TableDriver::swipeToDelete(lines.listTable(), ui::IndexPath::forRow(0, 0)));
    ASSERT_TRUE(ui::TableDriver::confirmDelete(lines.listTable()));
    ASSERT_TRUE(loop.settle());
    const auto toggles = busBodies("setFavoriteLine");
    ASSERT_EQ(toggles.size(), 1u);
    EXPECT_EQ(toggles[0].get("Gid"), base::Value("1001"));
    EXPECT_EQ(toggles[0].get("uid"), base::Value("20001"));
    // The server has agreed, but both sections are still there: the row leaves only when
    // kRemoveDelay has passed, which the next line brings about.
    EXPECT_EQ(lines.listTable()->numberOfSections(), 2);
    loop.advance(BusNearbyPane::kRemoveDelay);
    EXPECT_EQ(namesShown(lines, "LName"), std::vector<std::string>{"101路"});
    EXPECT_EQ(lines.listTable()->numberOfSections(), 1);

    server.route("host.new", "POST", kBusPath + "setFavoriteLine", backend::Reply::json(R"({"errorCode":2})"));
    // Calls the delegate method directly, without the swipe. The only row left is 101路, and this
    // time the server refuses with code 2.
    lines.commitEditingStyle(*lines.listTable(), ui::CellEditingStyle::Delete, ui::IndexPath::forRow(0, 0));
    ASSERT_TRUE(loop.settle());
    // A removal comes with a delay, so checking right after the reply would not notice a row that
    // was about to go.
    loop.advance(1);
    EXPECT_EQ(namesShown(lines, "LName"), std::vector<std::string>{"101路"});
}

TEST_F(BusMainTest, PaneButtonsBringTheirPaneForwardWithItsLastQuery) {
    open();
    auto& record = PublicBusSearchRecord::getInstance();
    // Written straight into the shared record, where the search screen leaves its text on the way
    // back. Two different texts show that neither pane takes the other's query.
    record.routeLastSearch = "1路";
    record.stationLastSearch = "鼓楼";
    screen->ButtonClick(*screen->stationBtn());
    EXPECT_EQ(screen->frontPane(), screen->stationView());
    EXPECT_TRUE(screen->stationBtn()->isSelected());
    EXPECT_FALSE(screen->routeBtn()->isSelected());
    EXPECT_EQ(screen->stationView()->searchField()->text(), "鼓楼");
    screen->ButtonClick(*screen->routeBtn());
    EXPECT_EQ(screen->routeView()->searchField()->text(), "1路");
    screen->ButtonClick(*screen->TransferBtn());
    EXPECT_EQ(screen->frontPane(), screen->transferView());
    EXPECT_TRUE(screen->TransferBtn()->isSelected());
    EXPECT_EQ(screen->transferView()->className(), "TransferSearchPane");
}

TEST_F(BusMainTest, TheSearchOpensBehindTheRippleAndItsTextComesBackToThePane) {
    open();
    auto& stations = *screen->stationView();
    screen->ButtonClick(*screen->stationBtn());
    // The field never edits: a tap opens the search with nothing.
    EXPECT_FALSE(stations.searchField()->becomeFirstResponder());
    ASSERT_TRUE(loop.settle());
    auto search = std::dynamic_pointer_cast<NewSearchViewController>(navigation->topViewController());
    ASSERT_TRUE(search);
    // Opened from the stop pane, so the search has to be in stop mode; line mode is the
    // controller's default.
    EXPECT_FALSE(search->isRouteSeach());
    EXPECT_EQ(search->contentF()->text(), "");
    search->contentF()->setText("天一");
    // Going back stores the text as the last stop query, and the pane reads it from the shared
    // record when it shows again.
    search->leftButtonPressed(*search->leftButton());
    ASSERT_TRUE(loop.settle());
    EXPECT_EQ(navigation->topViewController(), screen);
    EXPECT_EQ(stations.searchField()->text(), "天一");

    // The search button sends the field's text.
    stations.searchButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    // Looked for before the loop settles, since the ripple stays on the layer only while it runs.
    ASSERT_TRUE(navigation->view()->layer().animationForKey("animation"));
    ASSERT_TRUE(loop.settle());
    search = std::dynamic_pointer_cast<NewSearchViewController>(navigation->topViewController());
    ASSERT_TRUE(search);
    EXPECT_EQ(search->contentF()->text(), "天一");
}

TEST_F(BusMainTest, RowsOpenTheLineAndStopDetailsByTheirIds) {
    signIn("20001");
    base::Dictionary given;
    // The line detail is opened by name through the screen table, so this maker can note the
    // properties it is given and return an empty controller instead of the real screen.
    ScreenTable::registerMaker("NewRouteDetailViewController", [&given](const ScreenTable::Properties& properties) {
        given = properties;
        return ui::ViewController::create();
    });
    open();
    auto& lines = *screen->routeView();
    // Section 2 is 101路, the third nearby line, whose id 1003 must arrive as "routeGuid".
    ASSERT_TRUE(ui::TableDriver::tapRow(lines.listTable(), ui::IndexPath::forRow(0, 2)));
    ASSERT_TRUE(loop.settle());
    EXPECT_EQ(given, (base::Dictionary{{"routeGuid", "1003"}}));
    // The line pane lets go of the tapped row.
    EXPECT_FALSE(lines.listTable()->indexPathForSelectedRow());
    navigation->popToViewController(screen, ui::Animated::No);

    auto& stations = *screen->stationView();
    screen->ButtonClick(*screen->stationBtn());
    // Switches to the favourites, whose records name their id "Gid"; the detail has to find it
    // there.
    tapTab(stations, stations.saveButton());
    ASSERT_TRUE(ui::TableDriver::tapRow(stations.listTable(), ui::IndexPath::forRow(0, 0)));
    ASSERT_TRUE(loop.settle());
    // The stop's detail is not replaced by a maker as the line's was, so the real controller is on
    // the stack and can be asked what it received.
    auto detail = std::dynamic_pointer_cast<NewStationDeatilViewConteoller>(navigation->topViewController());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->noteGuid(), "2001");  // the favourite's "Gid"
    // The detail gets more than the id: the favourite's address comes along too.
    EXPECT_EQ(detail->stationDic().get("address"), base::Value("中山东路"));
    // The station pane's row stays selected.
    EXPECT_EQ(stations.listTable()->indexPathForSelectedRow(), ui::IndexPath::forRow(0, 0));
}

TEST_F(BusMainTest, TheTransferPaneAsksForThePlaceSearchBehindTheRipple) {
    open();
    screen->TransferSearchView("甲", "乙", true);
    // Read right after the call, while the animation is still on the layer. The pointer is not
    // used once the loop has settled, when the animation may be gone.
    const ui::LayerAnimation* ripple = navigation->view()->layer().animationForKey("animation");
    ASSERT_TRUE(ripple);
    EXPECT_EQ(ripple->type, "rippleEffect");
    ASSERT_TRUE(loop.settle());
    // The main screen and one new controller above it; which class was pushed is not checked.
    EXPECT_EQ(navigation->viewControllers().size(), 2u);
    EXPECT_NE(navigation->topViewController(), screen);
}

}  // namespace
