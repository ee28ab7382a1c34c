#pragma once

// What the social kit's tests start from: a temporary application root, a
// bundle of the fixture settings files with the application's pictures, the
// main loop on a virtual clock, the network clients' settings files, the
// in-process backend with the fixture OAuth provider and every host mapped to
// it, an empty cookie jar and page table, and a full-screen key window; a
// person's approval on the provider's consent page. A
// picture the screens ask for that the application lacks fails the test.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/OAuthProvider.h"
#include "backend/Server.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/testing/TempAppRoot.h"
#include "platform/net/HTTPCookieStorage.h"
#include "platform/net/HostMap.h"
#include "platform/net/URLStubs.h"
#include "platform/render/Snapshot.h"
#include "platform/testing/MainLoop.h"
#include "platform/ui/alerts/ModalStack.h"
#include "platform/ui/animation/AnimationLog.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/app/DeviceProfile.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/textinput/Keyboard.h"
#include "platform/ui/views/Window.h"
#include "platform/web/PageFixtures.h"
#include "platform/web/WebView.h"
#include "platform/web/testing/WebViewDriver.h"

namespace social_test {

inline constexpr const char* kProvider = "http://oauth.provider.test";

class SocialTest : public ::testing::Test {
protected:
    void SetUp() override {
        bundlePath = appRoot.path() + "/bundle";
        std::filesystem::create_directories(bundlePath);
        for (const auto& entry : std::filesystem::directory_iterator(QV_SOCIAL_FIXTURES)) {
            std::filesystem::copy_file(entry.path(), bundlePath + "/" + entry.path().filename().string());
        }
        // The network clients' own settings, as the application carries
        // them, and the application's pictures (linked: tests write only
        // settings files here).
        for (const auto& entry : std::filesystem::directory_iterator(QV_RESOURCES_DIR)) {
            const std::string name = entry.path().filename().string();
            const std::string target = bundlePath + "/" + name;
            if (name.ends_with("Client.plist")) std::filesystem::copy_file(entry.path(), target);
            if (name.ends_with(".png") || name.ends_with(".gif") || name.ends_with(".jpg")) {
                std::filesystem::create_symlink(entry.path(), target);
            }
        }
        fnd::Bundle::setMainBundlePath(bundlePath);
        ui::Image::clearMissingNames();
        resetSharedState();
        net::HTTPCookieStorage::sharedHTTPCookieStorage().removeAllCookies();
        net::URLStubs::clear();
        ASSERT_TRUE(server.start()) << server.lastError();
        std::string error;
        ASSERT_TRUE(backend::OAuthProvider::install(server, backend::OAuthProvider::defaultSettingsFile(), &error))
            << error;
        hosts.emplace(server.port());
        openWindow();
    }

    void TearDown() override {
        loop.settle();
        EXPECT_EQ(ui::Image::missingNames(), std::vector<std::string>{})
            << "pictures the screens asked for that the application's bundle lacks";
        ui::Image::clearMissingNames();
        window.reset();
        resetSharedState();
        net::HTTPCookieStorage::sharedHTTPCookieStorage().removeAllCookies();
        net::URLStubs::clear();
        fnd::Bundle::resetMainBundle();
    }

    // Switches the device and opens a new key window on it.
    void useDevice(const ui::DeviceProfile& profile) {
        window.reset();
        profile_.reset();
        profile_.emplace(profile);
        resetSharedState();
        openWindow();
    }

    // A settings file under `name`: the fixture `base` with `changes` applied.
    void writeSettings(const std::string& name, const std::string& base, const base::Dictionary& changes) {
        auto settings = fnd::dictionaryWithContentsOfFile(bundlePath + "/" + base + ".plist");
        ASSERT_TRUE(settings.has_value());
        for (const auto& entry : changes) settings->set(entry.key, entry.value);
        ASSERT_TRUE(fnd::writePropertyListToFile(base::Value(std::move(*settings)), bundlePath + "/" + name + ".plist",
                                                 fnd::Atomically::Yes));
    }

    // A person approves on the provider's consent page: runs the main loop
    // until a web view in the window has loaded it, then taps its "授权"
    // link with a finger. False when no consent page showed.
    bool approveConsent() {
        std::shared_ptr<web::WebView> page;
        const bool shown = loop.runUntil([&] {
            page = consentPageView(window);
            return page != nullptr;
        });
        return shown && web::WebViewDriver(page).tapLink("授权");
    }

    // The web view in `root` that shows the provider's consent page, loaded.
    static std::shared_ptr<web::WebView> consentPageView(const std::shared_ptr<ui::View>& root) {
        if (!root) return nullptr;
        if (auto page = std::dynamic_pointer_cast<web::WebView>(root)) {
            const bool consent = !page->isLoading() && page->pageTitle() == "授权登录" &&
                                 page->pageURL().rfind(kProvider, 0) == 0;
            return consent ? page : nullptr;
        }
        for (const auto& child : root->subviews()) {
            if (auto page = consentPageView(child)) return page;
        }
        return nullptr;
    }

    static render::SnapshotOptions goldenOptions() {
        render::SnapshotOptions options;
        options.goldenDir = QV_RENDER_GOLDEN_DIR;
        options.outputDir = QV_RENDER_OUTPUT_DIR;
        return options;
    }

    fnd::testing::TempAppRoot appRoot;
    testkit::MainLoop loop;
    backend::Server server;
    std::optional<net::HostMap::Scope> hosts;
    web::PageFixtures::Scope pages;
    std::string bundlePath;
    std::shared_ptr<ui::Window> window;

private:
    static void resetSharedState() {
        ui::Image::clearNamedCache();
        ui::Application::resetForTesting();
        ui::ModalStack::shared().reset();
        ui::AnimationLog::shared().clear();
        ui::Keyboard::shared().resetForTesting();
    }

    void openWindow() {
        window = ui::Window::createFullScreen();
        window->setBackgroundColor(ui::Color::whiteColor());
        window->makeKeyAndVisible();
    }

    std::optional<ui::ScopedDeviceProfile> profile_;
};

}  // namespace social_test
