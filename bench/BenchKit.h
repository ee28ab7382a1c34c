#pragma once

// What every benchmark program shares: capturing Google Benchmark's times,
// and the closing "bench NAME VALUE TARGET" line that scripts/run-bench
// gathers (lower is better).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <iostream>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace benchkit {

// Prints as the console reporter does and keeps each run's real time per
// iteration (in the benchmark's unit), keyed by name without its
// "/min_time:…" suffix.
class TimeCapture : public benchmark::ConsoleReporter {
public:
    TimeCapture() : ConsoleReporter(OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& run : runs) {
            if (run.error_occurred || run.run_type != Run::RT_Iteration) continue;
            std::string name = run.benchmark_name();
            times[name.substr(0, name.find('/'))] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

// Runs the registered benchmarks and returns their times.
inline std::map<std::string, double> runRegisteredBenchmarks(int& argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    TimeCapture capture;
    benchmark::RunSpecifiedBenchmarks(&capture);
    benchmark::Shutdown();
    return capture.times;
}

// a / b, or 0 when b is not positive.
inline double ratio(double a, double b) { return b > 0 ? a / b : 0.0; }

// The closing line, after everything else the program printed.
inline void printSummary(std::string_view name, double value, double target) {
    std::fflush(stderr);
    std::cout.flush();
    std::printf("bench %.*s %.2f %g\n", static_cast<int>(name.size()), name.data(), value, target);
    std::fflush(stdout);
}

}  // namespace benchkit
