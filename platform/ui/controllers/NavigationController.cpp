/*
 * Keeps a stack of screens and shows the last one in a content view beneath a navigation bar and a
 * toolbar. Push, pop and replace first finish any running transition, then update the stack and
 * parent links and hand over to transition(). That swaps the views, refreshes the bars from the
 * stack and leaves the closing callbacks in pending_, run by finishPending() at once or after a
 * timer. The stack is the source of truth: syncBars() and layoutContent() derive everything in the
 * bars and frames from it, and may run again at any time.
 */
#include "platform/ui/controllers/NavigationController.h"

#include <algorithm>

#include "platform/base/Guard.h"
#include "platform/runloop/Timer.h"
#include "platform/ui/app/DeviceProfile.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/controllers/TabBarController.h"
#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/support/Delay.h"

namespace ui {

namespace {

// The small tolerance lets a version that is stored a hair under 7.0 as a floating-point number
// still count as 7.
bool iOS7() { return DeviceProfile::current().systemVersionFloat() >= 7.0 - 1e-9; }

bool contains(const std::vector<ViewControllerPtr>& list, const ViewController* c) {
    return std::any_of(list.begin(), list.end(), [&](const auto& x) { return x.get() == c; });
}

}  // namespace

NavigationController::NavigationController(ViewControllerPtr root) {
    // Only stores the root. Linking it as a child is left to create(), since shared ownership of
    // this object does not exist until the constructor has returned.
    if (root) stack_.push_back(std::move(root));
}

std::shared_ptr<NavigationController> NavigationController::create(ViewControllerPtr root) {
    // A navigation controller cannot be the root of another: it is dropped and the new controller
    // starts with an empty stack.
    if (std::dynamic_pointer_cast<NavigationController>(root)) root.reset();
    std::shared_ptr<NavigationController> nav(new NavigationController(root));
    if (root) {
        // The same will, attach, did order as a push, but without a transition, as nothing is on
        // screen yet.
        root->willMoveToParentViewController(nav.get());
        nav->attachChild(root);
        root->didMoveToParentViewController(nav.get());
    }
    return nav;
}

void NavigationController::loadView() {
    auto view = View::create(Screen::mainScreen().bounds());
    view->setAutoresizingMask(AutoresizingMask::FlexibleWidth | AutoresizingMask::FlexibleHeight);
    container_ = View::create(view->bounds());
    container_->setName("navigation.content");
    container_->setAutoresizingMask(AutoresizingMask::FlexibleWidth | AutoresizingMask::FlexibleHeight);
    view->addSubview(container_);
    // This call and the next are made for their side effect: they create the bars if the
    // application has not already asked for them.
    navigationBar();
    toolbar();
    // Added after the container, so both bars lie above the content and a screen can extend under
    // them.
    view->addSubview(bar_);
    view->addSubview(toolbar_);
    toolbar_->setHidden(toolbarHidden_);
    // A bar view the application hid itself before the view loaded stays
    // hidden; the controller still counts it as shown.
    if (barHidden_) bar_->setHidden(true);
    // Has to come before the top screen loads: a push made from its viewDidLoad runs transition(),
    // which touches the container only once this controller's view is loaded.
    setView(view);
    if (auto top = topViewController()) {
        // The root's viewDidLoad may push another screen at once (a scanner
        // opens its camera so): the screen on top once it has loaded shows.
        top->view();
        if (auto shown = topViewController()) container_->addSubview(shown->view());
    }
    // Comes after the top screen has loaded, so toolbar items or a title set in its viewDidLoad
    // are picked up.
    syncBars(Animated::No);
    layoutContent();
}

// Made on first request, so the application can style the bar before the view loads. The back
// handler holds the controller weakly; a strong pointer would form a cycle, since the controller
// owns the bar.
std::shared_ptr<NavigationBar> NavigationController::navigationBar() {
    if (!bar_) {
        bar_ = NavigationBar::create();
        std::weak_ptr<NavigationController> weak = sharedFromThis<NavigationController>();
        bar_->setBackHandler(
            base::guard(weak, [](NavigationController& nav) { nav.popViewControllerAnimated(Animated::Yes); }));
    }
    return bar_;
}

std::shared_ptr<Toolbar> NavigationController::toolbar() {
    if (!toolbar_) toolbar_ = Toolbar::create();
    return toolbar_;
}

void NavigationController::setNavigationBarHidden(bool hidden, Animated) {
    // The flag is kept even when there is no bar yet, and loadView() applies it later. When the
    // view is loaded, the content is laid out again to take or give up the bar's room.
    barHidden_ = hidden;
    if (bar_) bar_->setHidden(hidden);
    if (isViewLoaded()) layoutContent();
}

void NavigationController::setToolbarHidden(bool hidden, Animated) {
    toolbarHidden_ = hidden;
    if (toolbar_) toolbar_->setHidden(hidden);
    if (isViewLoaded()) layoutContent();
}

// Follows the chain of presented controllers up from the top of the stack: if the top presents A
// and A presents B, the answer is B. An empty stack gives null.
ViewControllerPtr NavigationController::visibleViewController() const {
    auto top = topViewController();
    if (!top) return nullptr;
    auto visible = top->presentedViewController();
    if (!visible) return top;
    while (visible->presentedViewController()) visible = visible->presentedViewController();
    return visible;
}

std::vector<std::shared_ptr<ViewController>> NavigationController::childrenForAppearanceForwarding() {
    auto top = topViewController();
    // Only the top screen can be on show, and it counts only while its view sits in the container;
    // a screen not loaded or not yet inserted gets no forwarded appearance calls.
    if (top && top->isViewLoaded() && container_ && top->viewIfLoaded()->superview() == container_) return {top};
    return {};
}

// Every state but Disappeared counts, so a controller still on its way in or out is treated as on
// screen.
bool NavigationController::onScreen() const { return appearanceState() != AppearanceState::Disappeared; }

// --- geometry -------------------------------------------------------------------

Rect NavigationController::contentFrameFor(const ViewController& controller) {
    // Before the view loads there are no bounds to use, so the main screen's stand in.
    const Rect b = isViewLoaded() ? viewIfLoaded()->bounds() : Screen::mainScreen().bounds();
    // A bar counts as hidden if either the controller's flag or the bar view itself says so,
    // because the application can hide the view directly.
    const bool barShown = !barHidden_ && !(bar_ && bar_->isHidden());
    const bool toolbarShown = !toolbarHidden_ && !(toolbar_ && toolbar_->isHidden());
    // Before system 7 content never goes under the bars: in a 460-point view with only the
    // navigation bar shown, it starts at y 44 and is 416 high.
    if (!iOS7()) {
        double top = barShown ? kNavigationBarHeight : 0;
        double bottom = toolbarShown ? kToolbarHeight : 0;
        return {0, top, b.size.width, b.size.height - top - bottom};
    }
    const double status = Application::shared().isStatusBarHidden() ? 0 : kStatusBarHeight;
    // A screen goes under a bar if it extends to that edge and the bar is translucent, or if it
    // also accepts opaque bars. Asking for the edge alone is not enough.
    auto underBar = [&](RectEdge edge, bool translucent) {
        return has(controller.edgesForExtendedLayout(), edge) &&
               (translucent || controller.extendedLayoutIncludesOpaqueBars());
    };
    double top = 0;
    if (barShown && !underBar(RectEdge::Top, bar_ ? bar_->isTranslucent() : true)) {
        // The room taken includes the status bar, as the navigation bar sits below it: 20 + 44 =
        // 64. With an opaque toolbar as well, a 568-point view leaves 568 - 64 - 44 = 460 for a
        // screen that stays clear of both.
        top = status + kNavigationBarHeight;
    }
    double bottom = 0;
    // The fallbacks for bars not made yet, translucent for the navigation bar and opaque for the
    // toolbar, match the initial values in their classes.
    if (toolbarShown && !underBar(RectEdge::Bottom, toolbar_ ? toolbar_->isTranslucent() : false)) {
        bottom = kToolbarHeight;
    }
    return {0, top, b.size.width, b.size.height - top - bottom};
}

void NavigationController::layoutContent() {
    if (!isViewLoaded()) return;
    const Rect b = viewIfLoaded()->bounds();
    // From system 7 on the view reaches under the status bar, so the bar is moved down by its
    // height; on older systems it starts at the top.
    const double barY = iOS7() && !Application::shared().isStatusBarHidden() ? kStatusBarHeight : 0;
    bar_->setFrame({0, barY, b.size.width, kNavigationBarHeight});
    toolbar_->setFrame({0, b.size.height - kToolbarHeight, b.size.width, kToolbarHeight});
    // The container always fills the view. Keeping clear of the bars is up to the frame of the top
    // screen's view inside it.
    container_->setFrame(b);
    auto top = topViewController();
    if (!top || !top->isViewLoaded()) return;
    Rect frame = contentFrameFor(*top);
    top->viewIfLoaded()->setFrame(frame);
    // A scroll view under a translucent bar keeps its content clear of it.
    if (iOS7() && top->automaticallyAdjustsScrollViewInsets() && frame.origin.y == 0 && !barHidden_) {
        auto scroll = std::dynamic_pointer_cast<ScrollView>(top->viewIfLoaded());
        // If the screen's view is not a scroll view itself, only its first subview is tried; one
        // placed deeper or later gets no adjustment.
        if (!scroll && !top->viewIfLoaded()->subviews().empty()) {
            scroll = std::dynamic_pointer_cast<ScrollView>(top->viewIfLoaded()->subviews().front());
        }
        if (scroll) {
            EdgeInsets insets = scroll->contentInset();
            double barBottom = barY + kNavigationBarHeight;
            // Acts only when the inset differs. Setting the offset on every layout would throw the
            // user back to the top. With the status bar shown the inset is 64, and the offset of
            // -64 puts the first row just below the bar.
            if (insets.top != barBottom) {
                insets.top = barBottom;
                scroll->setContentInset(insets);
                scroll->setContentOffset({scroll->contentOffset().x, -barBottom});
            }
        }
    }
}

void NavigationController::syncBars(Animated animated) {
    // Without a bar there is nothing to fill; loadView() calls this again once both bars exist.
    if (!bar_) return;
    std::vector<NavigationItemPtr> items;
    // The whole list is handed over each time, so the bar can never drift from the stack,
    // whichever change was made.
    for (auto& c : stack_) items.push_back(c->navigationItem());
    bar_->setItems(items, animated);
    if (toolbar_) {
        // The toolbar shows the top screen's items alone; an empty stack clears it.
        auto top = topViewController();
        toolbar_->setItems(top ? top->toolbarItems() : std::vector<BarButtonItemPtr>{}, animated);
    }
}

// --- stack changes ----------------------------------------------------------------

void NavigationController::pushViewController(const ViewControllerPtr& controller, Animated animated) {
    // Quietly refuses null, a controller already in the stack or under another parent, any
    // navigation controller and this one itself. The stack and a running transition are left as
    // they were.
    if (!controller || contains(stack_, controller.get()) || controller->parentViewController() ||
        std::dynamic_pointer_cast<NavigationController>(controller) || controller.get() == this) {
        return;
    }
    // Must come before the stack is read or changed: pending_ holds one closure, and transition()
    // would overwrite one still waiting, losing its end-of-appearance and parent callbacks.
    finishPending();
    auto from = topViewController();
    // Opens the parent change; the matching didMoveToParentViewController() follows when the
    // transition finishes, since the controller is passed on as arriving.
    controller->willMoveToParentViewController(this);
    attachChild(controller);
    stack_.push_back(controller);
    transition(from, controller, animated, Direction::Push, {}, {controller});
}

ViewControllerPtr NavigationController::popViewControllerAnimated(Animated animated) {
    // The root is never popped: with fewer than two screens this returns null and changes nothing.
    if (stack_.size() < 2) return nullptr;
    auto popped = stack_.back();
    popToViewController(stack_[stack_.size() - 2], animated);
    return popped;
}

std::vector<ViewControllerPtr> NavigationController::popToRootViewControllerAnimated(Animated animated) {
    if (stack_.empty()) return {};
    return popToViewController(stack_.front(), animated);
}

std::vector<ViewControllerPtr> NavigationController::popToViewController(const ViewControllerPtr& controller,
                                                                         Animated animated) {
    auto it = std::find(stack_.begin(), stack_.end(), controller);
    // A controller that is not in the stack, or is already on top, gives an empty result and no
    // transition.
    if (it == stack_.end() || it + 1 == stack_.end()) return {};
    finishPending();
    // Taken before the erase, in stack order. Popping A, B, C, D to B returns C and D, with D as
    // the outgoing screen; C just loses its parent, as its view is not the one being swapped.
    std::vector<ViewControllerPtr> popped(it + 1, stack_.end());
    auto from = stack_.back();
    stack_.erase(it + 1, stack_.end());
    for (auto& c : popped) c->willMoveToParentViewController(nullptr);
    transition(from, controller, animated, Direction::Pop, popped, {});
    return popped;
}

void NavigationController::setViewControllers(std::vector<ViewControllerPtr> controllers, Animated animated) {
    // Drops null entries, navigation controllers and screens that belong to another parent; those
    // that are already children of this controller stay.
    std::erase_if(controllers, [&](const ViewControllerPtr& c) {
        return !c || std::dynamic_pointer_cast<NavigationController>(c) ||
               (c->parentViewController() && c->parentViewController().get() != this);
    });
    finishPending();
    auto from = topViewController();
    // Screens in both lists get no parent callbacks. Going from A, B, C to A, D, the leaving ones
    // are B and C and the arriving one is D.
    std::vector<ViewControllerPtr> leaving, arriving;
    for (auto& c : stack_) {
        if (!contains(controllers, c.get())) leaving.push_back(c);
    }
    for (auto& c : controllers) {
        if (!contains(stack_, c.get())) arriving.push_back(c);
    }
    for (auto& c : leaving) c->willMoveToParentViewController(nullptr);
    for (auto& c : arriving) {
        c->willMoveToParentViewController(this);
        attachChild(c);
    }
    stack_ = std::move(controllers);
    auto to = topViewController();
    // With the same top there are no views to swap, so the bars are refreshed and the parent
    // changes completed at once, without appearance calls or delegate messages.
    if (to == from) {
        syncBars(animated);
        for (auto& c : leaving) c->removeFromParentViewController();
        for (auto& c : arriving) c->didMoveToParentViewController(this);
        return;
    }
    // Counts as a pop when the old top leaves and the new one is not new to the stack: A, B, C to
    // A, B is a pop, while A, B to A, D is a push. Emptying the stack is a pop too.
    const bool wasBelow = from && contains(leaving, from.get()) && !contains(arriving, to.get());
    transition(from, to, animated, wasBelow ? Direction::Pop : Direction::Push, leaving, arriving);
}

// Swaps the top views and runs the appearance callbacks around the
// transition (see the order in ViewController.h).
void NavigationController::transition(const ViewControllerPtr& from, const ViewControllerPtr& to, Animated animated,
                                      Direction direction, std::vector<ViewControllerPtr> leaving,
                                      std::vector<ViewControllerPtr> arriving) {
    // Holds the controller for the length of this call, as the delegate and appearance callbacks
    // below may release its last other owner.
    auto self = sharedFromThis<NavigationController>();
    // Read once and captured below, so that each begin call gets its matching end call even if the
    // controller leaves the screen in between.
    const bool visible = onScreen();
    // An animation needs a controller on screen and a screen at both ends; in other cases the
    // whole transition completes before this method returns.
    const bool animate = animated == Animated::Yes && visible && from && to;
    const bool flag = animate;
    if (auto d = delegate(); d && to) d->willShowViewController(*this, *to, flag);
    if (to && isViewLoaded()) to->view();  // viewDidLoad comes before the appearance calls
    if (to) to->setMovingToParent(direction == Direction::Push);
    if (from) from->setMovingFromParent(direction == Direction::Pop);
    if (visible) {
        if (from) from->beginAppearanceTransition(false, animate ? Animated::Yes : Animated::No);
        if (to) to->beginAppearanceTransition(true, animate ? Animated::Yes : Animated::No);
    }
    if (isViewLoaded() && to) {
        auto toView = to->view();
        if (direction == Direction::Pop && from && from->isViewLoaded() &&
            from->viewIfLoaded()->superview() == container_) {
            // On a pop the returning view goes beneath the outgoing one, which still covers it
            // until the transition finishes. On a push the new view goes on top.
            container_->insertSubviewBelow(toView, from->viewIfLoaded());
        } else {
            container_->addSubview(toView);
        }
    }
    // Comes after the new top has loaded, so the bars and the frame are based on what it set up in
    // viewDidLoad.
    syncBars(animated);
    layoutContent();
    // A tab bar above hides or shows for the new top (hidesBottomBarWhenPushed).
    if (auto tabs = tabBarController()) tabs->layoutContent();
    std::weak_ptr<NavigationController> weak = self;
    // The closure holds both screens strongly, so a popped one lives until its last callbacks have
    // run, but this controller only weakly, since the closure is stored in it.
    pending_ = [weak, from, to, visible, flag, leaving = std::move(leaving), arriving = std::move(arriving)] {
        auto nav = weak.lock();
        if (!nav) return;
        // The outgoing view is removed only if it is still in the container; the application may
        // have put it elsewhere during the wait.
        if (from && from != to && from->isViewLoaded() && from->viewIfLoaded()->superview() == nav->container_) {
            from->viewIfLoaded()->removeFromSuperview();
        }
        if (visible) {
            if (from) from->endAppearanceTransition();
            if (to) to->endAppearanceTransition();
        }
        if (to) to->setMovingToParent(false);
        if (from) from->setMovingFromParent(false);
        // Parent changes close after the appearance calls, and the delegate hears last, when the
        // stack, views and parents are all settled.
        for (auto& c : leaving) c->removeFromParentViewController();
        for (auto& c : arriving) c->didMoveToParentViewController(nav.get());
        if (auto d = nav->delegate(); d && to) d->didShowViewController(*nav, *to, flag);
    };
    if (animate) {
        // Until the timer fires both views stay in the container. The next stack change can end
        // the wait early through finishPending().
        pendingTimer_ =
            runAfter(kTransitionDuration, base::guard(weak, [](NavigationController& nav) { nav.finishPending(); }));
    } else {
        finishPending();
    }
}

void NavigationController::finishPending() {
    // When called ahead of time, the timer has to be stopped, or it would fire later and cut short
    // a transition started since.
    if (pendingTimer_) {
        pendingTimer_->invalidate();
        pendingTimer_.reset();
    }
    // Moved out and cleared before it runs, because its callbacks may push or pop again and so
    // store a new closure in pending_. Cleared explicitly, as a moved-from std::function has no
    // guaranteed state.
    auto pending = std::move(pending_);
    pending_ = nullptr;
    if (pending) pending();
}

// --- rotation -----------------------------------------------------------------

namespace {

NavigationController::RotationPolicy& navigationControllerRotationPolicy() {
    // One policy for the process: setting it affects controllers that already exist as well as
    // later ones.
    static NavigationController::RotationPolicy policy;
    return policy;
}

}  // namespace

void NavigationController::setRotationPolicy(RotationPolicy policy) { navigationControllerRotationPolicy() = std::move(policy); }

bool NavigationController::shouldAutorotateToInterfaceOrientation(InterfaceOrientation o) {
    const auto& answer = navigationControllerRotationPolicy().shouldAutorotate;
    // Without an answer from the policy the question goes to the base class, as for any other
    // screen.
    return answer ? answer(*this, o) : ViewController::shouldAutorotateToInterfaceOrientation(o);
}

unsigned NavigationController::supportedInterfaceOrientations() {
    if (!navigationControllerRotationPolicy().shouldAutorotate) return ViewController::supportedInterfaceOrientations();
    // The mask is worked out by putting each orientation to the same question, so the old and new
    // styles of asking agree. Without a policy the base class mask is used unchanged.
    return orientationMaskAccepted([this](InterfaceOrientation o) { return shouldAutorotateToInterfaceOrientation(o); });
}

void NavigationController::willRotateToInterfaceOrientation(InterfaceOrientation o, double duration) {
    // The hook stands in for this step entirely; with none set, nothing is done here and the base
    // class is not called.
    const auto& hook = navigationControllerRotationPolicy().willRotate;
    if (hook) hook(*this, o, duration);
}

}  // namespace ui
