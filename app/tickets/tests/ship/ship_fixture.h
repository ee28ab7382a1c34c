#pragma once

// The fixture of the ship search screens' tests: the ticket fixture with the
// ship service's responder on the backend, a signed-in user, the ship
// pictures, and helpers that open the module as the hub does or show a ship
// screen under the module's bar.

#include <memory>
#include <string>

#include "../tickets_fixture.h"
#include "app/account/signin/NewLoginViewController.h"
#include "app/tickets/TicketsScreens.h"
#include "app/kit/nav/NavigationBarBackground.h"
#include "app/network/NullSafe.h"
#include "app/tickets/ship/QVShipViewController.h"
#include "app/tickettabs/bus_tickets_NavigationController.h"
#include "app/tickettabs/bus_tickets_TabBar.h"
#include "app/tickettabs/bus_tickets_TabBarViewController.h"
#include "app/tickettabs/bus_tickets_ThemeMgr.h"
#include "app/util/Utility.h"
#include "backend/Payments.h"
#include "backend/ShipService.h"
#include "platform/base/Json.h"
#include "platform/foundation/FileManager.h"
#include "platform/ui/drivers/TouchDriver.h"
#include "platform/ui/views/Button.h"

namespace ship_test {

inline constexpr const char* kSailingsPath = "/systemapi_v38/ship/shipsList";
inline constexpr const char* kDetailPath = "/systemapi_v38/ship/shipsDetail";
inline constexpr const char* kPassengersPath = "/systemapi_v38/ship/passengerList";
inline constexpr const char* kCollectorsPath = "/systemapi_v38/ship/ticketsLists";
inline constexpr const char* kPassengerAddPath = "/systemapi_v38/ship/passengerAdd";
inline constexpr const char* kCollectorAddPath = "/systemapi_v38/ship/ticketsAdd";
inline constexpr const char* kUser = "u86";

class ShipTest : public tickets_test::TicketsTest {
protected:
    void SetUp() override {
        TicketsTest::SetUp();
        // The ship service pays through the payment ledger, whose gateways
        // settle what the payment clients pay.
        backend::ShipService::install(server, backend::Payments::install(server));
        signIn(kUser);
        // The bars as the running application paints them.
        NavigationBarBackground::install();
    }

    void TearDown() override {
        NavigationBarBackground::uninstall();
        TicketsTest::TearDown();
        bus_tickets_TabBar::appearance() = {};
    }

    // The ship module presented over a home screen, as the hub's ship
    // entry does; its form is returned.
    std::shared_ptr<QVShipViewController> openModule() {
        registerTicketsScreens();
        home = ui::ViewController::create();
        window->setRootViewController(home);
        EXPECT_TRUE(loop.settle());
        module = std::dynamic_pointer_cast<bus_tickets_TabBarViewController>(ScreenTable::makeScreen("shipTicket"));
        EXPECT_TRUE(module);
        if (!module) return nullptr;
        home->presentViewController(module, ui::Animated::No);
        finishTransitions();
        navigation = std::dynamic_pointer_cast<ui::NavigationController>(module->viewControllers().front());
        return navigation ? std::dynamic_pointer_cast<QVShipViewController>(navigation->topViewController()) : nullptr;
    }

    // The screen as the root of a ship stack with the module's bar, settled.
    void showInShipStack(const std::shared_ptr<ui::ViewController>& screen) {
        navigation = bus_tickets_NavigationController::create(screen);
        window->setRootViewController(navigation);
        finishTransitions();
    }

    // Pushes the screen on the current stack and lets it load.
    void push(const std::shared_ptr<ui::ViewController>& screen) {
        navigation->pushViewController(screen, ui::Animated::No);
        finishTransitions();
    }

    // A day at noon in the device's time zone.
    static base::Date day(const std::string& yyyyMMdd) {
        return Utility::stringToDate(yyyyMMdd + " 12:00:00").value_or(base::Date());
    }

    // The JSON bodies the backend saw for a path, in order.
    std::vector<base::Value> bodiesOf(const std::string& path) const {
        std::vector<base::Value> bodies;
        for (const auto& request : requestsFor(path)) {
            bodies.push_back(base::json::parse(request.body).value_or(base::Value()));
        }
        return bodies;
    }

    // Taps the custom back button of the screen's bar.
    static bool tapBack(ui::ViewController& screen) {
        auto item = screen.navigationItem()->leftBarButtonItem();
        return item && item->customView() && ui::TouchDriver::tap(*item->customView());
    }

    // A user without a usable id: none at all ("") or the given one.
    static void signInUnusable(const std::string& user) {
        if (!user.empty()) {
            signIn(user);
            return;
        }
        fnd::FileManager::defaultManager().removeItemAtPath(
            InforResource::dataFilePath(InforResource::kPersonalInfoFileName));
    }

    // The sign-in screen the stack's root presents, nothing when there is none.
    std::shared_ptr<NewLoginViewController> presentedSignIn() const {
        auto presented = std::dynamic_pointer_cast<ui::NavigationController>(navigation->presentedViewController());
        return presented ? std::dynamic_pointer_cast<NewLoginViewController>(presented->viewControllers().front())
                         : nullptr;
    }

    std::shared_ptr<ui::ViewController> home;
    std::shared_ptr<bus_tickets_TabBarViewController> module;
};

}  // namespace ship_test
