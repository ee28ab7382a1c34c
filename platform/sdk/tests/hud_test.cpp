#include "platform/sdk/hud/ProgressHUD.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/foundation/NotificationCenter.h"
#include "platform/sdk/StandInLog.h"
#include "platform/testing/MainLoop.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/app/DeviceProfile.h"
#include "platform/ui/controls/SmallControls.h"
#include "platform/ui/drivers/TouchDriver.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/Label.h"
#include "platform/ui/views/Window.h"

namespace {

using sdk::ProgressHUD;
using sdk::ProgressHUDMode;

class HudTest : public ::testing::Test {
protected:
    HudTest() {
        ui::Application::resetForTesting();
        sdk::StandInLog::shared().clear();
        window = ui::Window::createFullScreen();
        window->makeKeyAndVisible();
        // The content starts 64 points down and fills the rest of the 568 point screen, so its
        // coordinates differ from the window's by 64 in y.
        content = ui::View::create(ui::Rect(0, 64, 320, 504));
        window->addSubview(content);
    }
    ~HudTest() override { ui::Application::resetForTesting(); }

    testkit::MainLoop loop;
    ui::ScopedDeviceProfile profile{ui::DeviceProfile::iPhone4Inch()};
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::View> content;
};

class CountingDelegate : public sdk::ProgressHUDDelegate {
public:
    void hudWasHidden(ProgressHUD&) override { ++hidden; }
    int hidden = 0;
};

TEST_F(HudTest, IsBuiltHiddenOverItsViewAndShowsLabelAndSpinnerWhenShown) {
    // Takes its size from the view but does not join it; adding it is a separate step, unlike with
    // showHUDAddedTo.
    auto hud = ProgressHUD::initWithView(content);
    content->addSubview(hud);
    hud->setLabelText("正在加载...");

    EXPECT_EQ(hud->frame(), ui::Rect(0, 0, 320, 504));
    EXPECT_TRUE(hud->isHidden());
    EXPECT_FALSE(hud->isShowing());

    hud->show(ui::Animated::Yes);
    // The panel's frames are worked out during layout, so it has to run before they are read.
    hud->layoutIfNeeded();
    EXPECT_TRUE(hud->isShowing());
    EXPECT_FALSE(hud->isHidden());
    // The alpha reads 1 although the loop has not advanced since the animated show.
    EXPECT_DOUBLE_EQ(hud->alpha(), 1.0);
    EXPECT_TRUE(hud->indicator()->isAnimating());
    EXPECT_EQ(hud->label()->text(), "正在加载...");
    // The panel is centred and holds the spinner above the label.
    const ui::Rect bezel = hud->bezelView()->frame();
    // The content is 320 × 504, so its centre is (160, 252); one point of tolerance allows for
    // rounding.
    EXPECT_NEAR(bezel.origin.x + bezel.size.width / 2, 160, 1);
    EXPECT_NEAR(bezel.origin.y + bezel.size.height / 2, 252, 1);
    EXPECT_LT(hud->indicator()->frame().origin.y, hud->label()->frame().origin.y);
    EXPECT_EQ(sdk::StandInLog::shared().names("hud"), std::vector<std::string>{"show"});
}

TEST_F(HudTest, TextModeShowsNoSpinnerAndCustomModeShowsTheCustomView) {
    auto hud = ProgressHUD::showHUDAddedTo(content, ui::Animated::No);
    hud->setMode(ProgressHUDMode::Text);
    hud->setLabelText("已复制");
    hud->layoutIfNeeded();
    EXPECT_FALSE(hud->indicator()->isAnimating());

    auto custom = ui::View::create(ui::Rect(0, 0, 37, 37));
    hud->setCustomView(custom);
    hud->setMode(ProgressHUDMode::CustomView);
    hud->layoutIfNeeded();
    EXPECT_EQ(custom->superview(), hud->bezelView());
    EXPECT_LT(custom->frame().origin.y, hud->label()->frame().origin.y);

    // Leaving the custom mode takes the view out of the panel, not merely out of sight.
    hud->setMode(ProgressHUDMode::Text);
    EXPECT_EQ(custom->superview(), nullptr);
}

TEST_F(HudTest, HidesAfterTheDelayOnTheClockThenRemovesItselfAndTellsTheDelegate) {
    auto delegate = std::make_shared<CountingDelegate>();
    auto hud = ProgressHUD::initWithView(content);
    hud->setDelegate(delegate);
    // Asks the HUD to leave its superview once it is hidden, which is checked after the fade.
    hud->setRemoveFromSuperViewOnHide(true);
    bool completed = false;
    hud->setCompletionBlock([&] { completed = true; });
    content->addSubview(hud);
    hud->show(ui::Animated::No);

    hud->hide(ui::Animated::Yes, 2.0);
    EXPECT_TRUE(hud->hasPendingHide());
    loop.advance(1.9);
    EXPECT_TRUE(hud->isShowing());
    EXPECT_EQ(hud->superview(), content);

    loop.advance(0.1);  // the delay is over: the fade starts
    // The HUD stops counting as showing when the fade begins, but stays in its superview, and the
    // delegate is told only when the fade has ended.
    EXPECT_FALSE(hud->isShowing());
    EXPECT_EQ(hud->superview(), content);
    EXPECT_EQ(delegate->hidden, 0);

    loop.advance(ProgressHUD::kAnimationDuration);
    EXPECT_EQ(hud->superview(), nullptr);
    EXPECT_EQ(delegate->hidden, 1);
    EXPECT_TRUE(completed);
    EXPECT_EQ(sdk::StandInLog::shared().names("hud"), (std::vector<std::string>{"show", "hide"}));
}

TEST_F(HudTest, ShowingAgainCancelsADelayedHideAndAFadeStillRunning) {
    auto hud = ProgressHUD::initWithView(content);
    content->addSubview(hud);
    hud->show(ui::Animated::No);
    hud->hide(ui::Animated::No, 1.0);
    // Without this call the hide would fall due after 1 second, well within the 5 that follow.
    hud->show(ui::Animated::No);
    loop.advance(5);
    EXPECT_TRUE(hud->isShowing());

    hud->hide(ui::Animated::Yes);
    hud->show(ui::Animated::No);  // shown again while the fade runs
    loop.advance(1);
    // The end of the abandoned fade must not hide a HUD that has been shown again since.
    EXPECT_TRUE(hud->isShowing());
    EXPECT_FALSE(hud->isHidden());
}

TEST_F(HudTest, ADelayedHideOfAHudThatHasGoneIsDropped) {
    {
        // Not added to the content, so no superview holds it beyond this block, which ends with
        // the hide still a second away.
        auto hud = ProgressHUD::initWithView(content);
        hud->show(ui::Animated::No);
        hud->hide(ui::Animated::Yes, 1.0);
    }
    loop.advance(2);  // nothing to hide, nothing crashes
    SUCCEED();
}

TEST_F(HudTest, ShownHudBlocksTouchesToTheScreenBelowUntilHidden) {
    auto button = ui::Button::create(ui::Rect(100, 100, 100, 44));
    int taps = 0;
    button->addAction("count", [&](ui::Control&, const ui::Event*) { ++taps; }, ui::ControlEvent::TouchUpInside);
    content->addSubview(button);
    auto hud = ProgressHUD::showHUDAddedTo(content, ui::Animated::No);

    // The button's centre is (150, 122) in the content, and 122 + 64 = 186 in the window, where
    // touches are given.
    ui::TouchDriver::tap(ui::Point(150, 186));
    EXPECT_EQ(taps, 0);
    // The result tells whether there was a HUD to hide: true here, false at the end of the test
    // when none is left. Without animation it is gone at once, with no need to advance the loop.
    EXPECT_TRUE(ProgressHUD::hideHUDForView(content, ui::Animated::No));
    EXPECT_EQ(ProgressHUD::HUDForView(content), nullptr);
    ui::TouchDriver::tap(ui::Point(150, 186));
    EXPECT_EQ(taps, 1);
    EXPECT_FALSE(ProgressHUD::hideHUDForView(content, ui::Animated::No));
}

TEST_F(HudTest, OnAWindowItTurnsWithTheInterfaceOrientationAndFollowsChanges) {
    auto hud = ProgressHUD::initWithWindow(window);
    window->addSubview(hud);
    EXPECT_TRUE(hud->transform().isIdentity());

    ui::Application::shared().setStatusBarOrientation(ui::InterfaceOrientation::LandscapeRight);
    // The HUD takes up the new orientation on this notification, so the orientation must be set
    // before it is posted.
    fnd::NotificationCenter::defaultCenter().postNotificationName(
        ProgressHUD::kDeviceOrientationDidChangeNotification);
    const ui::AffineTransform t = hud->transform();
    // A quarter turn has b = 1 and a = 0, which gives π/2. The cosine is not exactly 0 in floating
    // point, hence the small tolerances here and for the frame.
    EXPECT_NEAR(std::atan2(t.b, t.a), M_PI / 2, 1e-9);
    // Upright in landscape: the HUD's own width is the screen's height.
    EXPECT_DOUBLE_EQ(hud->bounds().size.width, 568);
    // The frame is the box around the turned HUD in window coordinates, so width and height trade
    // places and it still covers the 320 × 568 screen.
    const ui::Rect frame = hud->frame();
    EXPECT_NEAR(frame.origin.x, 0, 1e-9);
    EXPECT_NEAR(frame.origin.y, 0, 1e-9);
    EXPECT_NEAR(frame.size.width, 320, 1e-9);
    EXPECT_NEAR(frame.size.height, 568, 1e-9);
}

TEST_F(HudTest, TagAndLabelAreRecordedSoScreensCanBeCheckedByLog) {
    auto hud = ProgressHUD::initWithView(content);
    // Tag and label are set before the HUD is shown, because the log entry made by show carries
    // them.
    hud->setTag(111110);
    hud->setLabelText("正在提交...");
    content->addSubview(hud);
    hud->show(ui::Animated::Yes);

    auto events = sdk::StandInLog::shared().events("hud");
    // Setting the tag and label adds no entries of its own; the single event comes from show.
    ASSERT_EQ(events.size(), 1u);
    const auto& details = *events[0].details.asDictionary();
    EXPECT_EQ(*details.findString("label"), "正在提交...");
    EXPECT_EQ(details.findInt("tag"), 111110);
    EXPECT_EQ(content->viewWithTag(111110), hud);
}

}  // namespace
