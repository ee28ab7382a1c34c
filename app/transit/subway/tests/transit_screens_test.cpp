#include <gtest/gtest.h>

#include "app/kit/nav/ScreenTable.h"
#include "app/transit/subway/TransitScreens.h"
#include "platform/testing/MainLoop.h"

namespace {

TEST(TransitScreensTest, TheSampleStationDetailOpensByName) {
    testkit::MainLoop loop;
    ScreenTable::resetForTesting();
    registerTransitScreens();
    auto screen = ScreenTable::makeScreen("QVStationDetailViewController", {});
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->className(), "QVStationDetailViewController");
    ScreenTable::resetForTesting();
}

}  // namespace
