// The animated ring and the flat result bar.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "app/kit/tests/widgets_fixture.h"
#include "app/kit/widgets/RoCircularProgressView.h"
#include "app/kit/widgets/ShowProgressView.h"
#include "platform/render/Renderer.h"
#include "platform/runloop/Timer.h"
#include "platform/ui/canvas/Canvas.h"

namespace widgets_test {
namespace {

// kInner is also the ring's background colour, so the hole in the middle and the corners outside
// the circle read the same; only kFill and kOuter tell parts of the band apart.
const ui::Rgba kFill{17, 99, 141, 255};
const ui::Rgba kOuter{75, 160, 201, 255};
const ui::Rgba kInner{87, 189, 235, 255};

// The pixel of an 80-point ring drawn at scale 1, at `degrees` (0 = 3 o'clock,
// clockwise) in the middle of the ring's band.
ui::Rgba ringPixelAt(const ui::Canvas& canvas, double degrees) {
    // For the 80-point ring R is 40, so this gives 34, six points from either edge of the band
    // between 28 and 40. That margin keeps the sample inside the band after the casts below drop
    // the fractions.
    const double radius = 40 * (1 - 0.15);  // between 0.7 R and R
    const double a = degrees * std::numbers::pi / 180;
    // Canvas y grows downwards, so adding the sine moves clockwise: 90 degrees gives (40, 74),
    // which is 6 o'clock.
    return canvas.pixelAt(static_cast<int>(40 + radius * std::cos(a)), static_cast<int>(40 + radius * std::sin(a)));
}

// Calls drawRect directly, without the renderer. The call also changes the ring, since drawing
// puts its colours, thickness and text switch back to the house values, so a test must read its
// own settings before drawing.
std::unique_ptr<ui::Canvas> draw(RoCircularProgressView& ring) {
    auto canvas = ui::Canvas::create(ring.bounds().size);
    ring.drawRect(*canvas, ring.bounds());
    return canvas;
}

class RingTest : public WidgetsTest {
protected:
    // Leaves progress alone, so the ring stands still until a test starts the timer or sets
    // progress itself. The window shares ownership: dropping the returned pointer isn't enough to
    // destroy the ring.
    std::shared_ptr<RoCircularProgressView> ring(int num, int all, double start = 0) {
        auto r = RoCircularProgressView::create({20, 100, 80, 80});
        r->setNum(num);
        r->setAllNum(all);
        r->setStart_pro(start);
        window->addSubview(r);
        return r;
    }
};

TEST_F(RingTest, a_quarter_share_fills_ninety_degrees_in_125_steps_then_stops) {
    auto r = ring(1, 4);
    r->showCricle_progress();
    ASSERT_TRUE(r->timer());
    loop.advance(0.050);
    EXPECT_TRUE(r->timer());
    // The slack of one step allows for a tick that falls right on the 50 ms boundary.
    EXPECT_NEAR(r->count(), 10.0, 0.2 + 1e-6) << "one step of 0.2 per millisecond";
    loop.advance(0.150);
    EXPECT_FALSE(r->timer());
    EXPECT_NEAR(r->count(), 25.0, 1e-6) << "exactly 125 steps";
    EXPECT_NEAR(r->progress(), 0.25, 1e-9);
    EXPECT_NEAR(r->sectorEndDegrees(), 90.0, 1e-6);
    EXPECT_EQ(r->centreText(), "1") << "the centre counts up to the ring's own count";

    auto canvas = draw(*r);
    // The filled arc runs from 0 to 90 degrees, so 45 lies in it while 135 and 315 don't. The
    // point (20, 40) is 20 from the centre, inside the hole of radius 28.
    EXPECT_EQ(ringPixelAt(*canvas, 45), kFill);
    EXPECT_EQ(ringPixelAt(*canvas, 135), kOuter);
    EXPECT_EQ(ringPixelAt(*canvas, 315), kOuter);
    EXPECT_EQ(canvas->pixelAt(20, 40), kInner);
}

TEST_F(RingTest, a_fifth_takes_100_steps) {
    auto r = ring(2, 10);
    r->showCricle_progress();
    loop.advance(1.0);
    EXPECT_FALSE(r->timer());
    // 0.2 has no exact binary form, so a hundred additions may drift slightly from 20. The
    // tolerance absorbs that drift but is far below one step, so an extra or missing step still
    // fails.
    EXPECT_NEAR(r->count(), 20.0, 1e-6) << "exactly 100 steps";
}

TEST_F(RingTest, the_centre_counts_up_to_the_share_it_stands_for) {
    struct Case {
        int num, all;
        std::string text;
    };
    // The text ends at num, not at the percentage: 3 of 10 fills 30 percent of the ring yet shows
    // "3". The longest run, 10 of 10, needs 500 steps, so one second is enough for each case.
    for (const Case& c : {Case{3, 10, "3"}, Case{10, 10, "10"}, Case{0, 10, "0"}, Case{99, 120, "99"},
                          Case{150, 200, "99+"}}) {
        auto r = ring(c.num, c.all);
        r->showCricle_progress();
        loop.advance(1.0);
        EXPECT_FALSE(r->timer());
        EXPECT_EQ(r->centreText(), c.text) << c.num << "/" << c.all;
        r->removeFromSuperview();
    }
}

TEST_F(RingTest, a_total_of_zero_shows_zero_and_stops) {
    auto r = ring(3, 0);
    // Leftover values from an earlier run are planted first, so the zeros checked below prove a
    // reset and not just untouched defaults.
    r->setCount(40);
    r->setProgress(0.4);
    r->setProgress_label(0.4);
    r->showCricle_progress();
    // Nothing advances the loop before this check, so a zero total must be settled inside the
    // start call itself.
    EXPECT_FALSE(r->timer());
    EXPECT_EQ(r->progress(), 0);
    EXPECT_EQ(r->centreText(), "0");

    // A total that drops to zero while animating stops the timer too.
    r->setAllNum(10);
    r->showCricle_progress();
    // 3 of 10 needs 150 steps, so after ten milliseconds the timer is still running when the total
    // drops. One more millisecond must be enough to end it.
    loop.advance(0.010);
    r->setAllNum(0);
    loop.advance(0.001);
    EXPECT_FALSE(r->timer());
    EXPECT_EQ(r->progress(), 0);
    EXPECT_EQ(r->centreText(), "0");
}

// A negative total is no fault of the division: the share is taken as it
// comes, so a negative share ends at the first step with nothing changed.
TEST_F(RingTest, a_negative_total_animates_to_the_share_it_gives) {
    struct Case {
        int num, all;
        double count;
    };
    // 3 / -5 is -0.6, below the starting count, so nothing is added; -1 / -4 is 0.25 and climbs to
    // 25 like any positive quarter.
    for (const Case& c : {Case{3, -5, 0}, Case{-1, -4, 25}}) {
        auto r = ring(c.num, c.all);
        r->showCricle_progress();
        // A timer exists even for the negative share, so the decision to stop falls in a tick and
        // not at the start, unlike the zero total.
        ASSERT_TRUE(r->timer());
        loop.advance(1.0);
        EXPECT_FALSE(r->timer()) << c.num << "/" << c.all;
        EXPECT_NEAR(r->count(), c.count, 1e-6) << c.num << "/" << c.all;
        r->removeFromSuperview();
    }
}

TEST_F(RingTest, a_second_ring_starting_at_ninety_degrees_begins_at_six_o_clock) {
    // A tenth is 36 degrees, so the arc covers 90 to 126. The sample at 10 degrees would be filled
    // if the start angle were ignored.
    auto r = ring(1, 10, 90);
    r->setProgress(0.1);
    auto canvas = draw(*r);
    EXPECT_EQ(ringPixelAt(*canvas, 100), kFill) << "just clockwise of 6 o'clock";
    EXPECT_EQ(ringPixelAt(*canvas, 80), kOuter) << "just before it";
    EXPECT_EQ(ringPixelAt(*canvas, 10), kOuter);
}

TEST_F(RingTest, values_are_kept_between_zero_and_one) {
    auto r = ring(1, 1);
    struct Case {
        double given, kept;
        ui::Rgba atNine;
    };
    // The sample at 180 degrees is half way round: 0.6 reaches 216 degrees and covers it, 1.5 is
    // cut to a full ring, and -0.2 leaves the band empty.
    for (const Case& c : {Case{1.5, 1.0, kFill}, Case{-0.2, 0.0, kOuter}, Case{0.6, 0.6, kFill}}) {
        r->setProgress(c.given);
        EXPECT_EQ(r->progress(), c.kept);
        EXPECT_EQ(ringPixelAt(*draw(*r), 180), c.atNine) << c.given;
    }
    // Read back without drawing in between, because a draw would reset the ratio to 0.3 and hide
    // the clamping.
    r->setThicknessRatio(3);
    EXPECT_EQ(r->thicknessRatio(), 1);
    r->setProgress_label(-1);
    EXPECT_EQ(r->progress_label(), 0);
}

TEST_F(RingTest, the_centre_text_is_99_plus_above_0_99_else_the_rounded_percentage) {
    auto r = ring(1, 1);
    struct Case {
        double label;
        std::string text;
    };
    // The limit is strict: 0.99 still shows "99" and only larger labels show "99+". Half a percent
    // gives "0", so this half isn't rounded up.
    for (const Case& c : {Case{0.995, "99+"}, Case{0.42, "42"}, Case{0.99, "99"}, Case{0.005, "0"}, Case{1.0, "99+"}}) {
        r->setProgress_label(c.label);
        EXPECT_EQ(r->centreText(), c.text) << c.label;
    }
}

TEST_F(RingTest, every_draw_restores_the_house_look) {
    auto r = ring(1, 2);
    // The ratio is a float widened to double, slightly more than the double 0.3, so an exact
    // comparison needs the same cast.
    EXPECT_EQ(r->thicknessRatio(), static_cast<double>(0.3f));
    EXPECT_EQ(render::renderView(*r, 1)->pixelAt(1, 1), kInner) << "the first picture's corners are the house blue";
    r->setProgressFillColor(ui::Color::redColor());
    r->setThicknessRatio(0.9);
    r->setShowText(0);
    r->setProgress(1);
    auto canvas = draw(*r);
    EXPECT_EQ(r->progressFillColor(), ui::Color::rgb255(17, 99, 141));
    EXPECT_EQ(r->thicknessRatio(), static_cast<double>(0.3f));
    EXPECT_EQ(r->showText(), 1);
    EXPECT_EQ(r->backgroundColor(), ui::Color::rgb255(87, 189, 235));
    EXPECT_EQ(ringPixelAt(*canvas, 200), kFill);
    // At the ratio of 0.9 set above, the hole would shrink to a radius of 4 and this point, 20
    // from the centre, would show the fill.
    EXPECT_EQ(canvas->pixelAt(20, 40), kInner) << "the band stays 0.3 of the radius";
}

TEST_F(RingTest, starting_a_running_ring_again_keeps_one_timer_at_one_step_per_millisecond) {
    auto r = ring(1, 4);
    r->showCricle_progress();
    loop.advance(0.010);
    // Holding the first timer here keeps it alive after the ring lets go of it, so its validity
    // can still be checked.
    std::shared_ptr<rt::Timer> first = r->timer();
    const double countAtRestart = r->count();
    r->showCricle_progress();
    EXPECT_FALSE(first->isValid()) << "the earlier timer would otherwise tick on, unowned";
    loop.advance(0.010);
    // Ten steps add 2.0, while two live timers would add 4.0. Measuring from the count before the
    // restart also shows that starting again carries on from there and doesn't go back to zero.
    EXPECT_NEAR(r->count() - countAtRestart, 2.0, 0.2 + 1e-6) << "ten steps, not twenty";
    loop.advance(1.0);
    EXPECT_FALSE(r->timer());
    EXPECT_NEAR(r->count(), 25.0, 1e-6);
}

TEST_F(RingTest, a_plain_ring_is_44_square_in_the_house_look) {
    auto r = RoCircularProgressView::init();
    EXPECT_EQ(r->frame(), ui::Rect(0, 0, 44, 44));
    EXPECT_EQ(r->backgroundColor(), ui::Color::rgb255(87, 189, 235));
    EXPECT_EQ(RoCircularProgressView::initWithFrame({20, 100, 80, 80})->frame(), ui::Rect(20, 100, 80, 80));
}

TEST_F(RingTest, a_ring_that_goes_away_stops_its_timer) {
    auto r = ring(1, 2);
    r->showCricle_progress();
    std::shared_ptr<rt::Timer> timer = r->timer();
    // Both the window's reference and the local one must go before the ring is destroyed.
    r->removeFromSuperview();
    r.reset();
    EXPECT_FALSE(timer->isValid());
    // Runs the loop once more after the ring is gone, when a timer still scheduled would tick with
    // no ring behind it.
    loop.advance(0.01);
}

// --- the bar ---------------------------------------------------------------------------

TEST_F(WidgetsTest, the_bar_is_always_22_high) {
    auto bar = ShowProgressView::create({10, 10, 108, 30});
    EXPECT_EQ(bar->frame(), ui::Rect(10, 10, 108, 22));
    // Heights below and above 22 are both tried, through frame and bounds, while the width passes
    // through unchanged.
    bar->setFrame({0, 0, 200, 5});
    EXPECT_EQ(bar->frame().size, ui::Size(200, 22));
    bar->setBounds({0, 0, 150, 40});
    EXPECT_EQ(bar->bounds().size, ui::Size(150, 22));
    EXPECT_EQ(bar->backgroundColor(), ui::Color::clearColor());
    EXPECT_EQ(bar->innerColor(), ui::Color::lightGrayColor());
    EXPECT_EQ(bar->outerColor(), ui::Color::lightGrayColor());
    EXPECT_EQ(bar->emptyColor(), ui::Color::clearColor());

    auto plain = ShowProgressView::init();
    EXPECT_EQ(plain->frame(), ui::Rect(0, 0, 0, 22)) << "init is the frame initialiser with an empty frame";
    EXPECT_EQ(plain->backgroundColor(), ui::Color::clearColor());
}

TEST_F(WidgetsTest, the_bar_fills_its_track_by_the_progress) {
    // The track is inset by 4 on each side, so 108 by 22 leaves 100 by 14 and one percent of
    // progress is one point of width.
    auto bar = ShowProgressView::create({0, 0, 108, 22});
    bar->setInnerColor(ui::Color::redColor());
    bar->setOuterColor(ui::Color::blueColor());
    bar->setEmptyColor(ui::Color::whiteColor());
    struct Case {
        float progress;
        double filled;
    };
    for (const Case& c : {Case{0.5f, 50}, Case{1.5f, 100}, Case{-1.0f, 0}, Case{0.25f, 25}}) {
        bar->setProgress(c.progress);
        EXPECT_EQ(bar->trackRect(), ui::Rect(4, 4, 100, 14));
        EXPECT_EQ(bar->filledRect(), ui::Rect(4, 4, c.filled, 14)) << c.progress;
    }

    bar->setProgress(0.5f);
    auto canvas = ui::Canvas::create({108, 22});
    bar->drawRect(*canvas, bar->bounds());
    // At half progress the fill ends at x = 54: x = 1 lies in the 4-point margin, 30 in the fill
    // and 80 beyond it.
    EXPECT_EQ(canvas->pixelAt(1, 11), (ui::Rgba{0, 0, 255, 255})) << "the outline";
    EXPECT_EQ(canvas->pixelAt(30, 11), (ui::Rgba{255, 0, 0, 255})) << "the filled half";
    EXPECT_EQ(canvas->pixelAt(80, 11), (ui::Rgba{255, 255, 255, 255})) << "the empty track";
}

}  // namespace
}  // namespace widgets_test
