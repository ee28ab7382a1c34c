#pragma once

#include <memory>
#include <string>

#include "app/kit/nav/VekTaTabBarView.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/controllers/TabBarController.h"

// Hides the first subview of `view` that is a platform tab bar: what a tab
// bar controller with a bar of its own does to the platform's.
void hideFirstTabBarIn(ui::View& view);

// A tab bar controller whose own bar is hidden and replaced by a custom bar
// (VekTaTabBarView) from an interface file or given by the owner. A tap on
// that bar switches the tab; a tap on another controller's bar does not.
// Coming back while the power-grid channel is active, it selects the tab of
// nextIndex again when the user has bound electricity accounts. Portrait
// only. Main thread only.
class VekTaTabBarController : public ui::TabBarController {
public:
    // The property list of bound electricity accounts, in the documents folder.
    static constexpr const char* kElectricityUsersFile = "electryctyUser.pist";

    // initWithNibName:bundle: the platform's initialiser: the name is kept
    // (nibName), the controller builds its views in code (the custom bar's
    // interface file is customTabBarViewNibName).
    static std::shared_ptr<VekTaTabBarController> initWithNibName(const std::string& nibName = {});
    static std::shared_ptr<VekTaTabBarController> create() { return initWithNibName(); }
    ~VekTaTabBarController() override;
    std::string className() const override { return "VekTaTabBarController"; }

    const std::string& customTabBarViewNibName() const { return customTabBarViewNibName_; }
    void setCustomTabBarViewNibName(std::string name) { customTabBarViewNibName_ = std::move(name); }
    const std::shared_ptr<VekTaTabBarView>& customTabBarView() const { return customTabBarView_; }
    void setCustomTabBarView(std::shared_ptr<VekTaTabBarView> view) { customTabBarView_ = std::move(view); }
    const std::shared_ptr<ui::Button>& nextIndex() const { return nextIndex_; }
    void setNextIndex(std::shared_ptr<ui::Button> button) { nextIndex_ = std::move(button); }
    const std::shared_ptr<ui::TabBar>& defaultTabBar() const { return defaultTabBar_; }
    void setDefaultTabBar(std::shared_ptr<ui::TabBar> bar) { defaultTabBar_ = std::move(bar); }

    // Hides the first subview of the view that is a platform tab bar.
    void hideDefaultTabBarView();
    // Selects the tab at the bar's selectedBarItemIndex when the sender is
    // this controller's own custom bar.
    void handleSelectCustomBarItem(const fnd::Notification& notification);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    bool shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation o) override {
        return o == ui::InterfaceOrientation::Portrait;
    }
    bool shouldAutorotate() override { return true; }
    unsigned supportedInterfaceOrientations() override { return ui::kOrientationMaskPortrait; }

protected:
    explicit VekTaTabBarController(std::string nibName) : ui::TabBarController(std::move(nibName)) {}

private:
    std::string customTabBarViewNibName_;
    std::shared_ptr<VekTaTabBarView> customTabBarView_;
    std::shared_ptr<ui::Button> nextIndex_;
    std::shared_ptr<ui::TabBar> defaultTabBar_;
};
