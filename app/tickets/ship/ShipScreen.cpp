#include "app/tickets/ship/ShipScreen.h"

#include "app/account/InforResource.h"
#include "app/account/signin/SignInPresenter.h"
#include "platform/ui/controllers/NavigationController.h"

void ShipScreen::viewDidLoad() {
    bus_tickets_BaseViewController::viewDidLoad();
    view()->setBackgroundColor(backgroundGrey());
}

std::optional<std::string> ShipScreen::signedInUserOrSignIn() {
    auto user = InforResource::getPersonalInfo();
    if (user && user->hasUsableUserId()) return user->userId();
    account::presentSignIn(sharedFromThis<ui::ViewController>());
    return std::nullopt;
}

void ShipScreen::pushScreen(const std::shared_ptr<ui::ViewController>& screen) {
    if (auto navigation = navigationController()) navigation->pushViewController(screen, ui::Animated::Yes);
}

void ShipScreen::popScreen() {
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(ui::Animated::Yes);
}
