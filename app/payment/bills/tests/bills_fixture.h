#pragma once

// The bill payment home's fixture: the kit's backend fixture with the
// screen's pictures, the network up, the shared advert stamp and rotation
// time at their launch values, and recording makers for the screens the
// home opens by name (the sign-in screen and the news detail of an
// advert).

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/account/record/InforResource.h"
#include "app/kit/nav/ScreenTable.h"
#include "app/kit/tests/backend_screen_fixture.h"
#include "app/kit/tests/kit_test_support.h"
#include "app/network/ReachabilityManager.h"
#include "app/payment/bills/LifePayMainViewController.h"
#include "app/shell/launch/SystemConfiguration.h"
#include "app/storage/HomeAdJumpSingleton.h"
#include "platform/foundation/PropertyList.h"
#include "platform/sdk/toast/Toast.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/drivers/TouchDriver.h"
#include "platform/ui/drivers/ViewQuery.h"

namespace bills_test {

// The backend's users: the default replies list five modules and two
// accounts (ids "9001" and "9002"); 78009 gets nine modules, 78099 a
// refused home request and 78098 a refused delete.
inline constexpr const char* kUser = "78001";
inline constexpr const char* kNineModulesUser = "78009";
inline constexpr const char* kRefusedHomeUser = "78099";
inline constexpr const char* kRefusedDeleteUser = "78098";
inline constexpr const char* kBillPage = "http://pay.quvimarsk.test:8092/life/bills";

// A screen of the table made by a test's maker, with what it was given.
struct MadeScreen {
    std::string className;
    base::Dictionary properties;
    std::shared_ptr<ui::ViewController> screen;
};

class BillsTest : public kit_test::BackendScreenTest {
protected:
    void SetUp() override {
        kit_test::BackendScreenTest::SetUp();
        for (const char* name : {"NewLoginViewController", "NewsDetailViewController"}) {
            ScreenTable::registerMaker(name, [this, name](const ScreenTable::Properties& properties) {
                auto screen = ui::ViewController::create();
                made.push_back({name, properties, screen});
                return screen;
            });
        }
    }

    // The screens open over the application's own bundle and appearance.
    std::optional<std::string> appBundle() override { return std::string(QV_RESOURCES_DIR); }

    void resetState() override {
        kit_test::BackendScreenTest::resetState();
        ScreenTable::resetForTesting();
        sdk::Toast::clearRecord();
        HomeAdJumpSingleton::getInstance().setLiveAdTime(0);
        SystemConfiguration::getInstance().setDefaults();
        ReachabilityManager::sharedInstance()->setStatus(true);
    }

    // A signed-in user: the personal record names the user.
    static void signInUser(const std::string& userId) {
        ASSERT_TRUE(fnd::writePropertyListToFile(
            base::Value(base::Dictionary{{"userId", userId}, {"username", "1380000" + userId}}),
            InforResource::dataFilePath(InforResource::kPersonalInfoFileName), fnd::Atomically::Yes));
    }

    // The home as the root of a presented stack over a plain screen, as the
    // dispatcher shows module screens, with every reply and picture in.
    std::shared_ptr<LifePayMainViewController> openHome() {
        if (!presenter) {
            presenter = ui::ViewController::create();
            window->setRootViewController(presenter);
        }
        auto home = LifePayMainViewController::create();
        navigation = ui::NavigationController::create(home);
        navigation->setNavigationBarHidden(true);
        presenter->presentViewController(navigation, ui::Animated::No);
        finish();
        return home;
    }

    // Lets animations and presentations end and every reply and picture in.
    void finish() {
        settleWithPictures();
        loop.advance(1);
        settleWithPictures();
    }

    // The frames of the views of that name in the grid, in tree order.
    static std::vector<ui::Rect> framesNamed(const std::shared_ptr<ui::View>& grid, const std::string& name) {
        std::vector<ui::Rect> frames;
        for (const auto& view : grid->subviews()) {
            if (view->name() == name) frames.push_back(view->frame());
        }
        return frames;
    }

    std::shared_ptr<ui::ViewController> presenter;
    std::vector<MadeScreen> made;
};

}  // namespace bills_test
