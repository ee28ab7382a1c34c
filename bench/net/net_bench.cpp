// 2000 small GETs with 200 in flight against the local backend: through
// platform/net (one network thread, delegate calls posted to the main loop,
// easy handles reused) and through a bare libcurl multi loop on one thread
// that reuses its 200 easy handles and its idle connections the same way.
// The rounds of the two interleave; the figure is the ratio of the median
// times (lower is better, target 1.3). The server serves both sides' pools
// at once, so neither closes the other's idle connections.

#include <curl/curl.h>

#include <cstdio>
#include <memory>
#include <string>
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

using benchkit::Clock;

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

double runThroughPlatform() {
    auto driver = std::make_shared<Driver>();
    const auto start = Clock::now();
    for (int i = 0; i < kInFlight; ++i) driver->startNext();
    while (!driver->done()) rt::RunLoop::main().runMode(rt::kDefaultMode, base::Date::distantFuture());
    const double ms = benchkit::millisecondsSince(start);
    if (driver->failures() > 0) std::fprintf(stderr, "platform/net: %d failures\n", driver->failures());
    return ms;
}

// --- bare libcurl --------------------------------------------------------------

std::size_t discard(char*, std::size_t size, std::size_t count, void* total) {
    *static_cast<std::size_t*>(total) += size * count;
    return size * count;
}

// The bare loop keeps one multi handle (and so its idle connections) and
// one easy handle per request in flight for every round, as the platform's
// one network thread keeps its handles: a finished handle is reset, given
// the request's options again and added for the next request.
class BareCurl {
public:
    explicit BareCurl(int port) : multi_(curl_multi_init()) {
        curl_multi_setopt(multi_, CURLMOPT_MAXCONNECTS, static_cast<long>(kInFlight));
        const std::string mapping = "::127.0.0.1:" + std::to_string(port);
        connectTo_ = curl_slist_append(nullptr, mapping.c_str());
        headers_ = curl_slist_append(nullptr, "Accept:");
        for (int i = 0; i < kInFlight; ++i) easies_.push_back(curl_easy_init());
    }
    ~BareCurl() {
        for (CURL* easy : easies_) curl_easy_cleanup(easy);
        curl_multi_cleanup(multi_);
        curl_slist_free_all(connectTo_);
        curl_slist_free_all(headers_);
    }
    BareCurl(const BareCurl&) = delete;
    BareCurl& operator=(const BareCurl&) = delete;

    // Milliseconds for kRequests GETs.
    double round() {
        int started = 0;
        int completed = 0;
        const auto start = Clock::now();
        for (CURL* easy : easies_) {
            prepare(easy);
            curl_multi_add_handle(multi_, easy);
            ++started;
        }
        while (completed < kRequests) {
            int running = 0;
            curl_multi_perform(multi_, &running);
            int queued = 0;
            while (CURLMsg* message = curl_multi_info_read(multi_, &queued)) {
                if (message->msg != CURLMSG_DONE) continue;
                CURL* easy = message->easy_handle;
                curl_multi_remove_handle(multi_, easy);
                ++completed;
                if (started < kRequests) {
                    ++started;
                    prepare(easy);
                    curl_multi_add_handle(multi_, easy);
                }
            }
            if (completed < kRequests) curl_multi_poll(multi_, nullptr, 0, 1000, nullptr);
        }
        return benchkit::millisecondsSince(start);
    }

private:
    void prepare(CURL* easy) {
        curl_easy_reset(easy);
        curl_easy_setopt(easy, CURLOPT_URL, kURL);
        curl_easy_setopt(easy, CURLOPT_CONNECT_TO, connectTo_);
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers_);
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &discard);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, &bytes_);
    }

    CURLM* multi_;
    curl_slist* connectTo_;
    curl_slist* headers_;
    std::vector<CURL*> easies_;
    std::size_t bytes_ = 0;
};

}  // namespace

int main() {
    rt::Thread::makeCurrentThreadMain();
    // The main loop waits for posts instead of returning when idle.
    rt::RunLoop::main().addPort(rt::Port::create(), rt::kDefaultMode);
    curl_global_init(CURL_GLOBAL_DEFAULT);

    backend::Server server(
        backend::ServerOptions{.dataDir = {}, .log = backend::RequestLog::Off, .maxConnections = 2 * kInFlight + 64});
    if (!server.start()) {
        std::fprintf(stderr, "backend: %s\n", server.lastError().c_str());
        return 1;
    }
    server.route("api.quvimarsk.test", "GET", "/small", backend::Reply::json(R"({"errorCode":0,"errorMsg":"","data":{}})"));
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
    std::printf("platform/net: %d GETs, %d in flight: %.1f ms (%.0f requests/s), median of %d rounds\n", kRequests,
                kInFlight, platformMs, kRequests / platformMs * 1e3, kRounds);
    std::printf("bare libcurl: %d GETs, %d in flight: %.1f ms (%.0f requests/s), median of %d rounds\n", kRequests,
                kInFlight, bareMs, kRequests / bareMs * 1e3, kRounds);
    server.stop();
    benchkit::printSummary("net_get_200", benchkit::ratio(platformMs, bareMs), 1.3);
    return 0;
}
