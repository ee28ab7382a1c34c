#pragma once

// The ticket modules' shared manager: it makes the tab items, knows the
// tab container that is the module's root now, and, as that container's
// delegate, returns a chosen tab to its first screen. The container is
// held weakly: once its module is closed, screens no longer size
// themselves to it. Main thread.

#include <cstddef>
#include <memory>
#include <string>

#include "app/tickettabs/bus_tickets_TabBarViewController.h"
#include "platform/ui/controllers/TabBarController.h"

class bus_tickets_ThemeMgr : public bus_tickets_TabBarViewControllerDelegate, public ui::TabBarControllerDelegate {
public:
    static constexpr const char* kSelectedImageFormat = "%@_selected";

    static std::shared_ptr<bus_tickets_ThemeMgr> instance();

    // Keeps the container (weakly) and becomes its delegate.
    void setRootTabVC(const std::shared_ptr<bus_tickets_TabBarViewController>& container);
    std::shared_ptr<bus_tickets_TabBarViewController> rootTabVC() const { return rootTabVC_.lock(); }

    // The tab item (title, the named image and its "_selected" form, grey
    // and light-blue titles) of a controller, or of the top screen of a
    // navigation controller: a screen that holds its bar item
    // (bus_tickets_TabScreen::holdTabItem, the plain base's tbItem) keeps
    // it there, any other as its own tab item.
    static void configureTabBarItemWithImageName(const std::string& imageName, const std::string& text,
                                                 const std::shared_ptr<ui::ViewController>& controller);

    void bus_tickets_TabBarViewControllerDidSelectedViewControllerAtIndex(
        bus_tickets_TabBarViewController& container, const std::shared_ptr<ui::ViewController>& controller,
        std::size_t index) override;
    void didSelectViewController(ui::TabBarController& tabBarController, ui::ViewController& controller) override;

private:
    std::weak_ptr<bus_tickets_TabBarViewController> rootTabVC_;
};
