#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/controllers/TabBarController.h"

namespace ui {
class Button;
class View;
}  // namespace ui

// The news section: five screens behind a bottom bar of its own (the
// platform's bar is hidden): the channel home (InforViewController), video
// news, picture news, activities and the vote. The four screens of other
// features come from the kit's screen table by class name.
//
// When it loads it opens the tab of the advert jump type that the
// dispatcher left (0 news, 1 video news, 2 picture news, 3 activities; any
// other value the first tab). The type is read, not reset, so a later
// opening starts on that tab again while the type stays set.
class QVInfor_MainTabBarController : public ui::TabBarController {
public:
    static constexpr double kBottomBarHeight = 49;
    static constexpr const char* kBottomBarImage = "Public-bottomBar-one.png";
    static constexpr std::size_t kTabCount = 5;
    // The screens of the tabs, in order.
    static const std::vector<std::string>& tabClassNames();

    static std::shared_ptr<QVInfor_MainTabBarController> create();
    std::string className() const override { return "QVInfor_MainTabBarController"; }

    void viewDidLoad() override;
    // Each appearance offers the help view through isShowHelpView.
    void viewWillAppear(bool animated) override;
    // Where a help view over the section would be shown; the section has
    // none, so it does nothing.
    virtual void isShowHelpView() {}
    // Hides the platform's tab bar.
    void hideDefaultTabBarView();
    // The white bar of five buttons at the bottom of the view.
    void bulidBottomView();
    // Nothing for the selected button; else it becomes the selected one
    // and its tab shows.
    void bottomButtonPressed(ui::Button& button);
    // As a press on the button of that tab.
    void jumpViewWithIndex(std::int64_t index);

    bool shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation o) override {
        return o == ui::InterfaceOrientation::Portrait;
    }
    unsigned supportedInterfaceOrientations() override { return ui::kOrientationMaskPortrait; }

    const std::shared_ptr<ui::View>& bottomView() const { return bottomView_; }
    // The selected bottom button.
    const std::shared_ptr<ui::Button>& select_but() const { return select_but_; }
    const std::vector<std::shared_ptr<ui::Button>>& bottomButtons() const { return bottomButtons_; }

protected:
    QVInfor_MainTabBarController() = default;

private:
    void openTabOfJumpType();

    std::shared_ptr<ui::View> bottomView_;
    std::shared_ptr<ui::Button> select_but_;
    std::vector<std::shared_ptr<ui::Button>> bottomButtons_;
};
