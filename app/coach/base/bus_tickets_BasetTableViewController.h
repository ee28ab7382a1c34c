#pragma once

// The table-screen base of the coach screens: the same hook answers as the
// plain base but its own bar picture and an opaque tab bar, and only the
// navigation look on every appearance (no full-screen setting, no
// background tap). Main thread.

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "app/coach/base/bus_tickets_BaseViewController.h"
#include "platform/ui/table/TableViewController.h"

class bus_tickets_BasetTableViewController : public ui::TableViewController,
                                             public bus_tickets_BaseViewControllerHooks {
public:
    static std::shared_ptr<bus_tickets_BasetTableViewController> create(
        ui::TableViewStyle style = ui::TableViewStyle::Plain);
    std::string className() const override { return "bus_tickets_BasetTableViewController"; }

    std::string navBarBGImageName() override;
    bool wantsTabBarTransparent() override { return false; }

    void viewWillAppear(bool animated) override;

protected:
    explicit bus_tickets_BasetTableViewController(ui::TableViewStyle style) : ui::TableViewController(style) {}
    // A screen made with initWithNibName keeps the name.
    bus_tickets_BasetTableViewController(ui::TableViewStyle style, std::string nibName)
        : ui::TableViewController(style, std::move(nibName)) {}
};
