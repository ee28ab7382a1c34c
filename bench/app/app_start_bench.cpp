// The application's start: `quvimarsk --exit-when-settled` started as a new
// process against the local backend (served by this program), timed from
// the process's start until it says the home page has settled (no
// background work, no waiting task, no picture download left); against a
// bare process linked against the same libraries (so it loads the same
// shared libraries) that says so at once and exits. Both run with the same
// application folder, which the first, untimed start fills. The rounds of
// the two interleave; the figure is the ratio of the median times (lower is
// better, target 4), printed with the times themselves.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "backend/Server.h"
#include "bench/BenchKit.h"

extern char** environ;

namespace {

constexpr int kRounds = 11;
constexpr double kTarget = 4;
constexpr const char* kApp = QV_APP_PROGRAM;
constexpr const char* kBare = QV_BARE_PROGRAM;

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

// Reads the child's output up to the end of its first line (or all of it),
// waits for it to exit and tells whether it exited with status 0.
bool finish(Child child, std::string* firstLine, std::string* all) {
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(child.output, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        text.append(buffer, static_cast<std::size_t>(got));
        if (firstLine && text.find('\n') != std::string::npos && !all) break;
    }
    if (firstLine) *firstLine = text.substr(0, text.find('\n'));
    if (all) *all = text;
    ::close(child.output);
    int status = 0;
    while (::waitpid(child.pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Milliseconds from the start of the process to its "settled" line; a
// negative figure when it failed or printed something else.
double timeStart(const std::vector<std::string>& command) {
    const auto start = benchkit::Clock::now();
    std::optional<Child> child = spawn(command);
    if (!child) return -1;
    std::string line;
    const bool exited = finish(*child, &line, nullptr);
    const double ms = benchkit::millisecondsSince(start);
    if (!exited || line != "settled") {
        std::fprintf(stderr, "app_start: %s ended without settling (\"%s\")\n", command[0].c_str(), line.c_str());
        return -1;
    }
    return ms;
}

// The shared libraries the dynamic loader maps for the program, by name.
std::set<std::string> sharedLibraries(const std::string& program) {
    ::setenv("LD_TRACE_LOADED_OBJECTS", "1", 1);
    std::optional<Child> child = spawn({program});
    ::unsetenv("LD_TRACE_LOADED_OBJECTS");
    std::set<std::string> names;
    std::string text;
    if (!child || !finish(*child, nullptr, &text)) return names;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = text.find('\n', at);
        const std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
        const std::size_t first = line.find_first_not_of(" \t");
        if (first != std::string::npos) names.insert(line.substr(first, line.find_first_of(" \t", first) - first));
        at = end == std::string::npos ? text.size() : end + 1;
    }
    return names;
}

}  // namespace

int main() {
    const std::set<std::string> appLibraries = sharedLibraries(kApp);
    const std::set<std::string> bareLibraries = sharedLibraries(kBare);
    std::printf("shared libraries: the application %zu, the bare process %zu%s\n", appLibraries.size(),
                bareLibraries.size(), appLibraries == bareLibraries ? " (the same)" : " (they differ!)");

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
    const std::vector<std::string> bare{kBare};
    const double firstStart = timeStart(app);  // fills the application folder, warms the page cache
    timeStart(bare);
    const benchkit::Comparison rounds =
        benchkit::compareInterleaved(kRounds, [&] { return timeStart(app); }, [&] { return timeStart(bare); });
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
                "bare process loading the same libraries: %.1f ms\n",
                rounds.oursMedian(), kRounds, firstStart, rounds.bareMedian());
    benchkit::printSummary("app_start", rounds.ratio(), kTarget);
    return 0;
}
