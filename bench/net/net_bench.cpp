// 2000 small GETs with 200 in flight against the local backend: through
// platform/net (one network thread, delegate calls posted to the main loop,
// easy handles reused) and through a bare libcurl multi loop on one thread
// that reuses its 200 easy handles and its idle connections the same way
// and keeps each reply's header lines, as the platform does. The client and
// the backend (served from a child process, so this process's processor
// time is the client's alone) run on one core, and each side is timed in
// the processor time it uses, so the figure does not move with the
// machine's load. The rounds of the two interleave; the figure is the ratio
// of the median times (lower is better, target 1.5: the platform's time
// holds its network thread and the main thread's delegate calls together,
// a hand-over between threads the bare loop does not make, as in
// main_queue_post). The server serves both sides' pools at once, so
// neither closes the other's idle connections.

#include <curl/curl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "backend/Server.h"
#include "platform/net/HostMap.h"
#include "platform/net/URLConnection.h"
#include "platform/runloop/RunLoop.h"
#include "platform/runloop/RunLoopSource.h"
#include "platform/runloop/Thread.h"
#include "bench/BenchKit.h"

namespace {

constexpr int kRequests = 2000;
constexpr int kInFlight = 200;
constexpr int kRounds = 41;
const char* const kURL = "http://api.quvimarsk.test/small";

// --- through platform/net ------------------------------------------------------

class Driver : public net::URLConnectionDelegate, public std::enable_shared_from_this<Driver> {
public:
    void startNext() {
        if (started_ == kRequests) return;
        ++started_;
        net::URLConnection::create(net::URLRequest(net::URL::withString(kURL)), shared_from_this());
    }
    void didReceiveData(net::URLConnection&, const base::Data& data) override { bytes_ += data.size(); }
    void didFinishLoading(net::URLConnection&) override { ended(); }
    void didFailWithError(net::URLConnection&, const fnd::Error&) override {
        ++failures_;
        ended();
    }
    bool done() const { return completed_ == kRequests; }
    int failures() const { return failures_; }

private:
    void ended() {
        ++completed_;
        startNext();
    }
    int started_ = 0;
    int completed_ = 0;
    int failures_ = 0;
    std::size_t bytes_ = 0;
};

// Processor milliseconds for kRequests GETs, the main and network threads
// together.
double runThroughPlatform() {
    auto driver = std::make_shared<Driver>();
    const double ms = benchkit::cpuMilliseconds([&] {
        for (int i = 0; i < kInFlight; ++i) driver->startNext();
        while (!driver->done()) rt::RunLoop::main().runMode(rt::kDefaultMode, base::Date::distantFuture());
    });
    if (driver->failures() > 0) std::fprintf(stderr, "platform/net: %d failures\n", driver->failures());
    return ms;
}

// --- bare libcurl --------------------------------------------------------------

std::size_t discard(char*, std::size_t size, std::size_t count, void* total) {
    *static_cast<std::size_t*>(total) += size * count;
    return size * count;
}

// A reply's status line and header lines, kept as a client that hands its
// caller the response keeps them (the platform's side builds a response
// from the same lines).
std::size_t keepHeaderLine(char* bytes, std::size_t size, std::size_t count, void* lines) {
    auto& kept = *static_cast<std::vector<std::string>*>(lines);
    const std::string_view line(bytes, size * count);
    if (line.starts_with("HTTP/")) kept.clear();
    kept.emplace_back(line);
    return size * count;
}

// The bare loop keeps one multi handle (and so its idle connections) and
// one easy handle per request in flight for every round, as the platform's
// one network thread keeps its handles: a finished handle is reset, given
// the request's options again and added for the next request. Each handle
// keeps its reply's header lines.
class BareCurl {
public:
    explicit BareCurl(int port) : multi_(curl_multi_init()), handles_(kInFlight) {
        curl_multi_setopt(multi_, CURLMOPT_MAXCONNECTS, static_cast<long>(kInFlight));
        const std::string mapping = "::127.0.0.1:" + std::to_string(port);
        connectTo_ = curl_slist_append(nullptr, mapping.c_str());
        headers_ = curl_slist_append(nullptr, "Accept:");
        for (Handle& handle : handles_) handle.easy = curl_easy_init();
    }
    ~BareCurl() {
        for (Handle& handle : handles_) curl_easy_cleanup(handle.easy);
        curl_multi_cleanup(multi_);
        curl_slist_free_all(connectTo_);
        curl_slist_free_all(headers_);
    }
    BareCurl(const BareCurl&) = delete;
    BareCurl& operator=(const BareCurl&) = delete;

    // Processor milliseconds for kRequests GETs.
    double round() {
        return benchkit::cpuMilliseconds([this] { fetchAll(); });
    }

private:
    struct Handle {
        CURL* easy = nullptr;
        std::vector<std::string> headerLines;
    };

    void fetchAll() {
        int started = 0;
        int completed = 0;
        for (Handle& handle : handles_) {
            start(handle);
            ++started;
        }
        while (completed < kRequests) {
            int running = 0;
            curl_multi_perform(multi_, &running);
            int queued = 0;
            while (CURLMsg* message = curl_multi_info_read(multi_, &queued)) {
                if (message->msg != CURLMSG_DONE) continue;
                Handle* handle = nullptr;
                curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &handle);
                curl_multi_remove_handle(multi_, handle->easy);
                ++completed;
                if (started < kRequests) {
                    ++started;
                    start(*handle);
                }
            }
            if (completed < kRequests) curl_multi_poll(multi_, nullptr, 0, 1000, nullptr);
        }
    }

    void start(Handle& handle) {
        CURL* easy = handle.easy;
        curl_easy_reset(easy);
        curl_easy_setopt(easy, CURLOPT_URL, kURL);
        curl_easy_setopt(easy, CURLOPT_CONNECT_TO, connectTo_);
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers_);
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_PRIVATE, &handle);
        curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &keepHeaderLine);
        curl_easy_setopt(easy, CURLOPT_HEADERDATA, &handle.headerLines);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &discard);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, &bytes_);
        curl_multi_add_handle(multi_, easy);
    }

    CURLM* multi_;
    curl_slist* connectTo_;
    curl_slist* headers_;
    std::vector<Handle> handles_;
    std::size_t bytes_ = 0;
};

// --- the backend, in a child process --------------------------------------------

// The backend serving "/small" from a forked child, so that this process's
// processor time is the client's alone; the child keeps the parent's core.
// It serves until the parent closes its end of the pipe between them (or
// exits).
class ServerProcess {
public:
    // Forks the child and waits for its port; call before this process
    // starts any thread. False (with a message) when the server did not start.
    bool start() {
        int toParent[2] = {-1, -1};
        int fromParent[2] = {-1, -1};
        if (::pipe(toParent) != 0 || ::pipe(fromParent) != 0 || (pid_ = ::fork()) < 0) {
            for (int end : {toParent[0], toParent[1], fromParent[0], fromParent[1]}) {
                if (end >= 0) ::close(end);
            }
            return false;
        }
        if (pid_ == 0) {
            ::close(toParent[0]);
            ::close(fromParent[1]);
            ::_exit(serve(toParent[1], fromParent[0]));
        }
        ::close(toParent[1]);
        ::close(fromParent[0]);
        stop_ = fromParent[1];
        const bool told = ::read(toParent[0], &port_, sizeof port_) == sizeof port_ && port_ > 0;
        ::close(toParent[0]);
        if (!told) std::fputs("backend: the server process did not start\n", stderr);
        return told;
    }
    int port() const { return port_; }
    ~ServerProcess() {
        if (stop_ >= 0) ::close(stop_);
        if (pid_ > 0) {
            while (::waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
            }
        }
    }

private:
    static int serve(int portOut, int stopIn) {
        backend::Server server(backend::ServerOptions{
            .dataDir = {}, .log = backend::RequestLog::Off, .maxConnections = 2 * kInFlight + 64});
        int port = 0;
        if (server.start()) {
            server.route("api.quvimarsk.test", "GET", "/small",
                         backend::Reply::json(R"({"errorCode":0,"errorMsg":"","data":{}})"));
            port = server.port();
        } else {
            std::fprintf(stderr, "backend: %s\n", server.lastError().c_str());
        }
        if (::write(portOut, &port, sizeof port) != sizeof port || port == 0) return 1;
        char ignored;
        while (::read(stopIn, &ignored, 1) < 0 && errno == EINTR) {
        }
        server.stop();
        return 0;
    }

    pid_t pid_ = -1;
    int stop_ = -1;
    int port_ = 0;
};

}  // namespace

int main() {
    if (!benchkit::confineToOneCore()) std::fputs("net_get_200: running on every core\n", stderr);
    ServerProcess server;
    if (!server.start()) return 1;
    rt::Thread::makeCurrentThreadMain();
    // The main loop waits for posts instead of returning when idle.
    rt::RunLoop::main().addPort(rt::Port::create(), rt::kDefaultMode);
    curl_global_init(CURL_GLOBAL_DEFAULT);
    net::HostMap::mapEveryHostTo("127.0.0.1", server.port());

    // One warm-up round each (threads, connection cache), then the rounds.
    double platformMs = 0;
    double bareMs = 0;
    {
        BareCurl bare(server.port());
        runThroughPlatform();
        bare.round();
        const benchkit::Comparison rounds =
            benchkit::compareInterleaved(kRounds, runThroughPlatform, [&] { return bare.round(); });
        platformMs = rounds.oursMedian();
        bareMs = rounds.bareMedian();
    }
    std::printf("platform/net: %d GETs, %d in flight: %.1f processor ms (%.0f us each), median of %d rounds\n",
                kRequests, kInFlight, platformMs, platformMs / kRequests * 1e3, kRounds);
    std::printf("bare libcurl: %d GETs, %d in flight: %.1f processor ms (%.0f us each), median of %d rounds\n",
                kRequests, kInFlight, bareMs, bareMs / kRequests * 1e3, kRounds);
    benchkit::printSummary("net_get_200", benchkit::ratio(platformMs, bareMs), 1.5);
    return 0;
}
