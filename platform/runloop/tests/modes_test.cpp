/*
 * Checks which work a run loop does in which mode, and how nested runs, posted tasks, worker loops
 * and stop() behave. Main-loop tests run on a virtual clock, so exact times can be compared and
 * long limits cost no real waiting. Many tests post a task that runs the loop again from inside
 * itself, which shows what may go on while that task is unfinished. Tests with threads hand their
 * results to the main loop or use an atomic flag.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <atomic>
#include <functional>
#include <numeric>
#include <string>
#include <thread>
#include <vector>

#include "platform/runloop/Dispatch.h"
#include "platform/runloop/Perform.h"
#include "platform/runloop/RunLoop.h"
#include "platform/runloop/Thread.h"
#include "platform/runloop/Timer.h"
#include "platform/testing/MainLoop.h"

namespace {

using rt::Repeats;
using rt::RunLoop;
using rt::Timer;

class RunLoopModesTest : public ::testing::Test {
protected:
    // Seconds since the test began on the virtual clock, to the microsecond
    // (dates far from the epoch carry rounding noise).
    double elapsed() const { return std::round((loop.now() - testkit::MainLoop::kStartDate) * 1e6) / 1e6; }

    testkit::MainLoop loop;
};

TEST_F(RunLoopModesTest, ADefaultModeTimerWaitsWhileTheLoopTracksButACommonModeTimerFires) {
    int defaultFired = 0;
    int commonFired = 0;
    Timer::scheduledTimer(0.4, Repeats::No, [&](Timer&) { ++defaultFired; });
    auto common = Timer::timer(0.5, Repeats::No, [&](Timer&) { ++commonFired; });
    RunLoop::main().addTimer(common, rt::kCommonModes);

    // A finger drags for one second.
    EXPECT_TRUE(RunLoop::main().runMode(rt::kTrackingMode, loop.now() + 1.0));
    // The run goes on to its limit of one second; firing the common-mode timer at 0.5 does not end
    // it.
    EXPECT_EQ(elapsed(), 1.0);
    EXPECT_EQ(commonFired, 1);
    EXPECT_EQ(defaultFired, 0);

    // The drag ends: the overdue default-mode timer fires at once.
    loop.runUntilIdle();
    EXPECT_EQ(defaultFired, 1);
}

TEST_F(RunLoopModesTest, AdvancingInTrackingModeSkipsDefaultModeWork) {
    int defaultFired = 0;
    auto target = std::make_shared<int>(0);
    Timer::scheduledTimer(0.4, Repeats::No, [&](Timer&) { ++defaultFired; });
    rt::performAfterDelay(target, "later", [&](int&) { ++defaultFired; }, 0.1);
    bool mainQueueRan = false;
    rt::DispatchQueue::main()->asyncAfter(0.2, [&] { mainQueueRan = true; });

    loop.advance(1.0, rt::kTrackingMode);

    EXPECT_EQ(defaultFired, 0);
    EXPECT_TRUE(mainQueueRan);  // the main queue runs in the common modes
    // Time does not move here: both default-mode entries, due at 0.1 and 0.4, are already overdue
    // at 1.0 and only needed a turn in their mode.
    loop.advance(0);
    EXPECT_EQ(defaultFired, 2);
}

TEST_F(RunLoopModesTest, RunModeReturnsFalseAtOnceWhenNothingIsScheduledInTheMode) {
    const auto empty = rt::RunLoopMode::named("test.empty");
    const base::Date before = loop.now();

    EXPECT_FALSE(RunLoop::main().runMode(empty, loop.now() + 10));
    // An unmoved clock shows that the call did not wait for its ten-second limit.
    EXPECT_EQ(loop.now(), before);

    // A timer in the mode is enough to run it.
    auto timer = Timer::timer(1, Repeats::No, [](Timer&) {});
    RunLoop::main().addTimer(timer, empty);
    EXPECT_TRUE(RunLoop::main().runMode(empty, loop.now() + 10));
    EXPECT_FALSE(RunLoop::main().runMode(empty, loop.now() + 10));  // the timer fired and is gone
}

TEST_F(RunLoopModesTest, AWorkerLoopRunsOnlyWhileItHasASource) {
    bool withoutSource = true;
    bool withPort = false;
    bool done = false;
    auto thread = rt::Thread::create([&] {
        RunLoop& own = RunLoop::current();
        // A new loop has no source, so this returns false despite the endless limit. If it waited
        // instead, the result would never reach the main loop.
        const bool empty = own.runMode(rt::kDefaultMode, base::Date::distantFuture());
        own.addPort(rt::Port::create(), rt::kDefaultMode);
        // The limit has passed already: one turn, then back.
        const bool alive = own.runMode(rt::kDefaultMode, own.now());
        // The results are copied into the task and stored by the main thread, so the plain bools
        // outside are touched by that thread alone.
        rt::performOnMainThread([&, empty, alive] {
            withoutSource = empty;
            withPort = alive;
            done = true;
        });
    });
    thread->start();

    ASSERT_TRUE(loop.runUntil([&] { return done; }));
    EXPECT_FALSE(withoutSource);
    EXPECT_TRUE(withPort);
}

TEST_F(RunLoopModesTest, ANestedRunUntilDateLetsTimersFire) {
    std::vector<double> firedAt;
    int depthInTimer = 0;
    auto timer = Timer::scheduledTimer(0.2, Repeats::Yes, [&](Timer&) {
        firedAt.push_back(elapsed());
        depthInTimer = RunLoop::main().nestingDepth();
    });
    bool nestedReturned = false;
    // Running the loop from a posted task puts it inside the run of runUntilIdle(), hence the
    // depth of 2 seen by the timer.
    RunLoop::main().post([&] {
        RunLoop::main().runUntilDate(loop.now() + 0.5);
        nestedReturned = true;
    });

    loop.runUntilIdle();

    EXPECT_TRUE(nestedReturned);
    EXPECT_EQ(elapsed(), 0.5);
    // The beats at 0.2 and 0.4 fall within the nested run; the next, at 0.6, lies past its end at
    // 0.5.
    EXPECT_EQ(firedAt, (std::vector<double>{0.2, 0.4}));
    EXPECT_EQ(depthInTimer, 2);
    // The action refers to this test's locals, so the repeating timer is stopped before they go
    // away.
    timer->invalidate();
}

TEST_F(RunLoopModesTest, TasksPostedTogetherStayTasksOfTheirOwnSoANestedRunGoesOnWithThem) {
    std::vector<std::string> order;
    std::vector<std::function<void()>> tasks;
    tasks.emplace_back([&] {
        order.push_back("first");
        RunLoop::main().runUntilDate(loop.now() + 0.1);  // as a modal panel would
        order.push_back("first returns");
    });
    tasks.emplace_back([&] { order.push_back("second"); });
    tasks.emplace_back([&] { order.push_back("third"); });
    // If the three were run as one task, the nested run in the first could not reach "second"
    // until the first had returned.
    RunLoop::main().postAll(std::move(tasks));
    RunLoop::main().post([&] { order.push_back("posted later"); });

    loop.runUntilIdle();

    // "first returns" comes last because the nested run also takes the task posted separately
    // after the batch.
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second", "third", "posted later", "first returns"}));
}

TEST_F(RunLoopModesTest, AConfirmWaitsInShortNestedSlicesUntilItIsAnswered) {
    bool answered = false;
    int slices = 0;
    Timer::scheduledTimer(0.3, Repeats::No, [&](Timer&) { answered = true; });  // the user taps OK

    RunLoop::main().post([&] {
        while (!answered) {
            // Slices of 0.01 reach the timer at 0.3 after 30 turns. Rounding may call for one
            // more, which is why the checks allow 31 slices and a little over 0.01 of extra time.
            RunLoop::main().runUntilDate(loop.now() + 0.01);
            ++slices;
        }
    });
    loop.runUntilIdle();

    EXPECT_TRUE(answered);
    EXPECT_NEAR(elapsed(), 0.3, 0.0101);
    EXPECT_GE(slices, 30);
    EXPECT_LE(slices, 31);
}

TEST_F(RunLoopModesTest, PostedTasksKeepTheirOrderAcrossANestedRun) {
    std::vector<std::string> order;
    RunLoop& main = RunLoop::main();
    main.post([&] {
        order.push_back("A starts");
        // B and C are queued before A begins to run, so D goes behind them although it is posted
        // from within A, and the nested run takes all three.
        main.post([&] { order.push_back("D"); });
        main.runUntilDate(loop.now() + 0.1);
        order.push_back("A ends");
    });
    main.post([&] { order.push_back("B"); });
    main.post([&] { order.push_back("C"); });

    loop.runUntilIdle();

    EXPECT_EQ(order, (std::vector<std::string>{"A starts", "B", "C", "D", "A ends"}));
}

TEST_F(RunLoopModesTest, ABurstOfPostsFromAnotherThreadRunsInOrderPastATaskWaitingForItsMode) {
    // More posts than the loop keeps buffer room for, so the buffers are
    // both traded and dropped on the way; the default-mode task in front
    // waits for its mode without holding the others up.
    constexpr int kPosts = 20000;
    RunLoop& main = RunLoop::main();
    bool defaultRan = false;
    // Limited to the default mode and first in the queue, this task has to be passed over by the
    // tracking-mode runs below.
    main.post([&] { defaultRan = true; }, rt::ModeSet(rt::kDefaultMode));
    std::vector<int> ran;
    std::thread poster([&] {
        // The poster only posts; the vector is filled by tasks on the main thread, which also
        // reads its size, so it needs no lock.
        for (int i = 0; i < kPosts; ++i) main.post([&ran, i] { ran.push_back(i); }, rt::kCommonModes);
    });
    while (ran.size() < kPosts) main.runMode(rt::kTrackingMode, loop.now() + 1);
    poster.join();

    std::vector<int> expected(kPosts);
    std::iota(expected.begin(), expected.end(), 0);
    // Comparing with 0 to 19999 catches lost, repeated and reordered tasks alike.
    EXPECT_EQ(ran, expected);
    EXPECT_FALSE(defaultRan);
    loop.runUntilIdle();
    EXPECT_TRUE(defaultRan);
}

TEST_F(RunLoopModesTest, StopEndsTheRunOfALongLivedThread) {
    std::atomic<bool> runReturned{false};
    auto thread = rt::Thread::create([&] {
        // Without a source, run() would have nothing to keep it going and the thread could end
        // before stop() is tested.
        RunLoop::current().addPort(rt::Port::create(), rt::kDefaultMode);
        RunLoop::current().run();
        runReturned = true;
        // An empty task gives a waiting main loop a reason to turn after the flag is set.
        rt::performOnMainThread([] {});
    });
    thread->start();

    // This may be posted before the new thread reaches run(); the loop exists from creation and
    // holds the task. It has to execute on that thread, because current() picks the loop to stop.
    rt::performOnThread(*thread, [] { RunLoop::current().stop(); });

    EXPECT_TRUE(loop.runUntil([&] { return runReturned.load(); }));
}

TEST_F(RunLoopModesTest, CurrentModeNamesTheModeTheLoopRunsIn) {
    std::optional<rt::RunLoopMode> seen;
    auto timer = Timer::timer(0.1, Repeats::No, [&](Timer&) { seen = RunLoop::main().currentMode(); });
    RunLoop::main().addTimer(timer, rt::kCommonModes);

    RunLoop::main().runMode(rt::kTrackingMode, loop.now() + 0.2);

    ASSERT_TRUE(seen.has_value());
    // The timer was added for the common modes, yet the loop reports the mode it was actually run
    // in.
    EXPECT_EQ(*seen, rt::kTrackingMode);
    EXPECT_EQ(seen->name(), "UITrackingRunLoopMode");
    // Outside a run there is no current mode.
    EXPECT_FALSE(RunLoop::main().currentMode().has_value());
}

}  // namespace

TEST(RunLoopModeSetTest, ForEachVisitsEveryModeOfTheSetOnce) {
    const rt::RunLoopMode custom = rt::RunLoopMode::named("modes-test.custom");
    const rt::ModeSet set{rt::kTrackingMode, custom, rt::kCommonModes};
    std::vector<int> seen;
    set.forEach([&](rt::RunLoopMode mode) { seen.push_back(mode.id()); });
    std::vector<int> expected{rt::kTrackingMode.id(), rt::kCommonModes.id(), custom.id()};
    // The custom mode's id is not fixed by the test, so the expected ids are sorted; the
    // comparison therefore also requires visits in ascending id order.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(seen, expected);

    int calls = 0;
    rt::ModeSet().forEach([&](rt::RunLoopMode) { ++calls; });
    EXPECT_EQ(calls, 0);
}
