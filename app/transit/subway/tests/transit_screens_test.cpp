#include <gtest/gtest.h>

#include <string>

#include "app/kit/nav/ScreenTable.h"
#include "app/transit/bus/detail/NewRouteDetailViewController.h"
#include "app/transit/subway/TransitScreens.h"
#include "platform/testing/MainLoop.h"

namespace {

TEST(TransitScreensTest, EachTransitScreenOpensByItsClassName) {
    testkit::MainLoop loop;
    ScreenTable::resetForTesting();
    registerTransitScreens();
    for (const std::string name : {"QVBusViewController", "QVSubWayViewController", "QVStationDetailViewController"}) {
        SCOPED_TRACE(name);
        auto screen = ScreenTable::makeScreen(name, {});
        ASSERT_TRUE(screen);
        EXPECT_EQ(screen->className(), name);
    }
    ScreenTable::resetForTesting();
}

TEST(TransitScreensTest, TheLineDetailOpensByNameWithItsLineAndWhereItCameFrom) {
    testkit::MainLoop loop;
    ScreenTable::resetForTesting();
    registerTransitScreens();
    auto made = std::dynamic_pointer_cast<NewRouteDetailViewController>(
        ScreenTable::makeScreen("NewRouteDetailViewController", {{"routeGuid", "1001"}, {"detailBool", true}}));
    ASSERT_TRUE(made);
    EXPECT_EQ(made->routeGuid(), "1001");
    EXPECT_TRUE(made->detailBool());
    ScreenTable::resetForTesting();
}

}  // namespace
