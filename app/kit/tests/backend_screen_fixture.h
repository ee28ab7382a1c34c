#pragma once

// The base of the feature screens' fixtures that talk to the local backend:
// the kit's screen fixture (fresh application root, virtual-clock main loop,
// full-screen key window) with the backend on port 0 and every host mapped
// to it. A fixture names its bundle in appBundle(); showInNavigation()
// puts a screen in the key window as the root of a stack with a hidden bar;
// requestsFor() and queriesFor() read what the backend saw; signIn() writes
// a signed-in user. A program that includes this links backend.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/account/record/InforResource.h"
#include "app/kit/tests/kit_test_support.h"
#include "app/network/ServerSettings.h"
#include "backend/Server.h"
#include "platform/foundation/PropertyList.h"
#include "platform/net/HostMap.h"
#include "platform/ui/controllers/NavigationController.h"

namespace kit_test {

class BackendScreenTest : public ScreenTest {
protected:
    void SetUp() override {
        startBackend();
        if (auto resources = appBundle()) {
            openAppScreen(*resources);
            return;
        }
        openScreen(makeBundleFolder());
    }

    void TearDown() override {
        loop.settle();
        navigation.reset();
        ScreenTest::TearDown();
        resetState();
    }

    // The application's own bundle folder (QV_RESOURCES_DIR, or a folder
    // of its pictures from makeAppPicturesFolder) when the screens open
    // over it and the application's appearance (openAppScreen); otherwise
    // (tests of requests alone) they open over an empty bundle folder.
    virtual std::optional<std::string> appBundle() { return std::nullopt; }

    // The settings at their defaults and the backend running (SetUp's
    // first step, for fixtures that set up in their own order).
    void startBackend() {
        ServerSettings::resetToDefaults();
        ASSERT_TRUE(server.start()) << server.lastError();
        hosts.emplace(server.port());
    }

    // Signs a user in by writing the personal-information file.
    static void signIn(const std::string& userId) {
        ASSERT_TRUE(fnd::writePropertyListToFile(base::Value(base::Dictionary{{"userId", userId}}),
                                                 InforResource::dataFilePath(InforResource::kPersonalInfoFileName),
                                                 fnd::Atomically::Yes));
    }

    // The screen as the root of a navigation stack with a hidden bar, in
    // the key window, settled.
    void showInNavigation(const std::shared_ptr<ui::ViewController>& screen) {
        navigation = ui::NavigationController::create(screen);
        navigation->setNavigationBarHidden(true);
        window->setRootViewController(navigation);
        ASSERT_TRUE(loop.settle());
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
