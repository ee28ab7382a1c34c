/*
 * Drives the ticket module's tab container through taps, choices in code, presentations, rotations
 * and memory warnings, and checks what ends up on screen. Most tests start with showModule, which
 * builds the tabs, presents the container over a plain root and leaves it in the fixture, where
 * tab, pushOn and tapTab find it. Time moves by loop.advance, so a test can stop inside an
 * animation or just before a delay runs out. The recording views and screens keep the frames and
 * rotation calls they receive, so a test can check the way to a result as well as the result.
 */
#include <gtest/gtest.h>

#include "app/tickettabs/bus_tickets_TabBar.h"
#include "app/tickettabs/bus_tickets_TabBarViewController.h"
#include "app/tickettabs/bus_tickets_ThemeMgr.h"
#include "base_fixture.h"
#include "platform/ui/animation/AnimationLog.h"
#include "platform/ui/drivers/TouchDriver.h"
#include "platform/ui/image/Image.h"

using namespace coach_base_test;

namespace {

// A view that keeps every frame it was given.
class FrameRecordingView : public ui::View {
public:
    static std::shared_ptr<FrameRecordingView> create() { return adopt(new FrameRecordingView()); }
    // The frame is recorded before the base class applies it, so each entry is the value as it was
    // passed in. The empty rectangle given to the constructor is not in the list, because a
    // virtual call made while the base is being constructed does not reach this override.
    void setFrame(const ui::Rect& frame) override {
        frames.push_back(frame);
        ui::View::setFrame(frame);
    }
    std::vector<ui::Rect> frames;

private:
    FrameRecordingView() : ui::View(ui::Rect()) {}
};

// Supplies its own view in loadView, so the frames the container assigns to this tab are kept.
// recorder() casts without a check and is right only while the view is the one made by loadView;
// another view set on the screen would make the cast invalid.
class RecordingScreen : public ui::ViewController {
public:
    static std::shared_ptr<RecordingScreen> create() { return std::shared_ptr<RecordingScreen>(new RecordingScreen()); }
    void loadView() override { setView(FrameRecordingView::create()); }
    FrameRecordingView& recorder() { return static_cast<FrameRecordingView&>(*view()); }
};

// Records the rotation calls it is handed, one-step and two-step.
class RotationRecordingScreen : public ui::ViewController {
public:
    static std::shared_ptr<RotationRecordingScreen> create() {
        return std::shared_ptr<RotationRecordingScreen>(new RotationRecordingScreen());
    }
    // Each override only appends an entry and does not call the base class. An entry is a word for
    // the call followed by the orientation's integer value, so comparing the whole list checks the
    // calls, their order and their arguments together.
    void willRotateToInterfaceOrientation(ui::InterfaceOrientation o, double) override {
        calls.push_back("will " + std::to_string(static_cast<int>(o)));
    }
    void willAnimateRotationToInterfaceOrientation(ui::InterfaceOrientation o, double) override {
        calls.push_back("animate " + std::to_string(static_cast<int>(o)));
    }
    // Receives the orientation being left, not the new one, so a turn from portrait to landscape
    // ends with "did" and portrait's number.
    void didRotateFromInterfaceOrientation(ui::InterfaceOrientation from) override {
        calls.push_back("did " + std::to_string(static_cast<int>(from)));
    }
    // The duration is written by std::to_string with six decimals, 0.2 becoming "0.200000", so
    // expected texts have to be built with the same function.
    void willAnimateFirstHalfOfRotationToInterfaceOrientation(ui::InterfaceOrientation o, double duration) override {
        calls.push_back("first " + std::to_string(static_cast<int>(o)) + " " + std::to_string(duration));
    }
    void willAnimateSecondHalfOfRotationFromInterfaceOrientation(ui::InterfaceOrientation from,
                                                                 double duration) override {
        calls.push_back("second " + std::to_string(static_cast<int>(from)) + " " + std::to_string(duration));
    }
    std::vector<std::string> calls;
};

// Holds the container under test for its helpers. Either showModule has run or the test has
// assigned container itself before tab, pushOn or tapTab is called, since they dereference it
// without a check.
class TabContainerTest : public BaseTest {
protected:
    // The module shown with two recording tabs, the first selected.
    void showTwoRecordingTabs(std::shared_ptr<RotationRecordingScreen>& shown,
                              std::shared_ptr<RotationRecordingScreen>& other) {
        // Starts from the ordinary module and then swaps its two navigation controllers for the
        // recording screens, for which tab() would give null. The screens come back through
        // reference parameters because a function that uses gtest's fatal assertions has to return
        // void.
        showModule(2);
        shown = RotationRecordingScreen::create();
        other = RotationRecordingScreen::create();
        shown->setTabBarItem(ui::TabBarItem::create("shown"));
        other->setTabBarItem(ui::TabBarItem::create("other"));
        container->setViewControllers({shown, other});
        container->setSelectedIndex(0);
        finish();
        // A fatal failure here returns only from this helper. Callers wrap the call in
        // ASSERT_NO_FATAL_FAILURE so that the test stops as well.
        ASSERT_EQ(container->selectedViewController(), shown);
    }

    // A registered container on screen with `count` tabs, each a navigation
    // controller around a titled screen with its tab item.
    std::shared_ptr<bus_tickets_TabBarViewController> showModule(std::size_t count = 3) {
        container = bus_tickets_TabBarViewController::create();
        std::vector<std::shared_ptr<ui::ViewController>> tabs;
        for (std::size_t i = 0; i < count; ++i) {
            auto screen = HookScreen::create();
            auto navigation = ui::NavigationController::create(screen);
            bus_tickets_ThemeMgr::configureTabBarItemWithImageName("bus_tickets_tabbar_order", "tab " + std::to_string(i), navigation);
            tabs.push_back(navigation);
        }
        container->setViewControllers(tabs);
        container->setSelectedIndex(0);
        // Set on the shared appearance object before the container is presented, so the bar on
        // screen is 49 high. In the 568-high window its top is then at 568 - 49 = 519, which is
        // also the height left for a tab's view.
        bus_tickets_TabBar::appearance().tabBarHeight = 49;
        bus_tickets_ThemeMgr::instance()->setRootTabVC(container);
        // The container is presented over a separate root instead of being the window's root,
        // which lets a test close the whole module by dismissing from root.
        root = ui::ViewController::create();
        window->setRootViewController(root);
        root->presentViewController(container, ui::Animated::No);
        finish();
        return container;
    }

    // Null when the controller at the index is not a navigation controller. The index itself is
    // not checked and must be below the number of tabs.
    std::shared_ptr<ui::NavigationController> tab(std::size_t index) {
        return std::dynamic_pointer_cast<ui::NavigationController>(container->viewControllers()[index]);
    }

    // Pushes a screen on a tab's stack.
    void pushOn(std::size_t index, const std::shared_ptr<ui::ViewController>& screen) {
        tab(index)->pushViewController(screen, ui::Animated::No);
        ASSERT_TRUE(loop.settle());
    }

    // The result is the touch driver's and does not say that the tab changed: a tap dropped during
    // a tab change still returns true. Tests check the selection separately.
    bool tapTab(std::size_t index) { return ui::TouchDriver::tap(*container->tabBar()->buttons()[index]); }

    std::shared_ptr<bus_tickets_TabBarViewController> container;
};

}  // namespace

TEST_F(TabContainerTest, TheBarBuilt44HighTakes49KeepingItsBottomAndLaysOutThreeButtons) {
    // Made before showModule, because that helper puts 49 into the shared appearance. The 0
    // expected below is the height with nothing set.
    const auto fresh = bus_tickets_TabBar::initWithFrame(ui::Rect(0, 0, 320, 44));
    EXPECT_EQ(fresh->backgroundColor(), ui::Color::blackColor()) << "black until a border colour is given";
    EXPECT_EQ(fresh->tabBarHeight(), 0) << "no height set yet";
    showModule();
    auto bar = container->tabBar();
    EXPECT_EQ(bar->frame(), ui::Rect(0, 568 - 49, 320, 49)) << "its top moved up by 5";
    EXPECT_EQ(bar->tabBarHeight(), 49);
    ASSERT_EQ(bar->buttons().size(), 3u);
    // The button frames are read only after a forced layout. Three buttons of 106 and two gaps of
    // 1 fill the width, 3 * 106 + 2 = 320, and the top offset of 1 plus the height of 48 fills the
    // bar's 49.
    bar->layoutIfNeeded();
    const double xs[] = {0, 107, 214};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(bar->buttons()[i]->frame(), ui::Rect(xs[i], 1, 106, 48)) << i;
        EXPECT_EQ(bar->buttons()[i]->currentTitle(), "tab " + std::to_string(i));
    }
    EXPECT_EQ(bar->selectedTab(), 0u);
    EXPECT_TRUE(bar->buttons()[0]->isSelected());
    EXPECT_FALSE(bar->buttons()[1]->isSelected());
    EXPECT_EQ(container->selectedViewController(), tab(0));
    EXPECT_EQ(tab(0)->view()->superview(), container->view()) << "the first appearance put the tab on";
    EXPECT_EQ(tab(0)->view()->frame(), ui::Rect(0, 0, 320, 568 - 49));
    EXPECT_EQ(bus_tickets_TabBarViewController::bus_tickets_tabBarViewController(*tab(0)), container);
    EXPECT_EQ(container->view()->subviews().back(), bar) << "the bar stays on top";
}

TEST_F(TabContainerTest, TheIconStandsOverTheTitle) {
    showModule(1);
    auto bar = container->tabBar();
    bar->layoutIfNeeded();
    auto button = bar->buttons()[0];
    // The title's measured size feeds the expected image insets, so the test follows the font's
    // metrics. The title's own insets do not depend on its text: left -25 and bottom -(6 + 25) =
    // -31.
    const ui::Size title = button->titleLabel()->sizeThatFits(button->bounds().size);
    EXPECT_EQ(button->titleEdgeInsets(), ui::EdgeInsets(0, -25, -(6 + 25), 0));
    EXPECT_EQ(button->imageEdgeInsets(), ui::EdgeInsets(-(6 + title.height), 0, 0, -title.width));
    EXPECT_EQ(button->frame().size.width, 320);
}

TEST_F(TabContainerTest, TappingTheSelectedTabPopsItsStackToTheFirstScreen0Point3SecondsLater) {
    showModule();
    pushOn(0, HookScreen::create());
    // The stack must hold two screens first, or the count of one at the end would prove nothing.
    ASSERT_EQ(tab(0)->viewControllers().size(), 2u);
    ASSERT_TRUE(tapTab(0));
    EXPECT_EQ(container->selectedViewController(), tab(0));
    // Stops just short of the delay, then goes to 0.29 + 0.02 = 0.31 seconds, just past it. The
    // first check shows that the pop waits, the second that it happens.
    loop.advance(0.29);
    EXPECT_EQ(tab(0)->viewControllers().size(), 2u);
    loop.advance(0.02);
    EXPECT_EQ(tab(0)->viewControllers().size(), 1u);
}

TEST_F(TabContainerTest, ATapDuringATabChangeIsDropped) {
    showModule();
    ASSERT_TRUE(tapTab(1));
    // The flag is asked of the class, not of one container, so it is shared by all of them.
    EXPECT_TRUE(bus_tickets_TabBarViewController::isChangingTabs());
    loop.advance(0.2);
    // At 0.2 seconds the change is still running. The touch reaches the button, but neither the
    // container's selection nor the bar's selected index may move, as the two have to stay in
    // step.
    ASSERT_TRUE(tapTab(2));
    EXPECT_EQ(container->selectedViewController(), tab(1));
    EXPECT_EQ(container->tabBar()->selectedTab(), 1u);
    // At 0.2 + 0.05 = 0.25 seconds the change is over: the flag drops, the old tab's view is off
    // the screen and its parent link is cut. Only then is the next tap accepted.
    loop.advance(0.05);
    EXPECT_FALSE(bus_tickets_TabBarViewController::isChangingTabs());
    EXPECT_FALSE(tab(0)->view()->superview()) << "the old tab left";
    EXPECT_EQ(tab(1)->parentViewController(), container);
    EXPECT_FALSE(tab(0)->parentViewController());
    ASSERT_TRUE(tapTab(2));
    EXPECT_EQ(container->selectedViewController(), tab(2));
}

TEST_F(TabContainerTest, ASlidingChangeFromTab0ToTab2StartsTwoWidthsToTheRight) {
    // Built by hand instead of with showModule, because the tabs have to be recording screens
    // placed directly in the container.
    container = bus_tickets_TabBarViewController::create();
    std::vector<std::shared_ptr<RecordingScreen>> screens{RecordingScreen::create(), RecordingScreen::create(),
                                                          RecordingScreen::create()};
    container->setViewControllers({screens.begin(), screens.end()});
    container->setSelectedIndex(0);
    container->setTransitionStyle(bus_tickets_TabBarViewController::kSlideHorizontally);
    window->setRootViewController(container);
    finish();
    // The bar's top edge is the height a tab's view gets. It is read from the bar because this
    // test does not set the appearance height itself.
    const double height = container->tabBar()->frame().origin.y;
    // Drops the frames and animation records of the setup, so that the first frame and the single
    // block found below belong to the change under test.
    screens[2]->recorder().frames.clear();
    ui::AnimationLog::shared().clear();

    container->setSelectedIndex(2);
    // The first and last entries are read as the start and the end of the slide, so there must be
    // at least two. The start is (2 - 0) * 320 = 640, and the old screen moves the same distance
    // the other way.
    ASSERT_GE(screens[2]->recorder().frames.size(), 2u);
    EXPECT_EQ(screens[2]->recorder().frames.front(), ui::Rect(640, 0, 320, height));
    EXPECT_EQ(screens[2]->recorder().frames.back(), ui::Rect(0, 0, 320, height));
    EXPECT_EQ(screens[0]->view()->frame().origin.x, -640) << "the old screen leaves two widths to the left";
    const auto blocks = ui::AnimationLog::shared().recordsOf(ui::AnimationRecord::Source::ViewBlock);
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_DOUBLE_EQ(blocks[0].duration, 0.25);
    // The frames already hold their end values while both screens are still in transition. The
    // final appearance states come only after the 0.25 seconds have passed.
    EXPECT_EQ(screens[0]->appearanceState(), ui::AppearanceState::Disappearing);
    EXPECT_EQ(screens[2]->appearanceState(), ui::AppearanceState::Appearing);
    loop.advance(0.25);
    EXPECT_EQ(screens[0]->appearanceState(), ui::AppearanceState::Disappeared);
    EXPECT_EQ(screens[2]->appearanceState(), ui::AppearanceState::Appeared);
}

TEST_F(TabContainerTest, AScreenWithoutTheTabBarSlidesItOffAndTheTabTakesTheWholeHeight) {
    showModule();
    auto screen = HookScreen::create();
    // Set before the push, because the checks right after pushOn expect the bar to be gone
    // already.
    screen->showsTabBar = false;
    pushOn(0, screen);
    EXPECT_TRUE(container->isTabBarHidden());
    // 568 is the window's bottom edge, so the whole bar lies below it and the tab's view grows
    // from 519 to 568.
    EXPECT_EQ(container->tabBar()->frame().origin.y, 568);
    EXPECT_EQ(tab(0)->view()->frame(), ui::Rect(0, 0, 320, 568));
    // The stack's top screen follows its navigation controller's new height.
    EXPECT_EQ(screen->view()->frame().maxY(), 568);

    container->setTabBarHidden(false, true);
    // The log is not cleared in this test, so the last record is taken as the one made by the call
    // above.
    const auto blocks = ui::AnimationLog::shared().recordsOf(ui::AnimationRecord::Source::ViewBlock);
    ASSERT_FALSE(blocks.empty());
    EXPECT_DOUBLE_EQ(blocks.back().duration, 0.3);
    EXPECT_EQ(container->tabBar()->frame().origin.y, 568 - 49);
    EXPECT_EQ(tab(0)->view()->frame(), ui::Rect(0, 0, 320, 568 - 49));
    EXPECT_EQ(screen->view()->frame().maxY(), 568 - 49);
}

TEST_F(TabContainerTest, AfterADismissalTheTabResetsUnlessAnOrderFlowOrSignInScreenShows) {
    struct Case {
        const char* className;
        bool orderFlow;
        bool resets;
    };
    // The first and third cases differ only in the class name, so the name alone keeps the third
    // one's stack. The second case also sets orderFlow.
    const Case cases[] = {
        {"bus_tickets_CheckOrder_ViewController", false, true},
        {"QVShipSpaceOrderViewController", true, false},
        {"NewLoginViewController", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.className);
        // Each case gets a new container and root, so a stack reset or kept in one round does not
        // affect the next.
        showModule();
        auto screen = HookScreen::create();
        screen->className_ = c.className;
        screen->orderFlow = c.orderFlow;
        pushOn(0, screen);
        container->presentViewController(ui::ViewController::create(), ui::Animated::No);
        finish();
        container->dismissViewControllerAnimated(ui::Animated::No);
        finish();
        // A kept stack holds the tab's first screen and the pushed one, 2 in all; a reset one
        // holds only the first.
        EXPECT_EQ(tab(0)->viewControllers().size(), c.resets ? 1u : 2u);
        EXPECT_EQ(container->selectedViewController(), tab(0));
        EXPECT_EQ(tab(0)->view()->superview(), container->view());
    }
}

// A container whose view was unloaded under a presented screen builds its
// bar again and shows the tab's screen under it, reset or kept as above.
TEST_F(TabContainerTest, AViewLoadedAgainUnderAPresentedScreenHasItsBarAndTheTabsScreen) {
    struct Case {
        const char* className;
        bool orderFlow;
        bool resets;
    };
    const Case cases[] = {
        {"bus_tickets_CheckOrder_ViewController", false, true},
        {"QVShipSpaceOrderViewController", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.className);
        showModule();
        auto screen = HookScreen::create();
        screen->className_ = c.className;
        screen->orderFlow = c.orderFlow;
        pushOn(0, screen);
        container->presentViewController(ui::ViewController::create(), ui::Animated::No);
        finish();
        // The warning comes once the presentation has finished and the container is covered, and
        // the container's view is then dropped. The tab controllers outlive it, so their stack
        // depth can still be checked after the dismissal.
        ui::ViewController::simulateMemoryWarning();
        EXPECT_FALSE(container->isViewLoaded());
        container->dismissViewControllerAnimated(ui::Animated::No);
        finish();
        // These two checks are fatal because the lines below dereference the bar.
        ASSERT_TRUE(container->isViewLoaded());
        ASSERT_TRUE(container->tabBar());
        EXPECT_EQ(container->tabBar()->superview(), container->view());
        EXPECT_EQ(container->tabBar()->buttons().size(), 3u);
        EXPECT_EQ(tab(0)->viewControllers().size(), c.resets ? 1u : 2u);
        EXPECT_EQ(tab(0)->view()->superview(), container->view());
    }
}

TEST_F(TabContainerTest, AnIndexPastTheTabsIsIgnoredAndABarWithoutItemsFallsBackToThePlatformItem) {
    showModule(2);
    // With two tabs the valid indexes are 0 and 1, so 2 is the first one past the end.
    container->setSelectedIndex(2);
    finish();
    EXPECT_EQ(container->selectedViewController(), tab(0));

    // Its item is set straight on the controller without the theme manager, so the bar has only
    // the platform item to take the title from.
    auto plain = ui::ViewController::create();
    plain->setTabBarItem(ui::TabBarItem::create("plain"));
    // The list is replaced while the bar is on screen. tab(0) stays first, so the selection has to
    // be carried over to the new buttons.
    container->setViewControllers({tab(0), plain});
    EXPECT_EQ(container->tabBar()->buttons()[1]->currentTitle(), "plain");
    EXPECT_TRUE(container->tabBar()->buttons()[0]->isSelected()) << "the new buttons show the selection";

    container->setViewControllers({});
    EXPECT_TRUE(container->tabBar()->buttons().empty()) << "an emptied list leaves no buttons behind";
}

TEST_F(TabContainerTest, ATabChosenInCodeOnlyRecordsItsControllerBeforeTheViewLoadsAndThenGoesThroughTheBarsDelegate) {
    auto early = bus_tickets_TabBarViewController::create();
    auto first = ui::ViewController::create();
    auto second = ui::ViewController::create();
    first->setTabBarItem(ui::TabBarItem::create("first"));
    second->setTabBarItem(ui::TabBarItem::create("second"));
    early->setViewControllers({first, second});
    early->setSelectedIndex(1);
    EXPECT_EQ(early->selectedViewController(), second);
    // Checked after the selection was both set and read, which shows that neither of them loads
    // the view.
    EXPECT_FALSE(early->isViewLoaded());
    EXPECT_FALSE(second->parentViewController()) << "nothing is put on before the view loads";

    // Once the bar is built, a choice in code reaches whoever is the bar's
    // delegate, exactly as a tap does.
    struct ChoiceRecorder : bus_tickets_TabBarDelegate {
        void tabBarDidSelectItemAtIndex(bus_tickets_TabBar&, std::size_t index) override { chosen.push_back(index); }
        std::vector<std::size_t> chosen;
    };
    showModule();
    auto recorder = std::make_shared<ChoiceRecorder>();
    // The recorder takes over as the bar's delegate, so the container no longer hears of choices.
    // That is why its selection is still tab 0 at the end, although 2 and 1 were chosen.
    container->tabBar()->setDelegate(recorder);
    container->setSelectedIndex(2);
    ASSERT_TRUE(tapTab(1));
    container->setSelectedIndex(3);
    EXPECT_EQ(recorder->chosen, (std::vector<std::size_t>{2, 1})) << "an index past the tabs is ignored";
    EXPECT_EQ(container->selectedViewController(), tab(0));
}

TEST_F(TabContainerTest, TheThemeManagerLetsAClosedModuleGo) {
    showModule();
    // A weak pointer watches the container without keeping it alive.
    std::weak_ptr<bus_tickets_TabBarViewController> closed = container;
    root->dismissViewControllerAnimated(ui::Animated::No);
    finish();
    // The fixture's own reference has to go too; otherwise it would keep the container alive and
    // expired() would say nothing about the theme manager.
    container.reset();
    EXPECT_TRUE(closed.expired());
    EXPECT_FALSE(bus_tickets_ThemeMgr::instance()->rootTabVC());

    // A base screen shown afterwards on an ordinary stack keeps its own
    // frame (a container still held would fit it above its bar).
    auto screen = HookScreen::create();
    auto navigation = presentInNavigation(screen);
    EXPECT_EQ(navigation->view()->frame(), window->bounds());
    EXPECT_FALSE(bus_tickets_TabBarViewController::bus_tickets_tabBarViewController(*screen));
}

TEST_F(TabContainerTest, TabItemsCarryTheNamedImagesAndTheirSelectedForms) {
    auto screen = HookScreen::create();
    bus_tickets_ThemeMgr::configureTabBarItemWithImageName("bus_tickets_tabbar_order", "在线订单", ui::NavigationController::create(screen));
    // The item was configured on the navigation controller but is read from the screen inside it,
    // so this also checks that it reaches the stack's first screen.
    auto item = screen->tbItem();
    ASSERT_TRUE(item);
    EXPECT_EQ(item->title, "在线订单");
    EXPECT_EQ(item->tag, 0);
    EXPECT_EQ(item->normalImage(), ui::Image::imageNamed("bus_tickets_tabbar_order"));
    // The selected image's name is the normal one with "_selected" added.
    EXPECT_EQ(item->highlightedImage(), ui::Image::imageNamed("bus_tickets_tabbar_order_selected"));
    EXPECT_EQ(item->titleTextAttributes(ui::ControlState::Normal).value().textColor, ui::Color::rgb255(125, 125, 125));
    EXPECT_EQ(item->titleTextAttributes(ui::ControlState::Selected).value().textColor, ui::Color::rgb255(87, 189, 235));
}

TEST_F(TabContainerTest, TheTwoStepRotationCallsArePassedOnToTheSelectedTabOnly) {
    std::shared_ptr<RotationRecordingScreen> shown, other;
    ASSERT_NO_FATAL_FAILURE(showTwoRecordingTabs(shown, other));

    // The two-step calls are made directly on the container, since the device turn in the next
    // test produces only the one-step calls.
    container->willAnimateFirstHalfOfRotationToInterfaceOrientation(ui::InterfaceOrientation::LandscapeLeft, 0.2);
    container->willAnimateSecondHalfOfRotationFromInterfaceOrientation(ui::InterfaceOrientation::Portrait, 0.2);
    const std::string landscape = std::to_string(static_cast<int>(ui::InterfaceOrientation::LandscapeLeft));
    const std::string portrait = std::to_string(static_cast<int>(ui::InterfaceOrientation::Portrait));
    EXPECT_EQ(shown->calls, (std::vector<std::string>{"first " + landscape + " " + std::to_string(0.2),
                                                      "second " + portrait + " " + std::to_string(0.2)}));
    EXPECT_TRUE(other->calls.empty());
}

// The one-step calls reach the selected tab through the platform's own
// forwarding to the children on screen; the container adds none of its own,
// so the screen hears each exactly once.
TEST_F(TabContainerTest, ADeviceTurnReachesTheSelectedTabOnceAndTheOtherTabNotAtAll) {
    std::shared_ptr<RotationRecordingScreen> shown, other;
    ASSERT_NO_FATAL_FAILURE(showTwoRecordingTabs(shown, other));

    ASSERT_TRUE(ui::ViewController::rotateTo(ui::InterfaceOrientation::LandscapeLeft));
    const std::string landscape = std::to_string(static_cast<int>(ui::InterfaceOrientation::LandscapeLeft));
    const std::string portrait = std::to_string(static_cast<int>(ui::InterfaceOrientation::Portrait));
    // Comparing the whole list catches a call that arrives twice as well as one that is missing.
    // "did" carries Portrait, the orientation the turn started from.
    EXPECT_EQ(shown->calls,
              (std::vector<std::string>{"will " + landscape, "animate " + landscape, "did " + portrait}));
    EXPECT_TRUE(other->calls.empty());
}
