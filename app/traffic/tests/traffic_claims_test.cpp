// The accident help's guide pages and claims centres, and the map detail
// the claims centres open: its pin and region, the hand-off of the
// directions to the Maps application and the location button.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/kit/nav/NotBuiltYetViewController.h"
#include "app/traffic/accident/AccidentInsuranceController.h"
#include "app/traffic/accident/AccidentScrollController.h"
#include "app/traffic/map/TrafficMapViewController.h"
#include "app/network/ServerSettings.h"
#include "app/traffic/tests/traffic_reports_fixture.h"
#include "backend/Reply.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/render/Snapshot.h"
#include "platform/sdk/analytics/AppAnalytics.h"
#include "platform/sdk/hud/ProgressHUD.h"
#include "platform/sdk/map/AnnotationView.h"
#include "platform/sdk/map/MapItem.h"
#include "platform/sdk/map/UserLocation.h"
#include "platform/sdk/openurl/OpenURL.h"
#include "platform/ui/app/DeviceProfile.h"
#include "platform/ui/drivers/ScrollDriver.h"
#include "platform/ui/drivers/TouchDriver.h"
#include "platform/ui/drivers/ViewQuery.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"
#include "platform/web/WebView.h"

namespace {

// The endpoint is named once because it serves two ends: the tests count the requests that reached
// it, and the dialling test routes an answer of its own to it.
constexpr const char* kClaimsPath = "/api/accident/claims_list";

// Fixture shared by the claims, guide and map tests. A test opens a screen through one of the
// helpers, presses its buttons or calls their handlers, and then reads either the views or what
// the sdk recorders noted: opened URLs, map openings and analytics pages. Those recorders are
// static, so they outlive a single test and have to be emptied between tests.
class TrafficClaimsTest : public traffic_test::TrafficReportsTest {
protected:
    void SetUp() override {
        // The base fixture is set up first; the URL recorder is then emptied before it is
        // installed, so a test starts with no opened URLs.
        TrafficReportsTest::SetUp();
        sdk::OpenURL::reset();
        sdk::OpenURL::install();
    }

    // Extends the base reset to the recorders used here. Several tests compare a recorder's whole
    // list, such as exactly one map opening or exactly three dialled URLs, so one entry left over
    // from an earlier test would fail them.
    void resetState() override {
        TrafficReportsTest::resetState();
        sdk::AppAnalytics::resetForTesting();
        sdk::OpenURL::reset();
        sdk::MapItem::resetForTesting();
    }

    // Stores the position the claims list measures its distances from. Both coordinates are texts,
    // and the screen hands back the same texts. Call it before openClaims(); a test that leaves it
    // out gets empty distances and an empty latitude.
    static void storeUserPosition() {
        fnd::UserDefaults::standardUserDefaults()->setObject(
            base::Value(base::Dictionary{{"Lat", "29.874556"}, {"Lng", "121.550357"}}), "QVBVLOCAL");
    }

    // The claims list pushed over the help menu's stand-in, its answer in.
    std::shared_ptr<AccidentInsuranceController> openClaims() {
        showInNavigation(NotBuiltYetViewController::create("AccidentHelpViewController"));
        auto screen = std::dynamic_pointer_cast<AccidentInsuranceController>(
            ScreenTable::makeScreen("AccidentInsuranceController"));
        // ASSERT_TRUE can't be used here, because it returns without a value and this function
        // returns a pointer. The failure is recorded, null goes back, and the caller has to assert
        // on the result before using it.
        EXPECT_TRUE(screen);
        if (!screen) return nullptr;
        navigation->pushViewController(screen, ui::Animated::No);
        // Callers read rows as soon as this returns, so the push and the list's answer must both
        // be through by then.
        settleTransitions();
        return screen;
    }

    // Fetches a cell of section 0, the only section these tests read. Callers either assert on the
    // result or pass it to labelText(), which accepts null.
    static std::shared_ptr<ui::TableViewCell> row(AccidentInsuranceController& screen, long index) {
        return screen.myTable()->cellForRowAtIndexPath(ui::IndexPath::forRow(index, 0));
    }

    static std::string labelText(const std::shared_ptr<ui::TableViewCell>& cell, const std::string& name) {
        auto label = cell ? ui::query::find<ui::Label>(cell, name) : nullptr;
        return label ? label->text() : "<none>";
    }

    // The map detail for a place, shown as the root.
    std::shared_ptr<TrafficMapViewController> openMap(double latitude, double longitude) {
        auto screen = TrafficMapViewController::create();
        // Both coordinates are set before the screen is shown, so that it has its place when the
        // pin and the region are made.
        screen->setLatitude(latitude);
        screen->setLongitude(longitude);
        showInNavigation(screen);
        settleTransitions();
        return screen;
    }

    // Hands the map view a position directly, in place of a real location update. The directions
    // of the older systems and the location button both depend on it.
    static void giveUserPosition(TrafficMapViewController& screen, sdk::LocationCoordinate2D where) {
        screen.mMapView()->updateLocationData(
            std::make_shared<sdk::UserLocation>(std::make_shared<sdk::Location>(where), std::nullopt, true));
    }
};

TEST_F(TrafficClaimsTest, TheGuideShowsFourPagesSideBySideInAPagingView) {
    showInNavigation(NotBuiltYetViewController::create("AccidentHelpViewController"));
    auto guide = std::dynamic_pointer_cast<AccidentScrollController>(ScreenTable::makeScreen("AccidentScrollController"));
    ASSERT_TRUE(guide);
    navigation->pushViewController(guide, ui::Animated::No);
    settleTransitions();
    EXPECT_EQ(guide->titleLabel()->text(), "体验区");
    EXPECT_EQ(sdk::AppAnalytics::openPages(), std::vector<std::string>{"AccidentScrollController"});
    auto pages = guide->pages();
    ASSERT_TRUE(pages);
    EXPECT_TRUE(pages->isPagingEnabled());
    // The height is taken from the content area rather than written out; only the width is fixed,
    // four pages of 320 making 1280.
    const double height = guide->baseContentView()->bounds().size.height;
    EXPECT_EQ(pages->contentSize(), ui::Size(1280, height));
    for (int page = 1; page <= 4; ++page) {
        auto picture = ui::query::find<ui::ImageView>(pages, "guidePage" + std::to_string(page));
        ASSERT_TRUE(picture) << page;
        // Pages are numbered from 1 but placed from 0: page 1 lies at x = 0, page 3 at x = 640.
        EXPECT_EQ(picture->frame(), ui::Rect(320.0 * (page - 1), 0, 320, height)) << page;
        ASSERT_TRUE(picture->image()) << page;
        // Each page tells its step in words (a blank gradient crosses nothing).
        EXPECT_GE(kit_test::inkCrossings(*picture->image(), {24, 286, 272, 124}), 10) << page;
    }
    // The desktop's vertical wheel turns the pages, a page a notch.
    ASSERT_TRUE(ui::ScrollDriver::scrollAt({160, 300}, 0, 40));
    // The turn takes time, so the loop is run on before the offset is read. One notch of 40 must
    // land on a full page, 320, and not on 40.
    loop.advance(1);
    EXPECT_EQ(pages->contentOffset().x, 320);
    ASSERT_TRUE(ui::TouchDriver::tap(*guide->leftButton()));
    settleTransitions();
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
    EXPECT_TRUE(sdk::AppAnalytics::openPages().empty());
}

TEST_F(TrafficClaimsTest, TheClaimsCentresShowNameAddressTelephoneAndDistance) {
    // Has to come before the screen is opened, or the distance checked below would be empty.
    storeUserPosition();
    auto screen = openClaims();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->titleLabel()->text(), "事故理赔中心");
    EXPECT_EQ(requestsFor(kClaimsPath).size(), 1u);
    // The panel is hidden once the answer is in but keeps its text and its place in the view tree,
    // which is why both can still be checked here.
    EXPECT_FALSE(screen->publicProgress()->isShowing());
    EXPECT_EQ(screen->publicProgress()->labelText(), "正在加载。。。");
    // The loading panel lies over the content area.
    EXPECT_EQ(screen->publicProgress()->superview(), screen->view());
    // The panel hangs on the screen's whole view, yet its frame must equal that of the content
    // area.
    EXPECT_EQ(screen->publicProgress()->frame(), screen->baseContentView()->frame());
    auto header = screen->myTable()->tableHeaderView();
    ASSERT_TRUE(header);
    EXPECT_EQ(header->frame().size.height, 80);
    EXPECT_TRUE(ui::query::findByText(header, "理赔服务点上下班时间："));
    EXPECT_TRUE(ui::query::findByText(header, "每日8：00-19：00"));

    ASSERT_EQ(screen->myTable()->numberOfRowsInSection(0), 3);
    // The first centre shares the stored longitude and lies at latitude 29.885654, which is
    // 0.011098 degrees north of 29.874556. That is about 1,234 metres, shown in kilometres with
    // one decimal.
    auto first = row(*screen, 0);
    EXPECT_EQ(labelText(first, "nameLabel"), "市理赔服务中心");
    EXPECT_EQ(labelText(first, "addressLabel"), "地址：中山东路100号");
    EXPECT_EQ(labelText(first, "telLabel"), "电话：0574-00000001");
    // The first centre lies 1,234 metres north of the stored position.
    EXPECT_EQ(labelText(first, "distanceLabel"), "1.2km");
    // The position is read through static functions, so it belongs to the class and not to this
    // one screen. It comes back as the stored text, with no rounding.
    EXPECT_EQ(AccidentInsuranceController::latitude(), "29.874556");
    EXPECT_EQ(AccidentInsuranceController::longitude(), "121.550357");
    auto result = render::snapshotScreen("traffic_accident_claims", goldenOptions());
    EXPECT_TRUE(result) << result.message;
}

TEST_F(TrafficClaimsTest, TheHeaderAndRowTextsStayClearWhereLabelsStartWhite) {
    // Before system 7 a label starts with a white background.
    ui::ScopedDeviceProfile device(ui::DeviceProfile::iPhone4Inch().withSystemVersion("6.1"));
    auto screen = openClaims();
    ASSERT_TRUE(screen);
    auto header = screen->myTable()->tableHeaderView();
    ASSERT_TRUE(header);
    auto first = row(*screen, 0);
    ASSERT_TRUE(first);
    const auto labels = ui::query::findAll<ui::Label>(header);
    // Pinning the count keeps the loop below from passing on an empty list.
    ASSERT_EQ(labels.size(), 2u);
    for (const auto& label : labels) EXPECT_EQ(label->backgroundColor(), ui::Color::clearColor()) << label->text();
    for (const char* name : {"nameLabel", "addressLabel", "telLabel", "distanceLabel"}) {
        auto label = ui::query::find<ui::Label>(first, name);
        ASSERT_TRUE(label) << name;
        EXPECT_EQ(label->backgroundColor(), ui::Color::clearColor()) << name;
    }
}

TEST_F(TrafficClaimsTest, RowsReserveTwentyPointsAndGrowWithAThreeLineAddress) {
    auto screen = openClaims();
    ASSERT_TRUE(screen);
    const double lineHeight = ui::Font::systemFontOfSize(16).lineHeight();
    // The expected 142 holds only while one line fits into the 20 points reserved for it. This
    // stops the test early if the font ever grows beyond that.
    ASSERT_LE(lineHeight, 20);
    const double oneLine = screen->myTable()->rectForRowAtIndexPath(ui::IndexPath::forRow(0, 0)).size.height;
    const double threeLines = screen->myTable()->rectForRowAtIndexPath(ui::IndexPath::forRow(1, 0)).size.height;
    // 122 points are fixed and the address adds its own height, at least 20: 122 + 20 = 142.
    EXPECT_EQ(oneLine, 142);
    // Beyond the fixed 122 the row grows by the address alone, here three lines. The tolerance
    // leaves room for the rounding of the text's height.
    EXPECT_NEAR(threeLines - 122, 3 * lineHeight, 1.5);

    // The telephone line and the call button move down with the address.
    auto tall = row(*screen, 1);
    // h is the address's height. The label starts at y = 72 and what follows is placed from its
    // end: the telephone line lies 23 points below it, at 72 + h + 23 = h + 95. The map button
    // stays at 72 whatever h is.
    const double h = threeLines - 122;
    auto address = ui::query::find<ui::Label>(tall, "addressLabel");
    ASSERT_TRUE(address);
    EXPECT_EQ(address->frame(), ui::Rect(15, 72, 270, h));
    EXPECT_EQ(ui::query::find<ui::Label>(tall, "telLabel")->frame(), ui::Rect(15, h + 95, 300, 20));
    EXPECT_EQ(ui::query::find<ui::Button>(tall, "callButton")->frame(), ui::Rect(285, h + 85, 30, 41));
    EXPECT_EQ(ui::query::find<ui::Button>(tall, "mapButton")->frame(), ui::Rect(285, 72, 30, 41));
    // No stored position: no distance.
    EXPECT_EQ(labelText(tall, "distanceLabel"), "");
    // Nothing was stored in this test, so the class-wide latitude has to be empty and not a value
    // kept from another screen.
    EXPECT_EQ(AccidentInsuranceController::latitude(), "");
}

TEST_F(TrafficClaimsTest, ARefusalLeavesOnlyTheHeader) {
    // Signing in comes first, because opening the screen sends the request.
    signIn("90009");
    auto screen = openClaims();
    ASSERT_TRUE(screen);
    EXPECT_EQ(requestsFor(kClaimsPath).size(), 1u);
    // The loading panel must go after a refusal too, or it would stay over a list that gets no
    // rows.
    EXPECT_FALSE(screen->publicProgress()->isShowing());
    EXPECT_EQ(screen->myTable()->numberOfRowsInSection(0), 0);
    EXPECT_TRUE(screen->myTable()->tableHeaderView());
}

TEST_F(TrafficClaimsTest, AnAnswerAfterTheScreenHasGoneIsDropped) {
    showInNavigation(NotBuiltYetViewController::create("AccidentHelpViewController"));
    // A weak pointer, so that the test can see the screen go without keeping it alive itself.
    std::weak_ptr<AccidentInsuranceController> gone;
    std::shared_ptr<sdk::ProgressHUD> progress;
    {
        auto screen = std::dynamic_pointer_cast<AccidentInsuranceController>(
            ScreenTable::makeScreen("AccidentInsuranceController"));
        ASSERT_TRUE(screen);
        navigation->pushViewController(screen, ui::Animated::No);
        // Shows that the push has already loaded the view, so the screen was really started before
        // it is popped.
        ASSERT_TRUE(screen->isViewLoaded());
        // The panel is held strongly on purpose: it must outlive the screen, as its state is the
        // evidence checked at the end.
        progress = screen->publicProgress();
        // Popped before the main loop has run once: the answer can only
        // come after the screen has gone.
        navigation->popViewControllerAnimated(ui::Animated::No);
        gone = screen;
    }
    // The loop runs only now, after the block has let go of the last local reference, so the
    // answer finds no screen.
    settleTransitions();
    EXPECT_TRUE(gone.expired());
    // The request did go out, so the screen was left with an answer pending and not merely before
    // it had asked.
    EXPECT_EQ(requestsFor(kClaimsPath).size(), 1u);
    // The answer's steps never ran: its loading panel was not hidden.
    ASSERT_TRUE(progress);
    EXPECT_TRUE(progress->isShowing());
}

TEST_F(TrafficClaimsTest, TheMapButtonPushesTheMapDetailAtTheCentresPosition) {
    auto screen = openClaims();
    ASSERT_TRUE(screen);
    for (long index : {0L, 1L}) {
        auto button = ui::query::find<ui::Button>(row(*screen, index), "mapButton");
        ASSERT_TRUE(button);
        // The handler is called with the button itself, so it has to find the row from the button
        // it is given. Trying two rows shows that it doesn't always take the first.
        screen->BTNLocationClick(*button);
        settleTransitions();
        auto map = std::dynamic_pointer_cast<TrafficMapViewController>(navigation->topViewController());
        ASSERT_TRUE(map) << index;
        // Numbers and texts alike.
        EXPECT_DOUBLE_EQ(map->latitude(), index == 0 ? 29.885654 : 29.868336);
        EXPECT_DOUBLE_EQ(map->longitude(), index == 0 ? 121.550357 : 121.543990);
        // The pin is the bare position, selected: it carries no title, so
        // no bubble opens over it.
        ASSERT_TRUE(map->placeAnnotation());
        EXPECT_EQ(map->mMapView()->selectedAnnotations(),
                  std::vector<std::shared_ptr<sdk::Annotation>>{map->placeAnnotation()});
        EXPECT_EQ(map->placeAnnotation()->title(), "");
        auto pin = std::dynamic_pointer_cast<sdk::AnnotationView>(map->mMapView()->viewForAnnotation(map->placeAnnotation()));
        ASSERT_TRUE(pin);
        // The pin view allows a callout, as the map detail's own test shows; it is the empty title
        // that keeps one from opening.
        EXPECT_FALSE(pin->callout());
        // Back to the list, so that the next round presses its button there and finds a newly
        // pushed map on top.
        navigation->popViewControllerAnimated(ui::Animated::No);
        settleTransitions();
    }
}

TEST_F(TrafficClaimsTest, TheCallButtonDialsOnlyTheNumbersDiallableCharacters) {
    // Must be routed before the screen opens, since the list is requested on opening. The three
    // numbers stand for separators, nothing diallable at all, and the signs +, # and *.
    server.route("host.traffic", "POST", kClaimsPath,
                 backend::Reply::json(R"({"errorCode":"0","data":[)"
                                      R"({"name":"甲","address":"路1号","tel":"0574-8765 4321","google_lat":29.8,"google_lng":121.5},)"
                                      R"({"name":"乙","address":"路2号","tel":"<script>","google_lat":29.8,"google_lng":121.5},)"
                                      R"({"name":"丙","address":"路3号","tel":"+86 574 #12*3","google_lat":29.8,"google_lng":121.5}]})"));
    auto screen = openClaims();
    ASSERT_TRUE(screen);
    ASSERT_EQ(screen->myTable()->numberOfRowsInSection(0), 3);
    for (long index : {0L, 1L, 2L}) {
        auto button = ui::query::find<ui::Button>(row(*screen, index), "callButton");
        ASSERT_TRUE(button);
        screen->BTNTeleClick(*button);
        settleTransitions();
    }
    // Digits, the hyphen, +, # and * stay, while spaces and letters go: "0574-8765 4321" becomes
    // "tel:0574-87654321". "<script>" loses everything, and the bare "tel:" is still opened.
    EXPECT_EQ(sdk::OpenURL::openedURLs(), (std::vector<std::string>{"tel:0574-87654321", "tel:", "tel:+86574#12*3"}));
    ASSERT_TRUE(screen->phoneCallWebView());
    // The web view used for dialling exists after a call but isn't placed in any view, so nothing
    // of it shows on the screen.
    EXPECT_FALSE(screen->phoneCallWebView()->superview());
}

// ---- the map detail ----

TEST_F(TrafficClaimsTest, TheMapDetailSelectsItsPinInA002DegreeRegion) {
    auto screen = openMap(29.868336, 121.54399);
    EXPECT_EQ(screen->titleLabel()->text(), "地图详情");
    // The list is compared in order: one map screen reports two pages, PNTBMapViewController
    // before TrafficMapViewController.
    EXPECT_EQ(sdk::AppAnalytics::openPages(), (std::vector<std::string>{"PNTBMapViewController", "TrafficMapViewController"}));
    ASSERT_TRUE(screen->placeAnnotation());
    EXPECT_EQ(screen->placeAnnotation()->coordinate(), (sdk::LocationCoordinate2D{29.868336, 121.54399}));
    EXPECT_EQ(screen->mMapView()->selectedAnnotations(), std::vector<std::shared_ptr<sdk::Annotation>>{screen->placeAnnotation()});
    const auto region = screen->mMapView()->region();
    EXPECT_NEAR(region.center.latitude, 29.868336, 1e-9);
    EXPECT_NEAR(region.center.longitude, 121.54399, 1e-9);
    // The whole 0.02-degree span is in view, and no more than it needs.
    EXPECT_GE(region.span.latitudeDelta, 0.02 - 1e-9);
    EXPECT_GE(region.span.longitudeDelta, 0.02 - 1e-9);
    // The map's area isn't square, so one span comes out larger than asked for. The smaller one
    // must be 0.02, which shows that the map is closed in as far as the region allows.
    EXPECT_NEAR(std::min(region.span.latitudeDelta, region.span.longitudeDelta), 0.02, 1e-6);
    auto pin = std::dynamic_pointer_cast<sdk::PinAnnotationView>(screen->mMapView()->viewForAnnotation(screen->placeAnnotation()));
    ASSERT_TRUE(pin);
    EXPECT_EQ(pin->pinColor(), sdk::PinColor::Red);
    EXPECT_TRUE(pin->canShowCallout());
    const double height = screen->view()->bounds().size.height;
    EXPECT_EQ(screen->directionsButton()->frame(), ui::Rect(0, height - 52, 320, 52));
    // The directions bar says what it does, in words.
    const auto bar = screen->directionsButton()->backgroundImageForState(ui::ControlState::Normal);
    ASSERT_TRUE(bar);
    EXPECT_GE(kit_test::inkCrossings(*bar, {0, 0, 320, 52}), 8);
    // The button ends exactly on the directions bar's upper edge: height - 100 + 48 = height - 52.
    EXPECT_EQ(screen->locationButton()->frame(), ui::Rect(11, height - 100, 48, 48));
}

TEST_F(TrafficClaimsTest, DirectionsHandThePlaceToTheMapsWithDrivingAndTraffic) {
    auto screen = openMap(29.868336, 121.54399);
    ASSERT_TRUE(ui::TouchDriver::tap(*screen->directionsButton()));
    const auto openings = sdk::MapItem::openingsForTesting();
    ASSERT_EQ(openings.size(), 1u);
    ASSERT_EQ(openings[0].items.size(), 2u);
    // Order matters: the first item is the start, the user's current location, and the second is
    // the destination.
    EXPECT_TRUE(openings[0].items[0]->isCurrentLocation());
    ASSERT_TRUE(openings[0].items[1]->placemark());
    EXPECT_EQ(openings[0].items[1]->placemark()->coordinate, (sdk::LocationCoordinate2D{29.868336, 121.54399}));
    // The place is handed over as a bare position, with no address.
    EXPECT_FALSE(openings[0].items[1]->placemark()->addressDictionary);
    EXPECT_EQ(openings[0].launchOptions,
              (base::Dictionary{{"MKLaunchOptionsDirectionsModeKey", "MKLaunchOptionsDirectionsModeDriving"},
                                {"MKLaunchOptionsShowsTrafficKey", true}}));
    // The route through Maps must not open a web address as well.
    EXPECT_TRUE(sdk::OpenURL::openedURLs().empty());
}

TEST_F(TrafficClaimsTest, BeforeSystemSixDirectionsOpenTheWebMapFromTheUsersPosition) {
    // A copy of the current profile with only the version changed, so the screen size and
    // everything else stay as in the other tests.
    ui::DeviceProfile profile = ui::DeviceProfile::current();
    profile.systemVersion = "5.1";
    ui::ScopedDeviceProfile device(profile);
    // Made through the screen table with its coordinates as parameters, which covers that way in
    // as well as the setters openMap() uses.
    auto screen = std::dynamic_pointer_cast<TrafficMapViewController>(
        ScreenTable::makeScreen("TrafficMapViewController", {{"latitude", 29.868336}, {"longitude", 121.54399}}));
    ASSERT_TRUE(screen);
    showInNavigation(screen);
    // The web address names its starting point itself, so the position must be known before the
    // button is tapped.
    giveUserPosition(*screen, {29.874556, 121.550357});
    ASSERT_TRUE(ui::TouchDriver::tap(*screen->directionsButton()));
    EXPECT_TRUE(sdk::MapItem::openingsForTesting().empty());
    // Coordinates are written with six decimals, so 121.54399 appears as 121.543990. The user's
    // position is saddr and the place is daddr.
    EXPECT_EQ(sdk::OpenURL::openedURLs(),
              std::vector<std::string>{ServerSettings::value(ServerSettings::kWebDirectionsHost) +
                                       "/maps?saddr=29.874556,121.550357&daddr=29.868336,121.543990"});
}

TEST_F(TrafficClaimsTest, TheLocationButtonClosesInThenWidensAndDoesNothingWithoutAPosition) {
    auto screen = openMap(29.868336, 121.54399);
    // Kept for an exact comparison: without a position, a tap must not move the map at all.
    const auto before = screen->mMapView()->region();
    ASSERT_TRUE(ui::TouchDriver::tap(*screen->locationButton()));
    settleTransitions();
    EXPECT_EQ(screen->mMapView()->region(), before);

    giveUserPosition(*screen, {29.874556, 121.550357});
    ASSERT_TRUE(ui::TouchDriver::tap(*screen->locationButton()));
    // Read without running the loop, so the first step, closing in on the user, has to happen
    // within the tap itself.
    EXPECT_EQ(screen->mMapView()->zoomLevel(), sdk::MapView::kMaxZoomLevel);
    EXPECT_EQ(screen->mMapView()->centerCoordinate(), (sdk::LocationCoordinate2D{29.874556, 121.550357}));
    // The widening waits for this delay. Once it has passed, the map must show the 0.02-degree
    // region around the user instead of the closest zoom.
    loop.advance(TrafficMapViewController::kRegionWidenDelay);
    settleWithPictures();
    const auto region = screen->mMapView()->region();
    EXPECT_NEAR(region.center.latitude, 29.874556, 1e-9);
    EXPECT_NEAR(std::min(region.span.latitudeDelta, region.span.longitudeDelta), 0.02, 1e-6);

    // A position lost before the second step leaves the map closed in on
    // where the user was.
    ASSERT_TRUE(ui::TouchDriver::tap(*screen->locationButton()));
    // A user location made without arguments carries no position. It arrives between the two
    // steps, so the second step has to look at the position when it runs and not rely on the one
    // known at the tap.
    screen->mMapView()->updateLocationData(std::make_shared<sdk::UserLocation>());
    loop.advance(TrafficMapViewController::kRegionWidenDelay);
    settleWithPictures();
    EXPECT_EQ(screen->mMapView()->zoomLevel(), sdk::MapView::kMaxZoomLevel);
    EXPECT_EQ(screen->mMapView()->centerCoordinate(), (sdk::LocationCoordinate2D{29.874556, 121.550357}));
}

}  // namespace
