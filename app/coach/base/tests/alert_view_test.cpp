/*
 * Checks the alert panel on a window: the layout of its buttons, the dimming behind it, the order
 * in which its closures run, and the ready-made alerts that screens raise. Alerts are built by
 * initWithTitle and put up by show, then closed by taps sent through the touch driver. What
 * remains is read from the window's subviews by name, so the tests depend on the names the panel
 * and its dimming carry.
 */
#include <gtest/gtest.h>

#include "app/coach/base/ViewControllerBusTickets.h"
#include "app/coach/base/bus_tickets_AlertView.h"
#include "base_fixture.h"
#include "platform/render/Snapshot.h"
#include "platform/ui/drivers/TouchDriver.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/Label.h"

using namespace coach_base_test;

namespace {

class AlertViewTest : public BaseTest {
protected:
    // The base SetUp runs first because window and loop are used straight after it. If the settle
    // fails, the fatal assertion here also keeps the test body from running.
    void SetUp() override {
        BaseTest::SetUp();
        window->setRootViewController(ui::ViewController::create());
        ASSERT_TRUE(loop.settle());
    }

    // The alerts and dimming layers on the window now.
    int alertsShown() const { return count("bus_tickets_AlertView"); }
    int dimmingShown() const { return count("bus_tickets_alert_dimming"); }

private:
    // Looks at the window's direct children only and compares the whole name; a view nested deeper
    // is not counted.
    int count(const std::string& name) const {
        int found = 0;
        for (const auto& view : window->subviews()) found += view->name() == name ? 1 : 0;
        return found;
    }
};

}  // namespace

TEST_F(AlertViewTest, TwoButtonsShareTheWidthAndOneButtonIsWiderInTheMiddle) {
    struct Case {
        std::optional<std::string> left;
        std::optional<ui::Rect> leftFrame;
        ui::Rect rightFrame;
    };
    // Both layouts fill the 245-point panel evenly: 10.5 + 107 + 10 + 107 + 10.5 for two buttons,
    // 42.5 + 160 + 42.5 for one.
    const Case cases[] = {
        {"取消", ui::Rect(10.5, 110, 107, 40), ui::Rect(127.5, 110, 107, 40)},
        {std::nullopt, std::nullopt, ui::Rect(42.5, 110, 160, 40)},
    };
    for (const auto& c : cases) {
        auto alert = bus_tickets_AlertView::initWithTitle("提示", "删除这位乘客？", c.left, "确定", false);
        EXPECT_EQ(alert->frame().size, ui::Size(245, 160));
        EXPECT_EQ(static_cast<bool>(alert->leftBtn()), static_cast<bool>(c.left));
        // Without a left title there is no left button, so its frame may be read only in the case
        // that expects one.
        if (c.leftFrame) {
            EXPECT_EQ(alert->leftBtn()->frame(), *c.leftFrame);
        }
        EXPECT_EQ(alert->rightBtn()->frame(), c.rightFrame);
        EXPECT_EQ(alert->rightBtn()->currentTitle(), "确定");
        EXPECT_FALSE(alert->closeBtn());
    }
}

TEST_F(AlertViewTest, ShownCentredOverADimmedWindowAndAGolden) {
    auto alert = bus_tickets_AlertView::initWithTitle("提示", "当前网络或服务器无法访问，请确认手机网络连接或过后再试",
                                                      "取消", "确定", true);
    alert->show();
    // Gives x 37.5 and y 204. Dividing by 2.0 keeps the half point; integer division would give
    // 37.
    EXPECT_EQ(alert->frame(), ui::Rect((320 - 245) / 2.0, (568 - 160) / 2.0, 245, 160));
    ASSERT_TRUE(alert->backImageView());
    EXPECT_EQ(alert->backImageView()->frame(), window->bounds());
    EXPECT_DOUBLE_EQ(alert->backImageView()->alpha(), 0.6);
    EXPECT_EQ(window->subviews().back(), alert) << "the panel over its dimming";
    ASSERT_TRUE(alert->closeBtn());
    // 213 + 32 = 245, so the button sits flush in the panel's top right corner.
    EXPECT_EQ(alert->closeBtn()->frame(), ui::Rect(213, 0, 32, 32));
    ASSERT_TRUE(loop.settle());
    EXPECT_TRUE(render::snapshotScreen("coach_alert", goldenOptions()));
}

TEST_F(AlertViewTest, AButtonClosesTheAlertBeforeItsClosureRunsSoASecondAlertGetsACleanWindow) {
    auto alert = bus_tickets_AlertView::initWithTitle("提示", "确定删除？", "取消", "确定", false);
    std::vector<std::string> order;
    std::shared_ptr<bus_tickets_AlertView> second;
    alert->setDismissBlock([&] { order.push_back("dismiss"); });
    alert->setLeftBlock([&] { order.push_back("left"); });
    // The counts are taken inside the closure because they can't be told apart afterwards: the
    // second alert brings both back to 1.
    alert->setRightBlock([&] {
        order.push_back("right alerts=" + std::to_string(alertsShown()) + " dimming=" + std::to_string(dimmingShown()));
        second = bus_tickets_AlertView::initWithTitle("提示", "已删除", std::nullopt, "确定", false);
        second->show();
    });
    alert->show();
    EXPECT_EQ(alertsShown(), 1);
    EXPECT_EQ(dimmingShown(), 1);
    ASSERT_TRUE(ui::TouchDriver::tap(*alert->rightBtn()));
    EXPECT_EQ(order, (std::vector<std::string>{"dismiss", "right alerts=0 dimming=0"}));
    EXPECT_EQ(alertsShown(), 1);
    EXPECT_EQ(dimmingShown(), 1);
    EXPECT_FALSE(alert->backImageView()) << "the next show builds a fresh dimming";

    // The same panel can be shown again after closing. The second alert is still up at this point,
    // so only the order of closures is checked here, not the counts.
    order.clear();
    alert->show();
    ASSERT_TRUE(ui::TouchDriver::tap(*alert->leftBtn()));
    EXPECT_EQ(order, (std::vector<std::string>{"dismiss", "left"}));
}

TEST_F(AlertViewTest, TheCloseButtonRunsOnlyTheDismissClosure) {
    auto alert = bus_tickets_AlertView::initWithTitle("提示", "邮件已发送", "取消", "确定", true);
    std::vector<std::string> order;
    alert->setDismissBlock([&] { order.push_back("dismiss"); });
    alert->setLeftBlock([&] { order.push_back("left"); });
    alert->setRightBlock([&] { order.push_back("right"); });
    alert->show();
    ASSERT_TRUE(ui::TouchDriver::tap(*alert->closeBtn()));
    EXPECT_EQ(order, (std::vector<std::string>{"dismiss"}));
    EXPECT_EQ(alertsShown(), 0);
    EXPECT_EQ(dimmingShown(), 0);
}

TEST_F(AlertViewTest, TheScreensAlertsSayTipWithOneOkButtonAndRunTheHandlerAfterClosing) {
    bool handled = false;
    // The flag turns true only if the handler runs and finds no alert left on the window; a
    // handler called before closing would leave it false.
    ViewControllerBusTickets::showAlert("请选择目的地", [&] { handled = alertsShown() == 0; });
    auto alert = std::dynamic_pointer_cast<bus_tickets_AlertView>(window->subviews().back());
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->alertTitleLabel()->text(), "提示");
    EXPECT_EQ(alert->alertContentLabel()->text(), "请选择目的地");
    EXPECT_FALSE(alert->leftBtn());
    ASSERT_TRUE(ui::TouchDriver::tap(*alert->rightBtn()));
    EXPECT_TRUE(handled);

    ViewControllerBusTickets::showNetworkNotAvailableAlert();
    auto network = std::dynamic_pointer_cast<bus_tickets_AlertView>(window->subviews().back());
    ASSERT_TRUE(network);
    EXPECT_EQ(network->alertTitleLabel()->text(), "提示");
    EXPECT_EQ(network->alertContentLabel()->text(), "当前网络或服务器无法访问，请确认手机网络连接或过后再试");
    EXPECT_FALSE(network->leftBtn());
    EXPECT_EQ(network->rightBtn()->currentTitle(), "确定");
    // Nothing holds it but the window, and it stays until its button is tapped.
    std::weak_ptr<bus_tickets_AlertView> held = network;
    // Drops the test's own reference, so the weak pointer can still be locked only if something
    // else owns the alert. Five seconds then pass to show that it does not close by itself.
    network.reset();
    loop.advance(5);
    ASSERT_TRUE(loop.settle());
    ASSERT_EQ(alertsShown(), 1);
    ASSERT_TRUE(held.lock());
    // The temporary from lock() lives until the whole expression ends, which keeps the alert alive
    // through the tap that removes it from the window.
    ASSERT_TRUE(ui::TouchDriver::tap(*held.lock()->rightBtn()));
    EXPECT_EQ(alertsShown(), 0);
    EXPECT_EQ(dimmingShown(), 0);
}
