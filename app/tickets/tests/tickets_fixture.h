#pragma once

// The fixture of the ticket screens' tests: the kit's backend screen
// fixture with generated artwork as the bundle and the shared state the
// screens touch reset.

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
                                       {"zaocan", 16, 16, grey},
                                       {"zhunshi", 16, 16, grey},
                                       {"feiji", 16, 16, grey},
                                       {"generalSearch", 8, 8, ui::Color::whiteColor()},
                                       {"smallSearch", 15, 15, grey},
                                       {"bus_tickets_tabbar_order", 25, 25, ui::Color::grey255(125)},
                                       {"bus_tickets_tabbar_order_selected", 25, 25, ui::Color::rgb255(87, 189, 235)},
                                       {"bus_tickets_tabbar_myorders", 25, 25, ui::Color::grey255(125)},
                                       {"bus_tickets_tabbar_myorders_selected", 25, 25, ui::Color::rgb255(87, 189, 235)},
                                       {"bus_tickets_tabbar_kb", 25, 25, ui::Color::grey255(125)},
                                       {"bus_tickets_tabbar_kb_selected", 25, 25, ui::Color::rgb255(87, 189, 235)},
                                       // The ship search's pictures.
                                       {"bus_tickets_navbar_bg_transparentIOS7", 8, 8, blue},
                                       {"bus_tickets_navbar_leftarrow_white", 12, 21, ui::Color::whiteColor()},
                                       {"sigleDirect", 40, 10, blue},
                                       {"circleNoSelect", 20, 20, ui::Color::grey255(200)},
                                       {"cirleSelected", 20, 20, blue},
                                       {"deletePerson", 42, 42, ui::Color::rgb255(225, 60, 60)},
                                       // The ship order screens' pictures.
                                       {"longArrow", 80, 6, grey},
                                       {"addperson", 28, 28, ui::Color::rgb255(250, 145, 39)},
                                       {"addGetTicketPerson", 28, 28, blue},
                                   });
}

class TicketsTest : public kit_test::BackendScreenTest {
protected:
    void writeArtwork(const std::string& folder) override { writeTicketArtwork(folder); }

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

    std::shared_ptr<ui::ViewController> top() const { return navigation ? navigation->topViewController() : nullptr; }

    void popToRoot() {
        navigation->popToRootViewControllerAnimated(ui::Animated::No);
        ASSERT_TRUE(loop.settle());
    }
};

}  // namespace tickets_test
