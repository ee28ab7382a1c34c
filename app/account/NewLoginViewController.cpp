#include "app/account/NewLoginViewController.h"

#include "platform/runloop/Dispatch.h"
#include "platform/ui/geometry/Color.h"

std::shared_ptr<NewLoginViewController> NewLoginViewController::init() {
    std::shared_ptr<NewLoginViewController> screen(new NewLoginViewController());
    screen->ownNavigation_ = ui::NavigationController::create(screen);
    screen->ownNavigation_->setNavigationBarHidden(true);
    return screen;
}

void NewLoginViewController::leaveOwnNavigationController() {
    // The navigation controller holds the screen in its stack and the screen
    // holds it: emptying the stack breaks that cycle and frees the screen
    // for another stack.
    if (auto navigation = std::move(ownNavigation_)) navigation->setViewControllers({});
}

void NewLoginViewController::leaveByBackType() {
    switch (backType_) {
        case kBackDismiss:
            dismissViewControllerAnimated(ui::Animated::Yes);
            break;
        case kBackPop:
            if (auto navigation = navigationController()) navigation->popViewControllerAnimated(ui::Animated::Yes);
            break;
        case kBackRemoveView:
            if (isViewLoaded()) view()->removeFromSuperview();
            break;
        default:
            break;
    }
}

void NewLoginViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    view()->setBackgroundColor(ui::Color::grey255(239));
}

void NewLoginViewController::viewDidDisappear(bool animated) {
    ui::ViewController::viewDidDisappear(animated);
    // Dismissed (or otherwise gone) with its own navigation controller: no
    // one shows the pair any more, so the cycle between them is broken.
    if (ownNavigation_ && !ownNavigation_->presentingViewController() && !ownNavigation_->parentViewController() &&
        !(ownNavigation_->isViewLoaded() && ownNavigation_->view()->window())) {
        // Let go after this turn: the navigation controller is still
        // delivering this call.
        auto navigation = std::move(ownNavigation_);
        rt::DispatchQueue::main()->async([navigation = std::move(navigation)]() mutable {
            navigation->setViewControllers({});
            navigation.reset();
        });
    }
}
