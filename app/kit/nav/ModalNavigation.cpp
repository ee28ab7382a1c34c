/*
 * Wraps a screen in a navigation controller of its own, hides that controller's bar in one of two
 * ways and presents the result. The bar is hidden before presenting, so the animation starts
 * without it.
 */
#include "app/kit/nav/ModalNavigation.h"

#include "platform/ui/controllers/NavigationController.h"

namespace kit {

std::shared_ptr<ui::ViewController> presentInNavigation(const std::shared_ptr<ui::ViewController>& screen,
                                                        const std::shared_ptr<ui::ViewController>& presenter,
                                                        HiddenBar hiddenBar) {
    // Checked before anything is created, so a missing screen or presenter leaves nothing
    // presented.
    if (!screen || !presenter) return nullptr;
    auto navigation = ui::NavigationController::create(screen);
    if (hiddenBar == HiddenBar::ByBarView) {
        navigation->navigationBar()->setHidden(true);
    } else {
        navigation->setNavigationBarHidden(true);
    }
    presenter->presentViewController(navigation, ui::Animated::Yes);
    return navigation;
}

}  // namespace kit
