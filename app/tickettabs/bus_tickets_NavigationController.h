#pragma once

// The ticket modules' navigation controller: the screen it shows decides
// the status bar's style and visibility. Main thread.

#include <memory>
#include <string>

#include "platform/ui/controllers/NavigationController.h"

class bus_tickets_NavigationController : public ui::NavigationController {
public:
    static std::shared_ptr<bus_tickets_NavigationController> create(ui::ViewControllerPtr root);
    std::string className() const override { return "bus_tickets_NavigationController"; }

    std::shared_ptr<ui::ViewController> childViewControllerForStatusBarStyle() override {
        return visibleViewController();
    }
    std::shared_ptr<ui::ViewController> childViewControllerForStatusBarHidden() override {
        return visibleViewController();
    }

protected:
    explicit bus_tickets_NavigationController(ui::ViewControllerPtr root) : ui::NavigationController(std::move(root)) {}
};
