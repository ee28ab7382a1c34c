/*
 * Runs the life of a view controller: loading its view on first use, appearance callbacks, parent
 * and child links, modal presentation, rotation and the status bar. Appearance is a state machine
 * driven by begin/endAppearanceTransition. Containers and modal code call the pair themselves
 * around their view moves, while hooks on View and Window feed windowMove, which supplies the pair
 * for moves outside such a transition. So the state has to change before a view is moved, or the
 * move is counted as a separate appearance. Presentations hang on the root-most ancestor, and
 * rotation and the status bar follow the chain of presented controllers from the window's root.
 */
#include "platform/ui/controllers/ViewController.h"

#include <algorithm>
#include <cmath>

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/app/DeviceProfile.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/controllers/ContainerRotation.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/controllers/TabBarController.h"
#include "platform/ui/nib/NibRegistry.h"
#include "platform/ui/support/Delay.h"
#include "platform/ui/views/Window.h"

namespace ui {

namespace {

constexpr double kModalTransitionDuration = 0.4;

// Controllers that have begun loading a view, in the order of their first load. The entries are
// weak, so the list keeps no controller alive.
std::vector<std::weak_ptr<ViewController>>& liveControllers() {
    static std::vector<std::weak_ptr<ViewController>> list;
    return list;
}

// The small slack lets a version that comes out a hair low, such as 6.9999999999, still count as
// 7.
bool atLeastSystem(double version) { return DeviceProfile::current().systemVersionFloat() >= version - 1e-9; }

}  // namespace

// The two seams of the view layer, turned into appearance callbacks.
struct ControllerHooks {
    // Runs once before and once after a view changes window. The identity test lets through just
    // the controller's current root view, so a view it has since replaced causes no callbacks.
    static void viewMovedWindow(View& view, Window* newWindow, bool after) {
        auto controller = ViewController::controllerOf(view);
        if (controller && controller->view_.get() == &view) {
            controller->windowMove(newWindow != nullptr, after);
        }
    }

    // Swaps the root views of a window. The old view is removed only while it is still a direct
    // child of this window, so one that has been moved elsewhere stays there.
    static void rootChanged(Window& window, const std::shared_ptr<ViewController>& old) {
        if (old && old->view_ && old->view_->superview().get() == &window) {
            old->view_->removeFromSuperview();
        }
        auto root = window.rootViewController();
        if (!root) return;
        auto view = root->view();
        // Sized before it is added, because entering the window sends viewWillAppear, which should
        // find the final frame.
        view->setFrame(ViewController::rootViewFrame(window));
        if (view->superview().get() != &window) window.addSubview(view);
    }

    // Called by each constructor; the flag makes the first controller install the hooks and the
    // later calls return at once.
    static void install() {
        static bool installed = false;
        if (installed) return;
        installed = true;
        View::setControllerWindowHook(&viewMovedWindow);
        Window::setRootControllerHook(&rootChanged);
    }
};

ViewController::ViewController(std::string nibName) : nibName_(std::move(nibName)) { ControllerHooks::install(); }

ViewController::~ViewController() {
    // The view may outlive its controller, for instance while a superview still holds it, so its
    // link back is cleared.
    if (view_) view_->setViewController({});
}

std::shared_ptr<ViewController> ViewController::create(std::string nibName) {
    return std::shared_ptr<ViewController>(new ViewController(std::move(nibName)));
}

// The name also picks the nib in loadView when no nib name was given, so a change here changes
// which nib is looked up.
std::string ViewController::className() const {
    std::string name = base::Object::className();
    return name == "ViewController" ? "UIViewController" : name;
}

std::shared_ptr<ViewController> ViewController::controllerOf(const View& view) {
    return std::dynamic_pointer_cast<ViewController>(view.viewController());
}

// From iOS 7 the root view fills the window. Earlier it starts below a visible status bar: with a
// 20-point bar, a 320 x 480 window gives {0, 20, 320, 460}.
Rect ViewController::rootViewFrame(const Window& window) {
    Rect bounds = window.bounds();
    if (atLeastSystem(7) || Application::shared().isStatusBarHidden()) return bounds;
    double bar = DeviceProfile::current().statusBarHeight;
    return {0, bar, bounds.size.width, bounds.size.height - bar};
}

// --- view -----------------------------------------------------------------

std::shared_ptr<View> ViewController::view() {
    loadViewIfNeeded();
    return view_;
}

// Guarded by view_ alone, so an override of loadView has to call setView before anything asks for
// view(), or loading starts again inside itself. After unloadView the next call loads anew and
// viewDidLoad runs again.
void ViewController::loadViewIfNeeded() {
    if (view_) return;
    registerLive();
    loadView();
    // Covers an override of loadView that sets no view; callers of view() rely on getting one.
    if (!view_) setView(View::create(Screen::mainScreen().applicationFrame()));
    viewDidLoad();
}

// Done at loading and not in the constructor, because sharedFromThis needs a shared_ptr that
// already owns the object. The flag survives unloadView, so a reload adds no second entry.
void ViewController::registerLive() {
    if (registered_) return;
    registered_ = true;
    auto& list = liveControllers();
    std::erase_if(list, [](const auto& weak) { return weak.expired(); });
    list.push_back(sharedFromThis<ViewController>());
}

void ViewController::loadView() {
    std::string name = NibRegistry::resolve(nibName_.empty() ? className() : nibName_);
    if (!name.empty()) {
        auto objects = NibRegistry::loadNibNamed(name, this);
        // The nib gets this controller as its owner and may set the view while loading; otherwise
        // its first object becomes the view. A nib that yields neither falls through to the plain
        // view below.
        if (!view_ && !objects.empty()) setView(objects.front());
        if (view_) return;
    }
    auto view = View::create(Screen::mainScreen().applicationFrame());
    view->setAutoresizingMask(AutoresizingMask::FlexibleWidth | AutoresizingMask::FlexibleHeight);
    setView(view);
}

// The controller owns the view and the view refers back weakly. The old view loses its link but is
// not taken out of its superview here; null leaves the controller without a view.
void ViewController::setView(std::shared_ptr<View> view) {
    if (view_ == view) return;
    if (view_) view_->setViewController({});
    view_ = std::move(view);
    if (view_) view_->setViewController(weak_from_this());
}

void ViewController::unloadView() {
    viewWillUnload();
    setView(nullptr);
    viewDidUnload();
}

void ViewController::didReceiveMemoryWarning() {
    // A view is dropped only when it is off every window and the controller has fully disappeared.
    // That includes a presenter whose view was removed under a full-screen presentation; dismissal
    // loads it again.
    if (view_ && !view_->window() && state_ == AppearanceState::Disappeared) unloadView();
}

void ViewController::simulateMemoryWarning() {
    auto& app = Application::shared();
    if (auto delegate = app.delegate()) delegate->didReceiveMemoryWarning(app);
    fnd::NotificationCenter::defaultCenter().postNotificationName("UIApplicationDidReceiveMemoryWarningNotification");
    // Works on a copy, since a handler may load another controller's view and so change the list.
    // The application delegate and the notification's observers have been told by now.
    auto list = liveControllers();
    for (auto& weak : list) {
        auto controller = weak.lock();
        if (controller && controller->view_) controller->didReceiveMemoryWarning();
    }
}

// --- appearance -------------------------------------------------------------

std::vector<std::shared_ptr<ViewController>> ViewController::childrenForAppearanceForwarding() {
    std::vector<std::shared_ptr<ViewController>> out;
    for (auto& child : children_) {
        // Reads view_ and not view(), so asking which children are visible does not load their
        // views.
        if (child->view_ && view_ && child->view_->isDescendantOfView(view_.get())) out.push_back(child);
    }
    return out;
}

// Starts a move towards Appeared or Disappeared. A repeated call in the same direction sends
// nothing, while a reversal is accepted: from Appearing, a call with false sends viewWillDisappear
// without a viewDidAppear in between.
void ViewController::beginAppearanceTransition(bool isAppearing, Animated animated) {
    auto keep = shared_from_this();
    const bool flag = animated == Animated::Yes;
    // Kept for the did callback, as endAppearanceTransition takes no argument of its own.
    appearingAnimated_ = flag;
    if (isAppearing) {
        if (state_ == AppearanceState::Appearing || state_ == AppearanceState::Appeared) return;
        loadViewIfNeeded();
        state_ = AppearanceState::Appearing;
        viewWillAppear(flag);
    } else {
        if (state_ == AppearanceState::Disappearing || state_ == AppearanceState::Disappeared) return;
        // Changed before the callback, so a nested call in the same direction, or a view move made
        // from the callback, is not counted again.
        state_ = AppearanceState::Disappearing;
        viewWillDisappear(flag);
    }
    for (auto& child : childrenForAppearanceForwarding()) child->beginAppearanceTransition(isAppearing, animated);
}

// Completes whichever half is under way; in a settled state it does nothing, so a surplus call
// sends no callback.
void ViewController::endAppearanceTransition() {
    auto keep = shared_from_this();
    bool appearing;
    if (state_ == AppearanceState::Appearing) {
        appearing = true;
        state_ = AppearanceState::Appeared;
        viewDidAppear(appearingAnimated_);
    } else if (state_ == AppearanceState::Disappearing) {
        appearing = false;
        state_ = AppearanceState::Disappeared;
        viewDidDisappear(appearingAnimated_);
    } else {
        return;
    }
    const AppearanceState waiting = appearing ? AppearanceState::Appearing : AppearanceState::Disappearing;
    // Goes by state and not by childrenForAppearanceForwarding, because the views may already have
    // left the tree here, as in finishDismissal. A child driven by its own window move gets its
    // end from windowMove.
    for (auto& child : children_) {
        if (child->state_ == waiting && !child->windowDriven_) child->endAppearanceTransition();
    }
}

// A controller's view entering or leaving a window outside any container
// transition: will and did at once. Containers set the state before they
// move views, so their moves are not counted twice.
void ViewController::windowMove(bool entering, bool after) {
    if (!after) {
        if (entering && state_ == AppearanceState::Disappeared) {
            // Set first, so that a parent ending its own transition passes this controller over
            // and the after step below sends the did callback.
            windowDriven_ = true;
            beginAppearanceTransition(true, Animated::No);
        } else if (!entering && state_ == AppearanceState::Appeared) {
            windowDriven_ = true;
            beginAppearanceTransition(false, Animated::No);
        }
        return;
    }
    // Ends just what the before step began. During a container's transition the flag stays false
    // and the container makes the end call.
    if (windowDriven_) {
        windowDriven_ = false;
        endAppearanceTransition();
    }
}

// --- identity ---------------------------------------------------------------

void ViewController::setTitle(std::string title) {
    title_ = std::move(title);
    navigationItem()->setTitle(title_);
    // An existing tab item is updated; one made later takes title_ when it is created, so none is
    // built here.
    if (tabBarItem_) tabBarItem_->title = title_;
    // A copy, so an observer may add another one while the loop runs; the lock keeps the owner
    // alive during its call.
    auto observers = titleObservers_;
    for (auto& [owner, fn] : observers) {
        if (auto alive = owner.lock()) fn(title_);
    }
}

void ViewController::addTitleObserver(std::weak_ptr<void> owner, std::function<void(const std::string&)> fn) {
    // An entry counts for as long as its owner lives; dead ones are skipped by setTitle and
    // cleared out here.
    std::erase_if(titleObservers_, [](const auto& entry) { return entry.first.expired(); });
    titleObservers_.emplace_back(std::move(owner), std::move(fn));
}

NavigationItemPtr ViewController::navigationItem() {
    if (!navigationItem_) navigationItem_ = NavigationItem::create(title_);
    return navigationItem_;
}

const TabBarItemPtr& ViewController::tabBarItem() {
    if (!tabBarItem_) tabBarItem_ = TabBarItem::create(title_);
    return tabBarItem_;
}

void ViewController::setToolbarItems(std::vector<BarButtonItemPtr> items, Animated animated) {
    toolbarItems_ = std::move(items);
    if (auto nav = navigationController()) {
        // The shared toolbar shows the top controller's items, so any other controller just stores
        // its own.
        if (nav->topViewController().get() == this) nav->toolbar()->setItems(toolbarItems_, animated);
    }
}

// --- relations --------------------------------------------------------------

std::shared_ptr<NavigationController> ViewController::navigationController() const {
    // Starts at the parent, so a navigation controller does not find itself, and the nearest one
    // wins when they are nested.
    for (auto p = parent_.lock(); p; p = p->parent_.lock()) {
        if (auto nav = std::dynamic_pointer_cast<NavigationController>(p)) return nav;
    }
    return nullptr;
}

std::shared_ptr<TabBarController> ViewController::tabBarController() const {
    for (auto p = parent_.lock(); p; p = p->parent_.lock()) {
        if (auto tab = std::dynamic_pointer_cast<TabBarController>(p)) return tab;
    }
    return nullptr;
}

// Links without any callback; callers send the will and did messages. Leaving the old parent first
// keeps the child in one list at a time, and attaching it twice adds no duplicate. The parent owns
// the child, which points back weakly.
void ViewController::attachChild(const std::shared_ptr<ViewController>& child) {
    if (auto old = child->parent_.lock(); old && old.get() != this) old->detachChild(*child);
    child->parent_ = sharedFromThis<ViewController>();
    if (std::find(children_.begin(), children_.end(), child) == children_.end()) children_.push_back(child);
}

void ViewController::detachChild(ViewController& child) {
    std::erase_if(children_, [&](const auto& c) { return c.get() == &child; });
    if (child.parent_.lock().get() == this) child.parent_.reset();
}

// Sends the will message but leaves didMoveToParentViewController to the caller.
// removeFromParentViewController is the mirror image: it sends did, and the caller sends will
// beforehand.
void ViewController::addChildViewController(const std::shared_ptr<ViewController>& child) {
    if (!child || child.get() == this || child->parent_.lock().get() == this) return;
    child->willMoveToParentViewController(this);
    attachChild(child);
}

void ViewController::removeFromParentViewController() {
    auto parent = parent_.lock();
    if (!parent) return;
    // The parent's list may hold the last strong pointer, and the did message still has to run on
    // this object.
    auto keep = shared_from_this();
    parent->detachChild(*this);
    didMoveToParentViewController(nullptr);
}

void ViewController::transitionFromViewController(const std::shared_ptr<ViewController>& from,
                                                  const std::shared_ptr<ViewController>& to, double duration,
                                                  AnimationOptions options, std::function<void()> animations,
                                                  std::function<void(bool)> completion) {
    // Both must already be children and the old view must sit in a superview; otherwise nothing
    // happens and the completion is not called.
    if (!from || !to || from->parent_.lock().get() != this || to->parent_.lock().get() != this) return;
    auto fromView = from->view();
    auto container = fromView->superview();
    if (!container) return;
    const bool onScreen = state_ == AppearanceState::Appeared;
    const Animated animated = duration > 0 ? Animated::Yes : Animated::No;
    if (onScreen) {
        from->beginAppearanceTransition(false, animated);
        to->beginAppearanceTransition(true, animated);
    }
    // The new view keeps the frame the caller gave it; the animations move
    // it (and the old one) where they should end.
    auto toView = to->view();
    container->insertSubviewAbove(toView, fromView);
    // Holds both controllers until the animation ends. The old view is removed while its
    // controller is still Disappearing, so the window hook adds no callbacks, and viewIfLoaded
    // avoids loading a view just to remove it.
    auto finish = [from, to, onScreen, completion = std::move(completion)] {
        if (auto leaving = from->viewIfLoaded()) leaving->removeFromSuperview();
        if (onScreen) {
            from->endAppearanceTransition();
            to->endAppearanceTransition();
        }
        if (completion) completion(true);
    };
    if (duration > 0) {
        // Calling an empty std::function throws, so a function that does nothing takes its place.
        if (!animations) animations = [] {};
        View::animateWithDuration(duration, 0, options, std::move(animations),
                                  [finish = std::move(finish)](bool) { finish(); });
    } else {
        if (animations) animations();
        finish();
    }
}

// --- modal presentation ----------------------------------------------------------

std::shared_ptr<ViewController> ViewController::presentationRoot() {
    auto root = sharedFromThis<ViewController>();
    while (auto p = root->parent_.lock()) root = p;
    return root;
}

// A child inside a presented container gets the container's presenter, since the link is kept on
// the root-most ancestor; null when that one was not presented.
std::shared_ptr<ViewController> ViewController::presentingViewController() const {
    auto root = std::const_pointer_cast<ViewController>(sharedFromThis<ViewController>());
    while (auto p = root->parent_.lock()) root = p;
    return root->presenting_.lock();
}

void ViewController::presentViewController(const std::shared_ptr<ViewController>& controller, Animated animated,
                                           std::function<void()> completion) {
    // Refused without calling the completion when the controller is null, already presented or has
    // a parent, and below when the presenter is busy, already presents something or is not in a
    // window.
    if (!controller || !controller->presenting_.expired() || !controller->parent_.expired()) return;
    auto presenter = presentationRoot();
    if (presenter->presented_ || presenter->inTransition_ || controller == presenter) return;
    auto window = presenter->view_ ? presenter->view_->window() : nullptr;
    if (!window) return;
    presenter->presented_ = controller;
    controller->presenting_ = presenter;
    controller->beingPresented_ = true;
    presenter->inTransition_ = true;
    auto view = controller->view();
    view->setFrame(rootViewFrame(*window));
    presenter->beginAppearanceTransition(false, animated);
    controller->beginAppearanceTransition(true, animated);
    // Added to the window and not to the presenter's view, so it stays when finishPresentation
    // takes that view away.
    window->addSubview(view);
    auto finish = [presenter, controller, completion = std::move(completion)] {
        presenter->finishPresentation(controller, completion);
    };
    if (animated == Animated::Yes) {
        runAfter(kModalTransitionDuration, finish);
    } else {
        finish();
    }
}

void ViewController::finishPresentation(const std::shared_ptr<ViewController>& presented,
                                        std::function<void()> completion) {
    presented->endAppearanceTransition();
    // Other styles leave the presenter's view in place beneath, though the presenter hears
    // viewDidDisappear either way.
    if (view_ && presented->presentationStyle_ == ModalPresentationStyle::FullScreen) view_->removeFromSuperview();
    endAppearanceTransition();
    presented->beingPresented_ = false;
    inTransition_ = false;
    if (completion) completion();
}

void ViewController::dismissViewControllerAnimated(Animated animated, std::function<void()> completion) {
    // The root-most ancestor holds the presentation: it dismisses what it
    // presents, else the presentation it is part of goes.
    auto root = presentationRoot();
    // If R presents A and A presents B, a call on B or on A removes B, and a call on R removes
    // both.
    auto presenter = root->presented_ ? root : root->presenting_.lock();
    if (!presenter || !presenter->presented_ || presenter->inTransition_) return;
    auto presented = presenter->presented_;
    // The top-most controller is the one on screen, so it gets viewWillDisappear; those between it
    // and the presenter disappeared when they were covered.
    auto top = presented;
    while (top->presented_) top = top->presented_;
    auto window = top->view_ ? top->view_->window() : nullptr;
    presenter->inTransition_ = true;
    presented->beingDismissed_ = true;
    top->beginAppearanceTransition(false, animated);
    presenter->beginAppearanceTransition(true, animated);
    auto presenterView = presenter->view();
    // A full-screen presentation took the presenter's view out of the window; it goes back beneath
    // the leaving view so that it is there when that one is removed.
    if (window && presenterView->superview().get() != window.get()) {
        window->insertSubviewBelow(presenterView, top->view_);
    }
    auto finish = [presenter, presented, completion = std::move(completion)] {
        presenter->finishDismissal(presented, completion);
    };
    if (animated == Animated::Yes) {
        runAfter(kModalTransitionDuration, finish);
    } else {
        finish();
    }
}

void ViewController::finishDismissal(const std::shared_ptr<ViewController>& presented,
                                     std::function<void()> completion) {
    auto keep = shared_from_this();
    std::vector<std::shared_ptr<ViewController>> chain;
    // Collected before the links are cut; the chain then keeps these controllers alive through
    // their last callbacks.
    for (auto c = presented; c; c = c->presented_) chain.push_back(c);
    // The presenter is free again before it hears viewDidAppear, so it may
    // present anew from there.
    presented_.reset();
    inTransition_ = false;
    endAppearanceTransition();
    // Top-most first. A controller already covered is in Disappeared, so its end call sends
    // nothing and just its view is removed.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if ((*it)->view_) (*it)->view_->removeFromSuperview();
        (*it)->endAppearanceTransition();
    }
    // Cut after the did callbacks, so viewDidDisappear can still ask for its presenting
    // controller.
    for (auto& c : chain) {
        c->presenting_.reset();
        c->presented_.reset();
        c->beingDismissed_ = false;
    }
    if (completion) completion();
}

// --- layout under bars --------------------------------------------------------

bool ViewController::respondsToExtendedLayout() { return atLeastSystem(7); }

// --- rotation -----------------------------------------------------------------

bool ViewController::acceptsOrientation(InterfaceOrientation o) {
    // Before iOS 6 the per-orientation question decides alone; later both shouldAutorotate and the
    // mask must agree.
    if (!atLeastSystem(6)) return shouldAutorotateToInterfaceOrientation(o);
    return shouldAutorotate() && (supportedInterfaceOrientations() & maskOf(o)) != 0;
}

// Asks about each of the four orientations and joins the bits: a test that accepts Portrait and
// LandscapeLeft gives maskOf(Portrait) | maskOf(LandscapeLeft).
unsigned orientationMaskAccepted(const std::function<bool(InterfaceOrientation)>& accepts) {
    unsigned mask = 0;
    for (auto o : {InterfaceOrientation::Portrait, InterfaceOrientation::PortraitUpsideDown,
                   InterfaceOrientation::LandscapeLeft, InterfaceOrientation::LandscapeRight}) {
        if (accepts(o)) mask |= maskOf(o);
    }
    return mask;
}

// Step 0 tells the tree that rotation will happen, 1 stores the new orientation and announces the
// animation, and any other value reports the end. Children outside the forwarding list are passed
// over and keep their old orientation_.
void ViewController::rotateTree(InterfaceOrientation o, int step, InterfaceOrientation from) {
    auto keep = shared_from_this();
    switch (step) {
        case 0: willRotateToInterfaceOrientation(o, kRotationDuration); break;
        case 1:
            orientation_ = o;
            willAnimateRotationToInterfaceOrientation(o, kRotationDuration);
            break;
        default: didRotateFromInterfaceOrientation(from); break;
    }
    for (auto& child : childrenForAppearanceForwarding()) child->rotateTree(o, step, from);
    if (presented_) presented_->rotateTree(o, step, from);
}

// The top-most presented controller decides for the whole chain. False means no root, no change or
// a refusal, and then nothing has been altered. The will step runs on the old geometry, the other
// two on the new, one straight after the other.
bool ViewController::rotateTo(InterfaceOrientation o) {
    auto window = Application::shared().keyWindow();
    auto root = window ? window->rootViewController() : nullptr;
    if (!root) return false;
    auto decider = root;
    while (decider->presented_) decider = decider->presented_;
    const InterfaceOrientation from = decider->orientation_;
    if (from == o || !decider->acceptsOrientation(o)) return false;
    root->rotateTree(o, 0, from);
    Application::shared().setStatusBarOrientation(o);
    const bool landscape = o == InterfaceOrientation::LandscapeLeft || o == InterfaceOrientation::LandscapeRight;
    double angle = 0;
    if (o == InterfaceOrientation::LandscapeLeft) angle = -M_PI / 2;
    if (o == InterfaceOrientation::LandscapeRight) angle = M_PI / 2;
    if (o == InterfaceOrientation::PortraitUpsideDown) angle = M_PI;
    // The window keeps its portrait size and the views turn inside it. For LandscapeLeft in a 320
    // x 568 window, each view gets bounds 568 x 320, a turn of -90 degrees and the centre (160,
    // 284), and so covers the window.
    const Rect w = window->bounds();
    for (auto c = root; c; c = c->presented_) {
        if (!c->view_) continue;
        c->view_->setTransform(AffineTransform::makeRotation(angle));
        c->view_->setBounds({0, 0, landscape ? w.size.height : w.size.width, landscape ? w.size.width : w.size.height});
        c->view_->setCenter(w.center());
    }
    root->rotateTree(o, 1, from);
    root->rotateTree(o, 2, from);
    return true;
}

// --- status bar ------------------------------------------------------------------

void ViewController::setNeedsStatusBarAppearanceUpdate() {
    if (!atLeastSystem(7)) return;
    auto window = Application::shared().keyWindow();
    auto root = window ? window->rootViewController() : nullptr;
    if (!root) return;
    // Follows a presented controller before a child. Style and hiding are resolved apart because a
    // container may hand over one and keep the other, as NavigationController does with hiding.
    auto resolve = [&](auto childFor) {
        auto c = root;
        // The limit ends the walk when a controller names itself, or a loop of others, as its
        // child.
        for (int guard = 0; guard < 64; ++guard) {
            if (c->presented_) {
                c = c->presented_;
            } else if (auto child = childFor(*c)) {
                c = child;
            } else {
                break;
            }
        }
        return c;
    };
    auto styleSource = resolve([](ViewController& c) { return c.childViewControllerForStatusBarStyle(); });
    auto hiddenSource = resolve([](ViewController& c) { return c.childViewControllerForStatusBarHidden(); });
    Application::shared().setStatusBarStyle(styleSource->preferredStatusBarStyle());
    Application::shared().setStatusBarHidden(hiddenSource->prefersStatusBarHidden());
}

// --- responder chain --------------------------------------------------------------

Responder* ViewController::nextResponder() const {
    // Events go from the controller to its view's superview, or to the parent controller when
    // there is no view or no superview. The pointer is not owned, so it holds just as long as that
    // object lives.
    if (view_) {
        if (auto superview = view_->superview()) return superview.get();
    }
    return parent_.lock().get();
}

}  // namespace ui
