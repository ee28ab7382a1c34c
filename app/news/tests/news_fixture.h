#pragma once

// The fixture of the news screens' tests: the kit's screen fixture (a fresh
// application root, the main loop on a virtual clock, a full-screen key
// window) with the repository's resources as the bundle (the news artwork
// and the database schema), the local backend on port 0 with its reply
// folder and every host mapped to it, and the shared objects the news
// screens touch reset after each test.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/kit/nav/NotBuiltYetViewController.h"
#include "app/kit/nav/ScreenTable.h"
#include "app/kit/tests/kit_test_support.h"
#include "app/network/ReachabilityManager.h"
#include "app/network/ServerSettings.h"
#include "app/news/NewsScreens.h"
#include "app/storage/GlobalStatus.h"
#include "app/storage/HomeAdJumpSingleton.h"
#include "app/storage/Resource.h"
#include "backend/Envelope.h"
#include "backend/Server.h"
#include "platform/net/HostMap.h"
#include "platform/render/Snapshot.h"
#include "platform/sdk/StandInLog.h"
#include "platform/sdk/analytics/AppAnalytics.h"
#include "platform/sdk/imagecache/ImageCache.h"
#include "platform/sdk/imagecache/WebImageManager.h"
#include "platform/sdk/reachability/Reachability.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/drivers/AlertDriver.h"

namespace news_test {

// A reply in the servers' envelope around `data` (JSON text).
inline backend::Reply envelopeReply(const std::string& dataJson) {
    return backend::Reply::json(R"({"errorCode":0,"errorMsg":"","data":)" + dataJson + "}");
}

// A reply the client sees as a failed transfer.
inline backend::Reply brokenReply() { return backend::Reply{.fault = backend::Fault::CloseWithoutReply}; }

class NewsScreenTest : public kit_test::ScreenTest {
protected:
    void SetUp() override {
        ServerSettings::resetToDefaults();
        ASSERT_TRUE(server.start()) << server.lastError();
        hosts.emplace(server.port());
        openAppScreen(QV_RESOURCES_DIR);
        registerNewsScreens();
    }

    void TearDown() override {
        loop.settle();
        // A picture still on its way would answer a later test's loop.
        sdk::WebImageManager::sharedManager().cancelAll();
        kit_test::ScreenTest::TearDown();
        resetState();
        Resource::freeResource();
        GlobalStatus::reset();
    }

    void resetState() override {
        kit_test::ScreenTest::resetState();
        ScreenTable::resetForTesting();
        sdk::StandInLog::shared().clear();
        sdk::AppAnalytics::resetForTesting();
        sdk::Reachability::resetSimulation();
        sdk::ImageCache::sharedImageCache().clearMemory();
        ReachabilityManager::sharedInstance()->setStatus(true);
        HomeAdJumpSingleton::getInstance().setCurrentJumpType(HomeAdJumpSingleton::kHomeDefaultJumpType);
    }

    // A host screen in a navigation stack with a hidden bar, in the key
    // window: what presents the screens the lists open.
    std::shared_ptr<ui::ViewController> openHost() {
        auto host = ui::ViewController::create();
        navigation = ui::NavigationController::create(host);
        navigation->setNavigationBarHidden(true);
        window->setRootViewController(navigation);
        return host;
    }

    // Presents `screen` over a fresh host, as the dispatcher does, and lets
    // the presentation finish.
    std::shared_ptr<ui::ViewController> present(const std::shared_ptr<ui::ViewController>& screen) {
        auto host = openHost();
        auto wrapper = ui::NavigationController::create(screen);
        wrapper->setNavigationBarHidden(true);
        host->presentViewController(wrapper, ui::Animated::No);
        return host;
    }

    // The requests the server has seen for a path, in order.
    std::vector<backend::RecordedRequest> requestsFor(const std::string& path) const {
        std::vector<backend::RecordedRequest> found;
        for (auto& request : server.requests()) {
            if (request.path() == path) found.push_back(request);
        }
        return found;
    }

    // The query value of a recorded request, or "" without one.
    static std::string queryValue(const backend::RecordedRequest& request, const std::string& key) {
        for (const auto& [name, value] : request.queryPairs()) {
            if (name == key) return value;
        }
        return {};
    }

    // Waits until every reply and every picture has arrived and the main
    // loop is drained.
    void settle() { settleWithPictures(); }

    // The class a presented placeholder stands for, or "" when what is
    // presented is no placeholder.
    static std::string placeholderClassOf(const std::shared_ptr<ui::ViewController>& presented) {
        auto screen = presented;
        if (auto stack = std::dynamic_pointer_cast<ui::NavigationController>(screen)) {
            screen = stack->viewControllers().empty() ? nullptr : stack->viewControllers().front();
        }
        auto placeholder = std::dynamic_pointer_cast<NotBuiltYetViewController>(screen);
        return placeholder ? placeholder->screenClassName() : std::string();
    }

    static std::vector<std::string> visibleAlertMessages() {
        std::vector<std::string> messages;
        for (const auto& alert : ui::AlertDriver::visible()) messages.push_back(alert.message);
        return messages;
    }

    backend::Server server;
    std::optional<net::HostMap::Scope> hosts;
    std::shared_ptr<ui::NavigationController> navigation;
};

}  // namespace news_test
