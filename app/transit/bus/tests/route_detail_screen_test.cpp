// The bus line detail with its arrivals: the request with the stored or
// default position, the header strip and its swipes, the stop rows by
// case, the line on the map (marks, bus stops, one line, failed searches),
// the list-or-map swap, the favourite, the error report and the way back.

#include <gtest/gtest.h>

#include <filesystem>

#include "BusServiceFixture.h"
#include "app/kit/nav/ScreenTable.h"
#include "app/network/ServerSettings.h"
#include "app/transit/bus/detail/BusLineAnnotation.h"
#include "app/transit/bus/detail/ListOrMapMenu.h"
#include "app/transit/bus/detail/NewBusErrorViewController.h"
#include "app/transit/bus/detail/NewRouteDetailViewController.h"
#include "app/transit/bus/detail/RouteDetailMapView.h"
#include "app/transit/bus/main/BusMainViewController.h"
#include "platform/sdk/StandInLog.h"
#include "platform/sdk/map/AnnotationView.h"
#include "platform/sdk/map/MapSearch.h"
#include "platform/ui/animation/AnimationLog.h"
#include "platform/ui/drivers/TouchDriver.h"
#include "platform/ui/drivers/ViewQuery.h"
#include "platform/ui/image/Image.h"

using namespace transit_test;

namespace {

// The places below are registered under this city, and the map's keyword search is checked to name
// the same one.
constexpr const char* kMapCity = "Marsk市";

// The places share one city and one coordinate and differ in name, uid and kind. The kind decides
// whether the map goes on with a found place, and the uid is what it then asks the line search
// for.
sdk::PoiInfo linePoi(const std::string& name, const std::string& uid, sdk::PoiKind kind) {
    sdk::PoiInfo poi;
    poi.name = name;
    poi.uid = uid;
    poi.kind = kind;
    poi.city = kMapCity;
    poi.pt = {29.8759, 121.5487};
    return poi;
}

// The line as the map service knows it has three stations, while the arrivals list has six stops,
// so the two cannot be matched row by row.
sdk::BusLineResult line801() {
    sdk::BusLineResult line;
    line.error = sdk::SearchErrorCode::NoError;
    line.uid = "line-801";
    line.busLineName = "801路(鼓楼-火车站)";
    line.stations = {{"鼓楼", {29.8759, 121.5487}}, {"中山广场", {29.8712, 121.5468}}, {"火车站", {29.86436, 121.54246}}};
    // The drawn route is derived from the stations, one point each, which is why the polyline is
    // expected to have exactly 3 points.
    for (const auto& station : line.stations) line.points.push_back(sdk::mapPointForCoordinate(station.location));
    return line;
}

class RouteDetailTest : public BusServiceTest {
protected:
    void SetUp() override {
        BusServiceTest::SetUp();
        auto& table = sdk::SearchTable::shared();
        table.resetForTesting();
        // The bus stop is added before the line on purpose: the screen must pass over a first
        // result of the wrong kind. With the order turned round, a screen that simply took the
        // first result would pass too.
        table.addPoi(kMapCity, linePoi("801路公交站", "stop-801", sdk::PoiKind::BusStop));
        table.addPoi(kMapCity, linePoi("801路", "line-801", sdk::PoiKind::BusLine));
        table.setBusLine(line801());
        // Both logs are shared objects that outlive a test. They are emptied here so that counts
        // such as "two map searches" or "two turns" cover this test alone.
        sdk::StandInLog::shared().clear();
        ui::AnimationLog::shared().clear();
    }

    // The shared tables are reset before the base class takes down its own part, so the places
    // registered here do not reach the next test.
    void TearDown() override {
        ScreenTable::resetForTesting();
        sdk::SearchTable::shared().resetForTesting();
        BusServiceTest::TearDown();
    }

    // Builds the screen without showing it, so that a test can also push it onto a stack of its
    // own. The flag tells the screen that it was opened from a stop, which changes where its back
    // button leads.
    std::shared_ptr<NewRouteDetailViewController> makeDetail(const std::string& id, bool fromStop = false) {
        auto screen = NewRouteDetailViewController::create();
        screen->setRouteGuid(id);
        screen->setDetailBool(fromStop);
        return screen;
    }

    // Returns a screen that has already settled, so the caller can read the reply's effects at
    // once. Tests with several cases call it once per case to get a new screen.
    std::shared_ptr<NewRouteDetailViewController> open(const std::string& id = "1001") {
        auto screen = makeDetail(id);
        showInNavigation(screen);
        settleWithPictures();
        return screen;
    }

    static std::shared_ptr<ui::View> row(NewRouteDetailViewController& screen, long index) {
        return screen.listView()->routeTableDetail()->cellForRowAtIndexPath(ui::IndexPath::forRow(index, 0));
    }

    static std::string textIn(const std::shared_ptr<ui::View>& root, const std::string& name) {
        const ui::Label* label = labelNamed(*root, name);
        return label ? label->text() : "<none>";
    }

    void tapMenu(NewRouteDetailViewController& screen, const std::shared_ptr<ui::Button>& button) {
        // The right button's selected state stands for an open menu. Pressing it again would close
        // the menu, so it is pressed only when the menu is not open yet. This lets a test call
        // tapMenu twice in a row.
        if (!screen.rightButton()->isSelected()) {
            screen.rightButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
        }
        button->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
        // A failed assertion leaves only this helper; the calling test goes on with its next line.
        ASSERT_TRUE(loop.settle());
    }

    static bool mapInFront(NewRouteDetailViewController& screen) {
        const auto& faces = screen.baseContentView()->subviews();
        const auto mapAt = std::find(faces.begin(), faces.end(), screen.mapView());
        const auto listAt = std::find(faces.begin(), faces.end(), screen.listView());
        // Later subviews are drawn over earlier ones, so the face with the higher position is the
        // visible one. Both faces must be in the content view for the comparison to mean anything.
        return mapAt > listAt;
    }

    // Titles come in the order in which the map holds its marks, so comparing them with a list
    // checks the order of the stops as well.
    static std::vector<std::string> markTitles(const sdk::MapView& map) {
        std::vector<std::string> titles;
        for (const auto& mark : map.annotations()) titles.push_back(mark->title());
        return titles;
    }
};

TEST_F(RouteDetailTest, TheLineShowsItsDirectionTimesAndEachStopWithWhereTheBusesAre) {
    auto screen = open();
    const auto bodies = busBodies("getLineInfo");
    ASSERT_EQ(bodies.size(), 1u);
    // Nobody signed in, no stored position.
    EXPECT_EQ(bodies[0].get("uid"), base::Value("0"));
    EXPECT_EQ(bodies[0].get("LID"), base::Value("1001"));
    EXPECT_EQ(bodies[0].get("lat"), base::Value(ServerSettings::value(ServerSettings::kCityDefaultLatitude)));
    EXPECT_EQ(bodies[0].get("lng"), base::Value(ServerSettings::value(ServerSettings::kCityDefaultLongitude)));

    const auto strip = screen->displayScrollview();
    ASSERT_TRUE(strip);
    // A direction with a dash is split into an origin and a destination label with the
    // fromToImage, and then the single directionLabel is not created at all.
    EXPECT_EQ(textIn(strip, "originLabel"), "鼓楼");
    EXPECT_EQ(textIn(strip, "destinationLabel"), "火车站");
    EXPECT_TRUE(ui::query::find(strip, "fromToImage"));
    EXPECT_EQ(textIn(strip, "directionLabel"), "<none>");
    EXPECT_EQ(textIn(strip, "timesLabel"), "首末班车:06:00-22:00");
    EXPECT_EQ(textIn(strip, "stopCountLabel"), "总站数: 6站");
    EXPECT_GE(labelNamed(*strip, "originLabel")->frame().size.width, 50);

    ASSERT_EQ(screen->listView()->routeTableDetail()->numberOfRowsInSection(0), 6);
    // Exactly one of the three texts is present in each row. The estimate comes first (row 2),
    // then a bus's arrival time (rows 1 and 5), and only a row with neither shows its position.
    // The position is the row index counted from zero, so the first stop shows "0".
    struct Row {
        long index;
        const char* number;     // the position in the icon, or "<none>"
        const char* estimate;   // the nearest stop's estimate, or "<none>"
        const char* inTime;     // a bus here, or "<none>"
    };
    const Row rows[] = {
        {0, "0", "<none>", "<none>"},
        {1, "<none>", "<none>", "进站时间08:12"},
        // The nearest stop shows the estimate though a bus stands there.
        {2, "<none>", "3站", "<none>"},
        {3, "3", "<none>", "<none>"},
        {4, "4", "<none>", "<none>"},
        {5, "<none>", "<none>", "进站时间08:40"},
    };
    for (const auto& expected : rows) {
        // The same checks run for every row, so the trace adds the row's index to a failure
        // message.
        SCOPED_TRACE(expected.index);
        auto cell = row(*screen, expected.index);
        ASSERT_TRUE(cell);
        EXPECT_EQ(textIn(cell, "numberLabel"), expected.number);
        EXPECT_EQ(textIn(cell, "estimateLabel"), expected.estimate);
        EXPECT_EQ(textIn(cell, "inTimeLabel"), expected.inTime);
    }
    auto nearest = row(*screen, 2);
    EXPECT_EQ(textIn(nearest, "nameLabel"), "天一广场");
    // The estimate is spread over three labels, "(还有", "3站" and ")", so that the number of stops
    // can have a colour of its own.
    EXPECT_EQ(textIn(nearest, "openLabel"), "(还有");
    EXPECT_EQ(textIn(nearest, "closeLabel"), ")");
    EXPECT_EQ(labelNamed(*nearest, "estimateLabel")->textColor(), ui::Color::rgb255(87, 189, 235));
    EXPECT_TRUE(render::snapshotScreen("transit_route_detail_list", goldenOptions()));
}

TEST_F(RouteDetailTest, TheNearestStopShowsNoBusOrOneArrivingAndADirectionWithoutADashIsOneLabel) {
    struct Case {
        const char* id;
        const char* direction;  // one label, or "<none>"
        const char* origin;     // split at the dash, or "<none>"
        const char* estimate;   // the nearest stop's
        long nearestRow;
        bool favourite;
    };
    // The first case has a direction without a dash, which stays one label, and no bus under way.
    // The second has a dash and a bus zero stops away, which reads "即将进站" rather than "0站". The
    // two also differ in the favourite flag, so the button must follow the reply.
    const Case cases[] = {
        {"oneway", "环城线", "<none>", "暂无发车", 0, true},
        // "s_num" as the number 0; the direction ends at its dash.
        {"arriving", "<none>", "东门口", "即将进站", 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        auto screen = open(c.id);
        const auto strip = screen->displayScrollview();
        ASSERT_TRUE(strip);
        EXPECT_EQ(textIn(strip, "directionLabel"), c.direction);
        EXPECT_EQ(textIn(strip, "originLabel"), c.origin);
        // The image belongs to the split form, so it must be there exactly when an origin label
        // is.
        EXPECT_EQ(static_cast<bool>(ui::query::find(strip, "fromToImage")), std::string(c.origin) != "<none>");
        auto nearest = row(*screen, c.nearestRow);
        EXPECT_EQ(textIn(nearest, "estimateLabel"), c.estimate);
        // The brackets go only with a count of stops. Both fixed texts, "暂无发车" and "即将进站", stand
        // without them.
        EXPECT_EQ(textIn(nearest, "openLabel"), "<none>");
        EXPECT_EQ(screen->saveBtn()->isSelected(), c.favourite);
    }
    // An "InTime" of one character is no bus: the row shows its position.
    auto screen = open("oneway");
    EXPECT_EQ(textIn(row(*screen, 1), "numberLabel"), "1");
    EXPECT_EQ(textIn(row(*screen, 1), "inTimeLabel"), "<none>");
}

TEST_F(RouteDetailTest, NamesShownAsTheyAreAreOnlyTextsWhileFormatsWriteANumbersDigits) {
    // A null in times means that the times label is not checked for that case.
    struct Case {
        const char* kind;
        const char* json;
        const char* times;  // "首末班车:%@-%@"
    };
    // Each case puts one JSON value in every text field of the reply. The number 12 shows the two
    // paths apart: a name used as it is must be a string and comes out empty, while the times go
    // through a format, which writes the digits and gives "12-12". A null adds nothing to the
    // format, so only its "-" is left.
    for (const Case& c : {Case{"number", "12", "首末班车:12-12"}, Case{"list", R"(["1-2"])", nullptr},
                          Case{"object", R"({"a":"b"})", nullptr}, Case{"null", "null", "首末班车:-"}}) {
        SCOPED_TRACE(c.kind);
        const std::string v = c.json;
        // The route is set again for each case and before open(), because the screen asks for its
        // line while it is being opened.
        server.route("host.new", "POST", kBusPath + "getLineInfo",
                     backend::Reply::json(R"({"errorCode":0,"errorMsg":"","data":{"is_favorite":0,"LName":)" + v +
                                          R"(,"LDirection":)" + v + R"(,"LFStdFTime":)" + v + R"(,"LFStdETime":)" + v +
                                          R"(,"StandInfo":[{"SName":)" + v + R"(,"InTime":"","is_vicinity":0}]}})"));
        auto screen = open();
        const auto strip = screen->displayScrollview();
        ASSERT_TRUE(strip);
        // A direction of another kind is an empty one, with no dash to split at.
        EXPECT_EQ(textIn(strip, "directionLabel"), "");
        EXPECT_EQ(textIn(strip, "originLabel"), "<none>");
        if (c.times) {
            EXPECT_EQ(textIn(strip, "timesLabel"), c.times);
        }
        EXPECT_EQ(textIn(row(*screen, 0), "nameLabel"), "");
        // The report screen gets the line's name from the detail, so a name of the wrong kind must
        // arrive there as an empty text too.
        tapMenu(*screen, screen->jubaoBtn());
        auto report = std::dynamic_pointer_cast<NewBusErrorViewController>(navigation->topViewController());
        ASSERT_TRUE(report);
        EXPECT_EQ(labelNamed(*report->view(), "displayContent")->text(), "");
    }
}

TEST_F(RouteDetailTest, TheStoredPositionIsSentAndARefusalLeavesTheScreenEmpty) {
    // The position is stored before the screen opens, since the request reads it then. The
    // coordinates are texts, and they are expected in the request unchanged, with their trailing
    // zeros.
    fnd::UserDefaults::standardUserDefaults()->setObject(
        base::Value(base::Dictionary{{"Lat", "29.9000000000"}, {"Lng", "121.6000000000"}}), QvbvLocalMagnder::kStoreKey);
    auto screen = open("refused");
    const auto body = busBodies("getLineInfo").at(0);
    EXPECT_EQ(body.get("lat"), base::Value("29.9000000000"));
    EXPECT_EQ(body.get("lng"), base::Value("121.6000000000"));
    // The list, the map, the strip and the menu are built from an accepted reply. After a refusal
    // they do not exist, so code that runs in that state must expect null here.
    EXPECT_FALSE(screen->listView());
    EXPECT_FALSE(screen->mapView());
    EXPECT_FALSE(screen->displayScrollview());
    EXPECT_FALSE(screen->rightView());
    EXPECT_EQ(screen->titleLabel()->text(), "");
    // The progress display hides with an animation, so the clock is moved on by its duration
    // before the hidden state is read.
    loop.advance(sdk::ProgressHUD::kAnimationDuration);
    EXPECT_TRUE(screen->weatherProgress()->isHidden());
}

TEST_F(RouteDetailTest, ASwipeDownOpensTheStripToShowTheTimesAndASwipeUpClosesIt) {
    auto screen = open();
    const auto strip = screen->displayScrollview();
    const ui::Point centre = ui::TouchDriver::centerOf(*strip);
    // The drag starts inside the strip and moves 60 points straight down. Opening shifts what lies
    // below by 49 points: the cover goes from 51 to 100 and the introduce image from 0 to 49.
    ui::TouchDriver::drag(centre, {centre.x, centre.y + 60});
    ASSERT_TRUE(loop.settle());
    EXPECT_EQ(strip->frame().size.height, NewRouteDetailViewController::kOpenStripHeight);
    EXPECT_EQ(screen->coverView()->frame().origin.y, 100);
    EXPECT_EQ(screen->introduceImage()->frame().origin.y, 49);
    // The strip is taller now, so its centre has moved and is worked out again before the upward
    // drag.
    const ui::Point opened = ui::TouchDriver::centerOf(*strip);
    ui::TouchDriver::drag(opened, {opened.x, opened.y - 60});
    ASSERT_TRUE(loop.settle());
    EXPECT_EQ(strip->frame().size.height, NewRouteDetailViewController::kStripHeight);
    EXPECT_EQ(screen->coverView()->frame().origin.y, 51);
    EXPECT_EQ(screen->introduceImage()->frame().origin.y, 0);
}

TEST_F(RouteDetailTest, TheMapSearchesTheLineByNameAndMarksItsStopsWithTheBusesOnThem) {
    auto screen = open();
    std::vector<base::Value> searches;
    for (const auto& event : sdk::StandInLog::shared().events("map")) searches.push_back(event.details);
    // Opening the screen makes exactly two searches: one by keyword, which yields a list of
    // places, and one by the uid of the place chosen from that list.
    ASSERT_EQ(searches.size(), 2u);
    EXPECT_EQ(searches[0].get("keyword"), base::Value("801路"));
    EXPECT_EQ(searches[0].get("city"), base::Value(kMapCity));
    EXPECT_EQ(searches[0].get("pageCapacity"), base::Value(10));
    // The bus stop found first is passed over for the line.
    EXPECT_EQ(searches[1].get("uid"), base::Value("line-801"));
    ASSERT_EQ(screen->mapView()->busPoiArray().size(), 1u);

    const auto map = screen->mapView()->mapView();
    // The picture of a stop where a bus stands. Marks with a time in their title must carry it,
    // and 鼓楼, which has no bus, must carry another.
    const auto busHere = ui::Image::imageNamed("Bus_detailNewStation.png");
    // The same checks run after the first search and again after a repeated one. On the second run
    // the exact list of three titles and the single overlay show that the old marks and line were
    // replaced, not added to.
    auto expectMarks = [&] {
        // Buses are not paired with stations by position: the 08:40 bus stands at row 5 of the
        // list, yet its time belongs to the third station of the map's line.
        EXPECT_EQ(markTitles(*map), (std::vector<std::string>{"鼓楼", "中山广场  08:12", "火车站  08:40"}));
        for (const auto& mark : map->annotations()) {
            auto view = std::dynamic_pointer_cast<sdk::AnnotationView>(map->viewForAnnotation(mark));
            ASSERT_TRUE(view);
            EXPECT_EQ(view->reuseIdentifier(), RouteDetailMapView::kStopReuseIdentifier);
            EXPECT_TRUE(view->canShowCallout());
            ASSERT_TRUE(view->image()) << mark->title();
            EXPECT_EQ(view->image() == busHere, mark->title() != "鼓楼") << mark->title();
        }
        ASSERT_EQ(map->overlays().size(), 1u);
        auto line = std::dynamic_pointer_cast<sdk::Polyline>(map->overlays()[0]);
        ASSERT_TRUE(line);
        EXPECT_EQ(line->pointCount(), 3u);
        auto drawn = map->viewForOverlay(line);
        ASSERT_TRUE(drawn);
        EXPECT_EQ(drawn->strokeColor(), ui::Color::colorWithRed(0, 0, 1, 0.7));
        EXPECT_EQ(drawn->fillColor(), ui::Color::cyanColor());
        EXPECT_EQ(drawn->lineWidth(), 3);
    };
    expectMarks();
    // This is the coordinate of 鼓楼, the line's first station, which the found places share as
    // well.
    EXPECT_EQ(map->centerCoordinate(), (sdk::LocationCoordinate2D{29.8759, 121.5487}));

    // Searched again, the stops come back in reused views, each dressed
    // for its own stop.
    std::vector<std::shared_ptr<ui::View>> before;
    // Holding the old views keeps them alive, so an equal pointer later really means a reused view
    // and not a new one at a freed address.
    for (const auto& mark : map->annotations()) before.push_back(map->viewForAnnotation(mark));
    screen->mapView()->startSearchLine();
    ASSERT_TRUE(loop.settle());
    expectMarks();
    for (const auto& mark : map->annotations()) {
        // A view may come back for a different stop, so it is looked up among all the old ones and
        // not at its former position.
        EXPECT_NE(std::find(before.begin(), before.end(), map->viewForAnnotation(mark)), before.end());
    }
}

TEST_F(RouteDetailTest, ASearchThatFindsNoLineOrFailsLeavesTheMapEmpty) {
    struct Case {
        const char* what;
        std::vector<sdk::PoiInfo> pois;
        // How many times the line search must run: 0 when no found place is a line, and 1 when a
        // line is found but its uid is not registered. Both end with an empty map, so the count is
        // what tells them apart.
        std::size_t lineSearches;
    };
    const Case cases[] = {
        {"only a stop", {linePoi("801路公交站", "stop-801", sdk::PoiKind::BusStop)}, 0},
        {"a line the line search does not know", {linePoi("801路", "line-unknown", sdk::PoiKind::SubwayLine)}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto& table = sdk::SearchTable::shared();
        // The reset also drops the places that SetUp registered, without which "801路" would still
        // be found. The line itself is registered again, under "line-801", so the second case
        // fails on its uid and not on an empty table.
        table.resetForTesting();
        for (const auto& poi : c.pois) table.addPoi(kMapCity, poi);
        table.setBusLine(line801());
        sdk::StandInLog::shared().clear();
        auto screen = open();
        std::size_t lineSearches = 0;
        // The log holds the keyword search too, so events are counted by name; each comparison
        // adds 0 or 1.
        for (const auto& event : sdk::StandInLog::shared().events("map")) lineSearches += event.name == "busLineSearch";
        EXPECT_EQ(lineSearches, c.lineSearches);
        EXPECT_TRUE(screen->mapView()->mapView()->annotations().empty());
        EXPECT_TRUE(screen->mapView()->mapView()->overlays().empty());
    }
}

TEST_F(RouteDetailTest, MapOrListTwiceTurnsTheCubeTwiceAndReturnsToTheList) {
    auto screen = open();
    EXPECT_TRUE(screen->rightView()->isHidden());
    EXPECT_FALSE(mapInFront(*screen));
    tapMenu(*screen, screen->mapBtn());
    EXPECT_TRUE(mapInFront(*screen));
    EXPECT_TRUE(screen->mapBtn()->isSelected());
    // The menu stays open.
    EXPECT_FALSE(screen->rightView()->isHidden());
    EXPECT_TRUE(render::snapshotScreen("transit_route_detail_map", goldenOptions()));
    // The menu is still open, so this tap goes straight to the map button and turns back to the
    // list.
    tapMenu(*screen, screen->mapBtn());
    EXPECT_FALSE(mapInFront(*screen));
    EXPECT_FALSE(screen->mapBtn()->isSelected());

    std::vector<std::string> turns;
    for (const auto& record : ui::AnimationLog::shared().recordsOf(ui::AnimationRecord::Source::LayerAnimation)) {
        // Other layer animations may be in the log as well; only the cube turns are compared.
        if (record.transition != list_or_map::kTurnType) continue;
        EXPECT_EQ(record.name, "animation");
        EXPECT_DOUBLE_EQ(record.duration, 0.5);
        EXPECT_EQ(record.view.lock(), screen->baseContentView());
        turns.push_back(record.subtype);
    }
    // The order matters: going to the map turns from the right, and coming back turns from the
    // left.
    EXPECT_EQ(turns, (std::vector<std::string>{"fromRight", "fromLeft"}));
}

TEST_F(RouteDetailTest, TheFavouriteFlipsOnAnAcceptedToggleAndStaysOnARefusal) {
    // The user signs in before the screen opens, because the line request already carries the
    // user's id, as the last check on "getLineInfo" shows.
    signIn("20001");
    auto screen = open();
    EXPECT_FALSE(screen->saveBtn()->isSelected());
    tapMenu(*screen, screen->saveBtn());
    EXPECT_TRUE(screen->saveBtn()->isSelected());
    const auto bodies = busBodies("setFavoriteLine");
    // Counted before the second tap, which is meant to send another request.
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_EQ(bodies[0].get("uid"), base::Value("20001"));
    EXPECT_EQ(bodies[0].get("Gid"), base::Value("1001"));
    EXPECT_EQ(busBodies("getLineInfo").at(0).get("uid"), base::Value("20001"));

    // From here on the server refuses the toggle. The button was selected by the first tap and
    // must stay so, which shows that it follows the reply and not the tap.
    server.route("host.new", "POST", kBusPath + "setFavoriteLine", backend::Reply::json(R"({"errorCode":"1"})"));
    tapMenu(*screen, screen->saveBtn());
    EXPECT_TRUE(screen->saveBtn()->isSelected());
}

TEST_F(RouteDetailTest, WithoutAUserTheFavouriteAsksForTheSignInAndSendsNothing) {
    auto screen = open();
    tapMenu(*screen, screen->saveBtn());
    // The sign-in is presented over the stack in a navigation controller of its own, so it is
    // looked for there and not on top of the stack.
    auto signInScreen = std::dynamic_pointer_cast<ui::NavigationController>(navigation->presentedViewController());
    ASSERT_TRUE(signInScreen);
    EXPECT_EQ(signInScreen->viewControllers().front()->className(), "NewLoginViewController");
    EXPECT_TRUE(busBodies("setFavoriteLine").empty());
    EXPECT_FALSE(screen->saveBtn()->isSelected());
}

TEST_F(RouteDetailTest, TheReportButtonOpensTheErrorReportAboutTheLine) {
    auto screen = open();
    tapMenu(*screen, screen->jubaoBtn());
    auto report = std::dynamic_pointer_cast<NewBusErrorViewController>(navigation->topViewController());
    ASSERT_TRUE(report);
    // The report identifies its subject by a type and a key; the key is the id the detail was
    // opened with, and the name is there for display.
    EXPECT_EQ(report->typeError(), "1");
    EXPECT_EQ(report->keyError(), "1001");
    EXPECT_EQ(labelNamed(*report->view(), "displayContent")->text(), "801路");
}

TEST_F(RouteDetailTest, BackPopsOneFromAStopReturnsToTheBusMainScreenOrElsePopsOne) {
    struct Case {
        const char* what;
        bool mainBelow;
        bool fromStop;
        // Three screens are on the stack before the back button is pressed, so 2 means that one
        // was popped and 1 that the stack went back to its root.
        std::size_t left;  // screens left on the stack
    };
    const Case cases[] = {
        {"from a stop, above the main screen", true, true, 2},
        {"from the main screen's search", true, false, 1},
        // Opened from a plan's bus step, with no bus main screen below.
        {"from elsewhere", false, false, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::shared_ptr<ui::ViewController> root;
        if (c.mainBelow) {
            root = BusMainViewController::create();
        } else {
            root = makeDetail("oneway");
        }
        showInNavigation(root);
        // A screen between the root and the detail is needed to tell the cases apart. Without it,
        // popping one and returning to the main screen would both leave a single screen.
        navigation->pushViewController(makeDetail("arriving"), ui::Animated::No);
        auto detail = makeDetail("1001", c.fromStop);
        navigation->pushViewController(detail, ui::Animated::No);
        ASSERT_TRUE(loop.settle());
        detail->leftButtonPressed(*detail->leftButton());
        ASSERT_TRUE(loop.settle());
        EXPECT_EQ(navigation->viewControllers().size(), c.left);
        EXPECT_NE(navigation->topViewController(), detail);
    }
}

}  // namespace
