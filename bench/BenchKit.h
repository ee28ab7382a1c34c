#pragma once

// What every benchmark program shares: timing (wall and processor time),
// medians, the two sides of a comparison measured in interleaved rounds,
// confining a comparison to one core, and the closing
// "bench NAME VALUE TARGET" line that scripts/run-bench gathers (lower is
// better). Google Benchmark gives DoNotOptimize and ClobberMemory.

#include <benchmark/benchmark.h>
#include <sched.h>
#include <time.h>

#include <algorithm>
#include <cmath>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace benchkit {

using Clock = std::chrono::steady_clock;

inline double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The wall time of one call, in milliseconds.
template <class Work>
double timeMilliseconds(Work&& work) {
    const auto start = Clock::now();
    std::forward<Work>(work)();
    return millisecondsSince(start);
}

// The processor time every thread of this process has used so far, in
// milliseconds.
inline double processCpuMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// The processor time the process spends on one call, in milliseconds: the
// work done, whatever share of a busy machine the process gets meanwhile.
template <class Work>
double cpuMilliseconds(Work&& work) {
    const double start = processCpuMilliseconds();
    std::forward<Work>(work)();
    return processCpuMilliseconds() - start;
}

// Confines the calling thread, and every thread (or process) it starts from
// now on, to the core it is running on. Every comparison runs so: both sides
// on the same core, never one of them on a slower one; and threads that
// hand work to each other do so the same way on any machine, where on an
// idle one each would have a core and pass cache lines and wake-ups back and
// forth, and on a busy one they would take turns, a change the two sides
// answer differently. With the sides timed in processor time, the load of
// the rest of the machine then changes little. False when the system refuses.
inline bool confineToOneCore() {
    const int core = sched_getcpu();
    if (core < 0) return false;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(core, &one);
    return sched_setaffinity(0, sizeof one, &one) == 0;
}

// The middle value (the upper one of an even count); 0 for none.
inline double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The value that `fraction` of the values lie at or below (nearest rank);
// 0 for none.
inline double percentile(std::vector<double> values, double fraction) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const auto rank = static_cast<std::size_t>(std::ceil(fraction * static_cast<double>(values.size())));
    return values[std::min(rank > 0 ? rank - 1 : 0, values.size() - 1)];
}

// a / b, or 0 when b is not positive.
inline double ratio(double a, double b) { return b > 0 ? a / b : 0.0; }

// The two sides' times of a comparison, one entry per round.
struct Comparison {
    std::vector<double> ours;
    std::vector<double> bare;
    double oursMedian() const { return median(ours); }
    double bareMedian() const { return median(bare); }
    // The ratio of the two medians: the figure each comparison reports.
    double ratio() const { return benchkit::ratio(oursMedian(), bareMedian()); }
};

// Runs `rounds` rounds of both sides, each side once per round, the side
// that goes first alternating, so both see the same load on a busy machine
// and neither always runs on the other's warm caches. Each side returns its
// own time (so it can leave its set-up out).
template <class Ours, class Bare>
Comparison compareInterleaved(int rounds, Ours&& ours, Bare&& bare) {
    Comparison result;
    for (int round = 0; round < rounds; ++round) {
        if (round % 2 == 0) {
            result.ours.push_back(ours());
            result.bare.push_back(bare());
        } else {
            result.bare.push_back(bare());
            result.ours.push_back(ours());
        }
    }
    return result;
}

// The closing line, after everything else the program printed.
inline void printSummary(std::string_view name, double value, double target) {
    std::fflush(stderr);
    std::cout.flush();
    std::printf("bench %.*s %.2f %g\n", static_cast<int>(name.size()), name.data(), value, target);
    std::fflush(stdout);
}

}  // namespace benchkit
