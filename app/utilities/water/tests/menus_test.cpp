// The water menus and the notice web page: every tag of both menus, the
// older system's offsets and bar background, the HUD over several loads,
// a failed load, and an address that is not a web page.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/kit/frame/QVAlertView.h"
#include "app/kit/nav/BrwWebViewController.h"
#include "app/network/ServerSettings.h"
#include "app/utilities/water/QVShuiWuMainViewController.h"
#include "app/utilities/water/QVShuiWuNewsListViewController.h"
#include "app/utilities/water/ShuiWuNotilViewController.h"
#include "app/utilities/water/ShuiWuWebViewController.h"
#include "app/utilities/water/SuiWuMainViewController.h"
#include "app/utilities/water/WaterMenu.h"
#include "app/utilities/water/WaterScreens.h"
#include "app/utilities/water/tests/water_fixture.h"
#include "platform/sdk/hud/ProgressHUD.h"
#include "platform/ui/controllers/Bars.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/Label.h"

namespace {

// Drives both water menus and the notice page in a running test app and checks what each tap or
// load leaves on screen. The menu tests open their screen with presentByName, which hands back the
// concrete type and can wrap it in a navigation controller; the notice tests create the page
// directly. Handlers are called with a button found by its tag, and finish() follows before the
// result is checked. What one tap presents or pushes is taken away before the next, since each
// check reads only the top or presented controller.
class WaterMenusTest : public water_test::WaterScreenTest {
protected:
    // The screens have to be registered before makeScreen can find one by name. An unknown name or
    // a wrong Screen type records a failure and returns null, so callers assert the result first.
    // With inNavigation the stack is kept in the navigation field; otherwise that field stays
    // null.
    template <class Screen>
    std::shared_ptr<Screen> presentByName(const char* name, bool inNavigation = false) {
        showHome();
        registerWaterScreens();
        auto screen = std::dynamic_pointer_cast<Screen>(ScreenTable::makeScreen(name, {}));
        // EXPECT rather than ASSERT, because gtest's ASSERT macros return void and cannot be used
        // in a function that returns a value.
        EXPECT_TRUE(screen);
        if (!screen) return nullptr;
        if (inNavigation) {
            navigation = ui::NavigationController::create(screen);
            navigation->setNavigationBarHidden(true);
            home->presentViewController(navigation, ui::Animated::No);
        } else {
            home->presentViewController(screen, ui::Animated::No);
        }
        finish();
        return screen;
    }

    // Gives null when no view under root has the tag or when that view is not a button. Callers
    // dereference the result at once, so the tag must belong to a button inside the view they
    // pass.
    static std::shared_ptr<ui::Button> menuButton(ui::View& root, long tag) {
        return std::dynamic_pointer_cast<ui::Button>(root.viewWithTag(tag));
    }

    std::shared_ptr<ui::NavigationController> navigation;
};

TEST_F(WaterMenusTest, TheOwnBarMenuPresentsTheWebPageAndTheOutletsAndIgnoresOneAndFour) {
    auto menu = presentByName<SuiWuMainViewController>(SuiWuMainViewController::kClassName);
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->ios7Hight(), 20);
    EXPECT_EQ(water_menu::footerText(), "宁 波 水 务");
    EXPECT_TRUE(render::snapshotScreen("water_menu", goldenOptions()));
    // The two buttons that do nothing are tried first, while nothing is presented yet, so a null
    // presentedViewController proves that the tap had no effect.
    for (long tag : {water_menu::kInformationTag, water_menu::kReportTag}) {
        menu->buttonPressed(*menuButton(*menu->view(), tag));
        finish();
        EXPECT_EQ(menu->presentedViewController(), nullptr) << tag;
    }

    menu->buttonPressed(*menuButton(*menu->view(), water_menu::kQueryTag));
    finish();
    // The browser comes wrapped in a navigation controller, so it is read from the top of that
    // stack and not from the menu's presented controller.
    auto web = std::dynamic_pointer_cast<ui::NavigationController>(menu->presentedViewController());
    ASSERT_TRUE(web);
    auto browser = std::dynamic_pointer_cast<BrwWebViewController>(web->topViewController());
    ASSERT_TRUE(browser);
    EXPECT_TRUE(browser->selectBool());
    EXPECT_EQ(browser->is_come_where(), 6);
    ASSERT_TRUE(browser->URL());
    EXPECT_EQ(browser->URL()->absoluteString(), ServerSettings::value(ServerSettings::kWaterWebHost) + "/new/index.html");
    // Clears the web page so that the outlets check below reads a new presentation.
    menu->dismissViewControllerAnimated(ui::Animated::No);
    finish();

    menu->buttonPressed(*menuButton(*menu->view(), water_menu::kOutletsTag));
    finish();
    EXPECT_TRUE(std::dynamic_pointer_cast<ShuiWuNotilViewController>(menu->presentedViewController()));
}

TEST_F(WaterMenusTest, OnSystemSixTheMenuMovesUpAndTheWebPageChangesEveryBarsBackground) {
    // The device is switched before the menu is built, so its layout is made for system 6.1, with
    // an offset of 0 where the test above gets 20.
    useDevice(ui::DeviceProfile::iPhone4Inch().withSystemVersion("6.1"));
    auto menu = presentByName<SuiWuMainViewController>(SuiWuMainViewController::kClassName);
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->ios7Hight(), 0);
    EXPECT_EQ(menuButton(*menu->view(), water_menu::kInformationTag)->frame().origin.y, 275);
    // Makes sure the shared appearance starts without an image, so that the one found after the
    // tap must come from opening the web page.
    EXPECT_FALSE(ui::NavigationBar::appearance().backgroundImage);
    menu->buttonPressed(*menuButton(*menu->view(), water_menu::kQueryTag));
    finish();
    EXPECT_TRUE(ui::NavigationBar::appearance().backgroundImage);
    // The appearance object outlives this test, so the image is taken off by hand; left in place,
    // it would carry over into later tests.
    ui::NavigationBar::appearance().backgroundImage = nullptr;

    // The notice page's strip and page sit right under the 44-point bar.
    auto page = ShuiWuWebViewController::create();
    // Called for its effect: asking for the view loads it, and the labels and web view read below
    // belong to it. The page needs no presentation for this.
    page->view();
    EXPECT_EQ(page->iosVerFloat(), 0);
    EXPECT_EQ(page->titleLabel()->frame().origin.y, 0);
    EXPECT_EQ(page->dateLabel()->frame().origin.y, 44);
    // The date strip starts at 44 and the page at 74, which leaves 30 points for the strip.
    EXPECT_EQ(page->webView()->frame().origin.y, 74);
}

TEST_F(WaterMenusTest, TheBarMenuPushesTheTabsAndOutletsAlertsForTwoAndBackDismisses) {
    auto menu = presentByName<QVShuiWuMainViewController>(QVShuiWuMainViewController::kClassName, true);
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->titleBarView()->titleLabel()->text(), "水务");
    EXPECT_TRUE(render::snapshotScreen("water_menu_bar", goldenOptions()));
    auto& content = *menu->contentView();
    for (long tag : {water_menu::kInformationTag, water_menu::kReportTag}) {
        menu->buttonClicked(*menuButton(content, tag));
        finish();
        auto tabs = std::dynamic_pointer_cast<QVShuiWuNewsListViewController>(navigation->topViewController());
        ASSERT_TRUE(tabs) << tag;
        // Both buttons push the same class, so only the type tells them apart: 1 for information
        // and 4 for report.
        EXPECT_EQ(tabs->type(), tag == water_menu::kInformationTag ? 1 : 4);
        navigation->popViewControllerAnimated(ui::Animated::No);
        finish();
    }
    menu->buttonClicked(*menuButton(content, water_menu::kOutletsTag));
    finish();
    EXPECT_TRUE(std::dynamic_pointer_cast<ShuiWuNotilViewController>(navigation->topViewController()));
    navigation->popViewControllerAnimated(ui::Animated::No);
    finish();

    menu->buttonClicked(*menuButton(content, water_menu::kQueryTag));
    finish();
    // This button pushes nothing, so the menu is still on top. The alert is a view added to the
    // window and not a controller, hence the search through the window's subviews.
    EXPECT_EQ(navigation->topViewController(), menu);
    std::shared_ptr<QVAlertView> alert;
    for (const auto& view : window->subviews()) {
        if (auto found = std::dynamic_pointer_cast<QVAlertView>(view)) alert = found;
    }
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->titleLabel()->text(), "提示");
    EXPECT_EQ(alert->messageLabel()->text(), "敬请期待");
    // The alert hangs on the window and not on the menu's view, so it is removed separately before
    // the menu closes.
    alert->removeFromSuperview();

    // The button only fills the argument. Home presented the whole navigation stack, so that is
    // where the dismissal is checked.
    menu->backBtnClicked(*menuButton(content, water_menu::kQueryTag));
    finish();
    EXPECT_EQ(home->presentedViewController(), nullptr);
}

TEST_F(WaterMenusTest, TheNoticePageLoadsAWebAddressAndHidesTheHudWheneverALoadEnds) {
    showHome();
    auto page = ShuiWuWebViewController::create();
    page->setLoadStr(ServerSettings::value(ServerSettings::kWaterWebHost) + "/new/index.html");
    page->setTitleStr("供水水质公告");
    page->setDateValue("2014-06-01");
    home->presentViewController(page, ui::Animated::No);
    // The page loads asynchronously; a non-empty page address is the sign that the web view has
    // got there, and only then is the HUD expected to be gone.
    ASSERT_TRUE(loop.runUntil([&] { return !page->webView()->pageURL().empty(); }));
    finish();
    EXPECT_FALSE(page->hud()->isShowing());
    EXPECT_EQ(page->titleLabel()->text(), "供水水质公告");
    EXPECT_EQ(page->dateLabel()->text(), "2014-06-01");

    auto& web = *page->webView();
    // Two starts against a single finish: the HUD must still go, so it cannot be counting loads.
    page->webViewDidStartLoad(web);
    page->webViewDidStartLoad(web);
    page->webViewDidFinishLoad(web);
    finish();
    EXPECT_FALSE(page->hud()->isShowing());
    page->webViewDidStartLoad(web);
    EXPECT_TRUE(page->hud()->isShowing());
    // A failure has to hide the HUD just as a finish does, and must leave the title and date as
    // they were set.
    page->didFailLoadWithError(web, fnd::Error("NSURLErrorDomain", -1009));
    finish();
    EXPECT_FALSE(page->hud()->isShowing());
    EXPECT_EQ(page->titleLabel()->text(), "供水水质公告");
    EXPECT_EQ(page->dateLabel()->text(), "2014-06-01");
}

TEST_F(WaterMenusTest, TheNoticePageLoadsNothingButAWebAddress) {
    showHome();
    auto page = ShuiWuWebViewController::create();
    page->setLoadStr("javascript:alert(1)");
    home->presentViewController(page, ui::Animated::No);
    finish();
    // An empty request shows that the address never reached the web view, and the hidden HUD that
    // no load was left waiting.
    EXPECT_FALSE(page->webView()->request());
    EXPECT_FALSE(page->hud()->isShowing());
}

}  // namespace
