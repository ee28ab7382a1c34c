/*
 * Drives a location manager through the shared, scripted location service and checks what its
 * delegate hears. A test sets the service's state or delivers a fix or an error by hand, then runs
 * the main loop, because the delegate is told from there and not inside the call that caused the
 * event. The delegate turns its calls into lines of text, so comparing one vector checks content,
 * order and the absence of extra calls. The last two tests need no manager and check distance and
 * coordinate validity alone.
 */
#include "platform/sdk/location/LocationManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sdk/StandInLog.h"
#include "platform/testing/MainLoop.h"

namespace {

using sdk::AuthorizationStatus;
using sdk::LocationServices;

// Writes every delegate call as one line, in order.
class RecordingDelegate : public sdk::LocationManagerDelegate {
public:
    // A first fix has a null oldLocation and is written as "none"; newLocation is dereferenced
    // unchecked. std::to_string prints six decimals, so 30.5 reads "fix 30.500000 from none".
    void didUpdateToLocation(sdk::LocationManager&, const std::shared_ptr<sdk::Location>& newLocation,
                             const std::shared_ptr<sdk::Location>& oldLocation) override {
        calls.push_back("fix " + std::to_string(newLocation->coordinate().latitude) + " from " +
                        (oldLocation ? std::to_string(oldLocation->coordinate().latitude) : "none"));
    }
    void didFailWithError(sdk::LocationManager&, const fnd::Error& error) override {
        calls.push_back("error " + error.domain + " " + std::to_string(error.code));
    }
    // Writes the status as its enum number, so the expected strings depend on those values: 0 is
    // NotDetermined, 2 Denied and 4 AuthorizedWhenInUse.
    void didChangeAuthorizationStatus(sdk::LocationManager&, AuthorizationStatus status) override {
        calls.push_back("auth " + std::to_string(static_cast<int>(status)));
    }
    std::vector<std::string> calls;
};

class LocationManagerTest : public ::testing::Test {
protected:
    LocationManagerTest() {
        // The service and the log outlive a single test, so what an earlier one left must go
        // first. The member initialisers have already run, so the manager exists before this
        // reset.
        LocationServices::shared().resetForTesting();
        sdk::StandInLog::shared().clear();
        manager->setDelegate(delegate);
    }
    ~LocationManagerTest() override { LocationServices::shared().resetForTesting(); }

    // Declared first and so destroyed last: the loop outlives the delegate and the manager.
    testkit::MainLoop loop;
    std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
    std::shared_ptr<sdk::LocationManager> manager = sdk::LocationManager::create();
};

TEST_F(LocationManagerTest, ScriptedFixesReachTheDelegateInOrderOnTheMainLoop) {
    // This place becomes the first fix once updates start, with no deliverLocation call.
    LocationServices::shared().setCurrentLocation(sdk::Location({30.5, 114.3}));
    manager->setDesiredAccuracy(sdk::kLocationAccuracyHundredMeters);
    manager->startUpdatingLocation();
    // Nothing arrives inside the call that started the updates.
    EXPECT_TRUE(delegate->calls.empty());
    loop.runUntilIdle();

    // The result is 1 with this one manager updating; the next test gets 0 after a stop.
    EXPECT_EQ(LocationServices::shared().deliverLocation({31.5, 114.4}), 1u);
    EXPECT_EQ(LocationServices::shared().deliverError(sdk::locationError(sdk::kLocationErrorNetwork)), 1u);
    loop.runUntilIdle();

    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"fix 30.500000 from none", "fix 31.500000 from 30.500000",
                                                          "error kCLErrorDomain 2"}));
    // The error did not wipe the last known fix, which is still the delivered one.
    ASSERT_NE(manager->location(), nullptr);
    EXPECT_DOUBLE_EQ(manager->location()->coordinate().longitude, 114.4);
    EXPECT_EQ(sdk::StandInLog::shared().names("location"),
              (std::vector<std::string>{"desiredAccuracy", "startUpdatingLocation", "deliverLocation", "deliverError"}));
    // Entry 1 is startUpdatingLocation, which records the accuracy that was set before it.
    EXPECT_EQ(sdk::StandInLog::shared().events("location")[1].details.findDouble("desiredAccuracy"), 100.0);
}

TEST_F(LocationManagerTest, AStopBeforeDeliveryDropsTheFixAndStoppedManagersHearNothing) {
    manager->startUpdatingLocation();
    // Still pending when the stop comes, because the loop has not run yet.
    LocationServices::shared().deliverLocation({30, 114});
    manager->stopUpdatingLocation();
    EXPECT_EQ(LocationServices::shared().deliverLocation({31, 114}), 0u);
    loop.runUntilIdle();
    EXPECT_TRUE(delegate->calls.empty());
}

TEST_F(LocationManagerTest, StartingWithServicesOffOrAccessDeniedFails) {
    struct Case {
        bool servicesOn;
        AuthorizationStatus status;
    };
    for (const Case& c : {Case{false, AuthorizationStatus::AuthorizedAlways}, Case{true, AuthorizationStatus::Denied},
                          Case{true, AuthorizationStatus::Restricted}}) {
        // Settings from the previous case would otherwise carry over; a new manager and delegate
        // also start each case with an empty call list.
        LocationServices::shared().resetForTesting();
        LocationServices::shared().setServicesEnabled(c.servicesOn);
        LocationServices::shared().setAuthorizationStatus(c.status);
        // A fix is available, so the lone error line shows that it was withheld.
        LocationServices::shared().setCurrentLocation(sdk::Location({30, 114}));
        auto m = sdk::LocationManager::create();
        auto d = std::make_shared<RecordingDelegate>();
        m->setDelegate(d);
        m->startUpdatingLocation();
        loop.runUntilIdle();
        EXPECT_EQ(d->calls, (std::vector<std::string>{"error kCLErrorDomain 1"})) << static_cast<int>(c.status);
        EXPECT_EQ(sdk::LocationManager::locationServicesEnabled(), c.servicesOn);
    }
}

TEST_F(LocationManagerTest, AManagerWaitingForPermissionLocatesOnceTheUserGrantsIt) {
    LocationServices::shared().setAuthorizationStatus(AuthorizationStatus::NotDetermined);
    LocationServices::shared().setCurrentLocation(sdk::Location({30, 114}));
    manager->startUpdatingLocation();
    loop.runUntilIdle();
    // Only the undecided status is reported: no fix, although a location is set, and no error.
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"auth 0"}));
    delegate->calls.clear();

    manager->requestWhenInUseAuthorization();
    loop.runUntilIdle();
    // The fix follows the grant without a second startUpdatingLocation.
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"auth 4", "fix 30.000000 from none"}));
    EXPECT_EQ(sdk::LocationManager::authorizationStatus(), AuthorizationStatus::AuthorizedWhenInUse);

    // The prompt appears only once: a later request changes nothing.
    manager->requestAlwaysAuthorization();
    loop.runUntilIdle();
    EXPECT_EQ(delegate->calls.size(), 2u);
}

TEST_F(LocationManagerTest, ARefusedPromptFailsTheWaitingManager) {
    LocationServices::shared().setAuthorizationStatus(AuthorizationStatus::NotDetermined);
    // Scripts the user's reply to the prompt that the request below brings up.
    LocationServices::shared().setAuthorizationAnswer(AuthorizationStatus::Denied);
    manager->startUpdatingLocation();
    manager->requestAlwaysAuthorization();
    loop.runUntilIdle();
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"auth 0", "auth 2", "error kCLErrorDomain 1"}));
}

TEST_F(LocationManagerTest, FixesForAGoneDelegateOrManagerAreDropped) {
    manager->startUpdatingLocation();
    LocationServices::shared().deliverLocation({30, 114});
    delegate.reset();
    loop.runUntilIdle();  // no delegate: nothing to tell, no crash

    LocationServices::shared().deliverLocation({31, 114});
    // Taken while a fix is pending: expiry after the reset shows that the queued delivery does not
    // keep the manager alive.
    std::weak_ptr<sdk::LocationManager> weak = manager;
    manager.reset();
    EXPECT_TRUE(weak.expired());
    loop.runUntilIdle();
    // A manager destroyed without being stopped no longer counts as running.
    EXPECT_EQ(LocationServices::shared().runningClientCount(), 0u);
}

TEST(Location, DistanceIsTheGreatCircleDistance) {
    const sdk::Location beijing({39.9042, 116.4074});
    const sdk::Location shanghai({31.2304, 121.4737});
    EXPECT_NEAR(beijing.distanceFromLocation(shanghai), 1067000, 5000);
    // Swapping the ends may change the floating-point rounding, hence a tolerance instead of
    // equality.
    EXPECT_NEAR(shanghai.distanceFromLocation(beijing), beijing.distanceFromLocation(shanghai), 1e-6);
    EXPECT_DOUBLE_EQ(beijing.distanceFromLocation(beijing), 0);
    // One degree of latitude is about 111.2 km.
    EXPECT_NEAR(sdk::Location({0, 0}).distanceFromLocation(sdk::Location({1, 0})), 111195, 10);
}

TEST(Location, CoordinateValidity) {
    struct Case {
        double lat, lng;
        bool valid;
    };
    // The limits themselves are valid: 90 and 180 pass, while 90.1 and 180.5 fail.
    for (const Case& c : {Case{0, 0, true}, Case{90, 180, true}, Case{-90, -180, true}, Case{90.1, 0, false},
                          Case{0, 180.5, false}, Case{-91, 0, false}}) {
        EXPECT_EQ(sdk::locationCoordinate2DIsValid({c.lat, c.lng}), c.valid) << c.lat << "," << c.lng;
    }
}

}  // namespace
