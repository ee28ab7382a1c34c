#include "app/tickets/ship/ShipScreen.h"

#include "app/account/record/InforResource.h"
#include "app/account/signin/SignInPresenter.h"
#include "app/util/Utility.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/Label.h"

namespace {

constexpr double kTitleWidth = 200;

}  // namespace

void ShipScreen::viewDidLoad() {
    bus_tickets_BaseViewController::viewDidLoad();
    view()->setBackgroundColor(backgroundGrey());
}

void ShipScreen::viewWillAppear(bool animated) {
    bus_tickets_BaseViewController::viewWillAppear(animated);
    // The house title label is 100 points wide: a route of two long port names would be cut.
    if (auto title = std::dynamic_pointer_cast<ui::Label>(navigationItem()->titleView())) {
        title->setFrame(ui::Rect(0, 0, kTitleWidth, title->frame().size.height));
    }
}

std::shared_ptr<ui::BarButtonItem> ShipScreen::whiteBarButton(const std::string& title, std::function<void()> action) {
    auto item = Utility::navRightButton(title, std::move(action));
    // The house button's blue title would vanish on the module's blue bar,
    // and its inset past the right edge cuts a four-character title here,
    // where the bar puts the item at the edge.
    if (auto button = std::dynamic_pointer_cast<ui::Button>(item->customView())) {
        button->setTitleEdgeInsets(ui::EdgeInsets(0, 0, 0, 8));
        button->setTitleColor(ui::Color::whiteColor(), ui::ControlState::Normal);
        button->titleLabel()->setTextColor(ui::Color::whiteColor());
    }
    return item;
}

std::optional<std::string> ShipScreen::signedInUserOrSignIn() {
    auto user = InforResource::getPersonalInfo();
    if (user && user->hasUsableUserId()) return user->userId;
    account::presentSignIn(sharedFromThis<ui::ViewController>());
    return std::nullopt;
}

void ShipScreen::pushScreen(const std::shared_ptr<ui::ViewController>& screen) {
    if (auto navigation = navigationController()) navigation->pushViewController(screen, ui::Animated::Yes);
}

void ShipScreen::popScreen() {
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(ui::Animated::Yes);
}
