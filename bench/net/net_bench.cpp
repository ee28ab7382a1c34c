// 2000 small GETs with 200 in flight against the local backend: through
// platform/net (one network thread, delegate calls posted to the main loop)
// and through a bare libcurl multi loop on one thread. Lower is better.

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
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
constexpr int kRounds = 9;
const char* const kURL = "http://api.quvimarsk.test/small";

using Clock = std::chrono::steady_clock;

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
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (driver->failures() > 0) std::fprintf(stderr, "platform/net: %d failures\n", driver->failures());
    return seconds;
}

// --- bare libcurl --------------------------------------------------------------

std::size_t discard(char*, std::size_t size, std::size_t count, void* total) {
    *static_cast<std::size_t*>(total) += size * count;
    return size * count;
}

CURL* makeEasy(curl_slist* connectTo, curl_slist* headers, std::size_t* total) {
    CURL* easy = curl_easy_init();
    curl_easy_setopt(easy, CURLOPT_URL, kURL);
    curl_easy_setopt(easy, CURLOPT_CONNECT_TO, connectTo);
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &discard);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, total);
    return easy;
}

// The bare loop keeps one multi handle (and so its idle connections) for
// every round, as the platform's one network thread does.
double runBareCurl(CURLM* multi, int port) {
    const std::string mapping = "::127.0.0.1:" + std::to_string(port);
    curl_slist* connectTo = curl_slist_append(nullptr, mapping.c_str());
    curl_slist* headers = curl_slist_append(nullptr, "Accept:");
    std::size_t total = 0;
    int started = 0;
    int completed = 0;
    const auto start = Clock::now();
    for (; started < kInFlight; ++started) curl_multi_add_handle(multi, makeEasy(connectTo, headers, &total));
    while (completed < kRequests) {
        int running = 0;
        curl_multi_perform(multi, &running);
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
            if (message->msg != CURLMSG_DONE) continue;
            CURL* easy = message->easy_handle;
            curl_multi_remove_handle(multi, easy);
            curl_easy_cleanup(easy);
            ++completed;
            if (started < kRequests) {
                ++started;
                curl_multi_add_handle(multi, makeEasy(connectTo, headers, &total));
            }
        }
        if (completed < kRequests) curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    curl_slist_free_all(connectTo);
    curl_slist_free_all(headers);
    return seconds;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main() {
    rt::Thread::makeCurrentThreadMain();
    // The main loop waits for posts instead of returning when idle.
    rt::RunLoop::main().addPort(rt::Port::create(), rt::kDefaultMode);
    curl_global_init(CURL_GLOBAL_DEFAULT);

    backend::Server server(backend::ServerOptions{.dataDir = {}, .log = backend::RequestLog::Off});
    if (!server.start()) {
        std::fprintf(stderr, "backend: %s\n", server.lastError().c_str());
        return 1;
    }
    server.route("api.quvimarsk.test", "GET", "/small", backend::Reply::json(R"({"errorCode":0,"errorMsg":"","data":{}})"));
    net::HostMap::mapEveryHostTo("127.0.0.1", server.port());

    // One warm-up round each (threads, connection cache), then the rounds.
    CURLM* multi = curl_multi_init();
    curl_multi_setopt(multi, CURLMOPT_MAXCONNECTS, static_cast<long>(kInFlight));
    runThroughPlatform();
    runBareCurl(multi, server.port());
    std::vector<double> platform;
    std::vector<double> bare;
    for (int round = 0; round < kRounds; ++round) {
        platform.push_back(runThroughPlatform());
        bare.push_back(runBareCurl(multi, server.port()));
    }
    curl_multi_cleanup(multi);
    const double platformSeconds = median(platform);
    const double bareSeconds = median(bare);
    const double ratio = platformSeconds / bareSeconds;
    std::printf("platform/net: %d GETs, %d in flight: %.3f s (%.0f requests/s)\n", kRequests, kInFlight,
                platformSeconds, kRequests / platformSeconds);
    std::printf("bare libcurl: %d GETs, %d in flight: %.3f s (%.0f requests/s)\n", kRequests, kInFlight, bareSeconds,
                kRequests / bareSeconds);
    server.stop();
    benchkit::printSummary("net_get_200", ratio, 1.3);
    return 0;
}
