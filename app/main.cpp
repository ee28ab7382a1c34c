// Entry point of the application.
//
//   quvimarsk                      launches the application in a desktop
//                                  window that stands in for the phone's screen,
//                                  until the window is closed (without a
//                                  display: headless, until SIGINT/SIGTERM)
//   quvimarsk --snapshot OUT.png   launches it headlessly, runs the main loop
//                                  until it settles, writes the screen to PNG
//   quvimarsk --snapshot OUT.png --wait S
//                                  the same after running the main loop on
//                                  the real clock for S seconds (past the
//                                  start-up advert's show time)
//   quvimarsk --exit-when-settled  launches it headlessly, runs the main loop
//                                  until it settles, says so and exits (what
//                                  the start-up benchmark times)
//   quvimarsk --snapshot OUT.png --open NAME --properties JSON
//                                  the same with the screen class NAME made
//                                  with the JSON object as its opener's
//                                  property dictionary (--with-bar: in a
//                                  stack that shows its bar; --tap X,Y: a
//                                  finger taps the settled screen first)
//   quvimarsk --list               prints the screens that no control opens,
//                                  with a note each, and exits
//
// Every host is sent to the local backend when QV_BACKEND_PORT is set (as
// `make run` does), so nothing reaches outside.

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/kit/nav/ScreenTable.h"
#include "app/location/ServiceCityPlace.h"
#include "app/screens/NamedScreens.h"
#include "app/screens/ScreenMakers.h"
#include "app/shell/dispatch/HomePushModel.h"
#include "app/shell/home/QVHomePageViewController.h"
#include "app/shell/launch/AppDelegate.h"
#include "app/shell/launch/QVHomeLoadingADViewController.h"
#include "platform/base/Json.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/SearchPaths.h"
#include "platform/media/CameraScene.h"
#include "platform/media/CaptureDevice.h"
#include "platform/net/HostMap.h"
#include "platform/render/Renderer.h"
#include "platform/render/TreeDump.h"
#include "platform/runloop/Clock.h"
#include "platform/runloop/RunLoop.h"
#include "platform/runloop/Settle.h"
#include "platform/runloop/Thread.h"
#include "platform/runloop/Timer.h"
#include "platform/sdk/addressbook/AddressBook.h"
#include "platform/sdk/imagecache/WebImageManager.h"
#include "platform/ui/animation/AnimationLog.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/drivers/TouchDriver.h"
#include "platform/window/ScreenWindow.h"
#include "platform/window/WindowLoop.h"

namespace {

constexpr const char* kUsage = R"(usage: quvimarsk [options]

Starts the QuviMarsk application in a window that stands in for the phone's
screen: the mouse is the finger (click to tap, hold to long-press, drag to
scroll), the wheel scrolls, typed text goes to the focused field, Backspace
and Return are the keyboard's keys. Closing the window ends the application.
Without a display it runs headless until it receives SIGINT or SIGTERM.

options:
  --snapshot OUT.png  start headlessly, wait until the application has settled
                      (no background work, no waiting task, no picture
                      download), write the current screen to OUT.png and exit
  --scale S           pixels per point, 1 to 4 (default: for the window the
                      largest quarter step that fits the display, printed at
                      start; the screen's scale, 2, for the snapshot)
  --dump              with --snapshot, also print the screen's text dump
  --wait S            with --snapshot, run the main loop on the real clock for
                      S seconds before waiting for it to settle (the start-up
                      advert uncovers the home page after its show time)
  --open NAME         once the home page shows: a module code ("news", "live",
                      …) is dispatched as a tile tap, any other NAME is a
                      screen class presented over the home page (a class not
                      built yet shows its placeholder). In the window it opens
                      once the first-run guide and the start-up advert are over;
                      with --snapshot they are skipped
  --properties JSON   with --open and a screen class: a JSON object handed to
                      the class's maker as the opener's property dictionary
                      (the values a list row or a form hands the screen it
                      opens), e.g. --open NewsDetailViewController
                      --properties '{"news": {"newsId": "345", ...}}'
  --with-bar          with --open and a screen class: the stack it opens in
                      shows its navigation bar (the coach module's screens,
                      pushed in a stack with a bar of their own); without it
                      the bar is hidden, as feature screens open
  --tap X,Y           with --snapshot: once the screen has settled, a finger
                      taps it at the point (in points from the top left) and
                      it settles again, the animations it started run to
                      their end; may be given more than once
  --list              print the screens that no control of the application
                      opens (reachable with --open NAME), a note each, and exit
  --exit-when-settled start headlessly, wait until the application has
                      settled, print "settled" and exit
  --timeout S         with --snapshot or --exit-when-settled, the longest wait
                      for the application to settle, in seconds (default: 20)
  --help              show this text and exit

environment:
  QV_BACKEND_PORT     send every host to the local backend on this port
  QV_APP_ROOT         the application's home folder (Documents, Library, tmp)
  TZ                  the device's time zone ("Asia/Tokyo"); without it the
                      device stands in the service city's zone, Asia/Shanghai

Exit status: 0 on success, 1 when the snapshot could not be taken, 2 on bad
arguments, 3 when the application's home folder is not safe to use (another
user owns it or can write into it).
)";

// The application root holds the settings, the keychain and the sign-in
// record: one that another user owns or may write into is refused.
constexpr int kUnsafeRootStatus = 3;

// Whether the navigation controller a screen class opens in shows its bar.
enum class Bar { Hidden, Shown };

// What --open names: a module code, or a screen class with the opener's
// property dictionary and its bar.
struct Opening {
    std::string name;
    std::optional<ScreenTable::Properties> properties;
    Bar bar = Bar::Hidden;
};

struct Arguments {
    std::string snapshot;
    Opening open;
    std::vector<ui::Point> taps;
    bool exitWhenSettled = false;
    bool list = false;
    render::RenderOptions render;
    bool dump = false;
    double timeoutSeconds = 20;
    double waitSeconds = 0;
    bool help = false;
};

bool parseNumber(const char* text, double low, double high, double& out) {
    if (!text) return false;
    char* end = nullptr;
    const double value = std::strtod(text, &end);
    if (*end != '\0' || value < low || value > high) return false;
    out = value;
    return true;
}

// The opener's property dictionary from the command line: a JSON object,
// else nothing and `error` says why.
std::optional<base::Dictionary> parseProperties(std::string_view text, std::string& error) {
    base::json::Error reason;
    std::optional<base::Value> value = base::json::parse(text, &reason);
    if (!value) {
        error = "--properties: " + reason.description();
        return std::nullopt;
    }
    const base::Dictionary* object = value->asDictionary();
    if (!object) {
        error = "--properties: the JSON text must be an object ({\"key\": value, ...}), not " + std::string(text);
        return std::nullopt;
    }
    return *object;
}

// "X,Y" in points, else nothing.
std::optional<ui::Point> parsePoint(const char* text) {
    if (!text) return std::nullopt;
    char* end = nullptr;
    const double x = std::strtod(text, &end);
    if (end == text || *end != ',') return std::nullopt;
    const char* rest = end + 1;
    const double y = std::strtod(rest, &end);
    if (end == rest || *end != '\0') return std::nullopt;
    return ui::Point(x, y);
}

// Refuses what cannot be meant: properties or a shown bar without a screen
// class to hand them to, taps without a snapshot to take after them.
bool checkCombination(const Arguments& args, std::string& error) {
    const bool forClass = args.open.properties || args.open.bar == Bar::Shown;
    const char* option = args.open.properties ? "--properties" : "--with-bar";
    if (forClass && args.open.name.empty()) {
        error = std::string(option) + " needs --open with a screen class";
        return false;
    }
    if (forClass && HomePushModel::moduleRow(args.open.name)) {
        error = std::string(option) + " is for a screen class; \"" + args.open.name +
                "\" is a module code, which opens as its tile does";
        return false;
    }
    if (!args.taps.empty() && args.snapshot.empty()) {
        error = "--tap needs --snapshot";
        return false;
    }
    return true;
}

// False on an argument it does not know or a value it cannot read; `error`
// says what was wrong when it can say more than the usage text.
bool parse(int argc, char** argv, Arguments& args, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        if (arg == "--help" || arg == "-h") {
            args.help = true;
        } else if (arg == "--dump") {
            args.dump = true;
        } else if (arg == "--exit-when-settled") {
            args.exitWhenSettled = true;
        } else if (arg == "--list") {
            args.list = true;
        } else if (arg == "--snapshot" && value) {
            args.snapshot = value;
            ++i;
        } else if (arg == "--open" && value && *value) {
            args.open.name = value;
            ++i;
        } else if (arg == "--properties" && value) {
            args.open.properties = parseProperties(value, error);
            if (!args.open.properties) return false;
            ++i;
        } else if (arg == "--with-bar") {
            args.open.bar = Bar::Shown;
        } else if (arg == "--tap" && parsePoint(value)) {
            args.taps.push_back(*parsePoint(value));
            ++i;
        } else if (arg == "--scale" && parseNumber(value, 1, 4, args.render.scale)) {
            ++i;
        } else if (arg == "--wait" && parseNumber(value, 0, 3600, args.waitSeconds)) {
            ++i;
        } else if (arg == "--timeout" && parseNumber(value, 0, 3600, args.timeoutSeconds)) {
            ++i;
        } else {
            return false;
        }
    }
    return checkCombination(args, error);
}

void routeHostsToBackend() {
    const char* port = std::getenv("QV_BACKEND_PORT");
    if (!port || !*port) return;
    const int number = std::atoi(port);
    if (number <= 0 || number > 65535) {
        std::fprintf(stderr, "quvimarsk: ignoring QV_BACKEND_PORT=%s (not a port)\n", port);
        return;
    }
    net::HostMap::mapEveryHostTo("127.0.0.1", number);
}

// The application's launch, as the system does it: the device stands in
// the service city with the bundle's sample contacts (as a phone has some
// for the people picker to list) and its camera over a printed code, the
// screen table is filled, the shell's
// AppDelegate finishes launching and the application becomes active.
void launchApplication() {
    rt::Thread::makeCurrentThreadMain();
    routeHostsToBackend();
    placeDeviceInServiceCity();
    const char* tz = std::getenv("TZ");
    placeDeviceInZone(tz ? std::optional<std::string_view>(tz) : std::nullopt);
    sdk::AddressBook::addSampleContacts();
    media::setCameraSceneText(kCameraSceneLink);
    registerScreenMakers();
    installURLHandlers();
    ui::Application::shared().setDelegate(AppDelegate::create());
    ui::Application::shared().launch();
}

// Runs the main loop's work as it comes due until the time has passed.
void runMainLoopUntil(std::chrono::steady_clock::time_point until, const std::function<bool()>& done = {}) {
    rt::RunLoop& loop = rt::RunLoop::main();
    while (std::chrono::steady_clock::now() < until && !(done && done())) {
        loop.runPendingWork(rt::kDefaultMode);
        // Timers do not wake the wait: look again every few milliseconds.
        loop.waitForWork(rt::kDefaultMode,
                         std::min(until, std::chrono::steady_clock::now() + std::chrono::milliseconds(10)));
    }
}

// The start-up advert at the root of the window's stack, which holds the
// home page; nothing before the launch has built it.
std::shared_ptr<QVHomeLoadingADViewController> startUpAdvert() {
    auto delegate = std::dynamic_pointer_cast<AppDelegate>(ui::Application::shared().delegate());
    auto root = delegate ? delegate->rootNavigation() : nullptr;
    if (!root || root->viewControllers().empty()) return nullptr;
    return std::dynamic_pointer_cast<QVHomeLoadingADViewController>(root->viewControllers().front());
}

// Dispatches the name from the home page as a tap there would. A screen
// class asked with its bar shown opens in a stack that shows it, as the
// screens of a module with bars of their own (the coach module's) are
// pushed in theirs.
void dispatchFromHome(const Opening& open, const std::shared_ptr<ui::ViewController>& home,
                      const std::shared_ptr<ui::NavigationController>& root) {
    const ScreenTable::Properties properties = open.properties.value_or(ScreenTable::Properties{});
    if (open.bar == Bar::Shown) {
        home->presentViewController(ui::NavigationController::create(ScreenTable::makeScreen(open.name, properties)),
                                    ui::Animated::Yes);
        return;
    }
    const auto cameraAccess = [] {
        return media::CaptureDevice::authorizationStatusForMediaType(media::kMediaTypeVideo);
    };
    const bool cameraUndecided = cameraAccess() == media::AuthorizationStatus::NotDetermined;
    HomePushModel::openNamed(open.name, home, properties);
    // A module behind the camera check only asks for access on its first
    // tap; once access is given the user taps it again, and so does this.
    if (cameraUndecided && !root->presentedViewController() &&
        cameraAccess() == media::AuthorizationStatus::Authorized) {
        HomePushModel::openNamed(open.name, home, properties);
    }
}

// Opens the name over the home page, as a tap there would, and runs the main
// loop until the presentation's transition has ended. The home page is
// uncovered first: the first-run guide is closed and the start-up advert
// skipped.
bool openOverHome(const Opening& open, std::chrono::steady_clock::time_point deadline) {
    auto advert = startUpAdvert();
    std::shared_ptr<ui::ViewController> home = advert ? advert->homePageVc() : nullptr;
    auto root = advert ? advert->navigationController() : nullptr;
    if (!home || !root) {
        std::fputs("quvimarsk: no home page to open from\n", stderr);
        return false;
    }
    if (root->presentedViewController()) root->dismissViewControllerAnimated(ui::Animated::No);
    advert->toHomePage();
    dispatchFromHome(open, home, root);
    auto presenting = [&] { return root->presentedViewController() && root->presentedViewController()->isBeingPresented(); };
    runMainLoopUntil(deadline, [&] { return !presenting(); });
    return true;
}

// In the window the name opens as the person would open it: once the
// first-run guide is closed and the start-up advert has uncovered the home
// page. A timer looks a few times a second until then.
std::shared_ptr<rt::Timer> openOverHomeWhenUncovered(const Opening& open) {
    return rt::Timer::scheduledTimer(0.2, rt::Repeats::Yes, [open](rt::Timer& timer) {
        auto advert = startUpAdvert();
        auto root = advert ? advert->navigationController() : nullptr;
        if (!root || !advert->isHomePageUncovered() || root->presentedViewController()) return;
        timer.invalidate();
        dispatchFromHome(open, advert->homePageVc(), root);
    });
}

// Seconds until the last animation started so far has run (its delay and
// duration after its start); 0 when all have ended. One that would run on
// for longer than a few seconds (a spinner, a ticker) is not waited for.
double secondsLeftOfAnimations() {
    constexpr double kLongestWait = 3;
    const base::Date now = rt::now();
    double left = 0;
    for (const auto& record : ui::AnimationLog::shared().records()) {
        const double remaining = record.delay + record.duration - now.timeIntervalSinceDate(record.started);
        if (remaining <= kLongestWait) left = std::max(left, remaining);
    }
    return left;
}

// Settles, then lets the animations started meanwhile (and those their ends
// start, as a dialog's bounce does) run out, so that a snapshot shows where
// they end: their ends are timers, which settling does not wait for.
rt::SettleResult settleWithAnimations(std::chrono::steady_clock::time_point deadline) {
    rt::SettleResult settled = sdk::settleMainLoopWithPictures(deadline);
    for (double left = secondsLeftOfAnimations(); left > 0 && settled == rt::SettleResult::Settled;
         left = secondsLeftOfAnimations()) {
        if (std::chrono::steady_clock::now() >= deadline) return rt::SettleResult::TimedOut;
        runMainLoopUntil(std::min(deadline, std::chrono::steady_clock::now() +
                                                std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                    std::chrono::duration<double>(left + 0.02))));
        settled = sdk::settleMainLoopWithPictures(deadline);
    }
    return settled;
}

// Launches the application headlessly and runs its main loop until it has
// settled (or, with a warning, until the timeout), with `args.open` opened
// over the home page first when given, then each of `args.taps` tapped and
// settled after. False when it never goes idle or the
// name cannot be opened.
bool launchAndSettle(const Arguments& args) {
    render::installTreeRenderer();
    launchApplication();
    const auto deadline = std::chrono::steady_clock::now() +
                          std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                              std::chrono::duration<double>(args.timeoutSeconds));
    if (args.waitSeconds > 0) {
        runMainLoopUntil(std::chrono::steady_clock::now() +
                         std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                             std::chrono::duration<double>(args.waitSeconds)));
    }
    rt::SettleResult settled = sdk::settleMainLoopWithPictures(deadline);
    if (!args.open.name.empty() && settled != rt::SettleResult::NeverIdle) {
        if (!openOverHome(args.open, deadline)) return false;
        settled = sdk::settleMainLoopWithPictures(deadline);
        // A page that reports through a refresh (the weibo circle's list)
        // does so half a second after its load: a timer, which settling does
        // not wait for.
        constexpr double kPageRefreshWait = 0.6;
        runMainLoopUntil(std::min(deadline, std::chrono::steady_clock::now() +
                                                std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                    std::chrono::duration<double>(kPageRefreshWait))));
        settled = sdk::settleMainLoopWithPictures(deadline);
    }
    for (const ui::Point& point : args.taps) {
        if (settled == rt::SettleResult::NeverIdle) break;
        if (!ui::TouchDriver::tap(point)) {
            std::fprintf(stderr, "quvimarsk: nothing took the tap at %g,%g\n", point.x, point.y);
        }
        settled = settleWithAnimations(deadline);
    }
    switch (settled) {
        case rt::SettleResult::Settled:
            return true;
        case rt::SettleResult::TimedOut:
            std::fprintf(stderr, "quvimarsk: still busy after %.0f s: %s; picture downloads: %s\n", args.timeoutSeconds,
                         rt::describeUnsettled().c_str(),
                         sdk::WebImageManager::sharedManager().describeRunningDownloads().c_str());
            return true;
        case rt::SettleResult::NeverIdle:
            std::fputs("quvimarsk: the main loop never went idle\n", stderr);
            return false;
    }
    return false;
}

// The start-up benchmark reads the line as the moment the start ended.
int exitWhenSettled(const Arguments& args) {
    if (!launchAndSettle(args)) return 1;
    std::puts("settled");
    std::fflush(stdout);
    return 0;
}

int listNamedOnlyScreens() {
    std::puts("Screens that no control opens; `quvimarsk --open NAME` shows one:");
    for (const auto& screen : screensReachableOnlyByName()) {
        std::printf("  %-42s %.*s\n", std::string(screen.className).c_str(), static_cast<int>(screen.note.size()),
                    screen.note.data());
    }
    return 0;
}

int takeSnapshot(const Arguments& args) {
    if (!launchAndSettle(args)) return 1;
    ui::ImagePtr image = render::renderScreen(args.render);
    if (args.dump) std::fputs(render::dumpScreen().c_str(), stdout);
    if (auto error = render::writePng(*image, args.snapshot)) {
        std::fprintf(stderr, "quvimarsk: %s\n", error->c_str());
        return 1;
    }
    std::fprintf(stderr, "quvimarsk: wrote %s (%dx%d pixels)\n", args.snapshot.c_str(), image->pixelWidth(),
                 image->pixelHeight());
    return 0;
}

volatile std::sig_atomic_t stopRequested = 0;

int runUntilStopped() {
    launchApplication();
    const auto bundle = fnd::Bundle::mainBundle();
    std::fprintf(stderr, "QuviMarsk %s (%s) running; SIGINT or SIGTERM stops it.\n", bundle->shortVersion().c_str(),
                 bundle->buildVersion().c_str());
    // The handler only sets a flag (nothing else is safe in a signal
    // handler); the loop looks at it at least once a second.
    auto onSignal = [](int) { stopRequested = 1; };
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    rt::RunLoop& loop = rt::RunLoop::main();
    while (!stopRequested) {
        loop.runPendingWork(rt::kDefaultMode);
        if (!stopRequested) loop.waitForWork(rt::kDefaultMode, std::chrono::steady_clock::now() + std::chrono::seconds(1));
    }
    window::endApplication();
    return 0;
}

// --- the window -------------------------------------------------------------
// The application in a desktop window (platform/window) until it is closed;
// headless as above when no window can be opened.
int runInWindow(const Arguments& args) {
    std::string error;
    auto shown = window::ScreenWindow::open({args.render.scale}, error);
    if (!shown) {
        std::fprintf(stderr, "quvimarsk: no window (%s); running headless\n", error.c_str());
        return runUntilStopped();
    }
    render::installTreeRenderer();
    launchApplication();
    const auto bundle = fnd::Bundle::mainBundle();
    std::fprintf(stderr, "QuviMarsk %s (%s) running in a window at scale %g (%s); closing it ends the application.\n",
                 bundle->shortVersion().c_str(), bundle->buildVersion().c_str(), shown->scale(),
                 shown->scaleWasChosen() ? "the largest that fits the display; --scale S asks for another" : "asked for");
    std::shared_ptr<rt::Timer> opener;
    if (!args.open.name.empty()) opener = openOverHomeWhenUncovered(args.open);
    window::runWindow(*shown);
    if (opener) opener->invalidate();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Arguments args;
    std::string error;
    if (!parse(argc, argv, args, error)) {
        if (error.empty()) {
            std::fputs(kUsage, stderr);
        } else {
            std::fprintf(stderr, "quvimarsk: %s\n", error.c_str());
        }
        return 2;
    }
    if (args.help) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (args.list) return listNamedOnlyScreens();
    const std::string root = fnd::ApplicationRoot::path();
    if (const auto refusal = fnd::ApplicationRoot::refusalReason(root)) {
        std::fprintf(stderr,
                     "quvimarsk: refusing the application folder %s: %s. Set QV_APP_ROOT (or HOME) to a folder "
                     "of your own that only you can write.\n",
                     root.c_str(), refusal->c_str());
        return kUnsafeRootStatus;
    }
    if (args.exitWhenSettled) return exitWhenSettled(args);
    return args.snapshot.empty() ? runInWindow(args) : takeSnapshot(args);
}
