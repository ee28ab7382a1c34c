#pragma once

// The fixture of the ticket screen base's tests: the kit's screen fixture
// over the application's own bundle and bar background, a configurable
// screen on the plain base, and the shared state (theme manager, the bar's
// class-wide look) reset between tests. TearDown lets running tab changes and
// spinner steps end, so the process-wide change guard starts free.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/coach/base/bus_tickets_BaseViewController.h"
#include "app/kit/tests/kit_test_support.h"
#include "app/tickettabs/bus_tickets_TabBar.h"
#include "app/tickettabs/bus_tickets_ThemeMgr.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/controllers/NavigationController.h"

namespace coach_base_test {

// A plain-base screen whose hooks answer what the test sets.
class HookScreen : public bus_tickets_BaseViewController {
public:
    static std::shared_ptr<HookScreen> create() { return std::shared_ptr<HookScreen>(new HookScreen()); }
    std::string className() const override { return className_; }

    std::optional<std::string> backImageName() override { return backImage; }
    std::optional<std::string> titleImageViewName() override { return titleImage; }
    std::optional<std::string> titleNav() override { return titleText; }
    std::shared_ptr<ui::ScrollView> mainScrollContainer() override { return scroll; }
    bool showTabBar() override { return showsTabBar; }
    long scrollContentHeight() override { return contentHeight; }
    long extraBottomHeight() override { return extraBottom; }
    bool wantsFullScreen() override { return fullScreen; }
    bool wantsTabBarTransparent() override { return tabBarTransparent.value_or(fullScreen); }
    bool spinnerEnabled() override { return spinner; }
    bool isOrderFlowScreen() override { return orderFlow; }
    void keyboardWillShow(const fnd::Notification& notification) override { shown.push_back(notification.name); }
    void keyboardWillHide(const fnd::Notification& notification) override { hidden.push_back(notification.name); }
    void onBackButtonClicked() override {
        if (!ownBack) return bus_tickets_BaseViewController::onBackButtonClicked();
        ++ownBacks;
    }

    std::optional<std::string> backImage;
    std::optional<std::string> titleImage;
    std::optional<std::string> titleText;
    std::shared_ptr<ui::ScrollView> scroll;
    bool showsTabBar = true;
    long contentHeight = 0;
    long extraBottom = 0;
    bool fullScreen = false;
    std::optional<bool> tabBarTransparent;
    bool spinner = false;
    bool orderFlow = false;
    std::string className_ = "HookScreen";
    std::vector<std::string> shown;
    std::vector<std::string> hidden;
    // Answers its back button itself, counting the taps, instead of popping.
    bool ownBack = false;
    int ownBacks = 0;

private:
    HookScreen() = default;
};

class BaseTest : public kit_test::ScreenTest {
protected:
    void SetUp() override {
        openAppScreen(QV_RESOURCES_DIR);
        resetShared();
    }

    void TearDown() override {
        loop.advance(2);
        loop.settle();
        resetShared();
        kit_test::ScreenTest::TearDown();
    }

    static void resetShared() {
        bus_tickets_ThemeMgr::instance()->setRootTabVC(nullptr);
        bus_tickets_TabBar::appearance() = {};
    }

    // The screen as the root of a navigation controller presented over a
    // plain root screen, settled.
    std::shared_ptr<ui::NavigationController> presentInNavigation(const std::shared_ptr<ui::ViewController>& screen) {
        root = ui::ViewController::create();
        window->setRootViewController(root);
        auto navigation = ui::NavigationController::create(screen);
        root->presentViewController(navigation, ui::Animated::No);
        finish();
        return navigation;
    }

    // Lets pushes, pops, presentations and tab changes end.
    void finish() {
        loop.advance(1);
        ASSERT_TRUE(loop.settle());
    }

    std::shared_ptr<ui::ViewController> root;
};

}  // namespace coach_base_test
