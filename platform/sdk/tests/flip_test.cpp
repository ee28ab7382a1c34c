#include "platform/sdk/flip/FlipTickerView.h"

#include <gtest/gtest.h>

#include "platform/sdk/StandInLog.h"
#include "platform/testing/MainLoop.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/app/DeviceProfile.h"
#include "platform/ui/views/Label.h"
#include "platform/ui/views/Window.h"

namespace {

using sdk::FlipDirection;
using sdk::FlipTickerView;

// Starts each test with "5" in front and "3" behind, in a ticker already on the window.
class FlipTickerTest : public ::testing::Test {
protected:
    FlipTickerTest() {
        ui::Application::resetForTesting();
        sdk::StandInLog::shared().clear();
        window = ui::Window::createFullScreen();
        window->makeKeyAndVisible();
        ticker = FlipTickerView::create(ui::Rect(10, 10, 30, 40));
        front = ui::Label::create();
        front->setText("5");
        back = ui::Label::create();
        back->setText("3");
        ticker->setFrontView(front);
        ticker->setBackView(back);
        window->addSubview(ticker);
    }
    ~FlipTickerTest() override { ui::Application::resetForTesting(); }

    testkit::MainLoop loop;
    ui::ScopedDeviceProfile profile{ui::DeviceProfile::iPhone4Inch()};
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<FlipTickerView> ticker;
    std::shared_ptr<ui::Label> front;
    std::shared_ptr<ui::Label> back;
};

TEST_F(FlipTickerTest, OnlyTheFrontFaceShowsAndBothFacesFillTheTicker) {
    EXPECT_FALSE(front->isHidden());
    EXPECT_TRUE(back->isHidden());
    // The labels were created without a frame; the ticker gives them its size, in its own
    // coordinates, so the origin is 0 and not 10.
    EXPECT_EQ(front->frame(), ui::Rect(0, 0, 30, 40));
    EXPECT_EQ(back->frame(), ui::Rect(0, 0, 30, 40));
}

TEST_F(FlipTickerTest, AnAnimatedFlipStepsOnTheMainClockAndExchangesTheFacesAtTheEnd) {
    ticker->flip(FlipDirection::Down);
    EXPECT_TRUE(ticker->isFlipping());
    EXPECT_EQ(ticker->frontView(), front);

    // Three quarters of the duration lies past the point where the visible face changes, yet
    // before the exchange.
    loop.advance(FlipTickerView::kFlipDuration * 0.75);
    // Past half way the coming face shows, unfolding.
    EXPECT_TRUE(ticker->isFlipping());
    EXPECT_GT(ticker->flipProgress(), 0.5);
    EXPECT_TRUE(front->isHidden());
    EXPECT_FALSE(back->isHidden());

    loop.advance(FlipTickerView::kFlipDuration);
    EXPECT_FALSE(ticker->isFlipping());
    EXPECT_EQ(ticker->frontView(), back);
    EXPECT_EQ(ticker->backView(), front);
    EXPECT_FALSE(back->isHidden());
    EXPECT_TRUE(front->isHidden());
    // The unfolding is done with a transform, which must be gone at the end or the new front face
    // would stay distorted.
    EXPECT_TRUE(back->transform().isIdentity());
    EXPECT_EQ(ticker->flips(), (std::vector<FlipTickerView::Flip>{{FlipDirection::Down, ui::Animated::Yes}}));
    EXPECT_EQ(sdk::StandInLog::shared().names(FlipTickerView::kFacility), std::vector<std::string>{"flip down"});
}

TEST_F(FlipTickerTest, AFlipWithoutAnimationExchangesAtOnceAndASecondFlipFinishesTheRunningOne) {
    // The front reads "3" after this flip, "5" when the third flip cuts the second short, and "3"
    // again once the third ends. A flip cut short still counts, so three are listed.
    ticker->flip(FlipDirection::Up, ui::Animated::No);
    EXPECT_FALSE(ticker->isFlipping());
    EXPECT_EQ(ticker->frontView(), back);

    ticker->flip(FlipDirection::Down);
    ticker->flip(FlipDirection::Up);
    // The first animated flip ended at once (front went back to the "5"
    // label); the second runs from there.
    EXPECT_TRUE(ticker->isFlipping());
    EXPECT_EQ(ticker->frontView(), front);
    loop.advance(1.0);
    EXPECT_EQ(ticker->frontView(), back);
    EXPECT_EQ(ticker->flips().size(), 3u);
    EXPECT_EQ(sdk::StandInLog::shared().names(FlipTickerView::kFacility),
              (std::vector<std::string>{"flip up", "flip down", "flip up"}));
}

TEST_F(FlipTickerTest, ATickerThatGoesMidFlipStopsItsClock) {
    ticker->flip(FlipDirection::Down);
    std::weak_ptr<FlipTickerView> weak = ticker;
    // The window and the fixture each hold the ticker, so both must let go. That it then expires
    // shows that the running flip does not keep it alive.
    ticker->removeFromSuperview();
    ticker.reset();
    EXPECT_TRUE(weak.expired());
    // Nothing is checked afterwards: the test passes if the loop can run on without touching the
    // destroyed ticker.
    loop.advance(1.0);
}

}  // namespace
