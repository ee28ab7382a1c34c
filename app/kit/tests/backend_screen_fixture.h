#pragma once

// The base of the feature screens' fixtures that talk to the local backend:
// the kit's screen fixture (fresh application root, virtual-clock main loop,
// full-screen key window) with the backend on port 0 and every host mapped
// to it. A fixture writes its artwork in writeArtwork(); showInNavigation()
// puts a screen in the key window as the root of a stack with a hidden bar;
// requestsFor() reads what the backend saw. A program that includes this
// links backend.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/kit/tests/kit_test_support.h"
#include "app/network/ServerSettings.h"
#include "backend/Server.h"
#include "platform/net/HostMap.h"
#include "platform/ui/controllers/NavigationController.h"

namespace kit_test {

class BackendScreenTest : public ScreenTest {
protected:
    void SetUp() override {
        ServerSettings::resetToDefaults();
        ASSERT_TRUE(server.start()) << server.lastError();
        hosts.emplace(server.port());
        writeArtwork(makeBundleFolder());
        openScreen(bundlePath);
    }

    void TearDown() override {
        loop.settle();
        navigation.reset();
        ScreenTest::TearDown();
        resetState();
    }

    // The screens' pictures, written into the bundle folder before it opens.
    virtual void writeArtwork(const std::string& folder) = 0;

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

    backend::Server server;
    std::optional<net::HostMap::Scope> hosts;
    std::shared_ptr<ui::NavigationController> navigation;
};

}  // namespace kit_test
