#pragma once

// The ticket modules' tab container: one navigation stack per tab, one
// shown at a time above a bus_tickets_TabBar of its own. A tab change
// slides, fades or swaps the screens in 0.25 s (transitionStyle); a second
// change asked for while one runs is dropped (one guard for the whole
// process). The bar slides off for screens that do not want it. Each
// choice is told to the delegate 0.3 s later (the theme manager pops that
// tab to its first screen), and coming back on screen re-selects the tab
// the same way unless it shows an order-flow or sign-in screen.
//
// Every controller can also name the container that shows it
// (bus_tickets_tabBarViewController): the container sets it on the tab it selects
// and on the screens it fits that ask to learn it. What it asks of a screen
// is bus_tickets_TabScreen. Main thread.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "app/tickettabs/bus_tickets_TabBar.h"
#include "platform/ui/controllers/ViewController.h"

class bus_tickets_TabBarViewController;

class bus_tickets_TabBarViewControllerDelegate {
public:
    virtual ~bus_tickets_TabBarViewControllerDelegate() = default;
    virtual void bus_tickets_TabBarViewControllerDidSelectedViewControllerAtIndex(
        bus_tickets_TabBarViewController& container, const std::shared_ptr<ui::ViewController>& controller,
        std::size_t index) = 0;
};

// A screen that is shown modally when its tab is chosen.
class bus_tickets_TabBarModalOnlyTrait {
public:
    virtual ~bus_tickets_TabBarModalOnlyTrait() = default;
};

class bus_tickets_TabBarViewController : public ui::ViewController, public bus_tickets_TabBarDelegate {
public:
    // transitionStyle flags; 0 swaps the screens in place.
    static constexpr std::uint64_t kSlideHorizontally = 1;
    static constexpr std::uint64_t kSlideVertically = 2;
    static constexpr std::uint64_t kCrossFade = 4;
    static constexpr double kTransitionDuration = 0.25;
    static constexpr double kSelectionNoticeDelay = 0.3;
    static constexpr double kBarSlideDuration = 0.3;
    static constexpr double kBuiltBarHeight = 44;

    static std::shared_ptr<bus_tickets_TabBarViewController> create();
    std::string className() const override { return "bus_tickets_TabBarViewController"; }

    // ---- UIViewController(bus_tickets_TabBar) ----
    static std::shared_ptr<bus_tickets_TabBarViewController> bus_tickets_tabBarViewController(
        const ui::ViewController& controller);
    static void setBus_tickets_tabBarViewController(const ui::ViewController& controller,
                                                    const std::shared_ptr<bus_tickets_TabBarViewController>& container);

    // A tab change is running somewhere in the process.
    static bool isChangingTabs();

    const std::vector<std::shared_ptr<ui::ViewController>>& viewControllers() const { return viewControllers_; }
    void setViewControllers(std::vector<std::shared_ptr<ui::ViewController>> controllers);
    // The bar's items from the tabs' screens, the selection highlighted.
    void loadTabs();
    std::shared_ptr<ui::ViewController> selectedViewController() const { return selected_.lock(); }
    std::optional<std::size_t> selectedIndex() const;
    // Chooses a tab as a tap does, through the bar's delegate once the bar
    // is built (before that it only records the tab's controller); an index
    // past the tabs is ignored.
    void setSelectedIndex(std::size_t index);
    void setSelectedViewController(const std::shared_ptr<ui::ViewController>& controller);

    void tabBarDidSelectItemAtIndex(bus_tickets_TabBar& bar, std::size_t index) override;
    // Nothing to do once the bar is built.
    void tabBarDidLoad(bus_tickets_TabBar&) override {}

    bool isTabBarHidden() const { return isTabBarHidden_; }
    void setTabBarHidden(bool hidden, bool animated);
    // Sizes a screen (and its navigation controller) to the space above
    // the bar, or to the whole container for a full-screen screen.
    void updateChildViewControllerFrame(const std::shared_ptr<ui::ViewController>& controller);
    void displayContentController(const std::shared_ptr<ui::ViewController>& controller);

    const std::shared_ptr<bus_tickets_TabBar>& tabBar() const { return tabBar_; }
    std::uint64_t transitionStyle() const { return transitionStyle_; }
    void setTransitionStyle(std::uint64_t style) { transitionStyle_ = style; }
    std::shared_ptr<bus_tickets_TabBarViewControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<bus_tickets_TabBarViewControllerDelegate> delegate) {
        delegate_ = std::move(delegate);
    }

    void viewDidLoad() override;
    void viewDidUnload() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    bool shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation orientation) override;
    // The platform hands the one-step rotation calls to the selected screen
    // itself; the two-step ones are passed on here.
    void willAnimateFirstHalfOfRotationToInterfaceOrientation(ui::InterfaceOrientation orientation,
                                                              double duration) override;
    void willAnimateSecondHalfOfRotationFromInterfaceOrientation(ui::InterfaceOrientation from,
                                                                 double duration) override;
    ui::StatusBarStyle preferredStatusBarStyle() override { return ui::StatusBarStyle::Default; }
    bool prefersStatusBarHidden() override { return false; }

protected:
    bus_tickets_TabBarViewController() = default;

private:
    ui::Rect childFrameFor(const std::shared_ptr<ui::ViewController>& controller);
    void slideBetween(const std::shared_ptr<ui::ViewController>& previous,
                      const std::shared_ptr<ui::ViewController>& next);
    void showFirst(const std::shared_ptr<ui::ViewController>& next);
    std::optional<std::size_t> indexOf(const ui::ViewController* controller) const;
    bool keepsTabOnReturn() const;

    std::vector<std::shared_ptr<ui::ViewController>> viewControllers_;
    std::weak_ptr<ui::ViewController> selected_;
    std::shared_ptr<bus_tickets_TabBar> tabBar_;
    std::weak_ptr<bus_tickets_TabBarViewControllerDelegate> delegate_;
    std::uint64_t transitionStyle_ = 0;
    bool isTabBarHidden_ = false;
};
