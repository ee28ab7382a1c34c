// One frame of the desktop window: the application's home page at scale 2,
// filled from the local backend, drawn by the renderer into its kept canvas
// (render::ScreenRenderer, what ScreenWindow::drawIfNeeded draws with),
// against bare cairo and pango drawing the same rectangles, borders, texts
// and images into a kept surface. The figure is the ratio of the two
// medians (lower is better); the target is 1.5. Default allocator: with the
// surface kept, no round allocates a screen-sized buffer.
//
// The application is launched as the headless snapshot mode launches it, in
// a temporary application folder against an in-process backend, with the
// start-up advert skipped, and drawn once it has settled. The status bar strip is left out on both sides.
//
// The baseline is given the screen as a display list recorded once from the
// same view tree (not timed) and replays it (bench/BareScreen.h). The rounds
// of the two sides interleave, on one core, each timed in processor time.
#include <chrono>
#include <cstdio>
#include <memory>

#include "app/shell/launch/AppDelegate.h"
#include "app/shell/launch/QVHomeLoadingADViewController.h"
#include "backend/Server.h"
#include "bench/BareScreen.h"
#include "bench/BenchKit.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/testing/TempAppRoot.h"
#include "platform/net/HostMap.h"
#include "platform/render/Fonts.h"
#include "platform/runloop/Settle.h"
#include "platform/runloop/Thread.h"
#include "platform/sdk/imagecache/WebImageManager.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/app/DeviceProfile.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/views/Window.h"

namespace {

constexpr double kScale = 2;
constexpr int kRounds = 201;
constexpr double kTarget = 1.5;

// The launched application's key window once the home page has settled, or
// null when it did not settle.
std::shared_ptr<ui::Window> launchHomePage(backend::Server& server) {
    if (!server.start()) {
        std::fprintf(stderr, "window bench: the backend did not start: %s\n", server.lastError().c_str());
        return nullptr;
    }
    net::HostMap::mapEveryHostTo("127.0.0.1", server.port());
    fnd::Bundle::setMainBundlePath(QV_RESOURCES_DIR);
    rt::Thread::makeCurrentThreadMain();
    // Not a first launch (no guide), and the start-up advert skipped at once.
    fnd::UserDefaults::standardUserDefaults()->setBool(true, QVHomeLoadingADViewController::kFirstLaunchDoneKey);
    auto delegate = AppDelegate::create();
    ui::Application::shared().setDelegate(delegate);
    ui::Application::shared().launch();
    auto advert = std::dynamic_pointer_cast<QVHomeLoadingADViewController>(
        delegate->rootNavigation() ? delegate->rootNavigation()->topViewController() : nullptr);
    if (advert) advert->toHomePage();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    if (!advert || sdk::settleMainLoopWithPictures(deadline) != rt::SettleResult::Settled) {
        std::fprintf(stderr, "window bench: the home page did not settle\n");
        return nullptr;
    }
    return ui::Application::shared().keyWindow();
}

}  // namespace

int main() {
    if (!benchkit::confineToOneCore()) std::fputs("window_frame: running on every core\n", stderr);
    ui::ScopedDeviceProfile profile(ui::DeviceProfile::iPhone4Inch());
    render::installPinnedFonts();
    fnd::testing::TempAppRoot appRoot;
    backend::Server server;
    auto window = launchHomePage(server);
    if (!window) return 1;
    const benchkit::Comparison rounds = benchkit::compareWithRenderer(*window, kScale, kRounds);
    std::printf("window frame 320x568 @2x (the home page), default allocator: median %.2f ms over %d rounds; "
                "bare cairo and pango drawing the same: %.2f ms\n",
                rounds.oursMedian(), kRounds, rounds.bareMedian());
    benchkit::printSummary("window_frame", rounds.ratio(), kTarget);
    return 0;
}
