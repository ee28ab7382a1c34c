// quvimarsk-backend: the local server that plays every remote service, as a
// program of its own (`make run` starts it before the application).

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "backend/LogLine.h"
#include "backend/Responders.h"
#include "backend/Server.h"
#include "backend/StateStore.h"
#include "backend/TestCertificates.h"

namespace {

// How long a stop may take before the program leaves without waiting.
constexpr std::chrono::milliseconds kStopGrace{800};

constexpr std::string_view kHelp = R"(Usage: quvimarsk-backend [options]

Serves the replies of every remote service the application talks to, on
127.0.0.1 only. Requests are routed by their Host header: the hosts file maps
each host name (optionally with a port) to a role such as "host.new", and the
reply comes from <data>/<role>/<METHOD>/<path>.<ext> (see backend/README.md).

Options:
  --port N          listen on port N (default 0: any free port)
  --port-file PATH  write the port in use to PATH once listening
  --data DIR        the reply folder (default: the source tree's backend/data)
  --hosts FILE      the host name to role map (default: <data>/hosts.json)
  --state DIR       where what the servers keep (accounts, sessions, codes,
                    posts, comments, favourites, orders, payments, deposits)
                    lives, in DIR/state.sqlite; default: beside the
                    application's folder, "<its name>-backend" (the
                    application's folder is $QV_APP_ROOT, else
                    $XDG_DATA_HOME/QuviMarsk, else ~/.local/share/QuviMarsk)
  --tls-dir DIR     also serve HTTPS: make a test CA and a server certificate
                    for every host of the hosts file in DIR (ca.pem is the CA
                    a client must add; nothing else trusts it)
  --tls-port N      the HTTPS port (default 0: any free port); needs --tls-dir
  --tls-port-file PATH  write the HTTPS port in use to PATH
  --quiet           do not print a line per request
  --help            show this text

It runs until interrupted (SIGINT or SIGTERM).
)";

struct Arguments {
    backend::ServerOptions options;
    std::optional<std::filesystem::path> portFile;
    std::optional<std::filesystem::path> tlsDir;
    std::optional<std::uint16_t> tlsPort;
    std::optional<std::filesystem::path> tlsPortFile;
    std::optional<std::filesystem::path> stateDir;
    bool quiet = false;
};

// The application's folder as the application finds it, and the state
// folder beside it, so that `make run` keeps the accounts and what the
// application shows of them together.
std::filesystem::path defaultStateDir() {
    const auto environment = [](const char* name) -> std::string {
        const char* value = std::getenv(name);
        return value ? value : "";
    };
    std::filesystem::path root = environment("QV_APP_ROOT");
    if (root.empty() && !environment("XDG_DATA_HOME").empty()) root = std::filesystem::path(environment("XDG_DATA_HOME")) / "QuviMarsk";
    if (root.empty()) {
        const std::string home = environment("HOME");
        root = std::filesystem::path(home.empty() ? std::filesystem::temp_directory_path().string() : home) /
               ".local/share/QuviMarsk";
    }
    root = root.lexically_normal();
    if (!root.has_filename()) root = root.parent_path();
    return root.parent_path() / (root.filename().string() + "-backend");
}

// The data folder of this source tree, or "data" beside the program when the
// tree is not where it was when built.
std::filesystem::path defaultData(const char* argv0) {
    std::error_code error;
    if (std::filesystem::is_directory(backend::defaultDataDir(), error)) {
        return backend::defaultDataDir();
    }
    auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        self = argv0;
    }
    return self.parent_path() / "data";
}

std::optional<std::uint16_t> parsePort(std::string_view text) {
    char* end = nullptr;
    const std::string copy(text);
    const long value = std::strtol(copy.c_str(), &end, 10);
    if (copy.empty() || *end != '\0' || value < 0 || value > 65535) {
        return std::nullopt;
    }
    return static_cast<std::uint16_t>(value);
}

// Parses the command line; prints help or an error and returns an exit code
// when the program should not run.
std::optional<int> parseArguments(int argc, char** argv, Arguments& arguments) {
    arguments.options.dataDir = defaultData(argv[0]);
    arguments.options.log = backend::RequestLog::Off;
    for (int i = 1; i < argc; ++i) {
        const std::string_view option = argv[i];
        if (option == "--help" || option == "-h") {
            std::cout << kHelp;
            return 0;
        }
        if (option == "--quiet") {
            arguments.quiet = true;
            continue;
        }
        if (i + 1 >= argc) {
            std::cerr << "quvimarsk-backend: " << option << " needs a value (see --help)\n";
            return 2;
        }
        const std::string_view value = argv[++i];
        if (option == "--port") {
            const auto port = parsePort(value);
            if (!port) {
                std::cerr << "quvimarsk-backend: bad port \"" << value << "\"\n";
                return 2;
            }
            arguments.options.port = *port;
        } else if (option == "--tls-port") {
            const auto port = parsePort(value);
            if (!port) {
                std::cerr << "quvimarsk-backend: bad port \"" << value << "\"\n";
                return 2;
            }
            arguments.tlsPort = *port;
        } else if (option == "--tls-dir") {
            arguments.tlsDir = std::filesystem::path(value);
        } else if (option == "--tls-port-file") {
            arguments.tlsPortFile = std::filesystem::path(value);
        } else if (option == "--port-file") {
            arguments.portFile = std::filesystem::path(value);
        } else if (option == "--data") {
            arguments.options.dataDir = std::filesystem::path(value);
        } else if (option == "--state") {
            arguments.stateDir = std::filesystem::path(value);
        } else if (option == "--hosts") {
            arguments.options.hostsFile = std::filesystem::path(value);
        } else {
            std::cerr << "quvimarsk-backend: unknown option " << option << " (see --help)\n";
            return 2;
        }
    }
    if ((arguments.tlsPort || arguments.tlsPortFile) && !arguments.tlsDir) {
        std::cerr << "quvimarsk-backend: --tls-port and --tls-port-file need --tls-dir (see --help)\n";
        return 2;
    }
    return std::nullopt;
}

// Makes the certificates for the secure listener; false after printing why.
bool prepareTls(Arguments& arguments) {
    if (!arguments.tlsDir) {
        return true;
    }
    auto names = backend::Server(arguments.options).hostNames();
    names.insert(names.begin(), {"localhost", "127.0.0.1"});
    std::string error;
    const auto files = backend::generateTestCertificates(*arguments.tlsDir, names, &error);
    if (!files) {
        std::cerr << "quvimarsk-backend: " << error << "\n";
        return false;
    }
    arguments.options.tls = backend::TlsOptions{files->serverCertificate, files->serverKey, arguments.tlsPort.value_or(0)};
    std::cout << "quvimarsk-backend: test CA for HTTPS: " << files->authorityCertificate.string() << std::endl;
    return true;
}

// Written beside the target and renamed over it, so a reader never sees half a number.
bool writePortFile(const std::filesystem::path& path, std::uint16_t port) {
    const auto temporary = path.string() + ".tmp";
    {
        std::ofstream out(temporary, std::ios::trunc);
        out << port << "\n";
        if (!out) {
            return false;
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    return !error;
}

void printRequest(const backend::RecordedRequest& request, const backend::Reply& reply) {
    static std::mutex outputMutex;
    std::lock_guard lock(outputMutex);
    std::cout << backend::logLine(request, reply) << std::endl;
}

// Stops the server, or leaves without waiting once `grace` has passed: a
// request that is still being answered (or a log line that cannot be
// written because nothing reads the output) must not keep the program
// running after it was told to stop.
void stopWithin(backend::Server& server, std::chrono::milliseconds grace) {
    std::mutex mutex;
    std::condition_variable done;
    bool stopped = false;
    std::thread stopper([&] {
        server.stop();
        std::lock_guard lock(mutex);
        stopped = true;
        done.notify_one();
    });
    std::unique_lock lock(mutex);
    if (!done.wait_for(lock, grace, [&] { return stopped; })) {
        std::_Exit(0);  // the kernel closes every socket
    }
    lock.unlock();
    stopper.join();
}

}  // namespace

int main(int argc, char** argv) {
    Arguments arguments;
    if (const auto exitCode = parseArguments(argc, argv, arguments)) {
        return *exitCode;
    }
    // Blocked before any thread starts, so only sigwait below receives them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    if (!prepareTls(arguments)) {
        return 1;
    }
    const auto stateDir = arguments.stateDir.value_or(defaultStateDir());
    std::string stateError;
    arguments.options.state = backend::StateStore::open(stateDir, &stateError);
    if (!arguments.options.state) {
        std::cerr << "quvimarsk-backend: " << stateError << "\n";
        return 1;
    }
    backend::Server server(arguments.options);
    // The services no reply file can play: a missing one is a warning, the
    // reply files still serve.
    // The text messages a person would read on their phone (a forgotten
    // password's code) show on the console, the phone of this stand-in.
    const auto printTextMessage = [](const backend::TextMessages::Message& message) {
        std::cout << "text message to " << message.mobile << ": " << message.text << std::endl;
    };
    for (const auto& problem : backend::installResponders(server, arguments.options.dataDir, printTextMessage)) {
        std::cerr << "quvimarsk-backend: warning: " << problem << "\n";
    }
    if (!arguments.quiet) {
        server.setObserver(printRequest);
    }
    if (!server.start()) {
        std::cerr << "quvimarsk-backend: " << server.lastError() << "\n";
        return 1;
    }
    for (const auto& problem : server.dataProblems()) {
        std::cerr << "quvimarsk-backend: warning: " << problem << "\n";
    }
    if (arguments.portFile && !writePortFile(*arguments.portFile, server.port())) {
        std::cerr << "quvimarsk-backend: cannot write " << arguments.portFile->string() << "\n";
        return 1;
    }
    if (arguments.tlsPortFile && !writePortFile(*arguments.tlsPortFile, server.tlsPort())) {
        std::cerr << "quvimarsk-backend: cannot write " << arguments.tlsPortFile->string() << "\n";
        return 1;
    }
    std::cout << "quvimarsk-backend: listening on 127.0.0.1:" << server.port() << " (data "
              << arguments.options.dataDir.string() << ", state " << stateDir.string() << ")" << std::endl;
    if (arguments.options.tls) {
        std::cout << "quvimarsk-backend: HTTPS on 127.0.0.1:" << server.tlsPort() << std::endl;
    }

    int signal = 0;
    sigwait(&stopSignals, &signal);
    stopWithin(server, kStopGrace);
    return 0;
}
