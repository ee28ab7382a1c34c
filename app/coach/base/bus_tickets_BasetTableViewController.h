#pragma once

// The table-screen base of the coach screens: the same hooks as the plain
// base with its own bar picture, and only the navigation look on every
// appearance (no full-screen setting, no background tap). Main thread.

#include <memory>
#include <optional>
#include <string>

#include "app/coach/base/bus_tickets_BaseViewController.h"
#include "platform/ui/table/TableViewController.h"

class bus_tickets_BasetTableViewController : public ui::TableViewController,
                                             public bus_tickets_BaseViewControllerHooks {
public:
    static std::shared_ptr<bus_tickets_BasetTableViewController> create(
        ui::TableViewStyle style = ui::TableViewStyle::Plain);
    std::string className() const override { return "bus_tickets_BasetTableViewController"; }

    std::optional<std::string> backImageName() override { return std::nullopt; }
    std::string navBarBGImageName() override;
    std::optional<std::string> titleImageViewName() override { return std::nullopt; }
    std::optional<std::string> titleNav() override { return std::nullopt; }
    std::shared_ptr<ui::ScrollView> mainScrollContainer() override { return nullptr; }
    bool showTabBar() override { return true; }
    long scrollContentHeight() override { return 0; }
    long extraBottomHeight() override { return 0; }
    bool animating() override { return animating_; }
    void setAnimating(bool animating) override { animating_ = animating; }
    bool wantsFullScreen() override { return false; }
    bool wantsTabBarTransparent() override { return false; }
    bool spinnerEnabled() override { return false; }
    bool isOrderFlowScreen() override { return false; }

    void viewWillAppear(bool animated) override;

protected:
    explicit bus_tickets_BasetTableViewController(ui::TableViewStyle style) : ui::TableViewController(style) {}

private:
    bool animating_ = false;
};
