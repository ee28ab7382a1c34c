// The application's start: `quvimarsk --exit-when-settled` started as a new
// process against the local backend (served by this program), timed from
// the process's start until it says the home page has settled (no
// background work, no waiting task, no picture download left); against the
// bare process `quvimarsk --help`, the same program, which loads the same
// shared libraries and runs the same static initialisers, then prints its
// usage and exits, timed from its start to its exit. Both run with the same
// application folder, which a first, untimed start fills. The rounds of the
// two interleave; the figure is the ratio of the median times (lower is
// better, target 4), printed with the times themselves.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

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

constexpr int kRounds = 11;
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

bool exitedWell(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Milliseconds from the start of the process to its "settled" line or to
// its exit; a negative figure when it failed.
double timeStart(const std::vector<std::string>& command, Until until) {
    const auto start = benchkit::Clock::now();
    std::optional<Child> child = spawn(command);
    if (!child) return -1;
    const bool ended = readUntil(child->output, until);
    const bool exited = until == Until::Exit && exitedWell(child->pid);
    const double ms = benchkit::millisecondsSince(start);
    ::close(child->output);
    const bool ok = ended && (until == Until::Exit ? exited : exitedWell(child->pid));
    if (!ok) std::fprintf(stderr, "app_start: %s %s failed\n", command[0].c_str(), command[1].c_str());
    return ok ? ms : -1;
}

}  // namespace

int main() {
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
    const double firstStart = timeStart(app, Until::SettledLine);
    timeStart(bare, Until::Exit);
    const benchkit::Comparison rounds = benchkit::compareInterleaved(
        kRounds, [&] { return timeStart(app, Until::SettledLine); }, [&] { return timeStart(bare, Until::Exit); });
    server.stop();
    std::filesystem::remove_all(root);

    const auto failed = [](const std::vector<double>& times) {
        for (double t : times) {
            if (t < 0) return true;
        }
        return false;
    };
    if (firstStart < 0 || failed(rounds.ours) || failed(rounds.bare)) return 1;
    std::printf("application start to a settled home page: median %.1f ms over %d rounds (first start %.1f ms); "
                "quvimarsk --help, loading the same libraries: %.1f ms\n",
                rounds.oursMedian(), kRounds, firstStart, rounds.bareMedian());
    benchkit::printSummary("app_start", rounds.ratio(), kTarget);
    return 0;
}
