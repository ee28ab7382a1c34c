// The parking finder's own location manager: the location-off alert and
// its help page, the stored position, and when it asks for authorisation.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "app/kit/nav/NotBuiltYetViewController.h"
#include "app/traffic/parking/QVBVHelpViewController.h"
#include "app/traffic/parking/parkLocalMagnder.h"
#include "app/traffic/tests/parking_fixture.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/sdk/analytics/AppAnalytics.h"
#include "platform/sdk/location/LocationServices.h"
#include "platform/ui/app/DeviceProfile.h"
#include "platform/ui/drivers/AlertDriver.h"
#include "platform/ui/drivers/TouchDriver.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace {

using sdk::LocationServices;

// Drives parkLocalMagnder against the simulated location device, with alerts and taps going
// through the UI drivers. Creating a manager already has effects, an alert when location is off or
// a request for authorisation, so each test sets the device state first and creates the manager
// afterwards. A fix travels from deliverLocation through the message loop into the user defaults,
// and storedPosition reads it back from there, so the loop has to be drained before a position is
// checked.
class ParkingLocationTest : public traffic_test::ParkingTest {
protected:
    static std::optional<base::Dictionary> storedPosition() {
        return fnd::UserDefaults::standardUserDefaults()->dictionaryForKey(parkLocalMagnder::kStoreKey);
    }
};

// Runs the same alert three times over one navigation controller, so each pass has to leave
// nothing presented for the next.
TEST_F(ParkingLocationTest, WithLocationOffTheAlertsHelpButtonReachesTheHelpPageThroughTheDelegateOnly) {
    auto screen = NotBuiltYetViewController::create("parking");
    showInNavigation(screen);
    LocationServices::shared().setServicesEnabled(false);
    struct Case {
        const char* button;
        bool withDelegate;
        bool helpShown;
    };
    // The first two rows differ only in the button and the first and third only in the delegate,
    // so the help page is shown to need both.
    const Case cases[] = {
        {"帮助", true, true},
        {"确定", true, false},
        {"帮助", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + (c.withDelegate ? " with a delegate" : " without one"));
        auto host = std::make_shared<traffic_test::HelpHost>(navigation);
        auto manager = parkLocalMagnder::init();
        // The third case skips this call and still finds the alert, so init raises it without a
        // delegate; the delegate matters only once the button is tapped.
        if (c.withDelegate) manager->setDelegatePark(host);
        auto alert = ui::AlertDriver::top();
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->title, "定位未开启");
        EXPECT_EQ(alert->message, "请在“设置->定位服务”中确认“定位”和“Tarvikor”是否为开启状态");
        EXPECT_EQ(alert->buttons, (std::vector<std::string>{"确定", "帮助"}));
        ASSERT_TRUE(ui::AlertDriver::tapButton(c.button));
        settleTransitions();
        EXPECT_FALSE(ui::AlertDriver::top());
        auto help = std::dynamic_pointer_cast<QVBVHelpViewController>(navigation->presentedViewController());
        EXPECT_EQ(help != nullptr, c.helpShown);
        // Two of the three cases end here, since they have no page to inspect or close.
        if (!help) continue;
        EXPECT_EQ(help->titleLabel()->text(), "开启定位服务");
        EXPECT_TRUE(help->nibName().empty()) << "made by init, with no interface name";
        // The help picture fills the screen below the bar (system 7: a
        // 64-point bar).
        EXPECT_EQ(help->helpImageView()->frame().origin.y, 64);
        EXPECT_EQ(help->helpImageView()->frame().size.width, 320);
        ASSERT_TRUE(help->helpImageView()->image());
        for (const auto& page : sdk::AppAnalytics::openPages()) {
            EXPECT_NE(page, "QVBVHelpViewController") << "the help page reports no page view";
        }
        // Closing the page matters beyond this case: left presented, it would be found by the next
        // pass, which expects none.
        ASSERT_TRUE(ui::TouchDriver::tap(*help->backButton()));
        settleTransitions();
        EXPECT_FALSE(navigation->presentedViewController());
    }
    EXPECT_EQ(QVBVHelpViewController::initWithNibName("QVBVHelpViewController")->nibName(), "QVBVHelpViewController")
        << "the nib initialiser keeps the name it is given";
}

// initParkDelegate raises a different alert from init for the same device state: its own title and
// text, and a single button with no way to the help page.
TEST_F(ParkingLocationTest, TheOtherKindWarnsWithOneButtonAndLocationOnShowsNoAlert) {
    LocationServices::shared().setServicesEnabled(false);
    auto warned = parkLocalMagnder::initParkDelegate();
    auto alert = ui::AlertDriver::top();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title, "警告");
    EXPECT_EQ(alert->message, "定位服务未开启，无法定位你的当前位置");
    EXPECT_EQ(alert->buttons, std::vector<std::string>{"我知道了"});
    // Dismissing the warning clears the stack, so the check for no alert below speaks only for the
    // manager made with location on.
    ASSERT_TRUE(ui::AlertDriver::tapButton("我知道了"));

    LocationServices::shared().setServicesEnabled(true);
    auto manager = parkLocalMagnder::init();
    EXPECT_FALSE(ui::AlertDriver::top());
    EXPECT_EQ(manager->m_locationmanagerPark()->desiredAccuracy(), sdk::kLocationAccuracyBestForNavigation);
    EXPECT_EQ(manager->m_locationmanagerPark()->distanceFilter(), 5);
}

// Follows one manager from start to stop. Fixes are delivered by hand, and the loop is drained
// after each so the store has settled before it is read.
TEST_F(ParkingLocationTest, EveryUpdateIsStoredAsSixDecimalTextsUntilStopped) {
    auto manager = parkLocalMagnder::init();
    manager->startParkLocationServices();
    // Starting alone writes nothing: with the loop drained and no fix delivered, the key is still
    // absent.
    loop.runUntilIdle();
    EXPECT_FALSE(storedPosition());
    // Seven decimals show the rounding: 10.1234567 goes up to 10.123457, while 20.7654321 goes
    // down to 20.765432.
    LocationServices::shared().deliverLocation({10.1234567, 20.7654321});
    loop.runUntilIdle();
    auto position = storedPosition();
    ASSERT_TRUE(position);
    EXPECT_EQ(position->get("Lat"), base::Value("10.123457"));
    EXPECT_EQ(position->get("Lng"), base::Value("20.765432"));

    // No check of range: a fix near (0, 0) replaces it too.
    LocationServices::shared().deliverLocation({0.5, -0.25});
    loop.runUntilIdle();
    EXPECT_EQ(storedPosition()->get("Lat"), base::Value("0.500000"));
    EXPECT_EQ(storedPosition()->get("Lng"), base::Value("-0.250000"));

    // Stopping also drops the delegate, so the fix at (30, 120) has nowhere to go and the latitude
    // stays at 0.500000.
    manager->stopParkLocationServices();
    EXPECT_FALSE(manager->m_locationmanagerPark()->delegate());
    LocationServices::shared().deliverLocation({30, 120});
    loop.runUntilIdle();
    EXPECT_EQ(storedPosition()->get("Lat"), base::Value("0.500000"));
}

TEST_F(ParkingLocationTest, BeforeSystemEightNoAuthorisationIsAskedAndTheDelegateIsSetOnlyOnStart) {
    struct Case {
        const char* version;
        bool asksAtOnce;
    };
    for (const Case& c : {Case{"7.1", false}, Case{"8.0", true}}) {
        SCOPED_TRACE(c.version);
        ui::DeviceProfile profile = ui::DeviceProfile::current();
        profile.systemVersion = c.version;
        // The profile has to be in place before init, whose behaviour depends on the system
        // version; being local to the loop body, it covers one pass only.
        ui::ScopedDeviceProfile device(profile);
        // Set anew in each pass because the status lives in the shared service, and a request
        // moves it to AuthorizedAlways.
        LocationServices::shared().setAuthorizationStatus(sdk::AuthorizationStatus::NotDetermined);
        auto manager = parkLocalMagnder::init();
        EXPECT_EQ(manager->m_locationmanagerPark()->delegate() != nullptr, c.asksAtOnce);
        EXPECT_EQ(LocationServices::shared().authorizationStatus(),
                  c.asksAtOnce ? sdk::AuthorizationStatus::AuthorizedAlways : sdk::AuthorizationStatus::NotDetermined);
        manager->startParkLocationServices();
        EXPECT_EQ(manager->m_locationmanagerPark()->delegate(), manager);
        EXPECT_TRUE(manager->m_locationmanagerPark()->isUpdatingLocation());
        manager->stopParkLocationServices();
    }
}

}  // namespace
