/*
 * Moves timers and other run loop work along a virtual clock and checks what ran, when and in what
 * order. A test schedules work whose closures write to its own locals, then steps the clock by
 * hand through the fixture's loop and compares counts, dates or logs. Work runs only inside those
 * steps or a direct fire(), so the code between them sees a standing clock. Repeating timers are
 * invalidated at the end of their tests.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/runloop/Clock.h"
#include "platform/runloop/Dispatch.h"
#include "platform/runloop/Perform.h"
#include "platform/runloop/RunLoop.h"
#include "platform/runloop/Timer.h"
#include "platform/testing/MainLoop.h"

namespace {

using rt::Repeats;
using rt::Timer;

class TimerTest : public ::testing::Test {
protected:
    // Seconds since the test began on the virtual clock, to the microsecond
    // (dates far from the epoch carry rounding noise).
    double elapsed() const { return std::round((loop.now() - testkit::MainLoop::kStartDate) * 1e6) / 1e6; }

    // Google Test builds a new fixture for each test, so no clock or schedule carries over. The
    // fixture outlives the locals of the test body, which closures capture by reference, so the
    // loop must not be run again once those locals are gone.
    testkit::MainLoop loop;
};

struct Banner {
    int moves = 0;
    void move(Timer&) { ++moves; }
};

TEST_F(TimerTest, AOneShotTimerFiresOnlyAfterTheVirtualClockPassesItsInterval) {
    int fired = 0;
    auto timer = Timer::scheduledTimer(0.4, Repeats::No, [&](Timer&) { ++fired; });

    loop.advance(0.39);
    EXPECT_EQ(fired, 0);
    EXPECT_TRUE(timer->isValid());

    // The two steps add up to 0.4, the due date itself: reaching the date is enough, the clock
    // need not go beyond it.
    loop.advance(0.01);
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(timer->isValid());

    loop.advance(5);
    EXPECT_EQ(fired, 1);
}

TEST_F(TimerTest, ARepeatingTimerFiresOnEachBeatAtItsOwnDate) {
    std::vector<double> firedAt;
    auto timer = Timer::scheduledTimer(1.0, Repeats::Yes, [&](Timer&) { firedAt.push_back(elapsed()); });

    loop.advance(3.5);

    // The action reads the clock while it runs, so these values show that the clock stops at each
    // beat on the way to 3.5 instead of jumping to the end first.
    EXPECT_EQ(firedAt, (std::vector<double>{1.0, 2.0, 3.0}));
    EXPECT_TRUE(timer->isValid());
    timer->invalidate();
}

TEST_F(TimerTest, ATimerRetainsItsTargetUntilItIsInvalidated) {
    auto banner = std::make_shared<Banner>();
    std::weak_ptr<Banner> weak = banner;
    auto timer = Timer::scheduledTimer(0.5, banner, [](Banner& b, Timer& t) { b.move(t); }, {}, Repeats::Yes);
    // From here the timer holds the only strong reference, and the weak pointer watches it without
    // adding one.
    banner.reset();

    loop.advance(1.0);
    ASSERT_FALSE(weak.expired());
    EXPECT_EQ(weak.lock()->moves, 2);

    // The timer object itself is still held here, so the expiry below comes from invalidate() and
    // not from the timer's destruction.
    timer->invalidate();
    EXPECT_TRUE(weak.expired());
}

TEST_F(TimerTest, AOneShotTimerReleasesItsTargetAfterFiring) {
    auto banner = std::make_shared<Banner>();
    std::weak_ptr<Banner> weak = banner;
    // Both the target and the returned timer are given up at once: the run loop has to keep the
    // timer, and the timer the banner, until it fires.
    Timer::scheduledTimer(0.4, std::move(banner), [](Banner& b, Timer& t) { b.move(t); });

    loop.advance(0.4);

    EXPECT_TRUE(weak.expired());
}

TEST_F(TimerTest, SetFireDatePostponesARepeatingTimerByAFullInterval) {
    std::vector<double> firedAt;
    auto timer = Timer::scheduledTimer(1.0, Repeats::Yes, [&](Timer&) { firedAt.push_back(elapsed()); });

    loop.advance(0.5);
    // A manual swipe at 0.5 s: the next automatic move waits a full interval.
    timer->setFireDate(loop.now() + 1.0);
    // The clock goes from 0.5 to 2.6. The beat due at 1.0 is replaced by one at 1.5, later beats
    // count from there (2.5), and 3.5 is out of reach.
    loop.advance(2.1);

    EXPECT_EQ(firedAt, (std::vector<double>{1.5, 2.5}));
    timer->invalidate();
}

TEST_F(TimerTest, ADistantFutureFireDateSuspendsATimerUntilItIsResumed) {
    int fired = 0;
    auto timer = Timer::scheduledTimer(0.5, Repeats::Yes, [&](Timer&) { ++fired; });

    timer->setFireDate(base::Date::distantFuture());
    loop.advance(100);
    EXPECT_EQ(fired, 0);

    // A date equal to now is due at once, and advance(0) runs it without moving the clock. The
    // beats passed over during the 100 seconds are not made up: one run, then the next date half a
    // second on.
    timer->setFireDate(loop.now());
    loop.advance(0);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(timer->fireDate(), loop.now() + 0.5);
    timer->invalidate();
}

TEST_F(TimerTest, ANonPositiveIntervalIsRaisedToATenthOfAMillisecond) {
    for (double interval : {0.0, -3.0}) {
        int fired = 0;
        auto timer = Timer::scheduledTimer(interval, Repeats::No, [&](Timer&) { ++fired; });
        EXPECT_EQ(timer->timeInterval(), Timer::kMinimumInterval);

        loop.advance(Timer::kMinimumInterval);
        EXPECT_EQ(fired, 1) << "interval " << interval;
    }
}

TEST_F(TimerTest, AOneShotTimerGivenANewDateInItsActionStaysScheduled) {
    int fired = 0;
    auto timer = Timer::scheduledTimer(0.3, Repeats::No, [&](Timer& t) {
        // Only the first run sets a new date: runs at 0.3 and 0.6, after which the timer ends
        // because its action left the date alone.
        if (++fired == 1) t.setFireDate(loop.now() + 0.3);
    });

    loop.advance(1.0);

    EXPECT_EQ(fired, 2);
    EXPECT_FALSE(timer->isValid());
}

TEST_F(TimerTest, FireRunsTheActionAtOnceAndEndsOnlyAOneShotTimer) {
    int oneShotRuns = 0;
    int repeatingRuns = 0;
    auto oneShot = Timer::scheduledTimer(10, Repeats::No, [&](Timer&) { ++oneShotRuns; });
    auto repeating = Timer::scheduledTimer(10, Repeats::Yes, [&](Timer&) { ++repeatingRuns; });
    // Kept to show that firing by hand leaves the regular schedule of a repeating timer where it
    // was.
    const base::Date scheduled = repeating->fireDate();

    oneShot->fire();
    repeating->fire();

    EXPECT_EQ(oneShotRuns, 1);
    EXPECT_FALSE(oneShot->isValid());
    EXPECT_EQ(repeatingRuns, 1);
    EXPECT_TRUE(repeating->isValid());
    EXPECT_EQ(repeating->fireDate(), scheduled);

    oneShot->fire();  // an invalid timer does nothing
    EXPECT_EQ(oneShotRuns, 1);
    repeating->invalidate();
}

TEST_F(TimerTest, AnUnscheduledTimerCountsItsIntervalFromWhenItIsAdded) {
    int fired = 0;
    auto timer = Timer::timer(1.0, Repeats::No, [&](Timer&) { ++fired; });
    loop.advance(5);
    EXPECT_EQ(fired, 0);

    rt::RunLoop::main().addTimer(timer, rt::kDefaultMode);
    // Added at 5.0, so due at 6.0: nothing at 5.9, then the last tenth reaches it.
    loop.advance(0.9);
    EXPECT_EQ(fired, 0);
    loop.advance(0.1);
    EXPECT_EQ(fired, 1);
}

TEST_F(TimerTest, TimersScheduledByTimersFireWithinTheSameAdvance) {
    std::vector<std::string> log;
    Timer::scheduledTimer(0.3, Repeats::No, [&](Timer&) {
        log.push_back("first at " + std::to_string(elapsed()));
        // Counted from 0.3, the date at which the outer action runs, which gives 0.5 and still
        // falls inside the advance to 0.6.
        Timer::scheduledTimer(0.2, Repeats::No,
                              [&](Timer&) { log.push_back("second at " + std::to_string(elapsed())); });
    });

    loop.advance(0.6);

    EXPECT_EQ(log, (std::vector<std::string>{"first at 0.300000", "second at 0.500000"}));
}

TEST_F(TimerTest, WorkDueAtTheSameTimeRunsInTheOrderItWasMade) {
    std::vector<std::string> order;
    auto target = std::make_shared<int>(0);
    Timer::scheduledTimer(0.5, Repeats::No, [&](Timer&) { order.push_back("timer 1"); });
    rt::performAfterDelay(target, "perform", [&](int&) { order.push_back("perform"); }, 0.5);
    rt::DispatchQueue::main()->asyncAfter(0.5, [&] { order.push_back("main queue after"); });
    Timer::scheduledTimer(0.5, Repeats::No, [&](Timer&) { order.push_back("timer 2"); });
    // Made last but due first: the date decides, and the order of making only settles ties such as
    // the four entries at 0.5.
    Timer::scheduledTimer(0.2, Repeats::No, [&](Timer&) { order.push_back("earlier timer"); });

    loop.advance(1);

    EXPECT_EQ(order, (std::vector<std::string>{"earlier timer", "timer 1", "perform", "main queue after", "timer 2"}));
}

TEST_F(TimerTest, PostedTasksRunFirstInOrderThenTimersDueInTheSameTurn) {
    std::vector<std::string> order;
    auto target = std::make_shared<int>(0);
    rt::RunLoop::main().post([&] { order.push_back("post 1"); });
    // A delay of zero still waits behind posted tasks, even "post 2", which is made after it.
    rt::performAfterDelay(target, "perform", [&](int&) { order.push_back("perform"); }, 0);
    rt::RunLoop::main().post([&] { order.push_back("post 2"); });

    loop.runUntilIdle();

    EXPECT_EQ(order, (std::vector<std::string>{"post 1", "post 2", "perform"}));
}

TEST_F(TimerTest, NowIsTheVirtualClockOfTheTest) {
    EXPECT_EQ(rt::now(), testkit::MainLoop::kStartDate);
    loop.advance(90);
    EXPECT_EQ(rt::now(), testkit::MainLoop::kStartDate + 90);
    loop.setNow(base::Date(0));
    EXPECT_EQ(rt::now(), base::Date(0));
}

}  // namespace
