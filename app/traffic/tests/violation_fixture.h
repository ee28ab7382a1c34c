#pragma once

// The fixture of the violation query's screen tests: the kit's screen
// fixture (fresh application root, virtual-clock main loop, full-screen key
// window) with generated artwork as the bundle, the local backend on port 0
// with every host mapped to it, and the shared state the screens touch
// reset.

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

namespace violation_test {

using kit_test::argb;

// The screens' artwork as plain shapes.
inline void writeViolationArtwork(const std::string& folder) {
    kit_test::writeArtwork(folder, {
                                       {"Public-NarBar-Image", 8, 8, ui::Color::rgb255(88, 120, 201)},
                                       {"Public-BackBtn", 50, 44, ui::Color::rgb255(120, 150, 220)},
                                       {"IIIegal", 36, 36, ui::Color::rgb255(170, 190, 230)},
                                   });
}

// A query reply with three violations: one handled, one with no points and
// an empty handling state, one not handled.
inline constexpr const char* kThreeViolations = R"({"result":{"hphm":"浙B12345","lists":[
    {"hphm":"浙B12345","date":"2026-11-02 08:10","area":"中山东路与解放路口","act":"闯红灯","fen":"6","money":"200",
     "handled":"1"},
    {"hphm":"浙B12345","date":"2026-10-01 17:45","area":"环城北路","act":"违停","fen":"0","money":"0","handled":""},
    {"hphm":"浙B12345","date":"2026-09-09 12:00","area":"世纪大道","act":"超速","fen":"3","money":"150",
     "handled":"0"}]}})";

class ViolationTest : public kit_test::ScreenTest {
protected:
    void SetUp() override {
        ServerSettings::resetToDefaults();
        ASSERT_TRUE(server.start()) << server.lastError();
        hosts.emplace(server.port());
        writeViolationArtwork(makeBundleFolder());
        openScreen(bundlePath);
    }

    void TearDown() override {
        loop.settle();
        navigation.reset();
        kit_test::ScreenTest::TearDown();
        resetState();
    }

    void resetState() override {
        kit_test::ScreenTest::resetState();
        ScreenTable::resetForTesting();
        sdk::StandInLog::shared().clear();
        sdk::Toast::clearRecord();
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

    backend::Server server;
    std::optional<net::HostMap::Scope> hosts;
    std::shared_ptr<ui::NavigationController> navigation;
};

}  // namespace violation_test
