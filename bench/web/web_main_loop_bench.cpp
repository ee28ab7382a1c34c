// The main loop while a page loads: the web_page article made, laid out (on
// the layout worker) and its first screen drawn when the laid-out page
// arrives, as the web view does. A task that posts itself again each turn
// notes how much processor time the main thread spent between two of its
// turns (the work that held the loop; time the machine gave to others is
// not counted); the figure is the longest such hold in a round (the median
// round of 21), in milliseconds (bench web_main_loop_ms, target 16: a
// frame).
#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <functional>
#include <vector>

#include "bench/BenchKit.h"
#include "bench/web/Article.h"
#include "platform/render/Fonts.h"
#include "platform/runloop/RunLoop.h"
#include "platform/sdk/imagecache/ImageCache.h"
#include "platform/ui/canvas/Canvas.h"
#include "platform/web/PageLayout.h"

namespace {

constexpr int kRounds = 21;
constexpr double kTargetMs = 16;
constexpr double kWidth = 320;
constexpr double kScreenHeight = 568;
using Clock = std::chrono::steady_clock;

// The processor time this thread has used, in milliseconds.
double threadCpuMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// One page load: the longest the main loop was held, in milliseconds.
double oneRound(const std::string& html, ui::Canvas& screen) {
    auto& loop = rt::RunLoop::main();
    double longest = 0;
    double lastTurn = threadCpuMilliseconds();
    bool done = false;
    std::function<void()> tick = [&] {
        const double now = threadCpuMilliseconds();
        longest = std::max(longest, now - lastTurn);
        lastTurn = now;
        if (!done) loop.post(tick);
    };
    loop.post(tick);
    loop.runMode(rt::kDefaultMode, loop.now() + 0.001);

    // Made and asked for on the main loop, as the web view does on a load.
    auto page = web::PageLayout::create(html, kBase);
    page->setChangeHandler([&] {
        screen.reset(ui::Opacity::Opaque);
        page->draw(screen, ui::Rect(0, 0, kWidth, kScreenHeight));
    });
    page->layout(kWidth, kScreenHeight);
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    while (!page->isComplete() && Clock::now() < deadline) loop.runMode(rt::kDefaultMode, loop.now() + 0.01);
    done = true;
    loop.runMode(rt::kDefaultMode, loop.now() + 0.001);
    if (!page->isComplete()) std::fputs("web_main_loop: the page did not arrive\n", stderr);
    return longest;
}

}  // namespace

int main() {
    render::installPinnedFonts();
    const std::string html = article();
    auto& cache = sdk::ImageCache::sharedImageCache();
    cache.storeImageInMemory(picture(40, 120, 200), "http://bench.quvimarsk.test/one.png");
    cache.storeImageInMemory(picture(200, 120, 40), "http://bench.quvimarsk.test/two.png");
    auto screen = ui::Canvas::create(ui::Size(kWidth, kScreenHeight), 2, ui::Opacity::Opaque);

    oneRound(html, *screen);
    std::vector<double> holds;
    for (int i = 0; i < kRounds; ++i) holds.push_back(oneRound(html, *screen));
    std::printf("web_main_loop: longest hold per load, median %.2f ms, worst %.2f ms (%d loads)\n",
                benchkit::median(holds), *std::max_element(holds.begin(), holds.end()), kRounds);
    benchkit::printSummary("web_main_loop_ms", benchkit::median(holds), kTargetMs);
    return 0;
}
