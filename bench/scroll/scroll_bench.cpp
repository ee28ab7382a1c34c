// Scrolling the news section's channel list while its pictures arrive: the
// application launched as the headless mode launches it, against an
// in-process backend whose first news channel answers 60 rows, each with its
// own JPEG picture (thumbnails of 240 × 160 and photos of 480 × 320, the
// sizes the backend serves, and three photos of 1920 × 1280 among them), none
// of them cached. As soon as the rows have been drawn, a finger flings through
// the whole list, flick after flick, on the real clock; the pictures are asked for as
// their rows come into view and arrive while the list moves.
//
// The program plays the window's loop (platform/window/WindowLoop.cpp)
// without the window: each turn runs the main loop's ready work in the
// application's mode and draws a frame through the renderer's kept canvas
// when the screen changed, at most 60 frames a second. A frame's time is the
// processor time the main thread spent from the end of the previous frame to
// the end of this one: the finger's events, the work that came in meanwhile
// (replies, pictures handed back), layout and drawing. Other threads (the
// network, picture decoding, the backend) are not counted, but everything
// runs on one core, so they take their turns from the same processor.
//
// The figure is the 99th-percentile frame time over the 16.7 ms budget of a
// frame (lower is better; the target is 0.5). The worst frame and the number
// of frames over budget follow on their own line.
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/news/NewsScreens.h"
#include "app/news/screens/NewsListView.h"
#include "app/shell/dispatch/HomePushModel.h"
#include "app/shell/home/QVHomePageViewController.h"
#include "app/shell/launch/AppDelegate.h"
#include "app/shell/launch/QVHomeLoadingADViewController.h"
#include "backend/Server.h"
#include "bench/BenchKit.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/testing/TempAppRoot.h"
#include "platform/net/HostMap.h"
#include "platform/render/Fonts.h"
#include "platform/render/Renderer.h"
#include "platform/runloop/BackgroundWork.h"
#include "platform/runloop/RunLoop.h"
#include "platform/runloop/Settle.h"
#include "platform/runloop/Thread.h"
#include "platform/sdk/imagecache/WebImageManager.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/app/DeviceProfile.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/drivers/TouchDriver.h"
#include "platform/ui/drivers/ViewQuery.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/views/DisplayChanges.h"
#include "platform/ui/views/Window.h"

namespace {

using SteadyClock = std::chrono::steady_clock;

constexpr double kTarget = 0.5;
constexpr double kFrameBudgetMs = 1000.0 / 60;
constexpr auto kFrameInterval = std::chrono::microseconds(16667);
constexpr double kScale = 2;
constexpr int kRows = 60;
constexpr const char* kChannel = "101";
constexpr const char* kPictureHost = "static.broadcaster.test";

// A flick: the finger moves this far each frame for this many frames, then
// lifts with the speed it had.
constexpr double kFingerStep = 24;
constexpr int kFlickFrames = 14;
// Where the finger goes down (screen points), in the list's lower half.
constexpr double kFingerX = 160;
constexpr double kFingerStartY = 500;

// The processor time of the calling thread so far, in milliseconds.
double threadCpuMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// The picture of a row: its pixel size.
struct PictureSize {
    int width;
    int height;
};

PictureSize pictureSizeOfRow(int row) {
    if (row % 20 == 10) return {1920, 1280};  // a few large photos
    if (row % 3 == 2) return {480, 320};      // the backend's photos
    return {240, 160};                         // its thumbnails
}

// A JPEG with detail in it (gradients and a fine pattern), so it decodes as
// a photo does rather than as a flat field.
std::string jpegPicture(PictureSize size, int seed) {
    ui::PixelBuffer pixels(size.width, size.height);
    for (int y = 0; y < size.height; ++y) {
        for (int x = 0; x < size.width; ++x) {
            const auto r = static_cast<std::uint32_t>((x * 255 / size.width + seed * 37) & 0xFF);
            const auto g = static_cast<std::uint32_t>((y * 255 / size.height + seed * 91) & 0xFF);
            const auto b = static_cast<std::uint32_t>(((x ^ y) * 7 + seed) & 0xFF);
            pixels.pixels[static_cast<std::size_t>(y) * size.width + x] = 0xFF000000u | (r << 16) | (g << 8) | b;
        }
    }
    return ui::Image::imageWithPixels(std::move(pixels))->jpegRepresentation(0.8).value_or("");
}

std::string pictureAddress(int row) {
    return std::string("http://") + kPictureHost + "/bench/scroll/p" + std::to_string(row) + ".jpg";
}

// The channel's one page: kRows plain rows, the last page.
std::string channelPage() {
    std::string items;
    for (int row = 0; row < kRows; ++row) {
        if (!items.empty()) items += ",";
        const std::string id = std::to_string(20000 + row);
        items += R"({"news_id":")" + id + R"(","type":0,"title":"滚动测试新闻第)" + std::to_string(row + 1) +
                 R"(条：城市更新与公共空间建设持续推进","digest":"列表滚动时图片陆续到达。","date":"2014-05-12 09:30",)" +
                 R"("imgurl":")" + pictureAddress(row) + R"(","showlink":"http://m.quvimarsk.test/news/)" + id +
                 R"(.html","isImgeNews":"0","photo":"","photo2":"","photo3":""})";
    }
    return R"({"errorCode":0,"errorMsg":"","data":{"isend":true,"list":[)" + items + "]}}";
}

void serveChannel(backend::Server& server) {
    server.route("host.new", "GET", std::string("/news/main/RegularNewsList?channelid=") + kChannel,
                 backend::Reply::json(channelPage()));
    for (int row = 0; row < kRows; ++row) {
        server.route(kPictureHost, "GET", "/bench/scroll/p" + std::to_string(row) + ".jpg",
                     backend::Reply{.contentType = "image/jpeg", .body = jpegPicture(pictureSizeOfRow(row), row)});
    }
}

// The finger: flick after flick up the list until its end shows.
class Flinger {
public:
    explicit Flinger(std::shared_ptr<ui::TableView> table) : table_(std::move(table)) {}

    // One frame's input; false once the list has reached its end and stopped.
    bool step() {
        if (touch_) {
            point_.y -= kFingerStep;
            ui::TouchDriver::move(touch_, point_);
            if (++moves_ == kFlickFrames) {
                ui::TouchDriver::up(touch_);
                touch_.reset();
            }
            return true;
        }
        if (table_->isDecelerating() || table_->isAnimatingScroll()) return true;
        if (atEnd()) return false;
        point_ = ui::Point(kFingerX, kFingerStartY);
        touch_ = ui::TouchDriver::down(point_);
        moves_ = 0;
        ++flicks_;
        return true;
    }
    int flicks() const { return flicks_; }

private:
    bool atEnd() const {
        const double end = table_->contentSize().height - table_->bounds().size.height;
        return table_->contentOffset().y >= end - 1;
    }

    std::shared_ptr<ui::TableView> table_;
    std::shared_ptr<ui::Touch> touch_;
    ui::Point point_;
    int moves_ = 0;
    int flicks_ = 0;
};

// The window's loop without the window (platform/window/WindowLoop.cpp):
// each turn runs the main loop's ready work in the application's mode and
// draws a frame when the screen changed, at most one a frame interval; work
// that comes between frames runs as it comes. Frames can be timed: the main
// thread's processor time from the end of one frame to the end of the next.
class FrameLoop {
public:
    FrameLoop() : renderer_({kScale, render::StatusBar::AsApplication}) {}

    // Runs turns until `done` holds, then one more, which draws what the
    // last turn's work brought: the window draws a screen's new content
    // before a finger can reach it, so the first timed frame is a frame of
    // the fling, not the list's first drawing. False at the deadline.
    template <class Done>
    bool runUntil(Done done, SteadyClock::time_point deadline) {
        while (!done()) {
            if (SteadyClock::now() >= deadline) return false;
            turn(nullptr);
        }
        turn(nullptr);
        return true;
    }

    // Runs timed frames, each with the flinger's input first, until it is
    // done and every picture has arrived; false at the deadline.
    bool fling(Flinger& flinger, SteadyClock::time_point deadline) {
        bool moving = true;
        frameStart_ = threadCpuMilliseconds();
        for (;;) {
            if (SteadyClock::now() >= deadline) return false;
            turn([&] {
                if (moving) moving = flinger.step();
            });
            if (!moving && sdk::WebImageManager::sharedManager().runningDownloads() == 0 &&
                rt::BackgroundWork::outstanding() == 0) {
                return true;
            }
        }
    }

    const std::vector<double>& frames() const { return frames_; }

private:
    void turn(const std::function<void()>& input) {
        rt::RunLoop& loop = rt::RunLoop::main();
        if (input) input();
        loop.runPendingWork(ui::Application::shared().runLoopMode());
        if (ui::displayChangeCount() != drawnChangeCount_) {
            drawnChangeCount_ = ui::displayChangeCount();
            renderer_.renderFrame();
            if (input) {
                const double now = threadCpuMilliseconds();
                frames_.push_back(now - frameStart_);
                frameStart_ = now;
            }
        }
        nextFrame_ = std::max(nextFrame_ + kFrameInterval, SteadyClock::now());
        while (SteadyClock::now() < nextFrame_) {
            loop.waitForWork(ui::Application::shared().runLoopMode(), nextFrame_);
            loop.runPendingWork(ui::Application::shared().runLoopMode());
        }
    }

    render::ScreenRenderer renderer_;
    std::uint64_t drawnChangeCount_ = 0;
    SteadyClock::time_point nextFrame_ = SteadyClock::now();
    double frameStart_ = 0;
    std::vector<double> frames_;
};

// The application launched over the backend with the news section open; the
// section's first channel list, or null.
std::shared_ptr<NewsListView> openNewsList(backend::Server& server, FrameLoop& frames) {
    if (!server.start()) {
        std::fprintf(stderr, "scroll bench: the backend did not start: %s\n", server.lastError().c_str());
        return nullptr;
    }
    serveChannel(server);
    net::HostMap::mapEveryHostTo("127.0.0.1", server.port());
    fnd::Bundle::setMainBundlePath(QV_RESOURCES_DIR);
    rt::Thread::makeCurrentThreadMain();
    registerNewsScreens();
    fnd::UserDefaults::standardUserDefaults()->setBool(true, QVHomeLoadingADViewController::kFirstLaunchDoneKey);
    auto delegate = AppDelegate::create();
    ui::Application::shared().setDelegate(delegate);
    ui::Application::shared().launch();
    auto advert = std::dynamic_pointer_cast<QVHomeLoadingADViewController>(
        delegate->rootNavigation() ? delegate->rootNavigation()->topViewController() : nullptr);
    if (!advert) return nullptr;
    advert->toHomePage();
    const auto deadline = SteadyClock::now() + std::chrono::seconds(30);
    if (sdk::settleMainLoopWithPictures(deadline) != rt::SettleResult::Settled) {
        std::fprintf(stderr, "scroll bench: the home page did not settle\n");
        return nullptr;
    }
    HomePushModel::openNamed("news", advert->homePageVc());
    std::shared_ptr<NewsListView> list;
    const bool shown = frames.runUntil(
        [&] {
            for (const auto& window : ui::Application::shared().windows()) {
                for (auto& candidate : ui::query::findAll<NewsListView>(window)) {
                    if (candidate->curChannelId() == kChannel && ui::query::isShowing(*candidate) &&
                        candidate->dataList().size() == static_cast<std::size_t>(kRows)) {
                        list = candidate;
                    }
                }
            }
            return list != nullptr;
        },
        deadline);
    if (!shown) std::fprintf(stderr, "scroll bench: the channel list did not show its %d rows\n", kRows);
    return shown ? list : nullptr;
}

}  // namespace

int main() {
    if (!benchkit::confineToOneCore()) std::fputs("scroll_news_list: running on every core\n", stderr);
    ui::ScopedDeviceProfile profile(ui::DeviceProfile::iPhone4Inch());
    render::installPinnedFonts();
    fnd::testing::TempAppRoot appRoot;
    backend::Server server;
    FrameLoop frames;
    auto list = openNewsList(server, frames);
    if (!list) return 1;

    Flinger flinger(list->tableView());
    if (!frames.fling(flinger, SteadyClock::now() + std::chrono::seconds(60))) {
        std::fprintf(stderr, "scroll bench: the fling did not end within a minute\n");
        return 1;
    }
    const std::vector<double>& times = frames.frames();
    const double p99 = benchkit::percentile(times, 0.99);
    const double worst = times.empty() ? 0 : *std::max_element(times.begin(), times.end());
    const auto over = std::count_if(times.begin(), times.end(), [](double ms) { return ms > kFrameBudgetMs; });
    std::printf("scroll news list: %zu frames over %d flicks through %d rows, 99th percentile %.2f ms, median %.2f ms "
                "(main thread processor time; budget %.1f ms)\n",
                times.size(), flinger.flicks(), kRows, p99, benchkit::median(times), kFrameBudgetMs);
    std::printf("scroll news list: worst frame %.2f ms, %ld frames over budget\n", worst, static_cast<long>(over));
    benchkit::printSummary("scroll_news_list", p99 / kFrameBudgetMs, kTarget);
    return 0;
}
