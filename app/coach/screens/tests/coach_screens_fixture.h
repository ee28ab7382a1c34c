#pragma once

// The coach screens against the local backend (the ticket endpoints, the
// coach operator and the advert), on the virtual clock, over the
// application's own bundle and bar background. The screens of
// other features that the coach screens open by name (sign-in, the web
// container, the order form, the order confirmation) are stand-ins that
// keep the properties they were made with. Each test starts with a fresh
// core manager, theme manager and tab-bar look, the network up and no user.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/coach/core/bus_tickets_CoreMgr.h"
#include "app/coach/screens/CoachScreens.h"
#include "app/coach/screens/bus_tickets_OrderDashboard_ViewController.h"
#include "app/kit/nav/ScreenTable.h"
#include "app/kit/nav/WebLinkPolicy.h"
#include "app/kit/tests/backend_screen_fixture.h"
#include "app/tickettabs/bus_tickets_NavigationController.h"
#include "app/tickettabs/bus_tickets_TabBar.h"
#include "app/tickettabs/bus_tickets_TabBarViewController.h"
#include "app/tickettabs/bus_tickets_ThemeMgr.h"
#include "backend/CoachOperator.h"
#include "backend/CoachTickets.h"
#include "platform/foundation/TimeZone.h"
#include "platform/sdk/openurl/OpenURL.h"
#include "platform/sdk/reachability/Reachability.h"
#include "platform/ui/drivers/ViewQuery.h"

namespace coach_screens_test {

// A screen of another feature, made by name: it keeps its name and the
// properties it was made with.
class StandInScreen : public ui::ViewController {
public:
    static std::shared_ptr<StandInScreen> create(std::string name, base::Dictionary properties) {
        auto screen = std::shared_ptr<StandInScreen>(new StandInScreen());
        screen->name_ = std::move(name);
        screen->properties = std::move(properties);
        return screen;
    }
    std::string className() const override { return name_; }
    base::Dictionary properties;

private:
    StandInScreen() = default;
    std::string name_;
};

class CoachScreenTest : public kit_test::BackendScreenTest {
protected:
    void SetUp() override {
        kit_test::BackendScreenTest::SetUp();
        backend::CoachTickets::install(server);
        backend::CoachOperator::install(server);
        resetShared();
        ScreenTable::resetForTesting();
        registerCoachScreens();
        for (const char* name : {"NewLoginViewController", "QVNewWebViewController",
                                 "bus_tickets_SubmitOrder_ViewController", "bus_tickets_ConfirmOrder_ViewController"}) {
            ScreenTable::registerMaker(name, [this, name](const ScreenTable::Properties& properties) {
                auto screen = StandInScreen::create(name, properties);
                made.push_back(screen);
                return screen;
            });
        }
    }

    void TearDown() override {
        loop.advance(2);
        loop.settle();
        module.reset();
        root.reset();
        made.clear();
        resetShared();
        ScreenTable::resetForTesting();
        kit_test::BackendScreenTest::TearDown();
    }

    std::optional<std::string> appBundle() override { return QV_RESOURCES_DIR; }

    static void resetShared() {
        bus_tickets_CoreMgr::releaseInstance();
        bus_tickets_ThemeMgr::instance()->setRootTabVC(nullptr);
        bus_tickets_TabBar::appearance() = {};
        sdk::Reachability::resetSimulation();
        WebLinkPolicy::reset();
        fnd::TimeZone::setSystemTimeZone(*fnd::TimeZone::timeZoneWithName(fnd::TimeZone::kDefaultSystemZoneName));
    }

    // Opens the module by the dashboard's name, presented over a plain root
    // screen, and returns the dashboard.
    std::shared_ptr<bus_tickets_OrderDashboard_ViewController> openModule() {
        root = ui::ViewController::create();
        window->setRootViewController(root);
        module = std::dynamic_pointer_cast<bus_tickets_TabBarViewController>(
            ScreenTable::makeScreen("bus_tickets_OrderDashboard_ViewController"));
        EXPECT_TRUE(module);
        if (!module) return nullptr;
        root->presentViewController(module, ui::Animated::No);
        finish();
        return std::dynamic_pointer_cast<bus_tickets_OrderDashboard_ViewController>(stack()->viewControllers().front());
    }

    // The navigation stack of the module's first tab.
    std::shared_ptr<ui::NavigationController> stack() const {
        return std::dynamic_pointer_cast<ui::NavigationController>(module->viewControllers().front());
    }
    std::shared_ptr<ui::ViewController> top() const { return stack()->topViewController(); }

    // Lets pushes, pops, presentations, requests and pictures end.
    void finish() {
        loop.advance(1);
        settleWithPictures();
    }

    // The screen presented last over the module (nothing when none).
    std::shared_ptr<ui::ViewController> topPresented() const {
        std::shared_ptr<ui::ViewController> shown;
        for (auto next = module ? module->presentedViewController() : nullptr; next;
             next = next->presentedViewController()) {
            shown = next;
        }
        return shown;
    }

    // Whether a window-level alert shows the text.
    bool alertShows(const std::string& text) const { return ui::query::findByText(window, text) != nullptr; }

    // The stand-ins made so far with that name.
    std::vector<std::shared_ptr<StandInScreen>> madeNamed(const std::string& name) const {
        std::vector<std::shared_ptr<StandInScreen>> found;
        for (const auto& screen : made) {
            if (screen->className() == name) found.push_back(screen);
        }
        return found;
    }

    std::shared_ptr<ui::ViewController> root;
    std::shared_ptr<bus_tickets_TabBarViewController> module;
    std::vector<std::shared_ptr<StandInScreen>> made;
};

}  // namespace coach_screens_test
