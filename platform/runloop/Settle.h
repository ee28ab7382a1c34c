#pragma once

#include <chrono>
#include <string>

#include "platform/runloop/RunLoopMode.h"

namespace rt {

enum class SettleResult {
    Settled,    // no background work left and no task waiting on the main loop
    TimedOut,   // the deadline passed first
    NeverIdle,  // the main loop kept making work due at the same instant
};

// Runs the main loop's work on the calling (main) thread until the
// application has settled: every piece of counted background work has ended
// and no task is waiting in the default mode. Timers due later do not count
// as work. Used by the test kit and by the headless snapshot mode.
SettleResult settleMainLoop(std::chrono::steady_clock::time_point deadline);

// What keeps the main loop from settling, for a failure to name: the
// background work outstanding by name (connections with their addresses,
// threads, queue blocks, operations) and the tasks waiting on the main loop;
// "nothing" when it could settle.
std::string describeUnsettled(RunLoopMode mode = kDefaultMode);

// Runs the main loop's ready work in the mode until one turn finds nothing
// to do. False when it never became idle.
bool runMainLoopUntilIdle(RunLoopMode mode = kDefaultMode);

}  // namespace rt
