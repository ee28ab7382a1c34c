#pragma once

// The fixture of the ticket screens' tests: the kit's backend screen
// fixture over the application's pictures and bar background and the shared
// state the screens touch reset.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/kit/nav/ScreenTable.h"
#include "app/kit/tests/backend_screen_fixture.h"
#include "app/network/ServerSettings.h"
#include "platform/sdk/StandInLog.h"
#include "platform/sdk/analytics/EventAnalytics.h"
#include "platform/sdk/toast/Toast.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/textinput/Keyboard.h"

namespace tickets_test {

inline constexpr const char* kCityPath = "/plan/city";
inline constexpr const char* kFlightPath = "/flight/sav";
inline constexpr const char* kTrainPath = "/train/yp";
inline constexpr const char* kTicketPath = "/flight/detr";
inline constexpr const char* kWeatherPath = "/flight/wf";
inline constexpr const char* kOutletPath = "/train/dsd";

class TicketsTest : public kit_test::BackendScreenTest {
protected:
    // The application's pictures; the tests add the lists and pages they need.
    std::optional<std::string> appBundle() override { return makeAppPicturesFolder(QV_RESOURCES_DIR); }

    void resetState() override {
        kit_test::BackendScreenTest::resetState();
        ScreenTable::resetForTesting();
        sdk::StandInLog::shared().clear();
        sdk::Toast::clearRecord();
        sdk::EventAnalytics::resetForTesting();
        ui::Keyboard::shared().resetForTesting();
    }

    // Lets pushes, pops and presentations end.
    void finishTransitions() {
        loop.advance(1);
        ASSERT_TRUE(loop.settle());
    }

    static std::string toasts() {
        std::string all;
        for (const auto& text : sdk::Toast::shownTexts()) all += text + "|";
        return all;
    }

    // The shipped area list in the test bundle.
    void installShippedAreaList() {
        std::filesystem::copy_file(std::string(QV_RESOURCES_DIR) + "/area.plist", bundlePath + "/area.plist",
                                   std::filesystem::copy_options::overwrite_existing);
    }

    // The screen pushed onto a stack already in the window, the way the
    // ticket hub opens it: what the screen lays straight on the window as
    // it loads lies over the stack.
    void pushOverRoot(const std::shared_ptr<ui::ViewController>& screen) {
        showInNavigation(ui::ViewController::create());
        navigation->pushViewController(screen, ui::Animated::No);
        ASSERT_TRUE(loop.settle());
    }

    std::shared_ptr<ui::ViewController> top() const { return navigation ? navigation->topViewController() : nullptr; }

    void popToRoot() {
        navigation->popToRootViewControllerAnimated(ui::Animated::No);
        ASSERT_TRUE(loop.settle());
    }
};

}  // namespace tickets_test
