#pragma once

// The fixture of the shell's tests: the kit's screen fixture (a fresh
// application root, the main loop on a virtual clock, a full-screen key
// window) with the repository's resources as the bundle (the home page's
// artwork), the local backend on port 0 with its reply folder and every
// host mapped to it, and every shared object the shell touches reset.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/account/record/InforResource.h"
#include "app/kit/gallery/VekTaGalleryViewController.h"
#include "app/kit/nav/ScreenTable.h"
#include "app/location/LocationManager.h"
#include "app/kit/tests/kit_test_support.h"
#include "app/network/ReachabilityManager.h"
#include "app/network/ServerSettings.h"
#include "app/shell/home/QVHomePageViewController.h"
#include "app/shell/launch/AppDelegate.h"
#include "app/shell/launch/SystemConfiguration.h"
#include "app/shell/web/QVNewWebViewController.h"
#include "app/storage/HomeAdJumpSingleton.h"
#include "app/storage/QVDataSingleton.h"
#include "app/util/AuthBase64.h"
#include "app/util/AuthcodeKeys.h"
#include "app/util/TextURLConversions.h"
#include "backend/Server.h"
#include "platform/base/Json.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/testing/TempAppRoot.h"
#include "platform/media/AudioSession.h"
#include "platform/net/HostMap.h"
#include "platform/render/Snapshot.h"
#include "platform/sdk/StandInLog.h"
#include "platform/sdk/analytics/AppAnalytics.h"
#include "platform/sdk/analytics/EventAnalytics.h"
#include "platform/sdk/imagecache/ImageCache.h"
#include "platform/sdk/imagecache/WebImageManager.h"
#include "platform/sdk/location/LocationServices.h"
#include "platform/sdk/push/PushService.h"
#include "platform/sdk/payment/AlipayClient.h"
#include "platform/sdk/payment/UnionPayClient.h"
#include "platform/sdk/share/ShareClient.h"
#include "platform/testing/MainLoop.h"
#include "platform/ui/alerts/ModalStack.h"
#include "platform/ui/animation/AnimationLog.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/app/DeviceProfile.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/views/Window.h"
#include "platform/web/testing/WebViewDriver.h"

namespace shell_test {

// A reply in the servers' envelope around `data` (JSON text).
inline backend::Reply envelopeReply(const std::string& dataJson) {
    return backend::Reply::json(R"({"errorCode":0,"errorMsg":"","data":)" + dataJson + "}");
}

// Whether a run starts in a fresh application folder or in the one an
// earlier run of the same name left.
enum class AppFolder { Fresh, Kept };

// Runs `scripts/run-app` (the backend of this build, then the application
// in snapshot mode) in the application folder under the test output folder
// `name`, with the further arguments, and reads the PNG it wrote (`shot`
// names it). Nothing (with the failure recorded) when it did not succeed.
inline ui::ImagePtr runAppSnapshot(const std::string& name, const std::string& arguments = {},
                                   AppFolder appFolder = AppFolder::Fresh, const std::string& shot = "screen") {
    const std::filesystem::path folder = std::filesystem::path(QV_RENDER_OUTPUT_DIR) / name;
    if (appFolder == AppFolder::Fresh) std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "root");
    const std::string png = (folder / (shot + ".png")).string();
    const std::string log = (folder / (shot + ".log.txt")).string();
    const std::string command = "QV_APP_ROOT='" + (folder / "root").string() + "' '" QV_RUN_APP "' '" QV_BUILD_DIR
                                "' --snapshot '" + png + "' " + arguments + " > '" + log + "' 2>&1";
    if (std::system(command.c_str()) != 0) {
        ADD_FAILURE() << "the application failed; see " << log;
        return nullptr;
    }
    auto bytes = fnd::dataWithContentsOfFile(png);
    if (!bytes) {
        ADD_FAILURE() << "no picture at " << png;
        return nullptr;
    }
    return ui::Image::imageWithData(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), 2.0);
}

// Where the shell's golden pictures live and where mismatches are written.
inline render::SnapshotOptions shellGoldenOptions() {
    render::SnapshotOptions options;
    options.goldenDir = QV_RENDER_GOLDEN_DIR;
    options.outputDir = QV_RENDER_OUTPUT_DIR;
    return options;
}

class ShellTest : public kit_test::ScreenTest {
protected:
    void SetUp() override {
        ServerSettings::resetToDefaults();
        ASSERT_TRUE(server.start()) << server.lastError();
        hosts.emplace(server.port());
        openAppScreen(QV_RESOURCES_DIR);
    }

    void TearDown() override {
        loop.settle();
        kit_test::ScreenTest::TearDown();
        resetState();
    }

    void resetState() override {
        kit_test::ScreenTest::resetState();
        ScreenTable::resetForTesting();
        sdk::StandInLog::shared().clear();
        sdk::EventAnalytics::resetForTesting();
        sdk::AppAnalytics::resetForTesting();
        sdk::PushService::resetForTesting();
        sdk::ChannelPushService::resetForTesting();
        sdk::ShareClient::shared().resetForTesting();
        // A launch points the payment clients at the providers' servers.
        sdk::AlipayClient::defaultService().resetForTesting();
        sdk::UnionPayClient::shared().resetForTesting();
        sdk::ImageCache::sharedImageCache().clearMemory();
        media::AudioSession::resetForTesting();
        // A launch gives every web view the application's page panels.
        web::JavaScriptPanels::reset();
        // ... and every picture gallery the share centre's sheet.
        VekTaGalleryViewController::setDefaultShareHandler({});
        ReachabilityManager::sharedInstance()->setStatus(true);
        SystemConfiguration::getInstance().setDefaults();
        HomeAdJumpSingleton::getInstance().setCurrentJumpType(0);
        // The launch starts the shared location service; the next test's
        // device has no position until the test gives it one.
        LocationManager::freeManager();
        sdk::LocationServices::shared().resetForTesting();
    }

    // The home page as the root of a navigation stack with a hidden bar, in
    // the key window, loaded and appearing.
    std::shared_ptr<QVHomePageViewController> openHome() {
        auto home = QVHomePageViewController::create();
        navigation = ui::NavigationController::create(home);
        navigation->setNavigationBarHidden(true);
        window->setRootViewController(navigation);
        return home;
    }

    // The device identifier the dispatcher and the web pages see, and the
    // MD5 hex of it.
    static constexpr const char* kDeviceUUID = "0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9";
    static constexpr const char* kDeviceUUIDDigest = "ee4bd0bbacd60d1abdd5e6676a30f1ab";

    // A plain screen as the root of a navigation stack with a hidden bar in
    // the key window, for the dispatcher to present over, on a device with
    // a known identifier.
    void openPresenter() {
        presenter = ui::ViewController::create();
        navigation = ui::NavigationController::create(presenter);
        navigation->setNavigationBarHidden(true);
        window->setRootViewController(navigation);
        QVDataSingleton::getInstance().setUUID(std::string(kDeviceUUID));
        settle();
    }

    static void signIn(const std::string& uid, const std::string& name = "13800000000",
                       const std::string& session = "S1") {
        ASSERT_TRUE(InforResource::writePersonalInfoFile(
            base::Dictionary{{"userId", uid}, {"username", name}, {"sessionid", session}}));
    }

    // Runs the clock past a transition and waits for what it started.
    void finishTransitions() {
        loop.advance(1);
        settle();
    }

    // Waits until the container's signing and page loads are over: a page
    // load is not background work of the main loop, so it is waited for on
    // its own.
    void waitForPage(QVNewWebViewController& page) {
        settle();
        ASSERT_TRUE(loop.runUntil([&] { return !page.webview() || !page.webview()->isLoading(); }));
        settle();
    }

    // Waits until a web view's page has loaded and what it started is over.
    void waitForLoad(const std::shared_ptr<web::WebView>& page) {
        settle();
        ASSERT_TRUE(loop.runUntil([&] { return !page->isLoading(); }));
        settle();
    }
    // Follows a link of the page by its text, then waits for the page and
    // the transitions it started.
    void click(const std::shared_ptr<web::WebView>& page, std::string_view link) {
        ASSERT_TRUE(web::WebViewDriver(page).clickLink(link)) << link;
        waitForLoad(page);
        finishTransitions();
    }

    // The sign-in text that the parameter ("authcode=", "code=") of a
    // request target carries, decoded with the web login key; nothing
    // without the parameter or for a text that does not decode.
    static std::optional<std::string> signInTextIn(const std::string& target, std::string_view parameter) {
        const std::size_t at = target.find(parameter);
        if (at == std::string::npos) return std::nullopt;
        auto code = VekEncodingAdditon::URLDecodedString001(target.substr(at + parameter.size()));
        if (!code) return std::nullopt;
        return AuthBase64::authCodeDecoded(*code, AuthcodeKeys::webLoginKey());
    }

    // The requests the server has seen for a path, in order.
    std::vector<backend::RecordedRequest> requestsFor(const std::string& path) const {
        std::vector<backend::RecordedRequest> found;
        for (auto& request : server.requests()) {
            if (request.path() == path) found.push_back(request);
        }
        return found;
    }

    // The JSON body of a request as a dictionary (empty when it is not one).
    static base::Dictionary bodyOf(const backend::RecordedRequest& request) {
        auto value = base::json::parse(request.body);
        const base::Dictionary* dictionary = value ? value->asDictionary() : nullptr;
        return dictionary ? *dictionary : base::Dictionary();
    }

    // Waits until every reply and every picture has arrived and the main
    // loop is drained.
    void settle() { settleWithPictures(); }

    backend::Server server;
    std::optional<net::HostMap::Scope> hosts;
    std::shared_ptr<ui::NavigationController> navigation;
    std::shared_ptr<ui::ViewController> presenter;
};

// The shell fixture with a headless launch of a fresh application delegate
// and a bundle of a chosen short version.
class LaunchingShellTest : public ShellTest {
protected:
    // Launches with a fresh delegate and waits for the launch's requests.
    std::shared_ptr<AppDelegate> launch(const base::Value& options = {}) {
        auto delegate = AppDelegate::create();
        ui::Application::shared().setDelegate(delegate);
        EXPECT_TRUE(ui::Application::shared().launch(options));
        settle();
        return delegate;
    }

    // A bundle whose short version is `version`, with the application's
    // pictures.
    void useBundleVersion(const std::string& version) {
        const std::string folder = appRoot.path() + "/bundle-" + version;
        std::filesystem::create_directories(folder);
        base::Dictionary info{{"CFBundleIdentifier", "com.QVBelvoTV.app"}, {"CFBundleShortVersionString", version}};
        ASSERT_TRUE(fnd::writePropertyListToFile(base::Value(info), folder + "/Info.plist", fnd::Atomically::Yes));
        kit_test::linkAppPictures(folder, QV_RESOURCES_DIR);
        fnd::Bundle::setMainBundlePath(folder);
    }
};

}  // namespace shell_test
