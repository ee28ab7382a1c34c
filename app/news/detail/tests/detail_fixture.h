#pragma once

// The fixture of the news item page, advert page, comment list and report
// screen tests: the backend fixture (the local backend on port 0, every host
// mapped to it, a full-screen key window, the main loop on a virtual clock)
// with the news community's comment and favourite stores installed, the
// screens of this library in the screen table, over the application's own
// bundle (its pictures and database schema) and bar background.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/kit/nav/NotBuiltYetViewController.h"
#include "app/kit/nav/ScreenTable.h"
#include "app/kit/nav/WebLinkPolicy.h"
#include "app/kit/tests/backend_screen_fixture.h"
#include "app/network/ReachabilityManager.h"
#include "app/news/detail/NewsDetailScreens.h"
#include "app/share/QVShareCenter.h"
#include "app/storage/GlobalStatus.h"
#include "app/storage/Resource.h"
#include "backend/NewsCommunity.h"
#include "platform/base/Json.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/media/PhotoAlbum.h"
#include "platform/sdk/StandInLog.h"
#include "platform/sdk/analytics/AppAnalytics.h"
#include "platform/sdk/imagecache/ImageCache.h"
#include "platform/sdk/imagecache/WebImageManager.h"
#include "platform/sdk/openurl/OpenURL.h"
#include "platform/sdk/reachability/Reachability.h"
#include "platform/sdk/toast/Toast.h"
#include "platform/ui/alerts/ModalStack.h"
#include "platform/ui/drivers/AlertDriver.h"
#include "platform/ui/textinput/Keyboard.h"
#include "platform/web/PageFixtures.h"
#include "platform/web/WebView.h"

namespace detail_test {

// The JSON body of a recorded request as a dictionary (empty when it is
// none).
inline base::Dictionary jsonBodyOf(const backend::RecordedRequest& request) {
    auto parsed = base::json::parse(request.body);
    if (!parsed || !parsed->isDictionary()) return {};
    return *parsed->asDictionary();
}

// A form body's pairs as name → value.
inline base::Dictionary formOf(const backend::RecordedRequest& request) {
    base::Dictionary pairs;
    for (const auto& [name, value] : request.formPairs()) pairs.set(name, value);
    return pairs;
}

class DetailTest : public kit_test::BackendScreenTest {
protected:
    void SetUp() override {
        kit_test::BackendScreenTest::SetUp();
        backend::NewsCommunity::install(server);
        registerNewsDetailScreens();
    }

    void TearDown() override {
        loop.settle();
        sdk::WebImageManager::sharedManager().cancelAll();
        kit_test::BackendScreenTest::TearDown();
    }

    std::optional<std::string> appBundle() override { return QV_RESOURCES_DIR; }

    void resetState() override {
        kit_test::BackendScreenTest::resetState();
        ScreenTable::resetForTesting();
        WebLinkPolicy::reset();
        GlobalStatus::reset();
        Resource::freeResource();
        fnd::UserDefaults::resetStandardUserDefaults();
        QVShareCenter::resetForTesting();
        sdk::StandInLog::shared().clear();
        sdk::AppAnalytics::resetForTesting();
        sdk::Toast::clearRecord();
        sdk::OpenURL::reset();
        sdk::OpenURL::install();
        sdk::Reachability::resetSimulation();
        sdk::ImageCache::sharedImageCache().clearMemory();
        media::PhotoAlbum::resetForTesting();
        ReachabilityManager::sharedInstance()->setStatus(true);
        // A comment panel leaves the keyboard up, over the lower rows.
        ui::Keyboard::shared().resetForTesting();
    }

    // A host screen at the root of the window's stack, settled: what
    // presents the screen under test.
    std::shared_ptr<ui::ViewController> openHost() {
        host = ui::ViewController::create();
        showInNavigation(host);
        return host;
    }

    // Presents `screen` over a fresh host and lets the presentation and the
    // first replies finish.
    void presentOverHost(const std::shared_ptr<ui::ViewController>& screen) {
        openHost();
        host->presentViewController(screen, ui::Animated::No);
        settleWithPictures();
    }

    // Lets animated presentations and dismissals finish (they end on the
    // virtual clock) and settles.
    void finishTransitions() {
        loop.advance(1.0);
        settleWithPictures();
    }

    // Waits until the web view has finished its load (a page load is no
    // background work of the main loop), then settles.
    void waitForPage(const std::shared_ptr<web::WebView>& page) {
        ASSERT_TRUE(loop.runUntil([&] { return !page->isLoading(); }));
        settleWithPictures();
    }

    // Writes the personal-information record (a signed-in user with more
    // than an id).
    static void writeUser(const base::Dictionary& values) {
        ASSERT_TRUE(fnd::writePropertyListToFile(base::Value(values),
                                                 InforResource::dataFilePath(InforResource::kPersonalInfoFileName),
                                                 fnd::Atomically::Yes));
    }

    // The class a presented placeholder stands for ("" for none).
    static std::string placeholderClassOf(std::shared_ptr<ui::ViewController> screen) {
        if (auto stack = std::dynamic_pointer_cast<ui::NavigationController>(screen)) {
            screen = stack->viewControllers().empty() ? nullptr : stack->viewControllers().front();
        }
        auto placeholder = std::dynamic_pointer_cast<NotBuiltYetViewController>(screen);
        return placeholder ? placeholder->screenClassName() : std::string();
    }

    static std::vector<std::string> alertMessages() {
        std::vector<std::string> messages;
        for (const auto& alert : ui::AlertDriver::visible()) messages.push_back(alert.message);
        return messages;
    }

    web::PageFixtures::Scope fixtures;
    std::shared_ptr<ui::ViewController> host;
};

}  // namespace detail_test
