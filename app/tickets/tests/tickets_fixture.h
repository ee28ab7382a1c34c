#pragma once

// The fixture of the ticket screens' tests: the kit's screen fixture (fresh
// application root, virtual-clock main loop, full-screen key window) with
// generated artwork as the bundle, the local backend on port 0 with every
// host mapped to it, and the shared state the screens touch reset.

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
#include "platform/sdk/analytics/EventAnalytics.h"
#include "platform/sdk/toast/Toast.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/textinput/Keyboard.h"

namespace tickets_test {

inline constexpr const char* kCityPath = "/plan/city";
inline constexpr const char* kFlightPath = "/flight/sav";
inline constexpr const char* kTrainPath = "/train/yp";

// The screens' artwork as plain shapes.
inline void writeTicketArtwork(const std::string& folder) {
    const ui::Color blue = ui::Color::rgb255(88, 120, 201);
    const ui::Color light = ui::Color::rgb255(170, 190, 230);
    const ui::Color grey = ui::Color::grey255(153);
    kit_test::writeArtwork(folder, {
                                       {"Public-NarBar-Image", 8, 8, blue},
                                       {"Public-BackBtn", 50, 44, ui::Color::rgb255(120, 150, 220)},
                                       {"Ticketbg", 8, 8, ui::Color::rgb255(236, 242, 250)},
                                       {"airPlane", 66, 66, blue},
                                       {"reilwaySatation", 66, 66, ui::Color::rgb255(87, 189, 235)},
                                       {"more", 22, 22, ui::Color::whiteColor()},
                                       {"locationTrain", 22, 22, ui::Color::whiteColor()},
                                       {"leftPlane", 20, 20, light},
                                       {"rightPlane", 20, 20, light},
                                       {"twoDirect", 30, 30, blue},
                                       {"rightArrow", 10, 16, grey},
                                       {"向上箭头", 16, 16, blue},
                                       {"向下箭头", 16, 16, grey},
                                       {"singleShipDirection", 60, 4, grey},
                                       {"trainTime", 16, 16, blue},
                                   });
}

class TicketsTest : public kit_test::ScreenTest {
protected:
    void SetUp() override {
        ServerSettings::resetToDefaults();
        ASSERT_TRUE(server.start()) << server.lastError();
        hosts.emplace(server.port());
        writeTicketArtwork(makeBundleFolder());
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
        sdk::EventAnalytics::resetForTesting();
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

    // Lets pushes, pops and presentations end.
    void finishTransitions() {
        loop.advance(1);
        ASSERT_TRUE(loop.settle());
    }

    // Signs a user in by writing the personal-information file.
    static void signIn(const std::string& userId) {
        ASSERT_TRUE(fnd::writePropertyListToFile(base::Value(base::Dictionary{{"userId", userId}}),
                                                 InforResource::dataFilePath(InforResource::kPersonalInfoFileName),
                                                 fnd::Atomically::Yes));
    }

    // The query pairs of every request the server saw for a path, in order.
    std::vector<base::Dictionary> queriesFor(const std::string& path) const {
        std::vector<base::Dictionary> seen;
        for (const auto& request : server.requests()) {
            if (request.path() != path) continue;
            base::Dictionary pairs;
            for (const auto& [name, value] : request.queryPairs()) pairs.set(name, value);
            seen.push_back(std::move(pairs));
        }
        return seen;
    }

    static std::string toasts() {
        std::string all;
        for (const auto& text : sdk::Toast::shownTexts()) all += text + "|";
        return all;
    }

    std::shared_ptr<ui::ViewController> top() const { return navigation ? navigation->topViewController() : nullptr; }

    void popToRoot() {
        navigation->popToRootViewControllerAnimated(ui::Animated::No);
        ASSERT_TRUE(loop.settle());
    }

    backend::Server server;
    std::optional<net::HostMap::Scope> hosts;
    std::shared_ptr<ui::NavigationController> navigation;
};

}  // namespace tickets_test
