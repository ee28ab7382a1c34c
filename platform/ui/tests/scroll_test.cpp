/*
 * Drives a 320 by 480 scroll view through scripted drags, flicks, wheel turns and touches, and
 * checks offsets and delegate callbacks against a clock that the tests advance by hand. The
 * fixture puts the view in a window with a recorder as its delegate, and the recorder logs each
 * callback with the offset at that moment, so one list shows both order and position. Dragging
 * changes the offset at once, while glides, bounces, page snaps and the end of an animation need
 * the loop to advance before they can be checked.
 */
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/Format.h"
#include "platform/runloop/RunLoop.h"
#include "platform/runloop/Timer.h"
#include "platform/ui/drivers/ScrollDriver.h"
#include "platform/ui/drivers/TouchDriver.h"
#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/tests/UiTest.h"

namespace ui {
namespace {

// Rounds to the nearest whole point, halves away from zero, because the cast alone truncates
// toward zero. For example, -64.5 becomes -65.0 and prints "-65", while -30 becomes -30.5 and
// prints "-30".
std::string y(const ScrollView& s) {
    double v = s.contentOffset().y;
    return std::to_string(static_cast<long>(v < 0 ? v - 0.5 : v + 0.5));
}

// Records every callback with the offset it saw; optionally behaves like a
// pull-to-refresh header (opens a 60-point inset when released past -65).
struct ScrollRecorder : ScrollViewDelegate {
    std::vector<std::string> calls;
    bool refreshHeader = false;
    bool loading = false;
    void scrollViewDidScroll(ScrollView& s) override { calls.push_back("scroll " + y(s)); }
    void scrollViewWillBeginDragging(ScrollView& s) override { calls.push_back("willBeginDragging " + y(s)); }
    void scrollViewDidEndDragging(ScrollView& s, bool decelerate) override {
        calls.push_back(std::string("didEndDragging ") + (decelerate ? "decelerate " : "stop ") + y(s));
        // The offset is tested at the moment of release, before the bounce starts. Opening the
        // inset here moves the top resting place from 0 to -60, so the bounce that follows settles
        // there and the header stays visible.
        if (refreshHeader && s.contentOffset().y <= -65) {
            loading = true;
            s.setContentInset({60, 0, 0, 0});
        }
    }
    void scrollViewWillBeginDecelerating(ScrollView& s) override { calls.push_back("willBeginDecelerating " + y(s)); }
    void scrollViewDidEndDecelerating(ScrollView& s) override { calls.push_back("didEndDecelerating " + y(s)); }
    void scrollViewDidEndScrollingAnimation(ScrollView& s) override { calls.push_back("didEndAnimation " + y(s)); }
};

class ScrollTest : public test::UiTest {
protected:
    // Content of 2000 in a view of 480 leaves offsets from 0 to 1520, the limits that the later
    // cases clamp to. The recorder already exists here, because its member initializer runs before
    // the constructor body.
    ScrollTest() {
        scroll = ScrollView::create({0, 0, 320, 480});
        scroll->setContentSize({320, 2000});
        scroll->setDelegate(recorder);
        window->addSubview(scroll);
    }
    std::shared_ptr<ScrollView> scroll;
    std::shared_ptr<ScrollRecorder> recorder = std::make_shared<ScrollRecorder>();
};

TEST_F(ScrollTest, APullPastTheThresholdThenReleaseDeliversCallbacksAndOffsetsInPlatformOrder) {
    recorder->refreshHeader = true;
    auto drag = ScrollDriver::beginDrag(scroll);
    EXPECT_TRUE(scroll->isDragging());
    // Moves are measured from where the drag began, not from the last move: -30 then -70 leaves
    // the offset at -70. That is past the recorder's limit of -65, so the release opens the inset.
    drag.moveTo({0, -30});
    drag.moveTo({0, -70});
    drag.release();
    EXPECT_FALSE(scroll->isDragging());
    EXPECT_TRUE(scroll->isDecelerating());
    loop.advance(1);
    EXPECT_TRUE(recorder->loading);
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{
                                   "willBeginDragging 0", "scroll -30", "scroll -70", "didEndDragging decelerate -70",
                                   // -64.5: the bounce steps on whole device pixels
                                   "willBeginDecelerating -70", "scroll -65", "scroll -61", "scroll -60",
                                   "didEndDecelerating -60"}));
    EXPECT_EQ(scroll->contentOffset(), Point(0, -60));  // rests on the opened inset
}

TEST_F(ScrollTest, AReleaseInsideTheContentStopsWithoutDecelerating) {
    // Two steps split the 100 points into offsets 50 and 100. With no velocity and an offset
    // inside the content there is nothing to glide or bounce, so the drag ends with "stop" and no
    // deceleration callbacks follow.
    ScrollDriver::drag(scroll, {0, 100}, 2);
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"willBeginDragging 0", "scroll 50", "scroll 100",
                                                         "didEndDragging stop 100"}));
    EXPECT_FALSE(scroll->isDecelerating());
}

TEST_F(ScrollTest, ADefaultModeTimerWaitsWhileADragIsHeldAndFiresAfterIt) {
    int fired = 0;
    // This timer goes to the default mode, while the one below is added to the common modes. Both
    // have the same one-second interval, so the difference in their counts comes from the mode
    // alone.
    auto banner = rt::Timer::scheduledTimer(1.0, rt::Repeats::Yes, [&](rt::Timer&) { ++fired; });
    int common = 0;
    auto commonTimer = rt::Timer::timer(1.0, rt::Repeats::Yes, [&](rt::Timer&) { ++common; });
    rt::RunLoop::main().addTimer(commonTimer, rt::kCommonModes);

    auto drag = ScrollDriver::beginDrag(scroll);
    drag.moveTo({0, 200});
    // Holding for 3.5 seconds passes the beats at 1, 2 and 3, which gives the common-mode timer
    // three firings while the default-mode timer stays at zero.
    drag.hold(3.5);
    drag.moveTo({0, 300});
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(common, 3);  // common-mode work keeps running while tracking
    drag.release();
    loop.runUntilIdle();
    EXPECT_EQ(fired, 1);  // the missed beats collapse into one firing
    loop.advance(1);
    EXPECT_EQ(fired, 2);
    // Both callbacks capture local counters by reference and repeat, so they are stopped before
    // those locals go out of scope.
    banner->invalidate();
    commonTimer->invalidate();
}

TEST_F(ScrollTest, AFlickDeceleratesToTheOffsetPlusVelocityTimesTheRateClamped) {
    struct Case {
        double rate;
        double velocity;
        double expected;
    };
    // The drag itself covers 100 points and the flick adds the rest. At the normal rate a velocity
    // of 1000 adds 499 and at the fast rate 99. A velocity of 10000 would add 4990, far past the
    // end, so it stops at 2000 - 480 = 1520; the same speed backwards stops at 0.
    for (const Case& c : {Case{ScrollView::kDecelerationRateNormal, 1000, 100 + 499},
                          Case{ScrollView::kDecelerationRateFast, 1000, 100 + 99},
                          Case{ScrollView::kDecelerationRateNormal, 10000, 2000 - 480},
                          Case{ScrollView::kDecelerationRateNormal, -10000, 0}}) {
        // Each case must start from the top, since the expected values include the 100 points
        // dragged from there.
        scroll->setContentOffset({0, 0});
        scroll->setDecelerationRate(c.rate);
        ScrollDriver::drag(scroll, {0, 100}, 1, {0, c.velocity});
        // The extra hundredth of a second carries the clock past the end of the glide, so the view
        // is at rest when checked.
        loop.advance(ScrollView::kDecelerationDuration + 0.01);
        EXPECT_NEAR(scroll->contentOffset().y, c.expected, 0.01) << c.velocity;
        EXPECT_FALSE(scroll->isDecelerating());
    }
}

// The glide is drawn frame after frame: each step, and the resting place,
// on a whole device pixel (half points at scale 2).
TEST_F(ScrollTest, AGlideStepsAndRestsOnWholeDevicePixels) {
    struct OffsetRecorder : ScrollViewDelegate {
        std::vector<double> offsets;
        void scrollViewDidScroll(ScrollView& s) override { offsets.push_back(s.contentOffset().y); }
    };
    auto offsets = std::make_shared<OffsetRecorder>();
    scroll->setDelegate(offsets);
    ScrollDriver::drag(scroll, {0, 100}, 1, {0, 1003});  // 100 + 500.497 points
    // Drops the offsets recorded during the drag, leaving just the steps of the glide.
    offsets->offsets.clear();
    loop.advance(ScrollView::kDecelerationDuration + 0.01);
    // More than two steps are needed, or a view that jumped straight to its resting place would
    // also pass.
    ASSERT_GT(offsets->offsets.size(), 2u);
    for (std::size_t i = 0; i < offsets->offsets.size(); ++i) {
        // Doubling turns half points into whole numbers: 600.5 becomes 1201 and passes, while an
        // unrounded 600.497 becomes 1200.994 and fails.
        EXPECT_EQ(offsets->offsets[i] * 2, std::round(offsets->offsets[i] * 2)) << "step " << i;
    }
    EXPECT_EQ(offsets->offsets.back(), 600.5);
}

TEST_F(ScrollTest, PagingSnapsToTheNextPageInTheSwipeDirection) {
    // The frame and the content are both 200 high, so there is no vertical room. The content is
    // four pages of 320 across.
    scroll->setFrame({0, 0, 320, 200});
    scroll->setContentSize({320 * 4, 200});
    scroll->setPagingEnabled(true);
    ScrollDriver::swipe(scroll, {500, 0});
    loop.advance(1);
    EXPECT_EQ(scroll->contentOffset(), Point(320, 0));
    ScrollDriver::swipe(scroll, {-500, 0});
    loop.advance(1);
    EXPECT_EQ(scroll->contentOffset(), Point(0, 0));
    // 100 points is less than half of a 320-point page, so the view goes back to page 0.
    ScrollDriver::drag(scroll, {100, 0}, 2);  // no flick: the nearest page
    loop.advance(1);
    EXPECT_EQ(scroll->contentOffset(), Point(0, 0));
    EXPECT_EQ(scroll->contentOffset().y, 0);  // nothing to scroll vertically
}

TEST_F(ScrollTest, AnimatedOffsetsMoveAtOnceAndEndOnTheClock) {
    // The offset takes its final value immediately and reports a single scroll. What the clock
    // decides is when the end callback arrives, so the checks sit just before and just after the
    // animation's duration.
    scroll->setContentOffset({0, 300}, Animated::Yes);
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"scroll 300"}));
    loop.advance(ScrollView::kAnimationDuration - 0.01);
    EXPECT_EQ(recorder->calls.size(), 1u);
    loop.advance(0.02);
    EXPECT_EQ(recorder->calls.back(), "didEndAnimation 300");
    // A drag stops an animation: no end callback.
    scroll->setContentOffset({0, 0}, Animated::Yes);
    ScrollDriver::drag(scroll, {0, 10}, 1);
    loop.advance(1);
    EXPECT_NE(recorder->calls.back(), "didEndAnimation 0");
}

TEST_F(ScrollTest, DisabledOrNonBouncingViewsLimitTheDrag) {
    scroll->setScrollEnabled(false);
    // A drag on a disabled view is refused by returning an inactive handle.
    EXPECT_FALSE(ScrollDriver::beginDrag(scroll).isActive());
    scroll->setScrollEnabled(true);
    scroll->setBounces(false);
    ScrollDriver::pull(scroll, -80);
    EXPECT_EQ(scroll->contentOffset(), Point(0, 0));
    // Content of 100 in a view of 480 has no scrolling range, so a pull moves it only if the
    // vertical bounce is forced on.
    auto shortView = ScrollView::create({0, 0, 320, 480});
    shortView->setContentSize({320, 100});
    ScrollDriver::pull(shortView, -80);
    EXPECT_EQ(shortView->contentOffset(), Point(0, 0));  // nothing to scroll, no always-bounce
    shortView->setAlwaysBounceVertical(true);
    ScrollDriver::drag(shortView, {0, -80}, 1);
    // The clock has not moved since the release, so the view still sits at the pulled offset and
    // has not bounced back.
    EXPECT_EQ(shortView->contentOffset().y, -80);
}

TEST_F(ScrollTest, AFingerDragOverTheViewScrollsItThroughItsPan) {
    // Moving the finger up by 200 points raises the offset by 200.
    TouchDriver::drag({160, 400}, {160, 200}, 4);
    EXPECT_EQ(scroll->contentOffset(), Point(0, 200));
    EXPECT_EQ(recorder->calls.front(), "willBeginDragging 0");
    // rfind with position 0 is a starts-with check, so either ending of the callback, "decelerate"
    // or "stop", is accepted.
    EXPECT_EQ(recorder->calls.back().rfind("didEndDragging", 0), 0u);
}

TEST_F(ScrollTest, AWheelMovesTheInnermostScrollViewThatCanGoThatWay) {
    // A horizontal strip of pages inside the vertical list.
    auto strip = ScrollView::create({0, 100, 320, 120});
    // Three pages across, and exactly as high as the frame, so the strip cannot take a vertical
    // wheel turn and passes it to the list around it.
    strip->setContentSize({960, 120});
    strip->setPagingEnabled(true);
    scroll->addSubview(strip);

    EXPECT_TRUE(ScrollDriver::scrollAt({160, 150}, 0, 40));  // vertical: the strip cannot, the list can
    EXPECT_EQ(scroll->contentOffset(), Point(0, 40));
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"willBeginDragging 0", "scroll 40", "didEndDragging stop 40"}));
    // From 40, a turn of -100 is cut off at 0. It still counts as handled because the offset
    // changed; the next turn changes nothing and returns false.
    EXPECT_TRUE(ScrollDriver::scrollAt({160, 300}, 0, -100));  // kept inside the content: no bounce
    EXPECT_EQ(scroll->contentOffset(), Point(0, 0));
    EXPECT_FALSE(ScrollDriver::scrollAt({160, 300}, 0, -40)) << "already at the top";

    scroll->setContentOffset({0, 0});
    // A wheel turn of 40 moves a full page of 320, unlike a slow drag, which returns to the
    // nearest page.
    EXPECT_TRUE(ScrollDriver::scrollAt({160, 150}, 40, 0));  // horizontal: the paging strip turns a page
    loop.advance(1);
    EXPECT_EQ(strip->contentOffset(), Point(320, 0));
    EXPECT_EQ(scroll->contentOffset(), Point(0, 0));
    // The point at y 520 lies below the 480-point scroll view.
    EXPECT_FALSE(ScrollDriver::scrollAt({160, 520}, 40, 0)) << "nothing there scrolls sideways";
}

TEST_F(ScrollTest, ZoomAndScrollToTopUseTheDelegate) {
    struct ZoomDelegate : ScrollViewDelegate {
        std::shared_ptr<View> content = View::create({0, 0, 320, 480});
        std::vector<double> ended;
        int toTop = 0;
        std::shared_ptr<View> viewForZoomingInScrollView(ScrollView&) override { return content; }
        void scrollViewDidEndZooming(ScrollView&, View*, double scale) override { ended.push_back(scale); }
        void scrollViewDidScrollToTop(ScrollView&) override { ++toTop; }
    };
    auto delegate = std::make_shared<ZoomDelegate>();
    scroll->setDelegate(delegate);
    scroll->addSubview(delegate->content);
    scroll->setMaximumZoomScale(2);
    // The requested scale of 3 is held to the maximum of 2. The content size becomes the zoomed
    // view's size, 320 by 480 doubled, and the delegate hears the limited scale.
    ScrollDriver::zoom(scroll, 3);
    EXPECT_EQ(scroll->zoomScale(), 2);
    EXPECT_EQ(scroll->contentSize(), Size(640, 960));
    EXPECT_EQ(delegate->ended, (std::vector<double>{2}));
    scroll->setContentOffset({0, 300});
    EXPECT_TRUE(ScrollDriver::tapStatusBar());
    loop.advance(1);
    EXPECT_EQ(scroll->contentOffset().y, 0);
    EXPECT_EQ(delegate->toTop, 1);
}

}  // namespace
}  // namespace ui
