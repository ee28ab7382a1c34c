// bench play_long_rss_mb: the resident memory a player playing an hour-long
// list adds at most. The list is the ten-second programme's five segments
// repeated to an hour (1800 segments), served by the local backend; the
// player reads it through platform/net and decodes it on its worker, on a
// virtual clock moved as fast as the decoder keeps up: five minutes from the
// start, a seek to fifty minutes, and two minutes from there. The player's
// read-ahead window, back buffer and picture queue bound what it holds,
// whatever the list's length.

#include <cstdio>
#include <chrono>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>

#include "backend/Server.h"
#include "bench/BenchKit.h"
#include "platform/media/MoviePlayerController.h"
#include "platform/net/HostMap.h"
#include "platform/runloop/Clock.h"
#include "platform/runloop/RunLoop.h"
#include "platform/runloop/Settle.h"
#include "platform/runloop/Thread.h"

namespace {

constexpr int kSegments = 5;
constexpr int kHourSegments = 1800;

double statusMegabytes(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field, 0) == 0) return std::stod(line.substr(std::strlen(field))) / 1024.0;
    }
    return 0;
}

std::string segment(int n) {
    std::ifstream file(std::string(QV_PROGRAMME_DIR) + "/seg" + std::to_string(n) + ".ts", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

std::chrono::steady_clock::time_point after(double seconds) {
    return std::chrono::steady_clock::now() +
           std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds));
}

// The main loop on a virtual clock, moved on as fast as the work allows.
class VirtualLoop {
public:
    VirtualLoop() : clock_(std::make_shared<rt::VirtualClock>(base::Date::fromTimeIntervalSince1970(1709254800.0))) {
        rt::Thread::makeCurrentThreadMain();
        rt::installClock(clock_);
    }
    ~VirtualLoop() { rt::installRealClock(); }

    // Every timer due within `seconds`, in order, the background work
    // (decoding) settled after each turn.
    void advance(double seconds) {
        const base::Date target = clock_->now() + seconds;
        settle();
        for (;;) {
            const auto next = rt::RunLoop::main().nextTimerDate(rt::kDefaultMode);
            if (!next || *next > target) break;
            clock_->advanceTo(*next);
            settle();
        }
        clock_->advanceTo(target);
        settle();
    }
    void settle() { rt::settleMainLoop(after(60)); }
    bool runUntil(const std::function<bool()>& predicate, double seconds) {
        const auto deadline = after(seconds);
        for (;;) {
            rt::runMainLoopUntilIdle(rt::kDefaultMode);
            if (predicate()) return true;
            if (std::chrono::steady_clock::now() >= deadline) return false;
            rt::RunLoop::main().waitForWork(rt::kDefaultMode, std::min(deadline, after(0.01)));
        }
    }

private:
    std::shared_ptr<rt::VirtualClock> clock_;
};

}  // namespace

int main() {
    if (!benchkit::confineToOneCore()) std::fputs("play_long: running on every core\n", stderr);
    VirtualLoop loop;
    backend::ServerOptions options;
    options.log = backend::RequestLog::Off;
    backend::Server server(options);
    if (!server.start()) {
        std::fputs("play_long: the backend does not start\n", stderr);
        return 1;
    }
    const net::HostMap::Scope hosts(server.port());
    std::string list = "#EXTM3U\n#EXT-X-TARGETDURATION:2\n#EXT-X-PLAYLIST-TYPE:VOD\n";
    for (int n = 0; n < kHourSegments; ++n) {
        list += "#EXTINF:2.000,\nseg" + std::to_string(n % kSegments) + ".ts\n";
    }
    list += "#EXT-X-ENDLIST\n";
    backend::Reply listReply;
    listReply.body = list;
    listReply.contentType = "application/vnd.apple.mpegurl";
    server.route("host.stream", "GET", "/hour/list.m3u8", listReply);
    for (int n = 0; n < kSegments; ++n) {
        backend::Reply part;
        part.body = segment(n);
        part.contentType = "video/mp2t";
        server.route("host.stream", "GET", "/hour/seg" + std::to_string(n) + ".ts", part);
    }

    const double before = statusMegabytes("VmRSS:");
    auto player = media::MoviePlayerController::create(net::URL::withString("http://hls.bcs.test/hour/list.m3u8"));
    player->play();
    if (!loop.runUntil([&] { return player->isPreparedToPlay(); }, 60)) {
        std::fputs("play_long: the list does not prepare\n", stderr);
        return 1;
    }
    std::size_t mostHeld = 0;
    const auto playFor = [&](double seconds) {
        for (double done = 0; done < seconds; done += 0.1) {
            loop.advance(0.1);
            mostHeld = std::max(mostHeld, player->heldMediaBytes());
        }
    };
    playFor(300);
    player->setCurrentPlaybackTime(3000);
    playFor(120);
    const double reached = player->currentPlaybackTime();
    const double added = statusMegabytes("VmHWM:") - before;
    std::printf("played to %.1f s of %.0f; input held at most %.1f MB\n", reached, player->duration(),
                double(mostHeld) / 1e6);
    std::printf("resident memory added while the hour-long list plays: %.1f MB\n", added);
    player.reset();
    loop.settle();
    server.stop();
    benchkit::printSummary("play_long_rss_mb", added, 40);
    return reached > 3100 ? 0 : 1;
}
