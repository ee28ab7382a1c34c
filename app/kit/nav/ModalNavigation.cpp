#include "app/kit/nav/ModalNavigation.h"

#include "platform/ui/controllers/NavigationController.h"

namespace kit {

void presentInNavigation(const std::shared_ptr<ui::ViewController>& screen,
                         const std::shared_ptr<ui::ViewController>& presenter) {
    if (!screen || !presenter) return;
    auto navigation = ui::NavigationController::create(screen);
    navigation->setNavigationBarHidden(true);
    presenter->presentViewController(navigation, ui::Animated::Yes);
}

}  // namespace kit
