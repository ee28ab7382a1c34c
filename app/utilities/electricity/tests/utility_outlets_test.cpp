// A utility's payment-outlet map against the backend: the request's two
// parameters and its default position, outlets on the map and in the list
// by kind, the replies that show nothing, no outlets or a failure, calling
// an outlet, and the golden of the screen.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/kit/nav/ScreenTable.h"
#include "app/location/QvbvLocalMagnder.h"
#include "app/network/ReachabilityManager.h"
#include "app/network/ServerSettings.h"
#include "app/utilities/electricity/ElectricityScreens.h"
#include "app/utilities/electricity/outlets/LifePayMapViewController.h"
#include "app/utilities/electricity/tests/electricity_fixture.h"
#include "app/utilities/electricity/tests/outlet_test_support.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/sdk/hud/ProgressHUD.h"
#include "platform/sdk/location/LocationServices.h"
#include "platform/sdk/map/UserLocationService.h"
#include "platform/sdk/openurl/OpenURL.h"
#include "platform/ui/drivers/AlertDriver.h"
#include "platform/ui/views/Button.h"

namespace {

// Serves twice: the screen gets it as requestUrl, and the tests use it to find their requests in
// the server's log.
constexpr const char* kLifePayPath = "/lifepay/main/wangDian";

// Holds what these tests share: a reachable network, reset location services, a recorder for
// opened URLs, and one helper that brings the map to the point where its first reply has been
// handled.
class UtilityOutletsTest : public electricity_test::ElectricityTest {
protected:
    // The base fixture comes first, since the window, loop and server used here are inherited from
    // it.
    void SetUp() override {
        ElectricityTest::SetUp();
        ReachabilityManager::sharedInstance()->setStatus(true);
        sdk::LocationServices::shared().resetForTesting();
        sdk::OpenURL::reset();
        sdk::OpenURL::install();
    }
    // Undoes this fixture's own changes before the base is torn down. The screen table is reset
    // because openOutletMap() registers the electricity screens in it.
    void TearDown() override {
        ReachabilityManager::sharedInstance()->setStatus(false);
        ScreenTable::resetForTesting();
        sdk::OpenURL::reset();
        ElectricityTest::TearDown();
    }

    // Stores a last position whose latitude picks the backend's reply.
    static void storePosition(const std::string& latitude) {
        // Both coordinates are stored as strings. Only the latitude varies; a test can therefore
        // recognise its position in the query by "lat" alone, as with "29.87".
        fnd::UserDefaults::standardUserDefaults()->setObject(
            base::Value(base::Dictionary{{"Lat", base::Value(latitude)}, {"Lng", base::Value("121.55")}}),
            QvbvLocalMagnder::kStoreKey);
    }

    // The outlet map made by name with the sample path and the kind,
    // presented over a plain screen, its first load answered.
    std::shared_ptr<LifePayMapViewController> openOutletMap(long kind = 0) {
        // Kept in the fixture rather than locally, so that a test can dismiss the map through it
        // or check that nothing is presented any more.
        home = ui::ViewController::create();
        window->setRootViewController(home);
        EXPECT_TRUE(loop.settle());
        // Registration has to precede makeScreen(), which finds the class by its name.
        registerElectricityScreens();
        auto screen = std::dynamic_pointer_cast<LifePayMapViewController>(ScreenTable::makeScreen(
            LifePayMapViewController::kClassName,
            base::Dictionary{{"requestUrl", base::Value(kLifePayPath)},
                             {"netDotType", base::Value(static_cast<std::int64_t>(kind))}}));
        // A failed EXPECT does not end the test, so the helper also returns null and each caller
        // asserts on the result before using it.
        EXPECT_TRUE(screen);
        if (!screen) return nullptr;
        home->presentViewController(screen, ui::Animated::No);
        // Waits for exactly one logged request. A test that opens the map a second time must clear
        // the server log first, or the count would be two and this wait would fail.
        EXPECT_TRUE(loop.runUntil([&] { return requestsFor(kLifePayPath).size() == 1; }));
        // Comes after the wait for the request, because progress that has not started yet would
        // also count as not showing.
        EXPECT_TRUE(loop.runUntil([&] { return !screen->progress()->isShowing(); }));
        EXPECT_TRUE(loop.settle());
        return screen;
    }

    std::shared_ptr<ui::ViewController> home;
};

TEST_F(UtilityOutletsTest, TheDefaultPositionGoesOutAsLatAndLonOnlyAndKindZeroPinsEveryOutlet) {
    auto screen = openOutletMap(0);
    ASSERT_TRUE(screen);
    const auto queries = queriesFor(kLifePayPath);
    ASSERT_EQ(queries.size(), 1u);
    EXPECT_EQ(queries[0].size(), 2u);  // no common parameters
    // This test stores no position, so the coordinates have to come from the settings.
    EXPECT_EQ(queries[0].get("lat").description(), ServerSettings::value(ServerSettings::kWaterOutletLatitude));
    EXPECT_EQ(queries[0].get("lon").description(), ServerSettings::value(ServerSettings::kWaterOutletLongitude));
    EXPECT_EQ(requestsFor(kLifePayPath)[0].method, "GET");

    ASSERT_EQ(screen->datas01().size(), 3u);
    ASSERT_TRUE(screen->firstView());
    EXPECT_EQ(screen->firstView()->tag(), PaymentOutletsViewController::kOutletViewTag);
    EXPECT_EQ(screen->firstView()->stationTableView()->numberOfRowsInSection(0), 3);
    const auto marks = screen->firstView()->mMapView()->annotations();
    ASSERT_EQ(marks.size(), 3u);
    // A latitude other than 0 is the sign that an outlet was placed; the test for the other kinds
    // expects 0 for both coordinates.
    for (const auto& mark : marks) EXPECT_NE(mark->coordinate().latitude, 0);
    EXPECT_TRUE(screen->refreBtn()->isHidden());
    // A null pointer means that no message is on the screen, which is different from an empty
    // text.
    EXPECT_EQ(outlet_test::messageText(*screen), nullptr);
}

TEST_F(UtilityOutletsTest, OtherKindsListEveryOutletWithoutPlacingItOnTheMap) {
    storePosition("29.87");
    auto screen = openOutletMap(1);
    ASSERT_TRUE(screen);
    EXPECT_EQ(queriesFor(kLifePayPath).at(0).get("lat").description(), "29.87");
    ASSERT_TRUE(screen->firstView());
    EXPECT_EQ(screen->firstView()->stationTableView()->numberOfRowsInSection(0), 3);
    // Holds for whatever annotations the map has, even none; the row count above is what shows
    // that the outlets arrived.
    for (const auto& mark : screen->firstView()->mMapView()->annotations()) {
        EXPECT_EQ(mark->coordinate().latitude, 0);
        EXPECT_EQ(mark->coordinate().longitude, 0);
    }
}

TEST_F(UtilityOutletsTest, RepliesWithoutOutletsShowNothingNoOutletsOrTheFailure) {
    struct Case {
        const char* latitude;
        const char* message;  // null: nothing shown
        bool refreshShown;
    };
    // "2": "获取成功"; "1": an empty list; "3": status 500.
    for (const Case& c : {Case{"2", nullptr, false}, Case{"1", PaymentOutletsViewController::kNoOutletsMessage, false},
                          Case{"3", PaymentOutletsViewController::kRequestFailedMessage, true}}) {
        // Names the latitude in a failure, since all cases run through the same assertions.
        SCOPED_TRACE(c.latitude);
        storePosition(c.latitude);
        // Drops the previous case's request, as openOutletMap() waits for a log with exactly one.
        server.clearLog();
        auto screen = openOutletMap();
        ASSERT_TRUE(screen);
        EXPECT_FALSE(screen->progress()->isShowing());
        EXPECT_EQ(screen->firstView(), nullptr);
        const std::string* message = outlet_test::messageText(*screen);
        if (c.message == nullptr) {
            EXPECT_EQ(message, nullptr);
        } else {
            // Must be fatal: the next line dereferences the pointer.
            ASSERT_NE(message, nullptr);
            EXPECT_EQ(*message, c.message);
        }
        // The refresh button is visible and enabled only after the failed request. An empty list
        // is a valid answer and offers no retry.
        EXPECT_EQ(!screen->refreBtn()->isHidden(), c.refreshShown);
        EXPECT_EQ(screen->refreBtn()->isEnabled(), c.refreshShown);
        // Closes this case's map before the next pass puts a new root controller in the window.
        home->dismissViewControllerAnimated(ui::Animated::No);
        ASSERT_TRUE(loop.settle());
    }
}

TEST_F(UtilityOutletsTest, CallingAnOutletOpensItsPointTelAsOneTelephoneComponent) {
    auto screen = openOutletMap();
    ASSERT_TRUE(screen);
    // Selecting an outlet only raises an alert; the number is opened once the alert's call button
    // is tapped.
    screen->firstSelectedBtnIndex(0);
    ASSERT_TRUE(ui::AlertDriver::tapButton("拨打"));
    screen->firstSelectedBtnIndex(1);
    auto alert = ui::AlertDriver::top();
    ASSERT_TRUE(alert);
    // The alert shows the number as it was delivered; escaping applies only to the URL.
    EXPECT_EQ(alert->title, "0574 8700&x=1");
    ASSERT_TRUE(ui::AlertDriver::tapButton("拨打"));
    // Digits and the hyphen pass unchanged, while the space, "&" and "=" become %20, %26 and %3D.
    // The whole text thus stays one component and "x=1" cannot turn into a parameter.
    EXPECT_EQ(sdk::OpenURL::openedURLs(),
              (std::vector<std::string>{"tel://0574-87001001", "tel://0574%208700%26x%3D1"}));
}

TEST_F(UtilityOutletsTest, RefreshAfterAFailureLoadsAgainAndBackCloses) {
    // This latitude makes the backend answer with status 500, so the map opens in its failed state
    // with the refresh button enabled.
    storePosition("3");
    auto screen = openOutletMap();
    ASSERT_TRUE(screen);
    // Changed before the tap, so the second load succeeds only if the refresh reads the stored
    // position again; with "3" it would fail once more.
    storePosition("29.87");
    screen->refreBtn()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    // The log was not cleared, so two means the failed request plus the one from the refresh.
    ASSERT_TRUE(loop.runUntil([&] { return requestsFor(kLifePayPath).size() == 2; }));
    ASSERT_TRUE(loop.runUntil([&] { return !screen->progress()->isShowing(); }));
    ASSERT_TRUE(loop.settle());
    EXPECT_EQ(outlet_test::messageText(*screen), nullptr);
    EXPECT_EQ(screen->datas01().size(), 3u);
    // The screen locates while it lives; once closed and let go, it stops.
    const auto locating = screen->locak()->locService();
    // The test holds the location service itself, so it can still be asked whether it runs after
    // the screen is gone.
    ASSERT_TRUE(locating);
    EXPECT_TRUE(locating->isRunning());
    screen->backButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    loop.advance(1);
    ASSERT_TRUE(loop.settle());
    EXPECT_EQ(home->presentedViewController(), nullptr);
    // Watches the screen without owning it. Once the test's own pointer is reset below, expiry
    // proves that neither the closed presentation nor a callback keeps the screen alive.
    const std::weak_ptr<LifePayMapViewController> gone = screen;
    screen.reset();
    ASSERT_TRUE(loop.settle());
    EXPECT_TRUE(gone.expired());
    EXPECT_FALSE(locating->isRunning());
}

TEST_F(UtilityOutletsTest, TheOutletMapLooksRight) {
    auto screen = openOutletMap();
    ASSERT_TRUE(screen);
    EXPECT_TRUE(render::snapshotScreen("utility_outlet_map", goldenOptions()));
}

}  // namespace
