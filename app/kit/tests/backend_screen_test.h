#pragma once

// A feature screen's test against the local backend: the kit's screen
// fixture plus the backend on port 0 with every host mapped to it, the
// settings at their defaults, the screen shown as the root of a navigation
// stack with a hidden bar, a signed-in user, the requests the server saw
// for a path, and the screen table, stand-in log and toasts reset.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/account/InforResource.h"
#include "app/kit/nav/ScreenTable.h"
#include "app/kit/tests/kit_test_support.h"
#include "app/network/ServerSettings.h"
#include "backend/Server.h"
#include "platform/foundation/PropertyList.h"
#include "platform/net/HostMap.h"
#include "platform/sdk/StandInLog.h"
#include "platform/sdk/toast/Toast.h"
#include "platform/ui/controllers/NavigationController.h"

namespace kit_test {

class BackendScreenTest : public ScreenTest {
protected:
    void TearDown() override {
        loop.settle();
        navigation.reset();
        ScreenTest::TearDown();
        resetState();
    }

    // Also the screen table, the stand-ins' log and the toasts.
    void resetState() override {
        ScreenTest::resetState();
        ScreenTable::resetForTesting();
        sdk::StandInLog::shared().clear();
        sdk::Toast::clearRecord();
    }

    // The settings at their defaults and the backend running; call first in SetUp.
    void startBackend() {
        ServerSettings::resetToDefaults();
        ASSERT_TRUE(server.start()) << server.lastError();
        hosts.emplace(server.port());
    }

    // The screen as the root of a navigation stack with a hidden bar, in
    // the key window, settled.
    void showInNavigation(const std::shared_ptr<ui::ViewController>& screen) {
        navigation = ui::NavigationController::create(screen);
        navigation->setNavigationBarHidden(true);
        window->setRootViewController(navigation);
        ASSERT_TRUE(loop.settle());
    }

    // Signs a user in by writing the personal-information file.
    static void signIn(const std::string& userId) {
        ASSERT_TRUE(fnd::writePropertyListToFile(base::Value(base::Dictionary{{"userId", userId}}),
                                                 InforResource::dataFilePath(InforResource::kPersonalInfoFileName),
                                                 fnd::Atomically::Yes));
    }

    // The requests the server has seen for a path, in order.
    std::vector<backend::RecordedRequest> requestsFor(const std::string& path) const {
        std::vector<backend::RecordedRequest> found;
        for (auto& request : server.requests()) {
            if (request.path() == path) found.push_back(request);
        }
        return found;
    }

    // Their query pairs, as name → value.
    std::vector<base::Dictionary> queriesFor(const std::string& path) const {
        std::vector<base::Dictionary> seen;
        for (const auto& request : requestsFor(path)) {
            base::Dictionary pairs;
            for (const auto& [name, value] : request.queryPairs()) pairs.set(name, value);
            seen.push_back(std::move(pairs));
        }
        return seen;
    }

    backend::Server server;
    std::optional<net::HostMap::Scope> hosts;
    std::shared_ptr<ui::NavigationController> navigation;
};

}  // namespace kit_test
