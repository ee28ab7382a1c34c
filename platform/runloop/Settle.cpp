/*
 * Drives the main loop until it is quiet, alternating runs of ready work with real-time waits
 * while background work is outstanding, and separately describes what is still pending.
 */
#include "platform/runloop/Settle.h"

#include "platform/runloop/BackgroundWork.h"
#include "platform/runloop/RunLoop.h"

namespace rt {

namespace {

// Turns of the loop after which running until idle gives up: something keeps
// making itself due at the same instant.
constexpr int kMaxTurnsWithoutIdle = 100000;

}  // namespace

bool runMainLoopUntilIdle(RunLoopMode mode) {
    for (int turns = 0; RunLoop::main().runPendingWork(mode); ++turns) {
        // Reached only after a turn that ran something: the 100001st such turn in a row gives up.
        if (turns >= kMaxTurnsWithoutIdle) return false;
    }
    return true;
}

std::string describeUnsettled(RunLoopMode mode) {
    std::string text;
    if (const std::string work = BackgroundWork::describeOutstanding(); !work.empty()) {
        text = std::to_string(BackgroundWork::outstanding()) + " background work outstanding: " + work;
    } else if (BackgroundWork::outstanding() > 0) {
        text = std::to_string(BackgroundWork::outstanding()) + " background work outstanding";
    }
    if (const std::size_t tasks = RunLoop::main().pendingTaskCount(mode); tasks > 0) {
        if (!text.empty()) text += "; ";
        text += std::to_string(tasks) + " task(s) posted to the main loop waiting";
    }
    return text.empty() ? "nothing" : text;
}

SettleResult settleMainLoop(std::chrono::steady_clock::time_point deadline) {
    RunLoop& loop = RunLoop::main();
    for (;;) {
        if (!runMainLoopUntilIdle()) return SettleResult::NeverIdle;
        // The count is read before the queue, so a task posted before its work's count dropped is
        // still seen.
        if (BackgroundWork::outstanding() == 0 && !loop.hasPendingTasks(kDefaultMode)) return SettleResult::Settled;
        // Tested only after a run to idle, so a deadline already past still lets ready work run
        // and can end in Settled.
        if (std::chrono::steady_clock::now() >= deadline) return SettleResult::TimedOut;
        loop.waitForWork(kDefaultMode, deadline);
    }
}

}  // namespace rt
