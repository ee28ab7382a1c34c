#pragma once

// The fixture of the transit screens' tests: the kit's screen fixture
// (fresh application root, virtual-clock main loop, full-screen key window)
// with the screens' artwork as plain shapes, the local backend on port 0
// with every host mapped to it, and helpers to show a screen in a
// navigation stack and to read the requests the backend saw.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/kit/tests/kit_test_support.h"
#include "app/network/ServerSettings.h"
#include "backend/Server.h"
#include "platform/base/Json.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/net/HostMap.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/textinput/Keyboard.h"
#include "platform/ui/views/Label.h"

namespace transit_test {

// The shipped back arrow, and the other pictures as plain shapes.
inline void writeTransitArtwork(const std::string& folder) {
    std::filesystem::copy_file(std::string(QV_RESOURCES_DIR) + "/Public-BackBtn@2x.png",
                               folder + "/Public-BackBtn@2x.png");
    kit_test::writeArtwork(folder, {
                                       {"seach", 18, 18, ui::Color::grey255(180)},
                                       {"bus", 23, 32, ui::Color::rgb255(88, 120, 201)},
                                       {"bus_search", 18, 18, ui::Color::rgb255(88, 120, 201)},
                                       {"twoDirect", 27, 18, ui::Color::grey255(170)},
                                       {"地铁_03", 31, 31, ui::Color::rgb255(220, 60, 60)},
                                       {"地铁_06", 31, 31, ui::Color::rgb255(60, 160, 60)},
                                       {"地铁_08", 31, 31, ui::Color::rgb255(230, 170, 40)},
                                       {"地铁_10", 31, 31, ui::Color::rgb255(60, 90, 200)},
                                   });
}

class TransitTest : public kit_test::ScreenTest {
protected:
    void SetUp() override {
        ServerSettings::resetToDefaults();
        ASSERT_TRUE(server.start()) << server.lastError();
        hosts.emplace(server.port());
        writeTransitArtwork(makeBundleFolder());
        openScreen(bundlePath);
    }

    void TearDown() override {
        loop.settle();
        navigation.reset();
        kit_test::ScreenTest::TearDown();
        resetState();
    }

    // A search field left editing keeps the keyboard up for the next test.
    void resetState() override {
        kit_test::ScreenTest::resetState();
        ui::Keyboard::shared().resetForTesting();
    }

    // The screen as the root of a navigation stack with a hidden bar, in
    // the key window, settled.
    void showInNavigation(const std::shared_ptr<ui::ViewController>& screen) {
        navigation = ui::NavigationController::create(screen);
        navigation->setNavigationBarHidden(true);
        window->setRootViewController(navigation);
        ASSERT_TRUE(loop.settle());
    }

    // The requests the backend has seen for a path, in order.
    std::vector<backend::RecordedRequest> requestsFor(const std::string& path) const {
        std::vector<backend::RecordedRequest> found;
        for (auto& request : server.requests()) {
            if (request.path() == path) found.push_back(request);
        }
        return found;
    }

    // The JSON bodies of those requests.
    std::vector<base::Value> bodiesFor(const std::string& path) const {
        std::vector<base::Value> bodies;
        for (const auto& request : requestsFor(path)) {
            bodies.push_back(base::json::parse(request.body).value_or(base::Value()));
        }
        return bodies;
    }

    static const ui::Label* labelNamed(const ui::View& root, const std::string& name) {
        if (const auto* label = dynamic_cast<const ui::Label*>(&root); label && root.name() == name) return label;
        for (const auto& child : root.subviews()) {
            if (const auto* found = labelNamed(*child, name)) return found;
        }
        return nullptr;
    }

    backend::Server server;
    std::optional<net::HostMap::Scope> hosts;
    std::shared_ptr<ui::NavigationController> navigation;
};

}  // namespace transit_test
