#pragma once

// The fixture of the sign-in screen's tests: the kit's screen fixture (a
// fresh application root, the main loop on a virtual clock, a full-screen
// key window) with the repository's resources as the bundle, the local
// backend on port 0 with its reply folder and every host mapped to it, a
// feature screen as the window's root to open the sign-in over, and every
// shared object the screen touches reset.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/account/record/InforResource.h"
#include "app/account/signin/NewLoginViewController.h"
#include "app/kit/nav/ScreenTable.h"
#include "app/kit/tests/kit_test_support.h"
#include "app/network/ServerSettings.h"
#include "backend/Server.h"
#include "platform/base/Json.h"
#include "platform/foundation/Keychain.h"
#include "platform/foundation/PropertyList.h"
#include "platform/net/HostMap.h"
#include "platform/sdk/StandInLog.h"
#include "platform/sdk/analytics/AppAnalytics.h"
#include "platform/sdk/push/PushService.h"
#include "platform/sdk/reachability/Reachability.h"
#include "platform/sdk/share/ShareClient.h"
#include "platform/sdk/toast/Toast.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/drivers/TextInputDriver.h"
#include "platform/ui/drivers/TouchDriver.h"
#include "platform/ui/drivers/ViewQuery.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/Label.h"
#include "platform/ui/views/Window.h"

namespace signin_test {

// The account the local backend knows, with its password.
inline constexpr const char* kKnownAccount = "13800138000";
inline constexpr const char* kKnownPassword = "qv123456";
// What a modal presentation or dismissal takes on the main clock, and a
// little more.
inline constexpr double kModalSeconds = 0.5;

class SignInTest : public kit_test::ScreenTest {
protected:
    void SetUp() override {
        ServerSettings::resetToDefaults();
        ASSERT_TRUE(server.start()) << server.lastError();
        hosts.emplace(server.port());
        openAppScreen(QV_RESOURCES_DIR);
        feature = ui::ViewController::create();
        window->setRootViewController(feature);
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
        sdk::AppAnalytics::resetForTesting();
        sdk::ChannelPushService::resetForTesting();
        sdk::ShareClient::shared().resetForTesting();
        sdk::Toast::clearRecord();
        sdk::Reachability::setSimulatedStatus(sdk::NetworkStatus::ReachableViaWiFi);
        ServerSettings::resetToDefaults();
    }

    // The sign-in screen presented over the feature in the navigation
    // controller it makes for itself (backType 0).
    std::shared_ptr<NewLoginViewController> presentSignIn(bool fromFeature = true) {
        auto screen = NewLoginViewController::init();
        screen->setBackType(NewLoginViewController::kBackDismiss);
        screen->setIsComeFromTraffic(fromFeature);
        feature->presentViewController(screen->ownNavigationController(), ui::Animated::Yes);
        loop.advance(kModalSeconds);
        return screen;
    }

    // The sign-in screen pushed onto a navigation stack whose first screen
    // is `first` (backType 1).
    std::shared_ptr<NewLoginViewController> pushSignIn() {
        first = ui::ViewController::create();
        navigation = ui::NavigationController::create(first);
        navigation->setNavigationBarHidden(true);
        window->setRootViewController(navigation);
        auto screen = NewLoginViewController::init();
        screen->leaveOwnNavigationController();
        screen->setBackType(NewLoginViewController::kBackPop);
        navigation->pushViewController(screen, ui::Animated::Yes);
        loop.advance(ui::NavigationController::kTransitionDuration);
        return screen;
    }

    // The sign-in screen's view inside the feature's (backType 2).
    std::shared_ptr<NewLoginViewController> embedSignIn() {
        auto screen = NewLoginViewController::init();
        screen->leaveOwnNavigationController();
        screen->setBackType(NewLoginViewController::kBackRemoveView);
        window->setRootViewController(feature);
        feature->view()->addSubview(screen->view());
        return screen;
    }

    // Types into the two fields as the user does.
    void fill(NewLoginViewController& screen, const std::string& account, const std::string& password) {
        if (!account.empty()) ui::TextInputDriver::type(screen.accountName(), account);
        if (!password.empty()) ui::TextInputDriver::type(screen.passworduser(), password);
    }

    // Taps the screen's button with that title.
    void tap(NewLoginViewController& screen, const std::string& title) {
        auto button = ui::query::find<ui::Button>(screen.view(), title);
        ASSERT_TRUE(button) << title;
        ASSERT_TRUE(ui::TouchDriver::tap(*button)) << title;
    }

    // Waits until the sign-in's worker thread and its reply are done, then
    // lets the screen's animations end.
    void settle(double seconds = kModalSeconds) {
        ASSERT_TRUE(loop.settle());
        loop.advance(seconds);
        ASSERT_TRUE(loop.settle());
    }

    // The message of the error panel on show, or nothing.
    static std::optional<std::string> errorMessage(NewLoginViewController& screen) {
        if (!screen.errorView() || !screen.errorView()->superview()) return std::nullopt;
        return screen.errorView()->content()->text();
    }

    std::vector<backend::RecordedRequest> requestsFor(const std::string& path) const {
        std::vector<backend::RecordedRequest> found;
        for (auto& request : server.requests()) {
            if (request.path() == path) found.push_back(request);
        }
        return found;
    }

    // The personal-information file as it lies on disk (empty when absent).
    static base::Dictionary recordFile() {
        return fnd::dictionaryWithContentsOfFile(InforResource::dataFilePath(InforResource::kPersonalInfoFileName))
            .value_or(base::Dictionary());
    }

    backend::Server server;
    std::optional<net::HostMap::Scope> hosts;
    std::shared_ptr<ui::ViewController> feature;
    std::shared_ptr<ui::ViewController> first;
    std::shared_ptr<ui::NavigationController> navigation;
};

}  // namespace signin_test
