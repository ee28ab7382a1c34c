#pragma once

#include <memory>
#include <vector>

#include "platform/ui/controllers/Bars.h"
#include "platform/ui/controllers/ContainerRotation.h"
#include "platform/ui/controllers/ViewController.h"

namespace rt {
class Timer;
}

namespace ui {

class NavigationController;

// UINavigationControllerDelegate; every method is optional.
class NavigationControllerDelegate {
public:
    virtual ~NavigationControllerDelegate() = default;
    virtual void willShowViewController(NavigationController&, ViewController&, bool animated) {}
    virtual void didShowViewController(NavigationController&, ViewController&, bool animated) {}
};

// A stack of controllers with a navigation bar and a toolbar
// (UINavigationController). The stack is inspectable and changes at once;
// the views and the appearance callbacks follow (see ViewController.h for
// the order). An animated push or pop finishes after kTransitionDuration on
// the main clock; a new push or pop asked for meanwhile first finishes the
// running one at once, so transitions never overlap.
//
// Geometry (iOS 7): the bar sits at (0, 20, width, 44) under the status
// bar, the toolbar (hidden at first) at the bottom, 44 tall. The top
// controller's view takes the whole view where its edgesForExtendedLayout
// reach under a translucent bar (or an opaque one with
// extendedLayoutIncludesOpaqueBars), else it starts below the bar (64);
// a scroll view that extends under the bar gets a top inset of 64 when the
// controller automatically adjusts scroll view insets. Before iOS 7 the
// bar is at the top of the view and content always starts below it.
class NavigationController : public ViewController {
public:
    static std::shared_ptr<NavigationController> create(ViewControllerPtr root = nullptr);
    std::string className() const override { return "UINavigationController"; }

    // Refused (nothing happens) for null, a controller already in a stack
    // or with another parent, or a navigation controller.
    virtual void pushViewController(const ViewControllerPtr& controller, Animated animated);
    // The popped controller; nullptr when only the root is left.
    virtual ViewControllerPtr popViewControllerAnimated(Animated animated);
    virtual std::vector<ViewControllerPtr> popToRootViewControllerAnimated(Animated animated);
    // The controllers above `controller`; empty when it is not in the stack.
    virtual std::vector<ViewControllerPtr> popToViewController(const ViewControllerPtr& controller, Animated animated);

    const std::vector<ViewControllerPtr>& viewControllers() const { return stack_; }
    void setViewControllers(std::vector<ViewControllerPtr> controllers, Animated animated = Animated::No);
    ViewControllerPtr topViewController() const { return stack_.empty() ? nullptr : stack_.back(); }
    // Whether the status bar hides is the top controller's to say (a
    // full-screen player in a stack hides it); the style stays the stack's.
    ViewControllerPtr childViewControllerForStatusBarHidden() override { return topViewController(); }
    // What the top presents (the top-most one), else the top.
    ViewControllerPtr visibleViewController() const;
    bool isTransitioning() const { return static_cast<bool>(pending_); }
    static constexpr double kTransitionDuration = 0.35;

    std::shared_ptr<NavigationBar> navigationBar();
    bool isNavigationBarHidden() const { return barHidden_; }
    void setNavigationBarHidden(bool hidden, Animated animated = Animated::No);
    std::shared_ptr<Toolbar> toolbar();
    bool isToolbarHidden() const { return toolbarHidden_; }
    void setToolbarHidden(bool hidden, Animated animated = Animated::No);

    std::shared_ptr<NavigationControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<NavigationControllerDelegate> d) { delegate_ = std::move(d); }

    // --- rotation ---------------------------------------------------------
    // The rotation answer of every NavigationController of the process (subclasses
    // included), installed by the application; none by default.
    using RotationPolicy = ContainerRotationPolicy<NavigationController>;
    static void setRotationPolicy(RotationPolicy policy);
    bool shouldAutorotateToInterfaceOrientation(InterfaceOrientation o) override;
    // From iOS 6 the system asks this in place of the old question: with a
    // policy installed it is the set of orientations the policy accepts.
    unsigned supportedInterfaceOrientations() override;
    void willRotateToInterfaceOrientation(InterfaceOrientation o, double duration) override;

    void loadView() override;
    // The frame the controller's view takes in the navigation view.
    Rect contentFrameFor(const ViewController& controller);
    // Places bars and the top view again (after a bar was hidden, a
    // rotation, a change of the view's size).
    void layoutContent();

protected:
    explicit NavigationController(ViewControllerPtr root);
    std::vector<std::shared_ptr<ViewController>> childrenForAppearanceForwarding() override;

private:
    enum class Direction { Push, Pop };
    void transition(const ViewControllerPtr& from, const ViewControllerPtr& to, Animated animated, Direction direction,
                    std::vector<ViewControllerPtr> leaving, std::vector<ViewControllerPtr> arriving);
    void finishPending();
    void syncBars(Animated animated);
    bool onScreen() const;

    std::vector<ViewControllerPtr> stack_;
    std::shared_ptr<View> container_;
    std::shared_ptr<NavigationBar> bar_;
    std::shared_ptr<Toolbar> toolbar_;
    bool barHidden_ = false;
    bool toolbarHidden_ = true;
    std::weak_ptr<NavigationControllerDelegate> delegate_;
    std::function<void()> pending_;
    std::shared_ptr<rt::Timer> pendingTimer_;
};

using NavigationControllerPtr = std::shared_ptr<NavigationController>;

}  // namespace ui
