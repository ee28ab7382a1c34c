/*
 * Hides the stack's navigation bar on appearing and puts back its saved state on disappearing, so
 * the two calls belong in pairs around barWasHidden_. showWhiteBar restyles the inherited title
 * label, bar background and left button, which must exist before it is called.
 */
#include "app/tickets/ship/ShipOwnBarScreen.h"

#include "app/tickets/ship/ShipLook.h"
#include "app/util/Util.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace {

constexpr const char* kBlueBackArrow = "bus_tickets_navbar_leftarrow_blue.png";

}  // namespace

void ShipOwnBarScreen::viewWillAppear(bool animated) {
    BaseOfDravinViewController::viewWillAppear(animated);
    if (auto navigation = navigationController()) {
        // Read before hiding: taken afterwards it would always be true and the bar would stay
        // hidden on the next screen.
        barWasHidden_ = navigation->isNavigationBarHidden();
        navigation->setNavigationBarHidden(true, animated ? ui::Animated::Yes : ui::Animated::No);
    }
}

void ShipOwnBarScreen::viewWillDisappear(bool animated) {
    BaseOfDravinViewController::viewWillDisappear(animated);
    if (auto navigation = navigationController()) {
        navigation->setNavigationBarHidden(barWasHidden_, animated ? ui::Animated::Yes : ui::Animated::No);
    }
}

void ShipOwnBarScreen::showWhiteBar(const std::string& title) {
    titleLabel_->setText(title);
    titleLabel_->setTextColor(ship::kShipBlue);
    navBackView_->setImage(Util::createImageWithColor(ui::Color::whiteColor()));
    // Background images are held per state, so each state is cleared by itself.
    for (auto state : {ui::ControlState::Normal, ui::ControlState::Highlighted}) {
        leftButton_->setBackgroundImage(nullptr, state);
    }
    leftButton_->setImage(ui::Image::imageNamed(kBlueBackArrow), ui::ControlState::Normal);
}
