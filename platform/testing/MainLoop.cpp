#include "platform/testing/MainLoop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "platform/runloop/BackgroundWork.h"
#include "platform/runloop/RunLoop.h"
#include "platform/runloop/Settle.h"
#include "platform/runloop/Thread.h"

namespace testkit {

namespace {

// Timer stops within one advance() after which it gives up.
constexpr int kMaxStopsPerAdvance = 1000000;

// The thread check runs everything several times slower, and a loaded
// machine slows it further: there the guards stretch with it, so they stay
// guards against work that never ends and never become a measure of speed.
#if defined(__SANITIZE_THREAD__)
constexpr double kGuardStretch = 10;
#else
constexpr double kGuardStretch = 1;
#endif

std::chrono::steady_clock::time_point deadlineAfter(double seconds) {
    return std::chrono::steady_clock::now() +
           std::chrono::duration_cast<std::chrono::steady_clock::duration>(
               std::chrono::duration<double>(std::max(seconds, 0.0) * kGuardStretch));
}

rt::RunLoop& mainLoop() { return rt::RunLoop::main(); }

}  // namespace

MainLoop::MainLoop() : clock_(std::make_shared<rt::VirtualClock>(kStartDate)) {
    rt::Thread::makeCurrentThreadMain();
    mainLoop().reset();
    rt::installClock(clock_);
}

MainLoop::~MainLoop() {
    if (!settle()) {
        ADD_FAILURE() << "background work was still running when the test ended: " << rt::describeUnsettled();
    }
    mainLoop().reset();
    rt::installRealClock();
}

void MainLoop::runUntilIdle(rt::RunLoopMode mode) {
    if (!rt::runMainLoopUntilIdle(mode)) ADD_FAILURE() << "the main loop never went idle";
}

bool MainLoop::runUntil(const std::function<bool()>& predicate, double timeoutSeconds) {
    const auto deadline = deadlineAfter(timeoutSeconds);
    for (;;) {
        runUntilIdle();
        if (predicate()) return true;
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline) return false;
        // A predicate may hang on another thread (the backend receiving a
        // request it holds), which posts nothing to the main loop: look
        // again after a short while rather than sleeping to the deadline.
        mainLoop().waitForWork(rt::kDefaultMode, std::min(deadline, now + kPredicateRecheck));
    }
}

void MainLoop::advance(base::TimeInterval seconds, rt::RunLoopMode mode) {
    const base::Date target = clock_->now() + std::max(seconds, 0.0);
    runUntilIdle(mode);
    for (int stops = 0;; ++stops) {
        const auto next = mainLoop().nextTimerDate(mode);
        if (!next || *next > target) break;
        if (stops >= kMaxStopsPerAdvance) {
            ADD_FAILURE() << "advance() found no end of timers due";
            break;
        }
        clock_->advanceTo(*next);
        runUntilIdle(mode);
    }
    clock_->advanceTo(target);
    runUntilIdle(mode);
}

bool MainLoop::settleLeaving(std::size_t held, double timeoutSeconds) {
    return runUntil(
        [&] { return rt::BackgroundWork::outstanding() <= held && !mainLoop().hasPendingTasks(rt::kDefaultMode); },
        timeoutSeconds);
}

bool MainLoop::settle(double timeoutSeconds) {
    switch (rt::settleMainLoop(deadlineAfter(timeoutSeconds))) {
        case rt::SettleResult::Settled:
            return true;
        case rt::SettleResult::NeverIdle:
            ADD_FAILURE() << "the main loop never went idle";
            return false;
        case rt::SettleResult::TimedOut:
            // Said here, since callers only see false: what never ended.
            std::fprintf(stderr, "testkit: the main loop did not settle within %g s; %s\n", timeoutSeconds,
                         rt::describeUnsettled().c_str());
            return false;
    }
    return false;
}

}  // namespace testkit
