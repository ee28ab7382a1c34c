#pragma once

// The fixture of the shell's tests: the kit's screen fixture (a fresh
// application root, the main loop on a virtual clock, a full-screen key
// window) with the repository's resources as the bundle (the home page's
// artwork), the local backend on port 0 with its reply folder and every
// host mapped to it, and every shared object the shell touches reset.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/kit/nav/ScreenTable.h"
#include "app/kit/tests/kit_test_support.h"
#include "app/network/ReachabilityManager.h"
#include "app/network/ServerSettings.h"
#include "app/shell/home/QVHomePageViewController.h"
#include "app/shell/launch/SystemConfiguration.h"
#include "app/storage/HomeAdJumpSingleton.h"
#include "backend/Server.h"
#include "platform/base/Json.h"
#include "platform/foundation/Bundle.h"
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
#include "platform/sdk/push/PushService.h"
#include "platform/sdk/share/ShareClient.h"
#include "platform/testing/MainLoop.h"
#include "platform/ui/alerts/ModalStack.h"
#include "platform/ui/animation/AnimationLog.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/app/DeviceProfile.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/views/Window.h"

namespace shell_test {

// A reply in the servers' envelope around `data` (JSON text).
inline backend::Reply envelopeReply(const std::string& dataJson) {
    return backend::Reply::json(R"({"errorCode":0,"errorMsg":"","data":)" + dataJson + "}");
}

class ShellTest : public kit_test::ScreenTest {
protected:
    void SetUp() override {
        ServerSettings::resetToDefaults();
        ASSERT_TRUE(server.start()) << server.lastError();
        hosts.emplace(server.port());
        openScreen(QV_RESOURCES_DIR);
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
        sdk::ImageCache::sharedImageCache().clearMemory();
        media::AudioSession::resetForTesting();
        ReachabilityManager::sharedInstance()->setStatus(true);
        SystemConfiguration::getInstance().setDefaults();
        HomeAdJumpSingleton::getInstance().setCurrentJumpType(0);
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
    // loop is drained. A picture download in flight is not background work
    // of the main loop, so it is waited for on its own.
    void settle() {
        auto& pictures = sdk::WebImageManager::sharedManager();
        ASSERT_TRUE(loop.settle());
        while (pictures.runningDownloads() > 0) {
            ASSERT_TRUE(loop.runUntil([&] { return pictures.runningDownloads() == 0; }));
            ASSERT_TRUE(loop.settle());
        }
    }

    backend::Server server;
    std::optional<net::HostMap::Scope> hosts;
    std::shared_ptr<ui::NavigationController> navigation;
};

}  // namespace shell_test
