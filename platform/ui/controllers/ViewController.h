#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/app/Application.h"
#include "platform/ui/controllers/Bars.h"
#include "platform/ui/views/View.h"

namespace ui {

class NavigationController;
class TabBarController;

// Where a controller stands in its appearance cycle.
enum class AppearanceState { Disappeared, Appearing, Appeared, Disappearing };

enum class ModalTransitionStyle { CoverVertical = 0, FlipHorizontal = 1, CrossDissolve = 2, PartialCurl = 3 };
enum class ModalPresentationStyle { FullScreen = 0, PageSheet = 1, FormSheet = 2, CurrentContext = 3 };

// The edges under the bars a controller's view extends to (UIRectEdge).
enum class RectEdge : unsigned { None = 0, Top = 1, Left = 2, Bottom = 4, Right = 8, All = 15 };
constexpr bool has(RectEdge set, RectEdge edge) {
    return (static_cast<unsigned>(set) & static_cast<unsigned>(edge)) != 0;
}

// Orientation masks: bit (1 << orientation code).
inline constexpr unsigned kOrientationMaskPortrait = 1u << 1;
inline constexpr unsigned kOrientationMaskPortraitUpsideDown = 1u << 2;
inline constexpr unsigned kOrientationMaskLandscapeRight = 1u << 3;
inline constexpr unsigned kOrientationMaskLandscapeLeft = 1u << 4;
inline constexpr unsigned kOrientationMaskLandscape = kOrientationMaskLandscapeLeft | kOrientationMaskLandscapeRight;
inline constexpr unsigned kOrientationMaskAllButUpsideDown = kOrientationMaskPortrait | kOrientationMaskLandscape;
inline constexpr unsigned kOrientationMaskAll = kOrientationMaskAllButUpsideDown | kOrientationMaskPortraitUpsideDown;
constexpr unsigned maskOf(InterfaceOrientation o) { return 1u << static_cast<unsigned>(o); }

// A screen's controller (UIViewController).
//
// View loading is lazy: the first view() runs loadView() (the nib named
// nibName(), else a nib named after className(), else a plain view over the
// application frame), then viewDidLoad() once. A memory warning unloads the
// view of a controller whose view is not in a window (viewWillUnload, view
// released, viewDidUnload); the next view() loads it again.
//
// Appearance order, pinned by tests (will/did pairs always balance; a
// controller never hears "appear" twice in a row):
//   window root installed:  viewWillAppear, viewDidAppear (at once)
//   push B over A:          B willMoveToParentViewController(nav),
//                           B viewDidLoad (first time), A viewWillDisappear,
//                           B viewWillAppear, … transition …,
//                           A viewDidDisappear, B viewDidAppear,
//                           B didMoveToParentViewController(nav)
//   pop B back to A:        B willMoveToParentViewController(null),
//                           B viewWillDisappear, A viewWillAppear, … ,
//                           B viewDidDisappear, A viewDidAppear,
//                           B didMoveToParentViewController(null)
//   present B from A:       A viewWillDisappear, B viewWillAppear, … ,
//                           B viewDidAppear, A viewDidDisappear, completion
//   dismiss B back to A:    B viewWillDisappear, A viewWillAppear, … ,
//                           A viewDidAppear, B viewDidDisappear, completion
//   tab switch A → B:       A viewWillDisappear, B viewWillAppear,
//                           A viewDidDisappear, B viewDidAppear (at once)
// "…" is the transition: 0.35 s (navigation) or 0.4 s (modal) on the main
// clock when animated, nothing when not. A parent forwards its appearance to
// the children whose views are inside its view; a child's view added to
// (removed from) a window on its own gets will+did appear (disappear).
class ViewController : public Responder {
public:
    static std::shared_ptr<ViewController> create(std::string nibName = {});
    ~ViewController() override;
    std::string className() const override;

    // --- view -----------------------------------------------------------
    std::shared_ptr<View> view();
    bool isViewLoaded() const { return view_ != nullptr; }
    const std::shared_ptr<View>& viewIfLoaded() const { return view_; }
    void setView(std::shared_ptr<View> view);
    const std::string& nibName() const { return nibName_; }

    virtual void loadView();
    virtual void viewDidLoad() {}
    virtual void viewWillAppear(bool animated) {}
    virtual void viewDidAppear(bool animated) {}
    virtual void viewWillDisappear(bool animated) {}
    virtual void viewDidDisappear(bool animated) {}
    virtual void viewWillLayoutSubviews() {}
    virtual void viewDidLayoutSubviews() {}
    virtual void viewWillUnload() {}
    virtual void viewDidUnload() {}
    // The default unloads the view when it is not in a window.
    virtual void didReceiveMemoryWarning();

    AppearanceState appearanceState() const { return state_; }
    // For containers written by the application: they bracket their own
    // transitions with these (and the children get the callbacks once).
    void beginAppearanceTransition(bool isAppearing, Animated animated);
    void endAppearanceTransition();
    bool isMovingToParentViewController() const { return movingTo_; }
    bool isMovingFromParentViewController() const { return movingFrom_; }
    bool isBeingPresented() const { return beingPresented_; }
    bool isBeingDismissed() const { return beingDismissed_; }
    // Containers set these around their own transitions.
    void setMovingToParent(bool b) { movingTo_ = b; }
    void setMovingFromParent(bool b) { movingFrom_ = b; }

    // --- identity -------------------------------------------------------
    const std::string& title() const { return title_; }
    // Also the navigation item's title; observers hear of the change.
    virtual void setTitle(std::string title);
    void addTitleObserver(std::weak_ptr<void> owner, std::function<void(const std::string&)> fn);
    NavigationItemPtr navigationItem();
    const TabBarItemPtr& tabBarItem();
    void setTabBarItem(TabBarItemPtr item) { tabBarItem_ = std::move(item); }
    const std::vector<BarButtonItemPtr>& toolbarItems() const { return toolbarItems_; }
    void setToolbarItems(std::vector<BarButtonItemPtr> items, Animated animated = Animated::No);

    // --- relations ------------------------------------------------------
    std::shared_ptr<ViewController> parentViewController() const { return parent_.lock(); }
    // The nearest navigation (tab) controller among the ancestors.
    std::shared_ptr<NavigationController> navigationController() const;
    std::shared_ptr<TabBarController> tabBarController() const;
    const std::vector<std::shared_ptr<ViewController>>& childViewControllers() const { return children_; }

    // addChildViewController: calls willMoveToParentViewController(this);
    // the caller adds the view and calls didMoveToParentViewController.
    virtual void addChildViewController(const std::shared_ptr<ViewController>& child);
    // removeFromParentViewController: the caller calls
    // willMoveToParentViewController(nullptr) first; this calls
    // didMoveToParentViewController(nullptr).
    virtual void removeFromParentViewController();
    virtual void willMoveToParentViewController(ViewController* parent) {}
    virtual void didMoveToParentViewController(ViewController* parent) {}
    // Swaps two children's views in `from`'s superview: `to`'s view goes in
    // above `from`'s with the frame it has, `animations` run as a view
    // animation of `duration` with `options`, from disappears and to appears
    // (when this controller is on screen); at the end `from`'s view leaves
    // and the completion runs, after `duration` on the main clock (at once
    // when 0).
    void transitionFromViewController(const std::shared_ptr<ViewController>& from,
                                      const std::shared_ptr<ViewController>& to, double duration,
                                      AnimationOptions options, std::function<void()> animations,
                                      std::function<void(bool finished)> completion);

    // --- modal presentation ---------------------------------------------
    // Presents over the root-most ancestor (the presenter); refused (no
    // change, no completion) when that one already presents, is in a
    // transition, or is not in a window.
    virtual void presentViewController(const std::shared_ptr<ViewController>& controller, Animated animated,
                                       std::function<void()> completion = {});
    // Dismisses what this controller presents, or, when it presents
    // nothing, the presentation it is part of. Nothing happens (and the
    // completion is not called) when neither exists.
    virtual void dismissViewControllerAnimated(Animated animated, std::function<void()> completion = {});
    std::shared_ptr<ViewController> presentedViewController() const { return presented_; }
    std::shared_ptr<ViewController> presentingViewController() const;
    ModalTransitionStyle modalTransitionStyle() const { return transitionStyle_; }
    void setModalTransitionStyle(ModalTransitionStyle s) { transitionStyle_ = s; }
    ModalPresentationStyle modalPresentationStyle() const { return presentationStyle_; }
    void setModalPresentationStyle(ModalPresentationStyle s) { presentationStyle_ = s; }
    // Legacy forms.
    void presentModalViewController(const std::shared_ptr<ViewController>& c, Animated animated) {
        presentViewController(c, animated);
    }
    void dismissModalViewControllerAnimated(Animated animated) { dismissViewControllerAnimated(animated); }

    // --- layout under bars (iOS 7) --------------------------------------
    RectEdge edgesForExtendedLayout() const { return edges_; }
    void setEdgesForExtendedLayout(RectEdge e) { edges_ = e; }
    bool extendedLayoutIncludesOpaqueBars() const { return includesOpaque_; }
    void setExtendedLayoutIncludesOpaqueBars(bool b) { includesOpaque_ = b; }
    bool automaticallyAdjustsScrollViewInsets() const { return adjustsInsets_; }
    void setAutomaticallyAdjustsScrollViewInsets(bool b) { adjustsInsets_ = b; }
    // Whether the system has the three properties above (iOS 7 and later):
    // callers ask before setting them.
    static bool respondsToExtendedLayout();
    bool hidesBottomBarWhenPushed() const { return hidesBottomBar_; }
    void setHidesBottomBarWhenPushed(bool h) { hidesBottomBar_ = h; }
    bool wantsFullScreenLayout() const { return wantsFullScreen_; }
    void setWantsFullScreenLayout(bool w) { wantsFullScreen_ = w; }

    // --- rotation ---------------------------------------------------------
    // Before iOS 6 the first is asked; from iOS 6 the two after it.
    virtual bool shouldAutorotateToInterfaceOrientation(InterfaceOrientation o) {
        return o == InterfaceOrientation::Portrait;
    }
    virtual bool shouldAutorotate() { return true; }
    virtual unsigned supportedInterfaceOrientations() { return kOrientationMaskAllButUpsideDown; }
    virtual void willRotateToInterfaceOrientation(InterfaceOrientation o, double duration) {}
    virtual void willAnimateRotationToInterfaceOrientation(InterfaceOrientation o, double duration) {}
    virtual void didRotateFromInterfaceOrientation(InterfaceOrientation from) {}
    // The two-step rotation calls of older systems. A rotation here runs in
    // one step, so nothing sends them by itself; containers pass them on.
    virtual void willAnimateFirstHalfOfRotationToInterfaceOrientation(InterfaceOrientation o, double duration) {}
    virtual void willAnimateSecondHalfOfRotationFromInterfaceOrientation(InterfaceOrientation from,
                                                                         double duration) {}
    InterfaceOrientation interfaceOrientation() const { return orientation_; }
    // Whether the controller accepts `o` on the running system version.
    bool acceptsOrientation(InterfaceOrientation o);
    // The device-orientation driver: the key window's root controller (or
    // what it presents) decides; when it accepts, every controller on
    // screen gets will-rotate, will-animate and did-rotate, the status bar
    // turns and the window's root view takes the rotated bounds. False
    // when refused.
    static bool rotateTo(InterfaceOrientation o);
    static constexpr double kRotationDuration = 0.4;

    // --- status bar -------------------------------------------------------
    virtual StatusBarStyle preferredStatusBarStyle() { return StatusBarStyle::Default; }
    virtual bool prefersStatusBarHidden() { return false; }
    virtual std::shared_ptr<ViewController> childViewControllerForStatusBarStyle() { return nullptr; }
    virtual std::shared_ptr<ViewController> childViewControllerForStatusBarHidden() { return nullptr; }
    // Resolves style and hidden from the key window's root (following the
    // child answers and presented controllers) and applies them to the
    // application.
    void setNeedsStatusBarAppearanceUpdate();

    // --- memory -----------------------------------------------------------
    // The memory-warning driver: the application delegate, the
    // "UIApplicationDidReceiveMemoryWarningNotification" notification, then
    // every live controller whose view was loaded, in creation order.
    static void simulateMemoryWarning();

    // The responder chain: a controller's next responder is its view's
    // superview (the window for a root), else its parent.
    Responder* nextResponder() const override;

    // The controller whose view this is, if any.
    static std::shared_ptr<ViewController> controllerOf(const View& view);

    // The frame a root controller's view takes in a window (full screen
    // from iOS 7, below the status bar before).
    static Rect rootViewFrame(const Window& window);

protected:
    explicit ViewController(std::string nibName = {});

    // Lets containers decide which children hear of their appearance; the
    // default: children whose views are inside this one's view.
    virtual std::vector<std::shared_ptr<ViewController>> childrenForAppearanceForwarding();
    // For containers: makes `child` a child without the will-move call.
    void attachChild(const std::shared_ptr<ViewController>& child);
    void detachChild(ViewController& child);

private:
    friend struct ControllerHooks;
    void loadViewIfNeeded();
    void registerLive();
    void unloadView();
    void windowMove(bool entering, bool after);
    std::shared_ptr<ViewController> presentationRoot();
    void finishPresentation(const std::shared_ptr<ViewController>& presented, std::function<void()> completion);
    void finishDismissal(const std::shared_ptr<ViewController>& presented, std::function<void()> completion);
    void rotateTree(InterfaceOrientation o, int step, InterfaceOrientation from);

    std::string nibName_;
    std::shared_ptr<View> view_;
    AppearanceState state_ = AppearanceState::Disappeared;
    bool windowDriven_ = false;
    bool appearingAnimated_ = false;
    bool movingTo_ = false, movingFrom_ = false, beingPresented_ = false, beingDismissed_ = false;
    bool inTransition_ = false;
    bool registered_ = false;
    std::string title_;
    std::vector<std::pair<std::weak_ptr<void>, std::function<void(const std::string&)>>> titleObservers_;
    NavigationItemPtr navigationItem_;
    TabBarItemPtr tabBarItem_;
    std::vector<BarButtonItemPtr> toolbarItems_;
    std::weak_ptr<ViewController> parent_;
    std::vector<std::shared_ptr<ViewController>> children_;
    std::shared_ptr<ViewController> presented_;
    std::weak_ptr<ViewController> presenting_;
    ModalTransitionStyle transitionStyle_ = ModalTransitionStyle::CoverVertical;
    ModalPresentationStyle presentationStyle_ = ModalPresentationStyle::FullScreen;
    RectEdge edges_ = RectEdge::All;
    bool includesOpaque_ = false;
    bool adjustsInsets_ = true;
    bool hidesBottomBar_ = false;
    bool wantsFullScreen_ = false;
    InterfaceOrientation orientation_ = InterfaceOrientation::Portrait;
};

using ViewControllerPtr = std::shared_ptr<ViewController>;

}  // namespace ui
