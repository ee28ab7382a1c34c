// The application's start: `quvimarsk --exit-when-settled` started as a new
// process against the local backend (served by this program) until it says
// the home page has settled (no background work, no waiting task, no picture
// download left) and exits; against the bare process `quvimarsk --help`, the
// same program, which loads the same shared libraries and runs the same
// static initialisers, then prints its usage and exits. Both run with the
// same application folder, which a first, untimed start fills. Everything
// runs on one core and each start is timed in the processor time its process
// used, so the figure does not move with the machine's load; the rounds of
// the two interleave and the figure is the ratio of the median times (lower
// is better, target 4), printed with the times themselves and the wall-clock
// medians (start to the "settled" line, start to exit).
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "backend/Server.h"
#include "bench/BenchKit.h"

extern char** environ;

namespace {

constexpr int kRounds = 21;
constexpr double kTarget = 4;
constexpr const char* kApp = QV_APP_PROGRAM;

// A child process whose standard output comes through a pipe.
struct Child {
    pid_t pid = -1;
    int output = -1;
};

std::optional<Child> spawn(const std::vector<std::string>& command) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
    std::vector<char*> argv;
    for (const std::string& part : command) argv.push_back(const_cast<char*>(part.c_str()));
    argv.push_back(nullptr);
    Child child;
    const int failed = posix_spawn(&child.pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[1]);
    if (failed != 0) {
        ::close(pipeEnds[0]);
        std::fprintf(stderr, "app_start: cannot start %s (errno %d)\n", argv[0], failed);
        return std::nullopt;
    }
    child.output = pipeEnds[0];
    return child;
}

// What ends a timed start.
enum class Until {
    SettledLine,  // the line "settled" on the standard output
    Exit,
};

// Reads the child's output, up to the "settled" line or to its end; false
// when the output ended without that line.
bool readUntil(int output, Until until) {
    std::string text;
    char buffer[4096];
    for (;;) {
        if (until == Until::SettledLine && text.find("settled\n") != std::string::npos) return true;
        const ssize_t got = ::read(output, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return until == Until::Exit;
        text.append(buffer, static_cast<std::size_t>(got));
    }
}

double milliseconds(const timeval& time) {
    return static_cast<double>(time.tv_sec) * 1e3 + static_cast<double>(time.tv_usec) / 1e3;
}

// Waits for the child; the processor time it used (user and system), or a
// negative figure when it did not exit with 0.
double waitForExit(pid_t pid) {
    int status = 0;
    rusage usage{};
    while (::wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return milliseconds(usage.ru_utime) + milliseconds(usage.ru_stime);
}

// One start: the processor milliseconds of the process, and the wall-clock
// milliseconds from its start to its "settled" line or to its exit; negative
// figures when it failed.
struct Start {
    double processorMs = -1;
    double wallMs = -1;
};

Start timeStart(const std::vector<std::string>& command, Until until) {
    const auto start = benchkit::Clock::now();
    std::optional<Child> child = spawn(command);
    if (!child) return {};
    const bool ended = readUntil(child->output, until);
    double wallMs = benchkit::millisecondsSince(start);
    ::close(child->output);
    const double processorMs = waitForExit(child->pid);
    if (until == Until::Exit) wallMs = benchkit::millisecondsSince(start);
    if (!ended || processorMs < 0) {
        std::fprintf(stderr, "app_start: %s %s failed\n", command[0].c_str(), command[1].c_str());
        return {};
    }
    return Start{processorMs, wallMs};
}

}  // namespace

int main() {
    if (!benchkit::confineToOneCore()) std::fputs("app_start: running on every core\n", stderr);
    backend::Server server(backend::ServerOptions{.log = backend::RequestLog::Off});
    if (!server.start()) {
        std::fprintf(stderr, "backend: %s\n", server.lastError().c_str());
        return 1;
    }
    const auto root = std::filesystem::temp_directory_path() / ("qv-app-start-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root);
    ::setenv("QV_BACKEND_PORT", std::to_string(server.port()).c_str(), 1);
    ::setenv("QV_APP_ROOT", root.string().c_str(), 1);

    const std::vector<std::string> app{kApp, "--exit-when-settled", "--timeout", "30"};
    const std::vector<std::string> bare{kApp, "--help"};
    // Fills the application folder and warms the page cache.
    const Start firstStart = timeStart(app, Until::SettledLine);
    timeStart(bare, Until::Exit);
    std::vector<double> appWallMs;
    std::vector<double> bareWallMs;
    const auto timed = [](const Start& start, std::vector<double>& wallTimes) {
        wallTimes.push_back(start.wallMs);
        return start.processorMs;
    };
    const benchkit::Comparison rounds = benchkit::compareInterleaved(
        kRounds, [&] { return timed(timeStart(app, Until::SettledLine), appWallMs); },
        [&] { return timed(timeStart(bare, Until::Exit), bareWallMs); });
    server.stop();
    std::filesystem::remove_all(root);

    const auto failed = [](const std::vector<double>& times) {
        return std::ranges::any_of(times, [](double t) { return t < 0; });
    };
    if (firstStart.processorMs < 0 || failed(rounds.ours) || failed(rounds.bare)) return 1;
    std::printf("application start to a settled home page and exit: median %.1f processor ms over %d rounds (first "
                "start %.1f); wall clock to \"settled\" %.1f ms\n",
                rounds.oursMedian(), kRounds, firstStart.processorMs, benchkit::median(appWallMs));
    std::printf("quvimarsk --help, loading the same libraries: median %.1f processor ms; wall clock to exit %.1f ms\n",
                rounds.bareMedian(), benchkit::median(bareWallMs));
    benchkit::printSummary("app_start", rounds.ratio(), kTarget);
    return 0;
}
