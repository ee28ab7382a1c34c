/*
 * Drives QvbvLocalMagnder against the process-wide LocationServices and checks how one accepted
 * position travels: into the user defaults under kStoreKey, out as a kNotification, and then the
 * updates end. The tests mostly share one path: make a helper, start it, feed a position, turn the
 * main loop until the recorder has counted the notification, then read the stored dictionary.
 * Others look at the alerts put up when a helper is made with location services off, and at what
 * happens when a helper is destroyed or its service replaced.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/location/QvbvLocalMagnder.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/testing/NotificationRecorder.h"
#include "platform/foundation/testing/TempAppRoot.h"
#include "platform/sdk/location/LocationServices.h"
#include "platform/testing/MainLoop.h"
#include "platform/ui/alerts/ModalStack.h"
#include "platform/ui/app/DeviceProfile.h"
#include "platform/ui/drivers/AlertDriver.h"

namespace {

using sdk::LocationServices;

// Counts the requests for the help screen instead of opening one, so a test can tell one push from
// none.
class HelpRecorder : public LocalHelpDelegate {
public:
    void pushHelpController() override { ++pushes; }
    int pushes = 0;
};

// The location services and the modal stack outlive a single test, so their state is cleared
// around each one. The destructor body runs before the members are destroyed, so both resets
// happen while the loop, the temporary root and the recorder still exist.
class SingleFixTest : public ::testing::Test {
protected:
    SingleFixTest() { LocationServices::shared().resetForTesting(); }
    ~SingleFixTest() override {
        ui::ModalStack::shared().reset();
        LocationServices::shared().resetForTesting();
    }

    // Empty when no fix has been accepted, which the tests use as the sign that nothing was
    // written.
    static std::optional<base::Dictionary> stored() {
        return fnd::UserDefaults::standardUserDefaults()->dictionaryForKey(QvbvLocalMagnder::kStoreKey);
    }
    // The stored position as it is on disk, read by a fresh defaults object.
    static std::optional<base::Dictionary> storedOnDisk() {
        fnd::testing::TempAppRoot::simulateRestart();
        return stored();
    }

    testkit::MainLoop loop;
    fnd::testing::TempAppRoot root;
    fnd::testing::NotificationRecorder notes{QvbvLocalMagnder::kNotification};
};

}  // namespace

TEST_F(SingleFixTest, TheFirstAcceptedFixIsStoredAsTenDecimalTextsAnnouncedAndEndsTheUpdates) {
    auto helper = QvbvLocalMagnder::init();
    LocationServices::shared().setCurrentLocation(sdk::Location({31.2304, 121.4737}));
    helper->startLocationServices();
    // An assertion rather than an expectation, because records()[0] below needs at least one
    // record.
    ASSERT_TRUE(loop.runUntil([&] { return notes.count() == 1; }));

    auto position = storedOnDisk();
    ASSERT_TRUE(position);
    // The comparison is with text, not a number: 31.2304 has four decimals and is padded with six
    // zeros.
    EXPECT_EQ(position->get("Lat"), base::Value("31.2304000000"));
    EXPECT_EQ(position->get("Lng"), base::Value("121.4737000000"));

    auto note = notes.records()[0].notification;
    EXPECT_TRUE(note.object.isNull());
    const base::Dictionary* info = note.userInfo.asDictionary();
    ASSERT_TRUE(info);
    EXPECT_EQ(info->keys(), std::vector<std::string>{"key"});
    auto userLocation = info->get("key").asObject<sdk::UserLocation>();
    ASSERT_TRUE(userLocation);
    EXPECT_EQ(userLocation->location()->coordinate(), (sdk::LocationCoordinate2D{31.2304, 121.4737}));

    // One fix per start: the device moving on reaches nobody, and the
    // service no longer reports to this helper.
    EXPECT_FALSE(helper->locService()->isRunning());
    EXPECT_FALSE(helper->locService()->delegate());
    // The result is the number of receivers reached, none here. The position still becomes the
    // device's current one, which is why the second start below gets 30.0 and 120.0 without
    // another delivery.
    EXPECT_EQ(LocationServices::shared().deliverLocation({30.0, 120.0}), 0u);
    // Work still queued is run first, so a late second notification would show up in the count.
    loop.runUntilIdle();
    EXPECT_EQ(notes.count(), 1u);

    // A new start takes the next fix, which replaces the stored one.
    helper->startLocationServices();
    ASSERT_TRUE(loop.runUntil([&] { return notes.count() == 2; }));
    EXPECT_EQ(stored()->get("Lat"), base::Value("30.0000000000"));
    EXPECT_EQ(stored()->get("Lng"), base::Value("120.0000000000"));
}

TEST_F(SingleFixTest, FixesBelowOneDegreeAreIgnoredWhileUpdatesGoOn) {
    struct Case {
        const char* name;
        sdk::LocationCoordinate2D coordinate;
        bool accepted;
    };
    // Both coordinates must be at least 1, so -33.87 is refused although 151.21 would pass. The
    // accepted row stands last because a delivered position stays current for the next start:
    // after (1, 1), a following case would accept that before its own coordinate arrived.
    const std::vector<Case> cases = {
        {"latitude below 1", {0.5, 121.0}, false},
        {"longitude below 1", {31.0, 0.5}, false},
        {"southern hemisphere", {-33.87, 151.21}, false},
        {"exactly 1 and 1", {1.0, 1.0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one store, and a value left from an earlier run would look like an
        // accepted fix.
        fnd::UserDefaults::standardUserDefaults()->removeObjectForKey(QvbvLocalMagnder::kStoreKey);
        // The recorder keeps counting across the cases, so each compares with the count at its own
        // beginning.
        const std::size_t before = notes.count();
        auto helper = QvbvLocalMagnder::init();
        helper->startLocationServices();
        loop.runUntilIdle();
        LocationServices::shared().deliverLocation(c.coordinate);
        loop.runUntilIdle();

        EXPECT_EQ(notes.count(), before + (c.accepted ? 1 : 0));
        EXPECT_EQ(stored().has_value(), c.accepted);
        EXPECT_EQ(helper->locService()->isRunning(), !c.accepted);
        // A refused fix leaves the service running, so it is stopped before the next case delivers
        // its coordinate.
        helper->stopLocationServices();
    }
}

TEST_F(SingleFixTest, AFailureToLocateChangesNothingAndTheNextFixCounts) {
    auto helper = QvbvLocalMagnder::init();
    helper->startLocationServices();
    loop.runUntilIdle();
    LocationServices::shared().deliverError(sdk::locationError(sdk::kLocationErrorNetwork));
    loop.runUntilIdle();
    EXPECT_TRUE(helper->locService()->isRunning());
    EXPECT_FALSE(stored());

    // There is no second start: the fix arrives through the updates that the error left running.
    LocationServices::shared().deliverLocation({22.54, 114.06});
    ASSERT_TRUE(loop.runUntil([&] { return notes.count() == 1; }));
    EXPECT_EQ(stored()->get("Lat"), base::Value("22.5400000000"));
}

TEST_F(SingleFixTest, WithLocationServicesOffEachKindShowsItsAlertAndStillMakesTheService) {
    struct Case {
        const char* name;
        std::shared_ptr<QvbvLocalMagnder> (*make)();
        bool servicesOn;
        std::string systemVersion;
        std::optional<std::string> title;  // nothing: no alert
        std::string message;
        std::vector<std::string> buttons;
    };
    // The last row has services off yet expects no alert: on system version 4.0 init shows
    // nothing, while on 7.0 the same call does.
    const std::vector<Case> cases = {
        {"init, services off", &QvbvLocalMagnder::init, false, "7.0", "定位未开启",
         "请在“设置->定位服务”中确认“定位”和“QuviMarsk”是否为开启状态", {"确定", "帮助"}},
        {"initDelegate, services off", &QvbvLocalMagnder::initDelegate, false, "7.0", "警告",
         "定位服务未开启，无法定位你的当前位置", {"我知道了"}},
        {"init, services on", &QvbvLocalMagnder::init, true, "7.0", std::nullopt, "", {}},
        {"initDelegate, services on", &QvbvLocalMagnder::initDelegate, true, "7.0", std::nullopt, "", {}},
        {"init on a system that cannot tell", &QvbvLocalMagnder::init, false, "4.0", std::nullopt, "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, a row expecting no alert would find the one left by the row before it.
        ui::ModalStack::shared().reset();
        LocationServices::shared().setServicesEnabled(c.servicesOn);
        ui::DeviceProfile profile = ui::DeviceProfile::current();
        profile.systemVersion = c.systemVersion;
        // The profile has to be in place before the helper is made, since the alert is decided
        // during that call.
        ui::ScopedDeviceProfile device(profile);

        auto helper = c.make();
        ASSERT_TRUE(helper->locService());
        // Checked ahead of the early continue, so it holds for the rows without an alert too.
        EXPECT_EQ(helper->locService()->delegate(), helper);
        auto alert = ui::AlertDriver::top();
        if (!c.title) {
            EXPECT_FALSE(alert);
            continue;
        }
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->title, *c.title);
        EXPECT_EQ(alert->message, c.message);
        EXPECT_EQ(alert->buttons, c.buttons);
        // Index 0 is the first button listed, 确定 for init and 我知道了 for initDelegate.
        EXPECT_EQ(alert->cancelButtonIndex, 0);
    }
}

TEST_F(SingleFixTest, OnlyTheHelpButtonAsksTheDelegateForTheHelpScreen) {
    LocationServices::shared().setServicesEnabled(false);
    auto help = std::make_shared<HelpRecorder>();
    struct Case {
        const char* button;
        int pushes;
    };
    for (const Case& c : {Case{"确定", 0}, Case{"帮助", 1}}) {
        SCOPED_TRACE(c.button);
        help->pushes = 0;
        auto helper = QvbvLocalMagnder::init();
        // The alert is already up by now, so the delegate must be looked up when the button is
        // tapped, not when the alert is made.
        helper->setDelegate(help);
        ASSERT_TRUE(ui::AlertDriver::tapButton(c.button));
        EXPECT_EQ(help->pushes, c.pushes);
        // Either button closes the alert, whether or not help was asked for.
        EXPECT_FALSE(ui::AlertDriver::top());
    }
}

TEST_F(SingleFixTest, AHelperThatHasGoneHearsNothingFromItsAlertOrService) {
    LocationServices::shared().setServicesEnabled(false);
    auto help = std::make_shared<HelpRecorder>();
    auto helper = QvbvLocalMagnder::init();
    helper->setDelegate(help);
    // The test's own pointer keeps the service alive after the helper, so its delegate can still
    // be read.
    auto service = helper->locService();
    // This must drop the last reference: were the service or the alert to own the helper, the
    // delegate would still be set below.
    helper.reset();

    EXPECT_FALSE(service->delegate());
    // The alert outlasts the helper, so the tap finds its button and succeeds, but the recorder is
    // not called.
    EXPECT_TRUE(ui::AlertDriver::tapButton("帮助"));
    EXPECT_EQ(help->pushes, 0);
}

TEST_F(SingleFixTest, AServiceHandedOverTakesThePlaceOfTheOneMadeAtInit) {
    auto helper = QvbvLocalMagnder::init();
    auto first = helper->locService();
    auto second = sdk::UserLocationService::create();
    helper->set_locService(second);
    EXPECT_EQ(helper->locService(), second);

    LocationServices::shared().setCurrentLocation(sdk::Location({31.2304, 121.4737}));
    helper->startLocationServices();
    EXPECT_FALSE(first->isRunning());
    // Read before the loop is turned, because the accepted fix clears the delegate again, as the
    // last line checks.
    EXPECT_EQ(second->delegate(), helper);
    ASSERT_TRUE(loop.runUntil([&] { return notes.count() == 1; }));
    EXPECT_FALSE(second->isRunning());
    EXPECT_FALSE(second->delegate());
}
