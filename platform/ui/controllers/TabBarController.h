#pragma once

#include <memory>
#include <vector>

#include "platform/ui/controllers/Bars.h"
#include "platform/ui/controllers/ContainerRotation.h"
#include "platform/ui/controllers/ViewController.h"

namespace ui {

class TabBarController;

// UITabBarControllerDelegate; every method is optional.
class TabBarControllerDelegate {
public:
    virtual ~TabBarControllerDelegate() = default;
    virtual bool shouldSelectViewController(TabBarController&, ViewController&) { return true; }
    virtual void didSelectViewController(TabBarController&, ViewController&) {}
};

// Tabs of controllers (UITabBarController). Only the selected controller's
// view is in the content view; switching runs A viewWillDisappear,
// B viewWillAppear, A viewDidDisappear, B viewDidAppear at once. Selecting
// in code (setSelectedIndex) does not ask or tell the delegate; a tap on
// the tab bar asks shouldSelect, switches, then tells didSelect; tapping the
// selected tab of a navigation controller pops it to its root.
// The tab bar is a subview of the view, 49 points tall at the bottom; the
// content takes the rest (all of it while the bar is hidden).
class TabBarController : public ViewController {
public:
    static std::shared_ptr<TabBarController> create();
    std::string className() const override { return "UITabBarController"; }

    const std::vector<ViewControllerPtr>& viewControllers() const { return tabs_; }
    void setViewControllers(std::vector<ViewControllerPtr> controllers, Animated animated = Animated::No);
    // NSNotFound-like: viewControllers().size() when there is no selection.
    std::size_t selectedIndex() const { return selected_; }
    void setSelectedIndex(std::size_t index);
    ViewControllerPtr selectedViewController() const;
    void setSelectedViewController(const ViewControllerPtr& controller);
    std::shared_ptr<TabBar> tabBar();

    std::shared_ptr<TabBarControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<TabBarControllerDelegate> d) { delegate_ = std::move(d); }

    // What a tap on the tab of `index` does.
    void userSelectedIndex(std::size_t index);

    // --- rotation ---------------------------------------------------------
    // The rotation answer of every TabBarController of the process (subclasses
    // included), installed by the application; none by default.
    using RotationPolicy = ContainerRotationPolicy<TabBarController>;
    static void setRotationPolicy(RotationPolicy policy);
    bool shouldAutorotateToInterfaceOrientation(InterfaceOrientation o) override;
    // From iOS 6 the system asks this in place of the old question: with a
    // policy installed it is the set of orientations the policy accepts.
    unsigned supportedInterfaceOrientations() override;
    void willRotateToInterfaceOrientation(InterfaceOrientation o, double duration) override;

    void loadView() override;
    // Lays out the bar and the selected screen. The bar hides while the
    // selected navigation stack holds a pushed screen that hides the bottom
    // bar (hidesBottomBarWhenPushed), and shows again when it is popped.
    void layoutContent();

protected:
    TabBarController() = default;
    // A subclass made with a nib name keeps it (nibName()); the bar and its
    // content view are built in loadView all the same.
    explicit TabBarController(std::string nibName) : ViewController(std::move(nibName)) {}
    std::vector<std::shared_ptr<ViewController>> childrenForAppearanceForwarding() override;

private:
    void show(std::size_t index);
    bool selectedStackHidesBottomBar() const;

    // Whether the bar is hidden for a pushed screen (not by the app).
    bool barHiddenForPushedScreen_ = false;
    std::vector<ViewControllerPtr> tabs_;
    std::size_t selected_ = 0;
    std::shared_ptr<TabBar> bar_;
    std::shared_ptr<View> container_;
    std::weak_ptr<TabBarControllerDelegate> delegate_;
};

}  // namespace ui
