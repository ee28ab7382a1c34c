/*
 * Drives toasts through their life on a virtual clock: shown, placed, replaced, faded and removed.
 * The fixture gives the tests a full-screen key window on a 4-inch profile, and advance() fires
 * the toast timers without real waiting. Some tests read the bubble's frame and superview, others
 * the recorder and the shared log, which outlive a single test and are therefore emptied before
 * each one.
 */
#include "platform/sdk/toast/Toast.h"

#include <gtest/gtest.h>

#include "platform/sdk/StandInLog.h"
#include "platform/testing/MainLoop.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/app/DeviceProfile.h"
#include "platform/ui/drivers/TouchDriver.h"
#include "platform/ui/textinput/Keyboard.h"
#include "platform/ui/textinput/TextField.h"
#include "platform/ui/views/Label.h"
#include "platform/ui/views/Window.h"

namespace {

using sdk::Toast;
using sdk::ToastPlacement;

// Members are destroyed in reverse order, so `loop` comes first: the virtual clock is in place
// before the window exists and until after it has gone. The destructor body resets the application
// while all three still live.
class ToastTest : public ::testing::Test {
protected:
    ToastTest() {
        ui::Application::resetForTesting();
        sdk::StandInLog::shared().clear();
        Toast::clearRecord();
        window = ui::Window::createFullScreen();
        window->makeKeyAndVisible();
    }
    ~ToastTest() override { ui::Application::resetForTesting(); }

    testkit::MainLoop loop;
    ui::ScopedDeviceProfile profile{ui::DeviceProfile::iPhone4Inch()};
    std::shared_ptr<ui::Window> window;
};

TEST_F(ToastTest, ShowsOnTheKeyWindowForTwoSecondsThenFadesAndIsRemoved) {
    auto toast = Toast::show("提交成功!");
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->superview(), window);
    EXPECT_EQ(toast->label()->text(), "提交成功!");
    EXPECT_FALSE(toast->isUserInteractionEnabled());

    loop.advance(1.9);
    EXPECT_EQ(toast->superview(), window);
    // The timer fires at 2.0 and the fade ends at 2.2; the clock now stands at 1.9 + 0.5 = 2.4.
    loop.advance(0.5);  // past the two seconds and the fade
    EXPECT_EQ(toast->superview(), nullptr);
    EXPECT_EQ(Toast::currentToast(window), nullptr);
}

TEST_F(ToastTest, PlacementsPutTheBubbleAtTheBottomTheRaisedCentreOrRaised) {
    struct Case {
        ToastPlacement placement;
        double expectedCenterY;
    };
    // 568-point screen, a bubble of one 15-point line: 18 + 16 = 34 high.
    const Case cases[] = {
        {ToastPlacement::standard(), 568 - Toast::kBottomMargin - 17},
        {ToastPlacement::centerRaised(100), 284 - 100},
        {ToastPlacement::raised(25), 568 - Toast::kBottomMargin - 17 - 25},
    };
    for (const auto& c : cases) {
        auto toast = Toast::show("没有可用的网络", c.placement);
        ASSERT_NE(toast, nullptr);
        EXPECT_DOUBLE_EQ(toast->frame().size.height, 34);
        EXPECT_DOUBLE_EQ(toast->center().y, c.expectedCenterY);
        // The left edge is rounded and the width rounded up, which can shift the centre by half a
        // point: a width of 101 starts at 110 and is centred on 160.5.
        EXPECT_NEAR(toast->center().x, 160, 0.5);
    }
}

TEST_F(ToastTest, WhileTheKeyboardShowsABottomToastStandsAboveIt) {
    auto field = ui::TextField::create(ui::Rect(20, 100, 280, 30));
    window->addSubview(field);
    ASSERT_TRUE(ui::TouchDriver::tap(*field));
    // Lets the keyboard's animation run out, so the toast is measured against its final frame.
    loop.advance(ui::Keyboard::kAnimationDuration);
    ASSERT_TRUE(ui::Keyboard::shared().isVisible());
    auto toast = Toast::show("未开通城市");
    ASSERT_TRUE(toast);
    EXPECT_EQ(toast->frame().maxY(), ui::Keyboard::shared().frame().origin.y - Toast::kKeyboardGap);
    EXPECT_EQ(ui::TouchDriver::hitTest(ui::Point(160, toast->frame().origin.y + 5)), toast->superview())
        << "nothing of the keyboard lies over it (the toast itself takes no touches)";

    // Without the keyboard it keeps its usual place.
    field->resignFirstResponder();
    loop.advance(ui::Keyboard::kAnimationDuration);
    auto later = Toast::show("未开通城市");
    EXPECT_EQ(later->frame().maxY(), window->bounds().size.height - Toast::kBottomMargin);
    ui::Keyboard::shared().resetForTesting();
}

TEST_F(ToastTest, ANewToastReplacesTheOneStillShowingAndEveryTextIsRecorded) {
    auto first = Toast::show("反馈内容不能为空", ToastPlacement::centerRaised(100));
    loop.advance(1);
    auto second = Toast::show("提交失败！");
    EXPECT_EQ(first->superview(), nullptr);
    EXPECT_EQ(Toast::currentToast(window), second);

    // The first toast's own timer must not take the second one away.
    loop.advance(1.5);
    // The clock is at 2.5: the first toast's timer fired at 2.0, while the second one's is due at
    // 3.0 and its fade ends at 3.2.
    EXPECT_EQ(second->superview(), window);
    loop.advance(1);
    EXPECT_EQ(second->superview(), nullptr);

    EXPECT_EQ(Toast::shownTexts(), (std::vector<std::string>{"反馈内容不能为空", "提交失败！"}));
    EXPECT_EQ(Toast::lastText(), "提交失败！");
    auto events = sdk::StandInLog::shared().events("toast");
    ASSERT_EQ(events.size(), 2u);
    const auto& details = *events[0].details.asDictionary();
    EXPECT_EQ(*details.findString("gravity"), "center");
    // centerRaised(100) stores the shift with its sign turned, since up is negative.
    EXPECT_EQ(details.findDouble("yOffset"), -100.0);
}

TEST_F(ToastTest, ShowsOnAGivenViewAndIsStillRecordedWithoutAnyWindow) {
    auto panel = ui::View::create(ui::Rect(0, 0, 200, 300));
    window->addSubview(panel);
    auto toast = Toast::show(panel, "已经是最后一页");
    EXPECT_EQ(toast->superview(), panel);
    // The limit comes from the panel and not from the window: 200 * 0.8 = 160 points.
    EXPECT_LE(toast->frame().size.width, 200 * sdk::ToastView::kMaxWidthFraction);

    window.reset();
    panel.reset();
    toast.reset();
    loop.advance(3);  // the timer of a toast that has gone does nothing
    // Leaves no key window to fall back on, so show() returns null after it has recorded the text.
    ui::Application::resetForTesting();
    EXPECT_EQ(Toast::show("无窗口"), nullptr);
    EXPECT_EQ(Toast::lastText(), "无窗口");
}

}  // namespace
