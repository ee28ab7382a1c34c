// The road-condition search, the violation form and results, and the
// parking finder's destination search count their analytics
// page views under their own class names while they are on top: covered
// by another screen the page ends, back on top it begins again, and popped
// it ends for good.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/traffic/violation/QVIIIegalDetailViewController.h"
#include "app/traffic/tests/parking_fixture.h"
#include "platform/sdk/analytics/AppAnalytics.h"

namespace {

class TrafficPageViewsTest : public traffic_test::ParkingTest {
protected:
    void resetState() override {
        ParkingTest::resetState();
        sdk::AppAnalytics::resetForTesting();
    }
};

TEST_F(TrafficPageViewsTest, EachScreensPageViewLastsWhileItIsOnTop) {
    struct Case {
        const char* className;
        std::function<std::shared_ptr<ui::ViewController>()> make;
    };
    const auto fromTable = [](const char* className) {
        return [className] { return ScreenTable::makeScreen(className); };
    };
    const Case cases[] = {
        {"NorvektSearchVC", fromTable("NorvektSearchVC")},
        {"QVIIIegalViewController", fromTable("QVIIIegalViewController")},
        {"QVIIIegalDetailViewController",
         [] {
             auto screen = QVIIIegalDetailViewController::create();
             screen->setDic(base::Value());
             screen->setCityInfoStr("浙B12345");
             return screen;
         }},
        {"AddressSearchViewController", fromTable("AddressSearchViewController")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.className);
        sdk::AppAnalytics::resetForTesting();
        const std::vector<std::string> page{c.className};
        auto screen = c.make();
        ASSERT_TRUE(screen);
        ASSERT_EQ(screen->className(), c.className);
        showInNavigation(ui::ViewController::create());
        navigation->pushViewController(screen, ui::Animated::No);
        settleTransitions();
        EXPECT_EQ(sdk::AppAnalytics::openPages(), page) << "begun as the screen came";

        navigation->pushViewController(ui::ViewController::create(), ui::Animated::No);
        settleTransitions();
        EXPECT_TRUE(sdk::AppAnalytics::openPages().empty()) << "ended under another screen";
        navigation->popViewControllerAnimated(ui::Animated::No);
        settleTransitions();
        EXPECT_EQ(sdk::AppAnalytics::openPages(), page) << "begun again on top";

        navigation->popToRootViewControllerAnimated(ui::Animated::No);
        settleTransitions();
        EXPECT_TRUE(sdk::AppAnalytics::openPages().empty()) << "ended as the screen went";
    }
}

}  // namespace
