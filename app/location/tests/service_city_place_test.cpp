// Where the device and the maps stand in a run of the application: the
// service city's default position and area, read from the settings.

#include "app/location/ServiceCityPlace.h"

#include <gtest/gtest.h>

#include <memory>

#include "app/location/QvbvLocalMagnder.h"
#include "app/network/ServerSettings.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/TimeZone.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/testing/NotificationRecorder.h"
#include "platform/foundation/testing/TempAppRoot.h"
#include "platform/sdk/location/LocationServices.h"
#include "platform/sdk/map/MapGround.h"
#include "platform/testing/MainLoop.h"
#include "platform/ui/alerts/ModalStack.h"

namespace {

using sdk::LocationServices;

// The map area, the server settings and the location services are shared by the whole process, so
// a test's changes are undone in the destructor. The area is also cleared at the start, so an area
// seen in a test was set by that test.
class ServiceCityPlaceTest : public ::testing::Test {
protected:
    ServiceCityPlaceTest() {
        LocationServices::shared().resetForTesting();
        sdk::MapGround::setArea(std::nullopt);
    }
    ~ServiceCityPlaceTest() override {
        ServerSettings::resetToDefaults();
        sdk::MapGround::setArea(std::nullopt);
        ui::ModalStack::shared().reset();
        LocationServices::shared().resetForTesting();
    }

    // What a screen waiting for a fix gets: the map helper's first fix.
    std::optional<base::Dictionary> firstStoredFix() {
        // Good for one call per test: the wait is for a count of exactly 1, which would already
        // hold on a second call before any new fix came.
        auto helper = QvbvLocalMagnder::init();
        helper->startLocationServices();
        if (!loop.runUntil([&] { return notes.count() == 1; })) return std::nullopt;
        return fnd::UserDefaults::standardUserDefaults()->dictionaryForKey(QvbvLocalMagnder::kStoreKey);
    }

    testkit::MainLoop loop;
    fnd::testing::TempAppRoot root;
    fnd::testing::NotificationRecorder notes{QvbvLocalMagnder::kNotification};
};

}  // namespace

TEST_F(ServiceCityPlaceTest, AClientThatStartsGetsTheCitysDefaultPositionAndMapsGetItsArea) {
    // The position has to be set before the helper starts, as nothing else delivers one here.
    placeDeviceInServiceCity();
    const auto fix = firstStoredFix();
    ASSERT_TRUE(fix);
    EXPECT_EQ(fix->get("Lat"), base::Value("29.8745560000"));
    EXPECT_EQ(fix->get("Lng"), base::Value("121.5503570000"));
    // Two latitudes, then two longitudes; the default position, about 29.87 and 121.55, lies
    // inside them.
    EXPECT_EQ(sdk::MapGround::area(), (sdk::GroundArea{29.5, 30.3, 121.0, 122.2}));
}

TEST_F(ServiceCityPlaceTest, AScriptedPositionIsKeptAndMalformedSettingsLeaveTheirPartOut) {
    LocationServices::shared().setCurrentLocation(sdk::Location({31.2304, 121.4737}));
    // The setting accepts any such text; it fails only when read as a number. One unreadable edge
    // drops the whole area, though the other three are intact.
    ASSERT_TRUE(ServerSettings::setValue(ServerSettings::kCityAreaEast, "east"));
    placeDeviceInServiceCity();
    EXPECT_EQ(LocationServices::shared().currentLocation()->coordinate(), (sdk::LocationCoordinate2D{31.2304, 121.4737}));
    EXPECT_FALSE(sdk::MapGround::area()) << "no streets without a whole area";

    // Clears the scripted position, which would otherwise be kept and hide whether the default was
    // used.
    LocationServices::shared().resetForTesting();
    // The text starts with a valid number, but it is not cut down to 29.8: the position is left
    // out.
    ASSERT_TRUE(ServerSettings::setValue(ServerSettings::kCityDefaultLatitude, "29.8x"));
    placeDeviceInServiceCity();
    EXPECT_FALSE(LocationServices::shared().currentLocation()) << "clients wait for a fix as before";
}

// The device's zone: the one TZ names when the platform knows it, else the
// service city's; a date of the application reads in that zone.
TEST_F(ServiceCityPlaceTest, TheDeviceStandsInTheZoneTzNamesElseInTheCitysZone) {
    struct Case {
        std::optional<std::string_view> tz;
        std::string_view zone;
        std::string_view clock;  // 2024-03-01 01:00 UTC on the device's clock
    };
    // An unset and an empty TZ both give the city's zone, as does an unknown name. A leading colon
    // or the zoneinfo directory is taken off before the name is looked up.
    const Case cases[] = {
        {std::nullopt, "Asia/Shanghai", "09:00"},
        {"", "Asia/Shanghai", "09:00"},
        {"Asia/Tokyo", "Asia/Tokyo", "10:00"},
        {":Europe/Paris", "Europe/Paris", "02:00"},
        {"/usr/share/zoneinfo/UTC", "UTC", "01:00"},
        {"Nowhere/Atlantis", "Asia/Shanghai", "09:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tz.value_or("(not set)"));
        // Starting from GMT makes a call that changed nothing visible: the clock would read 01:00
        // where Shanghai expects 09:00.
        fnd::TimeZone::setSystemTimeZone(fnd::TimeZone::GMT());
        EXPECT_EQ(placeDeviceInZone(c.tz), c.zone);
        // Made after the zone is set, so that it reads in the new one.
        fnd::DateFormatter clock("HH:mm");
        EXPECT_EQ(clock.stringFromDate(base::Date::fromTimeIntervalSince1970(1709254800.0)), c.clock);
    }
    // The fixture does not restore the zone, so the test ends on the city's zone whichever row
    // comes last.
    placeDeviceInZone(std::nullopt);
}
