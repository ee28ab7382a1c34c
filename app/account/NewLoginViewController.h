#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/controllers/ViewController.h"

// The sign-in screen. So far the part other screens rely on: making it, its
// own navigation controller and the way it leaves (backType); the form and
// the sign-in itself come with the accounts screens.
//
// It is a plain platform controller so that the accounts layer stays below
// the interface kit (the kit's web page screens open it).
class NewLoginViewController : public ui::ViewController {
public:
    // How the screen leaves when the user cancels or has signed in.
    enum BackType : unsigned { kBackDismiss = 0, kBackPop = 1, kBackRemoveView = 2 };

    // init: the screen as the root of a new navigation controller whose bar
    // is hidden. The screen keeps that navigation controller while it is its
    // root, so that a caller may present it (ownNavigationController()); the
    // pair lets go of each other when the screen is taken out of it
    // (leaveOwnNavigationController) or disappears with it for good.
    static std::shared_ptr<NewLoginViewController> init();
    std::string className() const override { return "NewLoginViewController"; }

    unsigned backType() const { return backType_; }
    void setBackType(unsigned type) { backType_ = type; }
    // Whether the screen is presented modally over a feature screen (its
    // content then starts below a 64-point bar).
    bool isComeFromTraffic() const { return isComeFromTraffic_; }
    void setIsComeFromTraffic(bool value) { isComeFromTraffic_ = value; }
    // What runs after a successful sign-in: a web page reloads itself with
    // the new user's session.
    const std::function<void()>& refershWeb() const { return refershWeb_; }
    void setRefershWeb(std::function<void()> block) { refershWeb_ = std::move(block); }

    // The navigation controller init made; nothing once the screen has left it.
    const std::shared_ptr<ui::NavigationController>& ownNavigationController() const { return ownNavigation_; }
    // Takes the screen out of its own navigation controller, for callers
    // that push it onto theirs (a screen lives in one stack at a time).
    void leaveOwnNavigationController();

    // Leaves by backType: 0 dismisses, 1 pops, 2 removes the view from its
    // superview. What the screen's back button and a finished sign-in run.
    void leaveByBackType();

    void viewDidLoad() override;
    void viewDidDisappear(bool animated) override;

protected:
    NewLoginViewController() = default;

private:
    unsigned backType_ = kBackDismiss;
    bool isComeFromTraffic_ = false;
    std::function<void()> refershWeb_;
    std::shared_ptr<ui::NavigationController> ownNavigation_;
};
