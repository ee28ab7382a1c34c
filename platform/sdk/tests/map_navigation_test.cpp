// The hand-off of navigation to the map service's outside application.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sdk/StandInLog.h"
#include "platform/sdk/map/MapNavigation.h"

namespace {

// Hand-offs and the log are process-wide, so both are emptied before each test and the hand-offs
// again after it; otherwise the size checks of one test would count what another left behind.
class MapNavigationTest : public ::testing::Test {
protected:
    MapNavigationTest() {
        sdk::StandInLog::shared().clear();
        sdk::MapNavigation::resetForTesting();
    }
    ~MapNavigationTest() override { sdk::MapNavigation::resetForTesting(); }
};

TEST_F(MapNavigationTest, AHandOffKeepsTheDestinationNameTypeAndReturnSchemeAndIsLogged) {
    EXPECT_TRUE(sdk::MapNavigation::openMapNavigation(
        {{29.87, 121.555}, "天一广场停车场", sdk::NaviType::Native, "BelvoTV://"}));
    const auto handOffs = sdk::MapNavigation::handOffsForTesting();
    ASSERT_EQ(handOffs.size(), 1u);
    EXPECT_DOUBLE_EQ(handOffs[0].endPoint.latitude, 29.87);
    EXPECT_DOUBLE_EQ(handOffs[0].endPoint.longitude, 121.555);
    EXPECT_EQ(handOffs[0].endName, "天一广场停车场");
    EXPECT_EQ(handOffs[0].naviType, sdk::NaviType::Native);
    EXPECT_EQ(handOffs[0].appScheme, "BelvoTV://");

    const auto events = sdk::StandInLog::shared().events("map");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].name, "openNavigation");
    const base::Dictionary* details = events[0].details.asDictionary();
    ASSERT_TRUE(details);
    // The log keeps the end point as one string, latitude first and with six decimals, so 29.87
    // and 121.555 become 29.870000,121.555000.
    EXPECT_EQ(*details->findString("end"), "29.870000,121.555000");
    EXPECT_EQ(*details->findString("appScheme"), "BelvoTV://");
    EXPECT_EQ(*details->findInt("type"), 0);
}

TEST_F(MapNavigationTest, AnInvalidDestinationIsNotHandedOver) {
    // Latitude 91 lies past 90 and longitude 200 past 180. The refusal has to come before anything
    // is stored or logged, which the two checks below confirm by finding both lists empty.
    EXPECT_FALSE(sdk::MapNavigation::openMapNavigation({{91, 200}, "nowhere", sdk::NaviType::Web, "app://"}));
    EXPECT_TRUE(sdk::MapNavigation::handOffsForTesting().empty());
    EXPECT_TRUE(sdk::StandInLog::shared().names("map").empty());
}

}  // namespace
