// The bus stop detail: the request with the stored or default position,
// the strip and the line cards by "Distince", the line detail it opens, the
// favourite toggle with and without a user, the error report about the
// stop and the way back.

#include <gtest/gtest.h>

#include "BusServiceFixture.h"
#include "app/kit/nav/ScreenTable.h"
#include "app/network/ServerSettings.h"
#include "app/transit/bus/detail/BusRouteCell.h"
#include "app/transit/bus/detail/NewBusErrorViewController.h"
#include "app/transit/bus/detail/NewStationDeatilViewConteoller.h"
#include "app/transit/bus/main/BusMainViewController.h"
#include "app/util/Utility.h"
#include "platform/sdk/StandInLog.h"
#include "platform/sdk/location/LocationServices.h"

using namespace transit_test;

namespace {

class BusStopDetailTest : public BusServiceTest {
protected:
    // A test below registers a maker that refers to one of its local variables. Resetting the
    // table here keeps that maker from being called after the variable is gone.
    void TearDown() override {
        ScreenTable::resetForTesting();
        BusServiceTest::TearDown();
    }

    // The same id goes in as the note guid and as "SID". The name is the same for any id, so a
    // different title on the screen must come from the server's reply.
    std::shared_ptr<NewStationDeatilViewConteoller> makeDetail(const std::string& id = "2001") {
        auto screen = NewStationDeatilViewConteoller::create();
        screen->setNoteGuid(id);
        screen->setStationDic(base::Dictionary{{"SID", id}, {"SName", "天一广场"}});
        return screen;
    }

    // Settling before the return means the detail request has been answered and the table filled,
    // so tests can read the screen at once. Replies and stored values must therefore be set up
    // before this call.
    std::shared_ptr<NewStationDeatilViewConteoller> open(const std::string& id = "2001") {
        auto screen = makeDetail(id);
        showInNavigation(screen);
        settleWithPictures();
        return screen;
    }

    // Each line has a section of its own with a single row, so the section number picks the line.
    // The result is null if there is no such cell or it has another type.
    std::shared_ptr<BusRouteCell> card(NewStationDeatilViewConteoller& screen, long section) {
        return std::dynamic_pointer_cast<BusRouteCell>(
            screen.stationTableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(0, section)));
    }

    // Opens the menu first and then presses the button inside it. The final settle lets the
    // request and its reply finish before the caller looks at the result.
    void tapMenu(NewStationDeatilViewConteoller& screen, const std::shared_ptr<ui::Button>& button) {
        screen.rightButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
        button->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
        ASSERT_TRUE(loop.settle());
    }
};

TEST_F(BusStopDetailTest, TheStopShowsItsStripAndEachLineWithHowFarItsNextBusIs) {
    auto screen = open();
    const auto bodies = busBodies("getStationInfo");
    ASSERT_EQ(bodies.size(), 1u);
    // Nobody signed in, no stored position.
    EXPECT_EQ(bodies[0].get("uid"), base::Value("0"));
    // "0" is signed like a real uid, so the request carries a sign even with nobody signed in.
    EXPECT_EQ(bodies[0].get("sign"), base::Value(Utility::settingSign(base::Value("0"))));
    EXPECT_EQ(bodies[0].get("SID"), base::Value("2001"));
    // Read from the settings instead of written out, so the test still holds if the default
    // position changes.
    EXPECT_EQ(bodies[0].get("lat"), base::Value(ServerSettings::value(ServerSettings::kCityDefaultLatitude)));
    EXPECT_EQ(bodies[0].get("lng"), base::Value(ServerSettings::value(ServerSettings::kCityDefaultLongitude)));

    EXPECT_EQ(screen->titleLabel()->text(), "天一广场");
    EXPECT_EQ(labelNamed(*screen->topStrip(), "addressLabel")->text(), "地址:中山东路");
    EXPECT_EQ(labelNamed(*screen->topStrip(), "longInfoLabel")->text(), "距您120米");
    // The line without an estimate still gets a section, so all four lines are counted.
    ASSERT_EQ(screen->stationTableView()->numberOfSections(), 4);

    struct Row {
        long section;
        const char* name;
        bool labelShown;  // "还有"
        bool estimateShown;
        const char* estimate;
    };
    // The prefix label shows only in front of a count of stops: "4" gives "还有" and "4站". "-1" and
    // "0" become whole phrases that stand without it, and an empty value hides both labels.
    const Row rows[] = {
        {0, "1路", false, true, "暂无发车"},  // "-1"
        {1, "10路", true, true, "4站"},       // "4"
        {2, "101路", false, true, "即将进站"},  // "0"
        {3, "502路", false, false, ""},       // "": no estimate at all
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        auto cell = card(*screen, row.section);
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->routeL()->text(), row.name);
        EXPECT_FALSE(cell->detailOrFromL()->isHidden());
        EXPECT_TRUE(cell->fromTolog()->isHidden());
        EXPECT_EQ(!cell->LableL()->isHidden(), row.labelShown);
        EXPECT_EQ(!cell->numberStationL()->isHidden(), row.estimateShown);
        // With the estimate hidden its text does not matter, so it is left unchecked.
        if (row.estimateShown) {
            EXPECT_EQ(cell->numberStationL()->text(), row.estimate);
        }
    }
    EXPECT_EQ(card(*screen, 1)->LableL()->text(), "还有");
    EXPECT_EQ(card(*screen, 0)->detailOrFromL()->text(), "火车站-东部新城");
    // Taken after the text checks, so wrong data is reported by name before the picture is
    // compared.
    EXPECT_TRUE(render::snapshotScreen("transit_bus_stop_detail", goldenOptions()));
}

TEST_F(BusStopDetailTest, NamesShownAsTheyAreAreOnlyTextsWhileFormatsWriteANumbersDigits) {
    struct Case {
        const char* kind;
        const char* json;
        const char* address;  // "地址:%@"
    };
    // One value at a time is put into all the name fields. The address goes through a format, so
    // 12 becomes "地址:12" and null leaves just the prefix. The list and the object have no expected
    // address, and the null pointer skips that check.
    for (const Case& c : {Case{"number", "12", "地址:12"}, Case{"list", R"(["12"])", nullptr},
                          Case{"object", R"({"a":"b"})", nullptr}, Case{"null", "null", "地址:"}}) {
        SCOPED_TRACE(c.kind);
        const std::string v = c.json;
        // The value is joined in without quotes so that it keeps its JSON type: the first case
        // sends "address":12, a number and not text. The route is replaced before open(), which
        // sends the request.
        server.route("host.new", "POST", kBusPath + "getStationInfo",
                     backend::Reply::json(R"({"errorCode":0,"errorMsg":"","data":{"is_favorite":0,"info":{"SName":)" + v +
                                          R"(,"address":)" + v + R"(,"long_info":)" + v + R"(},"list":[{"LID":"1","LName":)" +
                                          v + R"(,"LDirection":)" + v + R"(,"Distince":4}]}})"));
        auto screen = open();
        // makeDetail gave the screen a name, yet the title ends up empty. A name of the wrong type
        // in the reply is not covered by the earlier one.
        EXPECT_EQ(screen->titleLabel()->text(), "");
        EXPECT_EQ(labelNamed(*screen->topStrip(), "longInfoLabel")->text(), "");
        if (c.address) {
            EXPECT_EQ(labelNamed(*screen->topStrip(), "addressLabel")->text(), c.address);
        }
        auto cell = card(*screen, 0);
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->routeL()->text(), "");
        EXPECT_EQ(cell->detailOrFromL()->text(), "");
        // Unlike the names, "Distince" may be a number: 4 here reads the same as the text "4" in
        // the other test.
        EXPECT_EQ(cell->numberStationL()->text(), "4站");  // "Distince" 4 in its text form
    }
}

TEST_F(BusStopDetailTest, TheStoredPositionIsSentAndAStopWithoutLinesShowsOnlyItsStrip) {
    // Stored before the screen opens, because the position is read for the request sent on
    // opening. The texts must arrive unchanged, with their trailing zeros.
    fnd::UserDefaults::standardUserDefaults()->setObject(
        base::Value(base::Dictionary{{"Lat", "29.9000000000"}, {"Lng", "121.6000000000"}}), QvbvLocalMagnder::kStoreKey);
    auto screen = open("empty");
    const auto body = busBodies("getStationInfo").at(0);
    EXPECT_EQ(body.get("lat"), base::Value("29.9000000000"));
    EXPECT_EQ(body.get("lng"), base::Value("121.6000000000"));
    // Differs from the name makeDetail passes in, so the title was taken from the reply.
    EXPECT_EQ(screen->titleLabel()->text(), "空站");
    EXPECT_EQ(screen->stationTableView()->numberOfSections(), 0);
    ASSERT_TRUE(screen->saveBtn());
    EXPECT_TRUE(screen->saveBtn()->isSelected());  // "is_favorite" 1
}

TEST_F(BusStopDetailTest, AReplyWithoutAnEmptyMessageLeavesTheScreenEmpty) {
    auto screen = open("nomsg");
    // The name given by makeDetail is not shown either, so a reply that is not accepted leaves no
    // title at all.
    EXPECT_EQ(screen->titleLabel()->text(), "");
    EXPECT_FALSE(screen->topStrip());
    EXPECT_EQ(screen->stationTableView()->numberOfSections(), 0);
    // The progress view is hidden only once its animation has ended, so the clock is moved on by
    // that length before the check.
    loop.advance(sdk::ProgressHUD::kAnimationDuration);
    EXPECT_TRUE(screen->weatherProgress()->isHidden());
}

TEST_F(BusStopDetailTest, ALineOpensItsDetailFromTheStopAndBackComesHere) {
    base::Dictionary given;
    // Takes the place of the real line detail and keeps the properties it was opened with. It
    // holds a reference to the local dictionary, which is why TearDown resets the table.
    ScreenTable::registerMaker("NewRouteDetailViewController", [&given](const ScreenTable::Properties& properties) {
        given = properties;
        return ScreenTable::makeScreen("NotRegisteredLineDetail");
    });
    auto screen = open();
    // Section 1 is the second line of the stop, whose id is "1002".
    screen->didSelectRowAtIndexPath(*screen->stationTableView(), ui::IndexPath::forRow(0, 1));
    ASSERT_TRUE(loop.settle());
    // The whole dictionary is compared, so an added property fails the test as well as a missing
    // one.
    EXPECT_EQ(given, (base::Dictionary{{"routeGuid", "1002"}, {"detailBool", true}}));
    ASSERT_EQ(navigation->viewControllers().size(), 2u);
    navigation->popViewControllerAnimated(ui::Animated::No);
    ASSERT_TRUE(loop.settle());
    // The same screen object must be on top again, not a new one for the same stop.
    EXPECT_EQ(navigation->topViewController(), screen);
}

TEST_F(BusStopDetailTest, TheFavouriteFlipsOnEachAcceptedToggleAndStaysOnARefusal) {
    // Signed in before opening, since without a user the button leads to the sign-in instead of
    // sending a toggle.
    signIn("20001");
    auto screen = open();
    EXPECT_FALSE(screen->saveBtn()->isSelected());
    tapMenu(*screen, screen->saveBtn());
    EXPECT_TRUE(screen->saveBtn()->isSelected());
    tapMenu(*screen, screen->saveBtn());
    EXPECT_FALSE(screen->saveBtn()->isSelected());
    const auto bodies = busBodies("setFavoriteStation");
    // One request for each of the two taps. The list was taken before the refused tap below, so
    // that one is not in it.
    ASSERT_EQ(bodies.size(), 2u);
    EXPECT_EQ(bodies[0].get("uid"), base::Value("20001"));
    EXPECT_EQ(bodies[0].get("Gid"), base::Value("2001"));

    // After two accepted toggles the button is unselected. A flip on the refused reply would
    // select it, so staying unselected shows that the reply was respected.
    server.route("host.new", "POST", kBusPath + "setFavoriteStation", backend::Reply::json(R"({"errorCode":"1"})"));
    tapMenu(*screen, screen->saveBtn());
    EXPECT_FALSE(screen->saveBtn()->isSelected());
}

TEST_F(BusStopDetailTest, WithoutAUserTheFavouriteAsksForTheSignInAndSendsNothing) {
    auto screen = open();
    tapMenu(*screen, screen->saveBtn());
    // The sign-in is presented over the stop inside its own navigation controller, so its screen
    // is looked for there and not on the stop's stack.
    auto signInScreen = std::dynamic_pointer_cast<ui::NavigationController>(navigation->presentedViewController());
    ASSERT_TRUE(signInScreen);
    EXPECT_EQ(signInScreen->viewControllers().front()->className(), "NewLoginViewController");
    // The toggle is stopped before anything is sent, so the outcome does not depend on the server
    // refusing uid "0".
    EXPECT_TRUE(busBodies("setFavoriteStation").empty());
    EXPECT_FALSE(screen->saveBtn()->isSelected());
}

TEST_F(BusStopDetailTest, TheMenuOpensTheErrorReportAboutTheStop) {
    auto screen = open();
    EXPECT_TRUE(screen->rightView()->isHidden());
    screen->rightButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    // The menu and the selected state of its button change together, and both are checked before
    // the report opens.
    EXPECT_FALSE(screen->rightView()->isHidden());
    EXPECT_TRUE(screen->rightButton()->isSelected());
    screen->jubaoBtn()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    ASSERT_TRUE(loop.settle());
    auto report = std::dynamic_pointer_cast<NewBusErrorViewController>(navigation->topViewController());
    ASSERT_TRUE(report);
    // The type and the stop's id are handed over as text, in the same form that sendReportData
    // takes for "type" and "key".
    EXPECT_EQ(report->typeError(), "2");
    EXPECT_EQ(report->keyError(), "2001");
    EXPECT_EQ(report->titleLabel()->text(), "站点报错");
    EXPECT_EQ(labelNamed(*report->view(), "displayContent")->text(), "天一广场");
    // The menu stays open.
    EXPECT_FALSE(screen->rightView()->isHidden());
}

TEST_F(BusStopDetailTest, BackReturnsToTheBusMainScreenOrElsePopsOneScreen) {
    auto main = BusMainViewController::create();
    showInNavigation(main);
    // A second stop between the main screen and this one tells the two ways back apart: a plain
    // pop would end here, while the expected return removes both stops.
    auto middle = makeDetail("2002");
    auto detail = makeDetail();
    navigation->pushViewController(middle, ui::Animated::No);
    navigation->pushViewController(detail, ui::Animated::No);
    ASSERT_TRUE(loop.settle());
    detail->leftButtonPressed(*detail->leftButton());
    ASSERT_TRUE(loop.settle());
    // Comparing the whole stack shows that the original main screen is left, and nothing above it.
    EXPECT_EQ(navigation->viewControllers(), std::vector<std::shared_ptr<ui::ViewController>>{main});

    // Opened by another screen, back pops this one only.
    auto other = makeDetail("2002");
    // Starts a new stack without the bus main screen, so back has nothing to return to and removes
    // just the top screen.
    showInNavigation(other);
    auto alone = makeDetail();
    navigation->pushViewController(alone, ui::Animated::No);
    ASSERT_TRUE(loop.settle());
    alone->leftButtonPressed(*alone->leftButton());
    ASSERT_TRUE(loop.settle());
    EXPECT_EQ(navigation->viewControllers(), std::vector<std::shared_ptr<ui::ViewController>>{other});
}

TEST_F(BusStopDetailTest, TheLocationServiceStopsWhenTheScreenGoes) {
    auto screen = open();
    ASSERT_TRUE(screen->locak());
    // Shows that the service really runs first; otherwise the zero at the end would prove nothing.
    ASSERT_EQ(sdk::LocationServices::shared().runningClientCount(), 1u);
    // Emptied here so that a stop event found later must come from the screen going away and not
    // from its opening.
    sdk::StandInLog::shared().clear();
    // The window, the navigation and the local pointer each keep the screen alive. All three must
    // let go of it before its end can stop the service.
    window->setRootViewController(nullptr);
    navigation.reset();
    screen.reset();
    ASSERT_TRUE(loop.settle());
    EXPECT_EQ(sdk::LocationServices::shared().runningClientCount(), 0u);
    bool stopped = false;
    // Other map events may be logged as well, so one match anywhere in the list is enough.
    for (const auto& event : sdk::StandInLog::shared().events("map")) stopped |= event.name == "stopUserLocationService";
    EXPECT_TRUE(stopped);
}

}  // namespace
