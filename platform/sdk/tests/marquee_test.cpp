/*
 * Checks a label that scrolls text too long for its width. Once the label is in a window it steps
 * on the main clock, and its offset follows from the time passed and its rate; the tests move the
 * clock with loop.advance and compare the offset with the expected travel. Because the offset
 * changes in steps, those comparisons allow the distance of one step. The last test draws the
 * label and reads the pixels to check the faded edges.
 */
#include "platform/sdk/marquee/MarqueeLabel.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/testing/MainLoop.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/app/DeviceProfile.h"
#include "platform/ui/canvas/Canvas.h"
#include "platform/ui/text/TextMetrics.h"
#include "platform/ui/views/Window.h"

namespace {

using sdk::MarqueeLabel;

constexpr const char* kLongText = "中山东路今晚施工，请绕行；世纪大道车多缓行，请注意安全";

class MarqueeTest : public ::testing::Test {
protected:
    MarqueeTest() {
        ui::Application::resetForTesting();
        window = ui::Window::createFullScreen();
        window->makeKeyAndVisible();
    }
    ~MarqueeTest() override { ui::Application::resetForTesting(); }

    std::shared_ptr<MarqueeLabel> shownLabel(const char* text, double rate = 100, double fade = 10) {
        auto label = MarqueeLabel::create(ui::Rect(0, 0, 320, 37), rate, fade);
        label->setFont(ui::Font::boldSystemFontOfSize(17));
        label->setText(text);
        window->addSubview(label);
        return label;
    }

    // The strongest alpha in columns [from, to) of the drawn label.
    static int strongestAlpha(MarqueeLabel& label, int from, int to) {
        auto canvas = ui::Canvas::create(label.bounds().size);
        label.drawRect(*canvas, label.bounds());
        const ui::PixelBuffer pixels = canvas->pixels();
        int strongest = 0;
        for (int y = 0; y < pixels.height; ++y) {
            for (int x = from; x < to; ++x) {
                // Pixels are stored row by row, so the index is y times the width plus x, and the
                // top byte of a pixel holds its alpha. The range is not checked here: the caller
                // keeps it within the buffer's width.
                const auto index = static_cast<std::size_t>(y) * static_cast<std::size_t>(pixels.width) + static_cast<std::size_t>(x);
                strongest = std::max(strongest, static_cast<int>(pixels.pixels[index] >> 24));
            }
        }
        return strongest;
    }

    testkit::MainLoop loop;
    // Members are set up before the constructor body runs, so this profile is already in force
    // when the full-screen window is made there.
    ui::ScopedDeviceProfile profile{ui::DeviceProfile::iPhone4Inch()};
    std::shared_ptr<ui::Window> window;
};

TEST_F(MarqueeTest, LongTextMovesAtItsRateOnTheMainClockAndComesRoundAfterTheGap) {
    auto label = shownLabel(kLongText);
    ASSERT_TRUE(label->scrolls());
    EXPECT_TRUE(label->isStepping());
    EXPECT_EQ(label->scrollOffset(), 0);

    loop.advance(1.0);
    EXPECT_NEAR(label->scrollOffset(), 100, 100 * MarqueeLabel::kStepInterval);

    // One whole cycle is the text's width and the gap.
    const double cycle = ui::TextMetrics::lineWidth(kLongText, ui::Font::boldSystemFontOfSize(17)) +
                         MarqueeLabel::kLoopGap;
    // Together with the first second this makes cycle / 100 + 0.5 seconds, or a travel of cycle +
    // 50 at rate 100. One full cycle drops out and 50 remains.
    loop.advance(cycle / 100 - 1.0 + 0.5);
    EXPECT_NEAR(label->scrollOffset(), 50, 100 * MarqueeLabel::kStepInterval);
    EXPECT_NE(label->describe().find("rate=100 fade=10"), std::string::npos);
}

TEST_F(MarqueeTest, RestartBringsTheTextBackAndCountsFromThen) {
    auto label = shownLabel(kLongText);
    loop.advance(2.0);
    EXPECT_GT(label->scrollOffset(), 150);
    label->restartLabel();
    EXPECT_EQ(label->scrollOffset(), 0);
    loop.advance(0.5);
    EXPECT_NEAR(label->scrollOffset(), 50, 100 * MarqueeLabel::kStepInterval);
}

TEST_F(MarqueeTest, TextThatFitsOrARateOfZeroStandsStill) {
    auto fits = shownLabel("施工绕行");
    // The text is too long to fit but the rate is 0, so passing time adds nothing to the offset.
    auto held = shownLabel(kLongText, 0);
    EXPECT_FALSE(fits->scrolls());
    loop.advance(3.0);
    EXPECT_EQ(fits->scrollOffset(), 0);
    EXPECT_EQ(held->scrollOffset(), 0);
}

TEST_F(MarqueeTest, StepsOnlyWhileInAWindow) {
    auto label = MarqueeLabel::create(ui::Rect(0, 0, 320, 37), 100, 10);
    label->setText(kLongText);
    EXPECT_FALSE(label->isStepping());
    window->addSubview(label);
    EXPECT_TRUE(label->isStepping());
    label->removeFromSuperview();
    EXPECT_FALSE(label->isStepping());
    loop.advance(1.0);
    EXPECT_EQ(label->scrollOffset(), 0);

    // Back in a window it steps again, from where the clock says.
    label->restartLabel();
    window->addSubview(label);
    EXPECT_TRUE(label->isStepping());
    loop.advance(0.5);
    EXPECT_NEAR(label->scrollOffset(), 50, 100 * MarqueeLabel::kStepInterval);
}

TEST_F(MarqueeTest, TheEdgesFadeOverTheFadeLength) {
    auto faded = shownLabel(kLongText, 100, 10);
    auto sharp = shownLabel(kLongText, 100, 0);
    // The text starts at the left edge: sharp there, nearly clear when faded.
    EXPECT_GT(strongestAlpha(*sharp, 0, 3), 150);
    EXPECT_LT(strongestAlpha(*faded, 0, 3), 80);
    // Columns 20 to 300 lie clear of the fades, 10 wide at either end of the 320 wide label, so
    // text at nearly full strength is expected there.
    EXPECT_GT(strongestAlpha(*faded, 20, 300), 200);
}

}  // namespace
