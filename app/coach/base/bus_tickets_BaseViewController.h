#pragma once

// The look hooks of the coach and ship screens and the plain screen base.
//
// bus_tickets_BaseViewControllerHooks is what the shared operations
// (ViewControllerBusTickets) ask of a screen: its back, bar and title
// images, its text title, its main scroll view, whether the module tab bar
// shows under it, whether it lays out under the bars, and the spinner's
// state. The hooks carry the answers both bases give, each base its own
// bar picture and tab-bar transparency; a controller without the hooks
// counts every flag as no and every name as none.
//
// bus_tickets_BaseViewController is the plain base: the full-screen
// setting and a background tap that ends text entry on load, its
// navigation look on every appearance (a screen presented in a navigation
// controller of its own, shareBool, always closes with its back button).
// Main thread.

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "app/tickettabs/bus_tickets_TabScreen.h"
#include "platform/ui/controllers/ViewController.h"

namespace fnd {
class Notification;
}
namespace ui {
class ScrollView;
}
class bus_tickets_TabBarItem;

class bus_tickets_BaseViewControllerHooks : public bus_tickets_TabScreen {
public:
    virtual ~bus_tickets_BaseViewControllerHooks() = default;

    // The answers both bases give unless a screen says otherwise.
    // The custom back button's image; none: no custom back button.
    virtual std::optional<std::string> backImageName() { return std::nullopt; }
    virtual std::string navBarBGImageName() = 0;
    // The title as an image, and as text (a text wins).
    virtual std::optional<std::string> titleImageViewName() { return std::nullopt; }
    virtual std::optional<std::string> titleNav() { return std::nullopt; }
    // The main scroll view that autoAdjustScrollView sizes.
    virtual std::shared_ptr<ui::ScrollView> mainScrollContainer() { return nullptr; }
    // The module tab bar stays visible under this screen.
    virtual bool showTabBar() { return true; }
    // Content height of the main scroll view (0 or less: 460) and the
    // height taken off its bottom.
    virtual long scrollContentHeight() { return 0; }
    virtual long extraBottomHeight() { return 0; }
    // The spinner is running.
    virtual bool animating() const { return animating_; }
    virtual void setAnimating(bool animating) { animating_ = animating; }
    // Lays out under the navigation and tab bars, or under a see-through
    // tab bar only.
    virtual bool wantsFullScreen() { return false; }
    virtual bool wantsTabBarTransparent() = 0;
    virtual bool spinnerEnabled() { return false; }
    // isOrderFlowScreen, asked by the module's tab container, comes from
    // bus_tickets_TabScreen.

    // What screens that register for keyboard events do when the keyboard
    // shows (or changes its frame) and hides; nothing by default.
    virtual void keyboardWillShow(const fnd::Notification&) {}
    virtual void keyboardWillHide(const fnd::Notification&) {}

    // The back button of a screen that is neither a module root nor shown
    // on its own: pops the screen, animated, unless a screen says otherwise.
    virtual void onBackButtonClicked();

private:
    bool animating_ = false;
};

class bus_tickets_BaseViewController : public ui::ViewController, public bus_tickets_BaseViewControllerHooks {
public:
    static std::shared_ptr<bus_tickets_BaseViewController> create();
    std::string className() const override { return "bus_tickets_BaseViewController"; }

    std::string navBarBGImageName() override;
    bool wantsTabBarTransparent() override { return wantsFullScreen(); }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    // Ends text entry anywhere in the screen.
    void onBackgroundTapped();

    bool shareBool() const { return shareBool_; }
    void setShareBool(bool share) { shareBool_ = share; }
    // The item that stands for this screen in the module tab bar.
    const std::shared_ptr<bus_tickets_TabBarItem>& tbItem() const { return tbItem_; }
    void setTbItem(std::shared_ptr<bus_tickets_TabBarItem> item) { tbItem_ = std::move(item); }

    // The tab container's questions: the plain base holds its bar item,
    // lays out by its full-screen and see-through answers and is told its
    // container.
    std::shared_ptr<bus_tickets_TabBarItem> heldTabItem() override { return tbItem_; }
    bool holdTabItem(const std::shared_ptr<bus_tickets_TabBarItem>& item) override {
        tbItem_ = item;
        return true;
    }
    bool laysOutUnderTabBar() override { return wantsFullScreen() || wantsTabBarTransparent(); }
    bool learnsItsContainer() override { return true; }

protected:
    bus_tickets_BaseViewController() = default;
    // A screen made with initWithNibName keeps the name.
    explicit bus_tickets_BaseViewController(std::string nibName) : ui::ViewController(std::move(nibName)) {}

private:
    bool shareBool_ = false;
    std::shared_ptr<bus_tickets_TabBarItem> tbItem_;
};
