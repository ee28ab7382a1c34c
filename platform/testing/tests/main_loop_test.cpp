/*
 * Checks the test main loop itself: that it installs a virtual clock, cleans up when destroyed,
 * and moves time only through advance(). Deadlines given to runUntil() are in real seconds, while
 * timers follow the virtual clock, and several tests rest on that difference. The last test
 * follows work across queues and threads back to the main loop.
 */
#include "platform/testing/MainLoop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <vector>

#include "platform/runloop/Clock.h"
#include "platform/runloop/Dispatch.h"
#include "platform/runloop/Perform.h"
#include "platform/runloop/RunLoop.h"
#include "platform/runloop/Thread.h"
#include "platform/runloop/Timer.h"

namespace {

TEST(MainLoopTest, MakesTheTestThreadTheMainThreadOnAVirtualClock) {
    testkit::MainLoop loop;
    EXPECT_TRUE(rt::isMainThread());
    EXPECT_NE(rt::clock().asVirtual(), nullptr);
    EXPECT_EQ(rt::now(), testkit::MainLoop::kStartDate);
}

TEST(MainLoopTest, TeardownDropsLeftoversAndPutsTheRealClockBack) {
    auto target = std::make_shared<int>(0);
    std::weak_ptr<int> weakTimerTarget = target;
    auto performTarget = std::make_shared<int>(0);
    std::weak_ptr<int> weakPerformTarget = performTarget;
    bool postRan = false;
    {
        // The scope ends the loop before the checks below. The clock never moves in it, so neither
        // the timer nor the delayed call comes due.
        testkit::MainLoop loop;
        // Moving the target in gives up the test's own reference, so the weak pointer expires only
        // if teardown releases the repeating timer.
        rt::Timer::scheduledTimer(1.0, std::move(target), [](int& n, rt::Timer&) { ++n; }, {}, rt::Repeats::Yes);
        rt::performAfterDelay(std::move(performTarget), "later", [](int&) {}, 60);
        rt::RunLoop::main().post([&] { postRan = true; }, rt::kTrackingMode);
    }
    EXPECT_TRUE(weakTimerTarget.expired());
    EXPECT_TRUE(weakPerformTarget.expired());
    EXPECT_FALSE(postRan);
    EXPECT_EQ(rt::clock().asVirtual(), nullptr);

    testkit::MainLoop next;
    EXPECT_FALSE(rt::RunLoop::main().hasPendingTasks(rt::kTrackingMode));
    EXPECT_FALSE(rt::RunLoop::main().nextTimerDate(rt::kDefaultMode).has_value());
}

TEST(MainLoopTest, RunUntilGivesUpAtItsDeadlineInsteadOfHanging) {
    testkit::MainLoop loop;
    int checks = 0;
    // The count never falls below zero, so only the deadline can end the wait. The predicate is
    // tried before the deadline is looked at, which gives at least one check.
    EXPECT_FALSE(loop.runUntil([&] { return ++checks < 0; }, 0.05));
    EXPECT_GE(checks, 1);
}

TEST(MainLoopTest, RunUntilDoesNotMoveTheVirtualClock) {
    testkit::MainLoop loop;
    bool fired = false;
    rt::Timer::scheduledTimer(0.1, rt::Repeats::No, [&](rt::Timer&) { fired = true; });
    EXPECT_FALSE(loop.runUntil([&] { return fired; }, 0.05));
    EXPECT_EQ(loop.now(), testkit::MainLoop::kStartDate);
}

TEST(MainLoopTest, AdvanceStopsAtEachTimerOnItsOwnDate) {
    testkit::MainLoop loop;
    std::vector<base::Date> seen;
    std::vector<base::Date> expected;
    // Scheduled out of order on purpose: they must fire at 0.1, 0.4 and 0.7, which is why
    // `expected` is sorted. The dates match exactly because advance() sets the clock to each
    // timer's own date.
    for (double d : {0.7, 0.1, 0.4}) {
        expected.push_back(loop.now() + d);
        rt::Timer::scheduledTimer(d, rt::Repeats::No, [&](rt::Timer&) { seen.push_back(rt::now()); });
    }
    std::sort(expected.begin(), expected.end());

    loop.advance(1);

    EXPECT_EQ(seen, expected);
    EXPECT_EQ(loop.now(), testkit::MainLoop::kStartDate + 1);
}

TEST(MainLoopTest, SettleWaitsForChainedBackgroundWorkAndItsPostsToTheMainLoop) {
    testkit::MainLoop loop;
    // Atomic because each hop runs off the main thread; `backOnMain` is touched only on the main
    // thread and can be a plain bool.
    std::atomic<int> hops{0};
    bool backOnMain = false;
    auto serial = rt::DispatchQueue::createSerial("com.example.chain");
    // Each step starts the next before it returns, so the chain leaves no gap that settle() could
    // take for the end. Capturing `serial` by value keeps the queue alive until it is used.
    rt::DispatchQueue::global()->async([&, serial] {
        ++hops;
        serial->async([&] {
            ++hops;
            rt::Thread::detach([&] {
                ++hops;
                rt::DispatchQueue::main()->async([&] { backOnMain = true; });
            });
        });
    });

    ASSERT_TRUE(loop.settle());
    EXPECT_EQ(hops.load(), 3);
    EXPECT_TRUE(backOnMain);
}

}  // namespace
