/*
 * Checks view controllers, navigation stacks, tabs, modals, rotation and the status bar, mostly
 * through the order of lifecycle calls. The probes of a test append to one shared log, so calls
 * that interleave across screens read as a single list, and take() empties it so that each
 * expectation covers just what happened since the last one. An animated transition splits in two:
 * the will calls run inside the call that starts it, and the did calls run once the clock has
 * passed its duration. Unanimated changes run both halves before they return.
 */
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/foundation/Locale.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/controllers/TabBarController.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/drivers/TouchDriver.h"
#include "platform/ui/tests/UiTest.h"

namespace ui {
namespace {

using Log = std::vector<std::string>;

// A screen that writes every lifecycle call into a shared log.
class Probe : public ViewController {
public:
    // The constructor is private, which std::make_shared can't get past, so the object is built
    // with new inside the class.
    static std::shared_ptr<Probe> create(std::string name, std::shared_ptr<Log> log) {
        return std::shared_ptr<Probe>(new Probe(std::move(name), std::move(log)));
    }
    // The lifecycle overrides only write to the log and don't call the base class.
    void viewDidLoad() override { add("viewDidLoad"); }
    void viewWillAppear(bool) override { add("viewWillAppear"); }
    void viewDidAppear(bool) override { add("viewDidAppear"); }
    void viewWillDisappear(bool) override { add("viewWillDisappear"); }
    void viewDidDisappear(bool) override { add("viewDidDisappear"); }
    void viewDidUnload() override { add("viewDidUnload"); }
    // A null parent means the controller is leaving its container, so the two directions get
    // different labels.
    void willMoveToParentViewController(ViewController* p) override { add(p ? "willMove(parent)" : "willMove(null)"); }
    void didMoveToParentViewController(ViewController* p) override { add(p ? "didMove(parent)" : "didMove(null)"); }
    unsigned supportedInterfaceOrientations() override { return mask; }
    StatusBarStyle preferredStatusBarStyle() override { return style; }
    bool prefersStatusBarHidden() override { return hidesStatusBar; }
    void willRotateToInterfaceOrientation(InterfaceOrientation, double) override { add("willRotate"); }
    void didRotateFromInterfaceOrientation(InterfaceOrientation) override { add("didRotate"); }

    // These answers are public so that a test can change them while the controller is on screen.
    // The default allows portrait alone, so a turn to landscape is refused until a test widens the
    // mask.
    unsigned mask = kOrientationMaskPortrait;
    StatusBarStyle style = StatusBarStyle::Default;
    bool hidesStatusBar = false;

private:
    Probe(std::string name, std::shared_ptr<Log> log) : name_(std::move(name)), log_(std::move(log)) {}
    void add(const std::string& what) { log_->push_back(name_ + " " + what); }
    std::string name_;
    std::shared_ptr<Log> log_;
};

class ControllerTest : public test::UiTest {
protected:
    std::shared_ptr<Log> log = std::make_shared<Log>();
    std::shared_ptr<Probe> probe(const std::string& name) { return Probe::create(name, log); }
    // Empties the log in place, because the probes share this same object; giving the fixture a
    // new log would leave them writing to the old one. Calling it and ignoring the result drops
    // the entries of the setup.
    Log take() {
        Log out = *log;
        log->clear();
        return out;
    }
};

TEST_F(ControllerTest, TheViewLoadsLazilyOnceAndTheRootAppearsWhenInstalled) {
    auto a = probe("A");
    EXPECT_FALSE(a->isViewLoaded());
    // Asking for the view is what loads it. The single viewDidLoad in the log shows that neither
    // the second request nor the installation loads it again.
    auto view = a->view();
    EXPECT_TRUE(a->isViewLoaded());
    EXPECT_EQ(a->view(), view);
    window->setRootViewController(a);
    EXPECT_EQ(take(), (Log{"A viewDidLoad", "A viewWillAppear", "A viewDidAppear"}));
    EXPECT_EQ(view->superview(), window);
    EXPECT_EQ(view->frame(), window->bounds());  // full screen from iOS 7
    // Events pass from the view to its controller first and from there to the window.
    EXPECT_EQ(view->nextResponder(), a.get());
    EXPECT_EQ(a->nextResponder(), window.get());
}

TEST_F(ControllerTest, PushThenPopRunAppearanceInPlatformOrderAfterTheTransition) {
    auto a = probe("A");
    auto b = probe("B");
    auto nav = NavigationController::create(a);
    window->setRootViewController(nav);
    take();

    nav->pushViewController(b, Animated::Yes);
    EXPECT_EQ(nav->topViewController(), b);  // the stack changes at once
    // These calls run before pushViewController returns. B's view is loaded after it is told of
    // its new parent and before either screen is told about appearance.
    EXPECT_EQ(take(), (Log{"B willMove(parent)", "B viewDidLoad", "A viewWillDisappear", "B viewWillAppear"}));
    // Stops 0.01 seconds short of the end, so nothing further may be logged; the next step of 0.02
    // passes it.
    loop.advance(NavigationController::kTransitionDuration - 0.01);
    EXPECT_TRUE(take().empty());
    EXPECT_TRUE(nav->isTransitioning());
    loop.advance(0.02);
    EXPECT_EQ(take(), (Log{"A viewDidDisappear", "B viewDidAppear", "B didMove(parent)"}));
    // The covered view leaves the hierarchy only after the transition. viewIfLoaded is used
    // because view() would load a missing view and so alter what is being checked.
    EXPECT_EQ(a->viewIfLoaded()->superview(), nullptr);

    // The popped controller is returned at once, but it keeps its parent link until the transition
    // has ended.
    EXPECT_EQ(nav->popViewControllerAnimated(Animated::Yes), b);
    EXPECT_EQ(take(), (Log{"B willMove(null)", "B viewWillDisappear", "A viewWillAppear"}));
    loop.advance(NavigationController::kTransitionDuration);
    EXPECT_EQ(take(), (Log{"B viewDidDisappear", "A viewDidAppear", "B didMove(null)"}));
    EXPECT_EQ(b->parentViewController(), nullptr);
    EXPECT_EQ(nav->viewControllers(), (std::vector<ViewControllerPtr>{a}));
}

// A root that pushes a screen from its viewDidLoad (before the stack is on
// screen): the pushed screen is the one shown, and it alone appears.
class PushingRoot : public ViewController {
public:
    static std::shared_ptr<PushingRoot> create(std::shared_ptr<ViewController> next) {
        auto root = std::shared_ptr<PushingRoot>(new PushingRoot());
        root->next_ = std::move(next);
        return root;
    }
    // Needs the root to be in a stack by the time its view loads, since the navigation controller
    // is used without a null check.
    void viewDidLoad() override { navigationController()->pushViewController(next_, Animated::No); }

private:
    std::shared_ptr<ViewController> next_;
};

TEST_F(ControllerTest, AScreenPushedFromTheRootsViewDidLoadIsTheOneShown) {
    auto b = probe("B");
    auto root = PushingRoot::create(b);
    auto nav = NavigationController::create(root);
    window->setRootViewController(nav);
    EXPECT_EQ(nav->viewControllers(), (std::vector<ViewControllerPtr>{root, b}));
    ASSERT_TRUE(b->isViewLoaded());
    ASSERT_TRUE(b->viewIfLoaded()->superview());
    EXPECT_EQ(b->viewIfLoaded()->superview()->subviews().back(), b->viewIfLoaded());
    // The root's view was loaded, which is what triggered the push, but it never stays in the
    // hierarchy.
    EXPECT_EQ(root->viewIfLoaded()->superview(), nullptr);
    // PushingRoot writes no log, so this is B's own order. The push finishes before the stack is
    // on screen, which puts didMove ahead of the appearance calls; in a visible stack it comes
    // after them.
    EXPECT_EQ(take(), (Log{"B willMove(parent)", "B viewDidLoad", "B didMove(parent)", "B viewWillAppear",
                           "B viewDidAppear"}));
}

TEST_F(ControllerTest, ASecondPushDuringATransitionFinishesTheFirstAtOnce) {
    auto a = probe("A"), b = probe("B"), c = probe("C");
    auto nav = NavigationController::create(a);
    window->setRootViewController(nav);
    nav->pushViewController(b, Animated::Yes);
    take();
    nav->pushViewController(c, Animated::Yes);
    // The first transition runs its closing calls before C is even told of its parent, so the two
    // never overlap and B has fully appeared before it starts to disappear.
    EXPECT_EQ(take(), (Log{"A viewDidDisappear", "B viewDidAppear", "B didMove(parent)", "C willMove(parent)",
                           "C viewDidLoad", "B viewWillDisappear", "C viewWillAppear"}));
    // This runs past the time at which the first push would have ended. Its closing calls must not
    // come a second time, so the log holds those of the second push alone.
    loop.advance(1);
    EXPECT_EQ(take(), (Log{"B viewDidDisappear", "C viewDidAppear", "C didMove(parent)"}));
}

TEST_F(ControllerTest, TheStackIsInspectableAndPopsToAGivenControllerOrTheRoot) {
    auto a = probe("A"), b = probe("B"), c = probe("C"), d = probe("D");
    auto nav = NavigationController::create(a);
    window->setRootViewController(nav);
    for (auto& vc : {b, c, d}) nav->pushViewController(vc, Animated::No);
    nav->pushViewController(c, Animated::No);  // already in the stack: refused
    ASSERT_EQ(nav->viewControllers().size(), 4u);
    // Counting back from the end: 4 − 3 = 1, which is b's place above the root.
    EXPECT_EQ(nav->viewControllers()[nav->viewControllers().size() - 3], b);
    take();

    auto popped = nav->popToViewController(b, Animated::No);
    // The popped controllers come back in stack order, lowest first, without the one that was
    // popped to.
    EXPECT_EQ(popped, (std::vector<ViewControllerPtr>{c, d}));
    // Only the top one disappears; the one between just leaves the stack.
    EXPECT_EQ(take(), (Log{"C willMove(null)", "D willMove(null)", "D viewWillDisappear", "B viewWillAppear",
                           "D viewDidDisappear", "B viewDidAppear", "C didMove(null)", "D didMove(null)"}));
    EXPECT_EQ(nav->popToRootViewControllerAnimated(Animated::No), (std::vector<ViewControllerPtr>{b}));
    // With just the root left there is nothing to pop, so the result is null and the stack is
    // unchanged.
    EXPECT_EQ(nav->popViewControllerAnimated(Animated::No), nullptr);  // the root stays
    EXPECT_EQ(nav->topViewController(), a);
    EXPECT_EQ(a->navigationController(), nav);
}

TEST_F(ControllerTest, TheBackButtonShowsThePreviousTitleAndPopsWhenTapped) {
    auto a = probe("A"), b = probe("B");
    a->setTitle("首页");
    b->setTitle("详情");
    auto nav = NavigationController::create(a);
    window->setRootViewController(nav);
    // The root has nowhere to go back to, so the bar offers no button until a second screen is
    // pushed.
    EXPECT_EQ(nav->navigationBar()->backButton(), nullptr);
    nav->pushViewController(b, Animated::No);
    auto back = nav->navigationBar()->backButton();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->currentTitle(), "首页");
    EXPECT_EQ(nav->navigationBar()->titleLabel()->text(), "详情");
    // The tap aims at the button's place on screen, so the frames have to be settled first.
    View::layoutAllWindows();
    ASSERT_TRUE(TouchDriver::tap(*back));
    loop.advance(NavigationController::kTransitionDuration);
    EXPECT_EQ(nav->topViewController(), a);
}

TEST_F(ControllerTest, WithoutAPreviousTitleTheBackButtonShowsThePlatformsWordInThePhonesLanguage) {
    struct Case {
        const char* locale;
        const char* title;
    };
    // The current locale is shared by the whole process, so it is saved here and put back after
    // the loop.
    const fnd::Locale before = fnd::Locale::currentLocale();
    // Both spellings of a Chinese locale are covered, with an underscore and with a script part
    // between language and region.
    for (const Case& c : {Case{"zh_CN", "返回"}, Case{"zh-Hans-CN", "返回"}, Case{"en_US", "Back"}}) {
        SCOPED_TRACE(c.locale);
        fnd::Locale::setCurrentLocale(fnd::Locale(c.locale));
        // The probes get no title, which is what makes the bar use its own word.
        auto nav = NavigationController::create(probe("A"));
        window->setRootViewController(nav);
        nav->pushViewController(probe("B"), Animated::No);
        auto back = nav->navigationBar()->backButton();
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->currentTitle(), c.title);
    }
    fnd::Locale::setCurrentLocale(before);
}

TEST_F(ControllerTest, TheTitleIsWhiteOnTheBlackStylesUnlessItsAttributesNameAColour) {
    auto a = probe("A");
    a->setTitle("图片");
    auto nav = NavigationController::create(a);
    window->setRootViewController(nav);
    auto bar = nav->navigationBar();
    EXPECT_EQ(bar->titleLabel()->textColor(), Color::blackColor());
    bar->setBarStyle(BarStyle::BlackTranslucent);
    EXPECT_EQ(bar->titleLabel()->textColor(), Color::whiteColor());
    TitleTextAttributes attributes;
    attributes.textColor = Color::redColor();
    // A colour named in the attributes wins over the one the style implies. Clearing the
    // attributes and restoring the default style brings back the plain black.
    bar->setTitleTextAttributes(attributes);
    EXPECT_EQ(bar->titleLabel()->textColor(), Color::redColor());
    bar->setTitleTextAttributes(std::nullopt);
    bar->setBarStyle(BarStyle::Default);
    EXPECT_EQ(bar->titleLabel()->textColor(), Color::blackColor());
}

TEST_F(ControllerTest, BarItemsRunTheirActionsFromTheBar) {
    auto a = probe("A");
    int taps = 0;
    auto item = BarButtonItem::createWithTitle("完成");
    item->setAction([&](BarButtonItem&) { ++taps; });
    // The item is set before the controller joins a stack, so the bar has to pick it up when the
    // stack is built and not just on later changes.
    a->navigationItem()->setRightBarButtonItem(item);
    auto nav = NavigationController::create(a);
    window->setRootViewController(nav);
    View::layoutAllWindows();
    ASSERT_NE(item->view(), nullptr);
    ASSERT_TRUE(TouchDriver::tap(*item->view()));
    EXPECT_EQ(taps, 1);
    item->setEnabled(false);
    // This bypasses touch handling, so it shows that the item itself checks whether it is enabled.
    item->sendAction();
    EXPECT_EQ(taps, 1);
}

TEST_F(ControllerTest, BarGeometryFollowsIOS7AndTheExtendedEdges) {
    auto a = probe("A"), b = probe("B");
    // With no extended edges the view is kept clear of the bars; a keeps the default and lies
    // beneath them.
    b->setEdgesForExtendedLayout(RectEdge::None);
    auto nav = NavigationController::create(a);
    window->setRootViewController(nav);
    EXPECT_EQ(nav->navigationBar()->frame(), Rect(0, 20, 320, 44));
    EXPECT_EQ(a->view()->frame(), Rect(0, 0, 320, 568));  // under the translucent bar
    nav->pushViewController(b, Animated::No);
    // The status bar and navigation bar take 20 + 44 = 64 points from the top, leaving 568 − 64 =
    // 504.
    EXPECT_EQ(b->view()->frame(), Rect(0, 64, 320, 504));
    nav->setToolbarHidden(false);
    EXPECT_EQ(nav->toolbar()->frame(), Rect(0, 524, 320, 44));
    // The toolbar takes another 44 points from the bottom: 504 − 44 = 460.
    EXPECT_EQ(b->view()->frame(), Rect(0, 64, 320, 460));
    nav->setNavigationBarHidden(true);
    // Without the navigation bar the content starts at 0, not at 20, so it runs beneath the status
    // bar: 568 − 44 = 524.
    EXPECT_EQ(b->view()->frame(), Rect(0, 0, 320, 524));
}

TEST_F(ControllerTest, ABarViewHiddenBeforeTheViewLoadsStaysHiddenWhileTheControllerCountsItShown) {
    auto a = probe("A");
    auto nav = NavigationController::create(a);
    // This hides the bar's view and leaves the controller's own flag alone. Installing the stack
    // loads its view, which must not show the bar again.
    nav->navigationBar()->setHidden(true);
    window->setRootViewController(nav);
    EXPECT_TRUE(nav->navigationBar()->isHidden());
    EXPECT_FALSE(nav->isNavigationBarHidden());
    EXPECT_EQ(a->view()->frame(), Rect(0, 0, 320, 568));
}

TEST_F(ControllerTest, BeforeIOS7TheRootSitsBelowTheStatusBarAndContentBelowTheBar) {
    ScopedDeviceProfile old{DeviceProfile::iPhone4Inch().withSystemVersion("6.1")};
    auto a = probe("A");
    auto nav = NavigationController::create(a);
    window->setRootViewController(nav);
    // The whole stack moves down by the status bar: 568 − 20 = 548.
    EXPECT_EQ(nav->view()->frame(), Rect(0, 20, 320, 548));
    // The bar's frame is relative to the stack's view, which already sits below the status bar, so
    // it starts at 0. The content then gets 548 − 44 = 504.
    EXPECT_EQ(nav->navigationBar()->frame(), Rect(0, 0, 320, 44));
    EXPECT_EQ(a->view()->frame(), Rect(0, 44, 320, 504));
    EXPECT_FALSE(ViewController::respondsToExtendedLayout());
}

TEST_F(ControllerTest, AModalsCompletionRunsOnlyAfterItsTransition) {
    auto a = probe("A"), m = probe("M");
    window->setRootViewController(a);
    take();
    bool presented = false;
    a->presentViewController(m, Animated::Yes, [&] { presented = true; });
    // The presented view loads first; then the presenter is told it will go before the new screen
    // is told it will come.
    EXPECT_EQ(take(), (Log{"M viewDidLoad", "A viewWillDisappear", "M viewWillAppear"}));
    EXPECT_EQ(a->presentedViewController(), m);
    EXPECT_EQ(m->presentingViewController(), a);
    EXPECT_TRUE(m->isBeingPresented());
    // The two steps stand at 0.39 and 0.41 seconds, on either side of the transition's end.
    loop.advance(0.39);
    EXPECT_FALSE(presented);
    loop.advance(0.02);
    EXPECT_TRUE(presented);
    // The did calls come in the opposite order to a push: the arriving screen is told first, then
    // the one it covers.
    EXPECT_EQ(take(), (Log{"M viewDidAppear", "A viewDidDisappear"}));
    EXPECT_EQ(a->viewIfLoaded()->superview(), nullptr);

    bool dismissed = false;
    // The presented screen may ask for its own dismissal; the links on both sides are cleared by
    // the time it completes.
    m->dismissViewControllerAnimated(Animated::Yes, [&] { dismissed = true; });
    EXPECT_EQ(take(), (Log{"M viewWillDisappear", "A viewWillAppear"}));
    EXPECT_FALSE(dismissed);
    loop.advance(0.4);
    EXPECT_TRUE(dismissed);
    EXPECT_EQ(take(), (Log{"A viewDidAppear", "M viewDidDisappear"}));
    EXPECT_EQ(a->presentedViewController(), nullptr);
    EXPECT_EQ(m->presentingViewController(), nullptr);
    // The presenter's view was taken out while covered, so the dismissal has to put it back in the
    // window.
    EXPECT_EQ(a->viewIfLoaded()->superview(), window);
}

TEST_F(ControllerTest, PresentationIsRefusedWhenBusyAndDismissalWithNothingPresentedDoesNothing) {
    auto a = probe("A"), m = probe("M"), n = probe("N");
    int completions = 0;
    // A dismissal with nothing to dismiss drops its completion and doesn't call it.
    a->dismissViewControllerAnimated(Animated::No, [&] { ++completions; });
    EXPECT_EQ(completions, 0);
    a->presentViewController(m, Animated::No, [&] { ++completions; });  // not in a window
    EXPECT_EQ(a->presentedViewController(), nullptr);
    window->setRootViewController(a);
    a->presentViewController(m, Animated::Yes, [&] { ++completions; });
    a->presentViewController(n, Animated::No, [&] { ++completions; });  // in a transition
    loop.advance(1);
    a->presentViewController(n, Animated::No, [&] { ++completions; });  // already presenting
    // Of the five requests only the animated presentation of m was accepted. The refused ones
    // never run their completions, so callers can't count on a completion as a sign that the call
    // is over.
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(a->presentedViewController(), m);
    EXPECT_EQ(n->presentingViewController(), nullptr);
}

TEST_F(ControllerTest, ANavigationControllerIsTheUsualModalRootAndItsChildrenDismissIt) {
    auto a = probe("A"), b = probe("B");
    window->setRootViewController(a);
    auto nav = NavigationController::create(b);
    nav->setNavigationBarHidden(true);
    a->presentViewController(nav, Animated::No);
    take();
    // b was not presented itself: the answer comes from the navigation controller that contains
    // it.
    EXPECT_EQ(b->presentingViewController(), a);
    EXPECT_EQ(b->view()->frame(), Rect(0, 0, 320, 568));
    bool done = false;
    // The request climbs from the child to the presented container, so the whole stack is
    // dismissed.
    b->dismissViewControllerAnimated(Animated::No, [&] { done = true; });
    EXPECT_TRUE(done);
    // The navigation controller isn't a probe and writes nothing; b appears here because its
    // container passes the appearance calls on.
    EXPECT_EQ(take(), (Log{"B viewWillDisappear", "A viewWillAppear", "A viewDidAppear", "B viewDidDisappear"}));
}

TEST_F(ControllerTest, TabSwitchesRunAppearanceAndOnlyTapsTellTheDelegate) {
    struct Delegate : TabBarControllerDelegate {
        std::vector<std::string> calls;
        bool allow = true;
        // Asked before a selection by the user; false leaves the current tab in place.
        bool shouldSelectViewController(TabBarController&, ViewController&) override {
            calls.push_back("should");
            return allow;
        }
        void didSelectViewController(TabBarController&, ViewController&) override { calls.push_back("did"); }
    };
    auto a = probe("A"), b = probe("B");
    a->setTitle("首页");
    b->setTitle("我的");
    auto tab = TabBarController::create();
    auto delegate = std::make_shared<Delegate>();
    tab->setDelegate(delegate);
    tab->setViewControllers({a, b});
    window->setRootViewController(tab);
    // Both children join the container first, but only the selected one loads its view. B stays
    // unloaded until it is first chosen.
    EXPECT_EQ(take(), (Log{"A willMove(parent)", "A didMove(parent)", "B willMove(parent)", "B didMove(parent)",
                           "A viewDidLoad", "A viewWillAppear", "A viewDidAppear"}));
    // The bar sits at the bottom of the screen: 568 − 49 = 519.
    EXPECT_EQ(tab->tabBar()->frame(), Rect(0, 519, 320, 49));

    tab->setSelectedIndex(1);
    EXPECT_EQ(take(), (Log{"A viewWillDisappear", "B viewDidLoad", "B viewWillAppear", "A viewDidDisappear",
                           "B viewDidAppear"}));
    // A selection made in code goes past the delegate, so neither callback is heard.
    EXPECT_TRUE(delegate->calls.empty());
    EXPECT_EQ(b->tabBarController(), tab);

    View::layoutAllWindows();
    ASSERT_TRUE(TouchDriver::tap(*tab->tabBar()->buttonAtIndex(0)));
    EXPECT_EQ(tab->selectedIndex(), 0u);
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"should", "did"}));
    delegate->allow = false;
    // Takes the user's path without a touch, so the delegate is asked, and its refusal keeps index
    // 0.
    tab->userSelectedIndex(1);
    EXPECT_EQ(tab->selectedIndex(), 0u);
}

TEST_F(ControllerTest, APushedScreenThatHidesTheBottomBarHidesTheTabBarUntilItIsPopped) {
    auto root = probe("R"), plain = probe("P"), detail = probe("D");
    detail->setHidesBottomBarWhenPushed(true);
    auto navigation = NavigationController::create(root);
    auto tab = TabBarController::create();
    tab->setViewControllers({navigation, probe("other")});
    window->setRootViewController(tab);
    EXPECT_FALSE(tab->tabBar()->isHidden());

    // A pushed screen without the flag leaves the tab bar as it was.
    navigation->pushViewController(plain, Animated::No);
    EXPECT_FALSE(tab->tabBar()->isHidden());
    navigation->pushViewController(detail, Animated::No);
    EXPECT_TRUE(tab->tabBar()->isHidden());
    // With the bar gone the stack gets the full height; the pop below takes it back to 568 − 49 =
    // 519.
    EXPECT_EQ(navigation->view()->frame(), Rect(0, 0, 320, 568));

    navigation->popViewControllerAnimated(Animated::No);
    EXPECT_FALSE(tab->tabBar()->isHidden());
    EXPECT_EQ(navigation->view()->frame(), Rect(0, 0, 320, 519));
}

TEST_F(ControllerTest, AChildViewAddedToAVisibleParentAppearsAndDisappearsWithIt) {
    auto parent = probe("P"), child = probe("C");
    window->setRootViewController(parent);
    take();
    parent->addChildViewController(child);
    // The parent is already visible, so adding the child's view is what makes the child appear; no
    // appearance call is made by hand.
    parent->view()->addSubview(child->view());
    // Telling the child that the move is complete is left to the container, so this has to follow
    // once the view is in place.
    child->didMoveToParentViewController(parent.get());
    EXPECT_EQ(take(), (Log{"C willMove(parent)", "C viewDidLoad", "C viewWillAppear", "C viewDidAppear",
                           "C didMove(parent)"}));
    auto other = probe("O");
    window->setRootViewController(other);
    // The parent is told before its child in each half, and both are told they will disappear
    // before either has. The new root's view loads only after the old one is entirely gone.
    EXPECT_EQ(take(), (Log{"P viewWillDisappear", "C viewWillDisappear", "P viewDidDisappear", "C viewDidDisappear",
                           "O viewDidLoad", "O viewWillAppear", "O viewDidAppear"}));
}

// A container's own transition between two children: the new view keeps
// the frame it was given and the block runs as a view animation of the
// duration; the old view leaves and the appearance calls end only after it.
TEST_F(ControllerTest, AChildTransitionAnimatesTheBlockAndSwapsTheViewsAfterItsDuration) {
    auto parent = probe("P"), a = probe("A"), b = probe("B");
    window->setRootViewController(parent);
    parent->addChildViewController(a);
    a->view()->setFrame(Rect(0, 0, 320, 500));
    parent->view()->addSubview(a->view());
    a->didMoveToParentViewController(parent.get());
    parent->addChildViewController(b);
    b->view()->setFrame(Rect(640, 0, 320, 500));
    // Drops earlier records, so that the single view block found below must come from the
    // transition.
    AnimationLog::shared().clear();
    take();

    bool completed = false;
    parent->transitionFromViewController(
        a, b, 0.25, 0, [&] { a->view()->setFrame(Rect(-640, 0, 320, 500)); },
        [&](bool finished) { completed = finished; });
    // The new view is put in by the transition, as the test never added it. It joins at once, so
    // both views are in the parent while the animation runs.
    EXPECT_EQ(b->view()->superview(), parent->view());
    EXPECT_EQ(b->view()->frame(), Rect(640, 0, 320, 500)) << "the new view keeps its own frame";
    // The block has already run, so the frame shows its end value although no time has passed.
    EXPECT_EQ(a->view()->frame(), Rect(-640, 0, 320, 500));
    const auto blocks = AnimationLog::shared().recordsOf(AnimationRecord::Source::ViewBlock);
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_DOUBLE_EQ(blocks[0].duration, 0.25);
    EXPECT_EQ(take(), (Log{"A viewWillDisappear", "B viewWillAppear"}));

    // At 0.24 of 0.25 seconds the old view has to be in place still; 0.26 is past the end.
    loop.advance(0.24);
    EXPECT_FALSE(completed);
    EXPECT_EQ(a->view()->superview(), parent->view());
    loop.advance(0.02);
    EXPECT_TRUE(completed);
    EXPECT_FALSE(a->view()->superview());
    EXPECT_EQ(take(), (Log{"A viewDidDisappear", "B viewDidAppear"}));
}

// A screen that presents the next one from viewDidAppear.
class PresentsOnAppear : public ViewController {
public:
    static std::shared_ptr<PresentsOnAppear> create() {
        return std::shared_ptr<PresentsOnAppear>(new PresentsOnAppear());
    }
    void viewDidAppear(bool animated) override {
        ViewController::viewDidAppear(animated);
        // The exchange clears the field before the presentation begins, so appearing again later
        // can't present the same screen twice.
        if (next) presentViewController(std::exchange(next, nullptr), Animated::Yes);
    }
    std::shared_ptr<ViewController> next;

private:
    PresentsOnAppear() = default;
};

TEST_F(ControllerTest, APresenterMayPresentAgainFromTheViewDidAppearThatEndsADismissal) {
    auto a = PresentsOnAppear::create();
    auto m = probe("M"), n = probe("N"), o = probe("O");
    window->setRootViewController(a);
    a->presentViewController(m, Animated::No);
    ASSERT_EQ(a->presentedViewController(), m);

    // Unanimated dismissal: the next screen is presented at once.
    a->next = n;
    // The presenter's viewDidAppear runs inside this call and presents N before it returns.
    // Whatever the dismissal does after that callback has to concern M alone, or it would wipe the
    // link to N that was just made.
    m->dismissViewControllerAnimated(Animated::No);
    EXPECT_EQ(a->presentedViewController(), n);
    EXPECT_EQ(n->presentingViewController(), a);
    EXPECT_EQ(m->presentingViewController(), nullptr);
    EXPECT_EQ(m->viewIfLoaded()->superview(), nullptr);
    // Lets N's animated presentation end; a controller in a transition would be busy when the next
    // dismissal is asked for.
    loop.advance(1);

    // Animated dismissal: the dismissed screen still ends its own
    // transition, and the new one stays presented.
    a->next = o;
    n->dismissViewControllerAnimated(Animated::Yes);
    // One second has room for the dismissal and for the presentation that starts at its end.
    loop.advance(1);
    EXPECT_EQ(a->presentedViewController(), o);
    EXPECT_EQ(o->presentingViewController(), a);
    EXPECT_EQ(n->presentingViewController(), nullptr);
    EXPECT_FALSE(n->isBeingDismissed());
    EXPECT_EQ(n->viewIfLoaded()->superview(), nullptr);
    EXPECT_EQ(o->view()->window(), window);
}

TEST_F(ControllerTest, AMemoryWarningUnloadsOnlyViewsOffScreenAndTheyLoadAgainLazily) {
    auto a = probe("A"), b = probe("B");
    auto nav = NavigationController::create(a);
    window->setRootViewController(nav);
    nav->pushViewController(b, Animated::No);
    take();
    ViewController::simulateMemoryWarning();
    // B is on screen and keeps its view. A's view is out of the hierarchy beneath it, so it is the
    // one let go.
    EXPECT_EQ(take(), (Log{"A viewDidUnload"}));
    EXPECT_FALSE(a->isViewLoaded());
    EXPECT_TRUE(b->isViewLoaded());
    nav->popViewControllerAnimated(Animated::No);
    // A loads again on the way back, before any appearance call. viewDidLoad can therefore run
    // more than once for one controller, and code in it must allow for that.
    EXPECT_EQ(take(), (Log{"B willMove(null)", "A viewDidLoad", "B viewWillDisappear", "A viewWillAppear",
                           "B viewDidDisappear", "A viewDidAppear", "B didMove(null)"}));
}

TEST_F(ControllerTest, RotationAsksTheTopControllerAndTurnsTheStatusBar) {
    auto a = probe("A");
    window->setRootViewController(a);
    take();
    // A refused turn returns false and has no side effects: neither rotation callback runs.
    EXPECT_FALSE(ViewController::rotateTo(InterfaceOrientation::LandscapeLeft));
    EXPECT_TRUE(take().empty());
    a->mask = kOrientationMaskAllButUpsideDown;
    EXPECT_TRUE(ViewController::rotateTo(InterfaceOrientation::LandscapeLeft));
    EXPECT_EQ(take(), (Log{"A willRotate", "A didRotate"}));
    EXPECT_EQ(Application::shared().statusBarOrientation(), InterfaceOrientation::LandscapeLeft);
    EXPECT_EQ(a->interfaceOrientation(), InterfaceOrientation::LandscapeLeft);
    // The view's bounds are turned with the screen, so width and height change places.
    EXPECT_EQ(a->view()->bounds().size, Size(568, 320));
}

// An installed container policy answers for every navigation and tab bar
// controller the rotation driver asks, on the old question (before iOS 6)
// and as the supported orientations after it, and runs before each turn.
TEST_F(ControllerTest, ContainerRotationPoliciesAnswerTheRotationDriverOnEverySystem) {
    // The policies and the profile are set for the whole process, and the policies refer to this
    // test's locals. Undoing them in a destructor covers the way out through a failed assertion
    // too.
    struct Reset {
        ~Reset() {
            NavigationController::setRotationPolicy({});
            TabBarController::setRotationPolicy({});
            DeviceProfile::setCurrent(DeviceProfile::iPhone4Inch());
        }
    } reset;
    ViewControllerPtr landscapeTop;
    // Allows each orientation while the marked controller is on top and portrait otherwise. It
    // reads landscapeTop by reference, so policies installed once follow the new controller made
    // in each round.
    const auto topIsL = [&](const ViewControllerPtr& top, InterfaceOrientation o) {
        return top == landscapeTop || o == InterfaceOrientation::Portrait;
    };
    std::vector<std::string> turns;
    NavigationController::setRotationPolicy(
        {[&](NavigationController& n, InterfaceOrientation o) { return topIsL(n.visibleViewController(), o); },
         [&](NavigationController&, InterfaceOrientation, double) { turns.push_back("nav"); }});
    TabBarController::setRotationPolicy(
        {[&](TabBarController& t, InterfaceOrientation o) { return topIsL(t.selectedViewController(), o); },
         [&](TabBarController&, InterfaceOrientation, double) { turns.push_back("tabs"); }});

    for (const char* version : {"5.1", "7.0"}) {
        SCOPED_TRACE(version);
        DeviceProfile profile = DeviceProfile::iPhone4Inch();
        profile.systemVersion = version;
        DeviceProfile::setCurrent(profile);
        // The previous round ends in landscape, so each round has to start again from portrait.
        Application::shared().setStatusBarOrientation(InterfaceOrientation::Portrait);
        turns.clear();
        landscapeTop = probe("L");
        auto portraitTop = probe("P");

        auto nav = NavigationController::create(portraitTop);
        window->setRootViewController(nav);
        // P is on top, so the policy refuses. The hook doesn't run for a refused turn, which is
        // why turns holds one entry after the next attempt.
        EXPECT_FALSE(ViewController::rotateTo(InterfaceOrientation::LandscapeLeft));
        nav->setViewControllers({landscapeTop});
        EXPECT_TRUE(ViewController::rotateTo(InterfaceOrientation::LandscapeLeft));
        EXPECT_EQ(turns, std::vector<std::string>{"nav"});
        // Putting P back frees L for the tab controller below. The turn back to portrait is
        // allowed for whichever controller is on top and adds the second mark.
        nav->setViewControllers({portraitTop});
        EXPECT_TRUE(ViewController::rotateTo(InterfaceOrientation::Portrait));

        auto tabs = TabBarController::create();
        tabs->setViewControllers({probe("A"), landscapeTop});
        window->setRootViewController(tabs);
        // The tab policy looks at the selected controller, so L doesn't count until its tab is
        // chosen.
        EXPECT_FALSE(ViewController::rotateTo(InterfaceOrientation::LandscapeRight));
        tabs->setSelectedIndex(1);
        EXPECT_TRUE(ViewController::rotateTo(InterfaceOrientation::LandscapeRight));
        EXPECT_EQ(turns, (std::vector<std::string>{"nav", "nav", "tabs"}));
    }
}

TEST_F(ControllerTest, StatusBarStyleComesFromTheTopControllerOrTheChildItNames) {
    struct Container : ViewController {
        std::shared_ptr<ViewController> child;
        // Naming a child hands the question over to it. The container sets no style of its own, so
        // the light style must come from the child.
        std::shared_ptr<ViewController> childViewControllerForStatusBarStyle() override { return child; }
    };
    auto container = std::shared_ptr<Container>(new Container());
    auto inner = probe("I");
    inner->style = StatusBarStyle::LightContent;
    container->child = inner;
    window->setRootViewController(container);
    container->setNeedsStatusBarAppearanceUpdate();
    EXPECT_EQ(Application::shared().statusBarStyle(), StatusBarStyle::LightContent);
}

TEST_F(ControllerTest, AStackLetsItsTopHideTheStatusBarAndKeepsItsOwnStyle) {
    auto player = probe("P");
    player->hidesStatusBar = true;
    player->style = StatusBarStyle::LightContent;
    auto stack = NavigationController::create(player);
    window->setRootViewController(stack);
    // The player asks for the update, but the stack above it is consulted. Hiding is passed on to
    // its top controller, while the style is not.
    player->setNeedsStatusBarAppearanceUpdate();
    EXPECT_TRUE(Application::shared().isStatusBarHidden()) << "a full-screen player in a stack hides the bar";
    EXPECT_EQ(Application::shared().statusBarStyle(), StatusBarStyle::Default) << "the style is the stack's";

    player->hidesStatusBar = false;
    // Changing the field alone isn't noticed; the status bar is worked out again when an update is
    // requested.
    player->setNeedsStatusBarAppearanceUpdate();
    EXPECT_FALSE(Application::shared().isStatusBarHidden());
}

}  // namespace
}  // namespace ui
