// The smart-traffic module's tab controller: opened by the home page's
// module "zhjt", its own bar, and the pages its buttons show.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/kit/frame/BaseOfBelvoViewController.h"
#include "app/kit/frame/QVTitleBarView.h"
#include "app/kit/nav/NotBuiltYetViewController.h"
#include "app/shell/dispatch/HomePushModel.h"
#include "app/traffic/TrafficScreens.h"
#include "app/traffic/list/TrafficByLocationParameter.h"
#include "app/traffic/tabbar/TrafficTabBarViewController.h"
#include "app/traffic/tests/traffic_fixture.h"
#include "app/traffic/voice/TrafficPublicVoicePlayer.h"
#include "platform/render/Snapshot.h"
#include "platform/sdk/location/LocationServices.h"
#include "platform/sdk/speech/SpeechSynthesizer.h"
#include "platform/sdk/speech/SpeechUtility.h"
#include "platform/ui/app/DeviceProfile.h"
#include "platform/ui/controllers/Bars.h"
#include "platform/ui/drivers/TouchDriver.h"
#include "platform/ui/drivers/ViewQuery.h"
#include "platform/ui/views/Button.h"

namespace {

// The fixture opens the module the way the home page does and keeps the stack it arrives in, so
// that a test can work on the module and on the bar and screens around it.
class TrafficTabBarTest : public traffic_test::TrafficScreenTest {
protected:
    void SetUp() override {
        traffic_test::TrafficScreenTest::SetUp();
        registerTrafficScreens();
        // The accident page asks a signed-out user to sign in over the module.
        signIn("78009");
    }

    // One test begins by asserting that no speech utility exists, so what the module set up in an
    // earlier test must not survive into the next.
    void resetState() override {
        traffic_test::TrafficScreenTest::resetState();
        // The module's main screen broadcasts through the shared player.
        traffic_test::resetBroadcastState();
        sdk::SpeechSetting::resetForTesting();
    }

    // The home page's tile "zhjt" tapped over a plain screen; the module
    // as it was presented.
    std::shared_ptr<TrafficTabBarViewController> openModule() {
        showInNavigation(ui::ViewController::create());
        // The module is presented over the navigation stack rather than pushed onto it, so it is
        // looked for in presentedViewController() and not on top of `navigation`.
        HomePushModel::pushNextControllerWithDic(base::Dictionary{{"opentype", "0"}, {"openlink", "zhjt"}},
                                                 navigation->viewControllers().front());
        // The second on the clock lets the presentation's animation run out before the loop is
        // asked to settle.
        loop.advance(1);
        EXPECT_TRUE(loop.settle());
        presented = std::dynamic_pointer_cast<ui::NavigationController>(navigation->presentedViewController());
        // With nothing presented, or another controller at the front, the caller gets null; each
        // test asserts the module before using it.
        if (!presented) return nullptr;
        return std::dynamic_pointer_cast<TrafficTabBarViewController>(presented->viewControllers().front());
    }

    // A page that is a placeholder answers with the class name of the screen it represents, so the
    // expected names read the same whether or not a page is built.
    static std::string pageName(const ui::ViewControllerPtr& page) {
        auto placeholder = std::dynamic_pointer_cast<NotBuiltYetViewController>(page);
        return placeholder ? placeholder->screenClassName() : page->className();
    }

    // Kept outside openModule() because tests show and hide this stack's bar and push screens over
    // the module. The next openModule() replaces it.
    std::shared_ptr<ui::NavigationController> presented;
};

}  // namespace

TEST_F(TrafficTabBarTest, TheModuleZhjtPresentsTheTabControllerOnItsFirstPageWithTheSpeechSdkReady) {
    auto module = openModule();
    ASSERT_TRUE(module);
    // The module draws its own bar in bottomView(), so the navigation bar here and the standard
    // tab bar below must both be out of sight.
    EXPECT_TRUE(presented->navigationBar()->isHidden());
    std::vector<std::string> pages;
    for (const auto& page : module->viewControllers()) pages.push_back(pageName(page));
    EXPECT_EQ(pages, (std::vector<std::string>{"NorvektTrafficMainViewController", "ScreeningMainViewController",
                                               "AccidentMainViewController"}));
    EXPECT_EQ(module->selectedIndex(), 0u);
    // The index, the current button and the button's selected state are kept separately, so each
    // is checked; a change to one has to carry the others along.
    EXPECT_EQ(module->select_but(), module->barButtons()[0]);
    EXPECT_TRUE(module->barButtons()[0]->isSelected());
    EXPECT_TRUE(module->tabBar()->isHidden());
    // On the 320 by 568 screen the bar starts at 568 - 49 = 519 and so ends exactly at the bottom
    // edge.
    EXPECT_EQ(module->bottomView()->frame(), ui::Rect(0, 568 - 49, 320, 49));
    auto speech = sdk::SpeechUtility::getUtility();
    ASSERT_TRUE(speech);
    EXPECT_EQ(*speech->parameters().findString("timeout"), "20000");
}

TEST_F(TrafficTabBarTest, OpenedByNameTheModuleSetsTheSpeechSdkUpItself) {
    // Without this precondition the check after makeScreen() would prove nothing, as a utility
    // left from elsewhere would satisfy it.
    ASSERT_FALSE(sdk::SpeechUtility::getUtility());
    // The module is neither shown nor given a turn of the loop here, so the speech utility has to
    // be there as soon as the screen has been made.
    auto module = ScreenTable::makeScreen("TrafficTabBarViewController", {});
    EXPECT_EQ(module->className(), "TrafficTabBarViewController");
    ASSERT_TRUE(sdk::SpeechUtility::getUtility());
    EXPECT_EQ(sdk::SpeechUtility::getUtility()->appId(), "c3e90b1d");
}

TEST_F(TrafficTabBarTest, ThePageFollowsTheButtonAndTheCurrentButtonOnlyHidesTheNavigationBar) {
    auto module = openModule();
    ASSERT_TRUE(module);
    const auto buttons = module->barButtons();
    ASSERT_EQ(buttons.size(), 3u);
    // Held to compare by identity at the end: coming back to the first page must show the same
    // controller, not a fresh one.
    const auto firstPage = module->viewControllers()[0];

    struct Step {
        std::size_t press;
        std::size_t page;
    };
    // The second 1 and the second 0 press the button that is already current. The page must stay
    // as it is, while the navigation bar is hidden as for a change of page.
    for (const Step& step : {Step{1, 1}, Step{1, 1}, Step{2, 2}, Step{0, 0}, Step{0, 0}}) {
        SCOPED_TRACE(step.press);
        // The bar is shown again before each press, so a hidden bar afterwards can come from that
        // press alone.
        presented->setNavigationBarHidden(false);
        ASSERT_TRUE(ui::TouchDriver::tap(*buttons[step.press]));
        loop.settle();
        EXPECT_TRUE(presented->isNavigationBarHidden());
        EXPECT_EQ(module->selectedIndex(), step.page);
        EXPECT_EQ(module->select_but(), buttons[step.page]);
        // Checking each button, not just the pressed one, also catches a former button left
        // marked.
        for (std::size_t b = 0; b < buttons.size(); ++b) EXPECT_EQ(buttons[b]->isSelected(), b == step.page) << b;
    }
    // Back on the first page, the page is the one that was left.
    EXPECT_EQ(module->selectedViewController(), firstPage);
}

TEST_F(TrafficTabBarTest, ABarBuiltAgainMarksThePageStillShown) {
    auto module = openModule();
    ASSERT_TRUE(module);
    // The second page is used because a new bar that forgot the page would mark the first button,
    // which would go unnoticed on the first page.
    ASSERT_TRUE(ui::TouchDriver::tap(*module->barButtons()[1]));
    ASSERT_TRUE(loop.settle());

    // Covered by a screen pushed over the module, its view goes at a memory
    // warning and loads again when the module shows once more.
    presented->pushViewController(ui::ViewController::create(), ui::Animated::No);
    ASSERT_TRUE(loop.settle());
    ui::ViewController::simulateMemoryWarning();
    // The rest of the test rests on this: had the view stayed loaded, the old bar would still be
    // there and nothing would have been built again.
    ASSERT_FALSE(module->isViewLoaded());
    presented->popViewControllerAnimated(ui::Animated::No);
    ASSERT_TRUE(loop.settle());
    ASSERT_TRUE(module->isViewLoaded());

    // The buttons are fetched anew, since those from before the warning belonged to the view that
    // went.
    const auto buttons = module->barButtons();
    ASSERT_EQ(buttons.size(), 3u);
    EXPECT_EQ(module->selectedIndex(), 1u);
    EXPECT_EQ(module->select_but(), buttons[1]);
    for (std::size_t b = 0; b < buttons.size(); ++b) EXPECT_EQ(buttons[b]->isSelected(), b == 1) << b;
    // A press of the current button changes no page, so a controller that wrongly took button 0
    // for current after the rebuild would stay on page 1 here.
    ASSERT_TRUE(ui::TouchDriver::tap(*buttons[0]));
    ASSERT_TRUE(loop.settle());
    EXPECT_EQ(module->selectedIndex(), 0u) << "the voice button leaves the page it does not mark";
    EXPECT_TRUE(buttons[0]->isSelected());
    EXPECT_FALSE(buttons[1]->isSelected());
}

TEST_F(TrafficTabBarTest, EveryPagesBackButtonClosesTheModule) {
    // Each pass opens a new module, because the back button of the pass before has dismissed the
    // last one.
    for (std::size_t page = 0; page < 3; ++page) {
        SCOPED_TRACE(page);
        auto module = openModule();
        ASSERT_TRUE(module);
        ASSERT_TRUE(ui::TouchDriver::tap(*module->barButtons()[page]));
        ASSERT_TRUE(loop.settle());
        // The built pages' bar button, the placeholder's back button.
        const auto selected = module->selectedViewController();
        // The two casts cover the two kinds of page. A page of neither kind leaves `back` null and
        // fails the assertion below instead of passing unnoticed.
        std::shared_ptr<ui::Button> back;
        if (auto built = std::dynamic_pointer_cast<BaseOfBelvoViewController>(selected)) back = built->leftButton();
        if (auto shown = std::dynamic_pointer_cast<NotBuiltYetViewController>(selected)) {
            back = shown->titleBarView()->backButton();
        }
        ASSERT_TRUE(back);
        ASSERT_TRUE(ui::TouchDriver::tap(*back));
        // The dismissal is animated too, so the clock moves on before the presented controller is
        // expected to be gone.
        loop.advance(1);
        ASSERT_TRUE(loop.settle());
        EXPECT_FALSE(navigation->presentedViewController());
    }
}

TEST_F(TrafficTabBarTest, TheDividerHalvesTheBarWithVoiceAndMoreCentredInTheHalvesAndAccidentAtTheEnd) {
    // By screen width W: the divider at W / 2, the voice button at
    // W / 4 - 40, the more button at 3W / 4 - 40, the accident button in
    // the last 40 points; no button overlaps another or leaves the bar.
    for (const ui::DeviceProfile& device : {ui::DeviceProfile::iPhone4Inch(), ui::DeviceProfile::iPhone47Inch()}) {
        const double w = device.screenSize.width;
        SCOPED_TRACE(w);
        // The device is set before the controller is created, so that its view loads at this
        // width.
        useDevice(device);
        auto module = TrafficTabBarViewController::create();
        window->setRootViewController(ui::NavigationController::create(module));
        ASSERT_TRUE(loop.settle());
        const auto& bar = module->bottomView();
        EXPECT_EQ(bar->frame().size, ui::Size(w, 49));
        auto divider = ui::query::find<ui::View>(bar, "divider");
        ASSERT_TRUE(divider);
        EXPECT_EQ(divider->frame(), ui::Rect(w / 2, 0, 0.5, 49));

        const auto& buttons = module->barButtons();
        ASSERT_EQ(buttons.size(), 3u);
        // At W = 320 the divider is at 160, voice covers 40 to 120, more covers 200 to 280 and
        // accident 280 to 320. The last two share the edge at 280, which must not count as an
        // overlap.
        const ui::Rect frames[] = {{w / 4 - 40, 0, 80, 49}, {3 * w / 4 - 40, 0, 80, 49}, {w - 40, 0, 40, 49}};
        for (std::size_t b = 0; b < buttons.size(); ++b) {
            EXPECT_EQ(buttons[b]->tag(), static_cast<long>(b));
            EXPECT_EQ(buttons[b]->superview(), bar);
            EXPECT_EQ(buttons[b]->frame(), frames[b]) << b;
            EXPECT_TRUE(bar->bounds().contains(buttons[b]->frame())) << b;
            // Starting after `b` compares each pair once: 0 with 1, 0 with 2, then 1 with 2.
            for (std::size_t other = b + 1; other < buttons.size(); ++other) {
                EXPECT_FALSE(buttons[b]->frame().intersects(buttons[other]->frame())) << b << " and " << other;
            }
        }
    }
    useDevice(ui::DeviceProfile::iPhone4Inch());
}

TEST_F(TrafficTabBarTest, BeforeSystemSevenAVisibleNavigationBarLiftsTheBar) {
    // Where the bar is placed when the module loads, by system and bar.
    const auto barTop = [&](const char* system, bool barShown) {
        ui::DeviceProfile device;
        device.systemVersion = system;
        useDevice(device);
        auto module = TrafficTabBarViewController::create();
        auto stack = ui::NavigationController::create(module);
        // The bar's visibility is settled before the stack becomes the root, since the module
        // reads it as its view loads.
        stack->setNavigationBarHidden(!barShown);
        window->setRootViewController(stack);
        EXPECT_TRUE(loop.settle());
        return module->bottomView()->frame().origin.y;
    };
    // System 7 with its bar shown is the yardstick. Of the other three cases only 6.1 with a
    // visible bar differs: were the usual top 519, that one would be 455.
    const double now = barTop("7.0", true);
    EXPECT_DOUBLE_EQ(barTop("7.0", false), now);
    EXPECT_DOUBLE_EQ(barTop("6.1", false), now);
    EXPECT_DOUBLE_EQ(barTop("6.1", true), now - 64);
    useDevice(ui::DeviceProfile::iPhone4Inch());
}

TEST_F(TrafficTabBarTest, TheModuleLooksAsDrawn) {
    auto module = openModule();
    ASSERT_TRUE(module);
    // The second page is chosen so that the picture shows a mark that has moved from the first
    // button.
    ASSERT_TRUE(ui::TouchDriver::tap(*module->barButtons()[1]));
    ASSERT_TRUE(loop.settle());
    EXPECT_TRUE(render::snapshotScreen("traffic_tab_bar", goldenOptions()));
}
