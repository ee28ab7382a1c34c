/*
 * Checks performs put off by a delay on the main loop: when they run, how long they hold their
 * target, and which of them a cancel drops. A test schedules blocks on a shared screen, moves the
 * loop on by hand and compares the calls that were recorded. Cancelling goes by target alone or by
 * target, selector and argument, so the equality of arguments has a test of its own.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/runloop/Argument.h"
#include "platform/runloop/Perform.h"
#include "platform/runloop/RunLoop.h"
#include "platform/testing/MainLoop.h"

namespace {

using rt::Argument;

class DelayedPerformTest : public ::testing::Test {
protected:
    testkit::MainLoop loop;
};

struct Screen {
    std::vector<std::string> calls;
};

TEST_F(DelayedPerformTest, APerformRunsAfterItsDelayAndKeepsItsTargetAliveUntilThen) {
    auto screen = std::make_shared<Screen>();
    std::weak_ptr<Screen> weak = screen;
    std::vector<std::string> seen;
    // The target is moved in, which leaves the pending perform as its only owner. The block writes
    // to a local list because the screen is gone by the time the result is read.
    rt::performAfterDelay(std::move(screen), "save", [&](Screen&) { seen.push_back("save"); }, 0.3);

    loop.advance(0.29);
    EXPECT_TRUE(seen.empty());
    EXPECT_FALSE(weak.expired());

    // 0.29 + 0.01 reaches the delay of 0.3, so the perform is due now and not before.
    loop.advance(0.01);
    EXPECT_EQ(seen, std::vector<std::string>{"save"});
    EXPECT_TRUE(weak.expired());
}

TEST_F(DelayedPerformTest, AZeroDelayRunsOnALaterTurnNeverInline) {
    auto screen = std::make_shared<Screen>();
    rt::performAfterDelay(screen, "reload", [](Screen& s) { s.calls.push_back("reload"); }, 0);
    // Checked before the loop has had a turn: even a delay of 0 must not run the block inside the
    // call.
    EXPECT_TRUE(screen->calls.empty());

    loop.runUntilIdle();
    EXPECT_EQ(screen->calls, std::vector<std::string>{"reload"});
}

TEST_F(DelayedPerformTest, CancellingByTargetDropsEveryPerformOfThatTargetOnly) {
    auto first = std::make_shared<Screen>();
    auto second = std::make_shared<Screen>();
    std::weak_ptr<Screen> weakFirst = first;
    rt::performAfterDelay(first, "show", [](Screen& s) { s.calls.push_back("show"); }, 0.1);
    rt::performAfterDelay(first, "hide", [](Screen& s) { s.calls.push_back("hide"); }, 0.5);
    rt::performAfterDelay(second, "show", [](Screen& s) { s.calls.push_back("show"); }, 0.1);

    rt::cancelPreviousPerformRequests(first);
    first.reset();

    EXPECT_TRUE(weakFirst.expired()) << "a cancelled perform releases its target at once";
    // Goes past both delays, 0.1 and 0.5, so the second screen's perform has run and none of the
    // first's is left pending.
    loop.advance(1);
    EXPECT_EQ(second->calls, std::vector<std::string>{"show"});
}

TEST_F(DelayedPerformTest, CancellingBySelectorAndObjectMatchesArgumentEquality) {
    struct Case {
        std::string selector;
        Argument object;
        // The calls that must still run, in posting order; all four performs share one delay, so
        // order among equals is checked too.
        std::vector<std::string> left;
    };
    // An empty argument is not a wildcard: in the second case it drops only the plain "show"
    // posted without one. In the fourth, the string "1" does not match the integer 1, so nothing
    // is dropped.
    const std::vector<Case> cases = {
        {"show", Argument::of(1), {"show 2", "show", "hide 1"}},
        {"show", Argument(), {"show 1", "show 2", "hide 1"}},
        {"hide", Argument::of(1), {"show 1", "show 2", "show"}},
        {"hide", Argument::of(std::string("1")), {"show 1", "show 2", "show", "hide 1"}},
        {"other", Argument(), {"show 1", "show 2", "show", "hide 1"}},
    };
    for (const auto& c : cases) {
        auto screen = std::make_shared<Screen>();
        auto record = [](std::string text) { return [text](Screen& s) { s.calls.push_back(text); }; };
        rt::performAfterDelay(screen, "show", record("show 1"), 0.1, Argument::of(1));
        rt::performAfterDelay(screen, "show", record("show 2"), 0.1, Argument::of(2));
        rt::performAfterDelay(screen, "show", record("show"), 0.1);
        rt::performAfterDelay(screen, "hide", record("hide 1"), 0.1, Argument::of(1));

        rt::cancelPreviousPerformRequests(screen, c.selector, c.object);
        loop.advance(0.1);

        EXPECT_EQ(screen->calls, c.left) << "cancel " << c.selector;
    }
}

TEST_F(DelayedPerformTest, ArgumentsAreEqualOnlyForEqualValuesOfOneType) {
    EXPECT_EQ(Argument(), Argument());
    EXPECT_EQ(Argument::of("row"), Argument::of(std::string("row")));
    EXPECT_EQ(Argument::of(7), Argument::of(7));
    EXPECT_FALSE(Argument::of(7) == Argument::of(8));
    // The values match but int and long are different types, so the arguments differ.
    EXPECT_FALSE(Argument::of(7) == Argument::of(7L));
    EXPECT_FALSE(Argument::of(7) == Argument());
    // Fatal on failure, since the next check dereferences the pointer.
    ASSERT_NE(Argument::of(7).get<int>(), nullptr);
    EXPECT_EQ(*Argument::of(7).get<int>(), 7);
    EXPECT_EQ(Argument::of(7).get<long>(), nullptr);
}

TEST_F(DelayedPerformTest, PerformsWaitWhileTheLoopTracks) {
    auto screen = std::make_shared<Screen>();
    rt::performAfterDelay(screen, "hide", [](Screen& s) { s.calls.push_back("hide"); }, 0.1);

    // Runs past the perform's 0.1 delay, but in the tracking mode, so it comes due without being
    // called. The later turns of the loop deliver it.
    rt::RunLoop::main().runMode(rt::kTrackingMode, loop.now() + 1);
    EXPECT_TRUE(screen->calls.empty());

    loop.runUntilIdle();
    EXPECT_EQ(screen->calls, std::vector<std::string>{"hide"});
}

}  // namespace
