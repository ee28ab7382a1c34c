#pragma once

// The smart-traffic module: a tab controller whose platform tab bar is
// replaced by a bar of its own, 49 points high in the title bars' blue: the
// voice button centred in the left half and the more button in the right
// half, a divider between them, and the accident button at the right end.
// A button's tag is the index of its page: 0 the smart-traffic main
// screen, 1 the more menu, 2 the minor-accident page. The module opens on page 0; every page closes the
// module with its back button, the controller itself offers no close.

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/controllers/TabBarController.h"

namespace ui {
class Button;
class View;
}  // namespace ui

class TrafficTabBarViewController : public ui::TabBarController {
public:
    static constexpr double kBarHeight = 49;
    static constexpr double kButtonWidth = 80;
    // The accident button fills the room right of the more button.
    static constexpr double kAccidentButtonWidth = 40;
    // The pages' class names, in the order the tags address.
    static constexpr std::array<const char*, 3> kPageClassNames = {
        "NorvektTrafficMainViewController", "ScreeningMainViewController", "AccidentMainViewController"};

    // Makes the page of a class name; the default asks the screen table.
    using PageFactory = std::function<std::shared_ptr<ui::ViewController>(const std::string& className)>;

    static std::shared_ptr<TrafficTabBarViewController> create(PageFactory makePage = {});
    ~TrafficTabBarViewController() override;
    std::string className() const override { return "TrafficTabBarViewController"; }

    void viewDidLoad() override;
    // Every bar button's action.
    void bottomButtonPressed(ui::Button& sender);

    const std::shared_ptr<ui::View>& bottomView() const { return bottomView_; }
    // The button of the page shown now.
    std::shared_ptr<ui::Button> select_but() const { return select_but_.lock(); }
    // The bar's buttons by tag.
    const std::vector<std::shared_ptr<ui::Button>>& barButtons() const { return buttons_; }

protected:
    TrafficTabBarViewController() = default;

private:
    void buildBottomBar();
    double barTop();

    std::shared_ptr<ui::View> bottomView_;
    std::weak_ptr<ui::Button> select_but_;
    std::vector<std::shared_ptr<ui::Button>> buttons_;
};
