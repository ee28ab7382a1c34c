/*
 * Lays a wheel, its button bar and a dimming button over the whole screen, and shows or hides them
 * by changing only the panel's own frame. create builds the parts once, in full-screen
 * coordinates, with the panel at zero height; open stretches it to the screen and close flattens
 * it again. The touches just run the owner's actions, so the owner has to call close.
 */
#include "app/tickets/ship/ShipPickerPanel.h"

#include "app/kit/frame/KTGeneralControl.h"
#include "app/tickets/ship/ShipLook.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/views/Label.h"
#include "platform/ui/views/Window.h"

namespace {

constexpr double kPanelTitleSize = 17;

}  // namespace

std::shared_ptr<ShipPickerPanel> ShipPickerPanel::create(const std::string& name, std::shared_ptr<ui::View> wheel,
                                                         Actions actions) {
    const ui::Size screen = ui::Screen::mainScreen().bounds().size;
    auto panel = adopt(new ShipPickerPanel(ui::Rect(0, 0, screen.width, 0)));
    panel->setName(name);
    panel->build(std::move(wheel), std::move(actions));
    return panel;
}

void ShipPickerPanel::build(std::shared_ptr<ui::View> wheel, Actions actions) {
    const ui::Size screen = ui::Screen::mainScreen().bounds().size;
    // The children keep their full-size frames while the panel has no height; without clipping
    // they would still be drawn when it is closed.
    setClipsToBounds(true);
    alphaView_ = ship::actionButton("alphaView", ui::Rect(0, 0, screen.width, screen.height), std::move(actions.dim));
    alphaView_->setBackgroundColor(ui::Color(0, 0, 0, 0.5));
    addSubview(alphaView_);

    // On a screen 667 points high the bar starts at 402 and the wheel at 452. The wheel then ends
    // at 702, so its lowest 35 points lie below the screen's edge.
    const double barTop = screen.height - kBarFromBottom;
    auto bar = ui::View::create(ui::Rect(0, barTop, screen.width, kBarHeight));
    bar->setName("panelBar");
    bar->setBackgroundColor(ui::Color::whiteColor());
    addSubview(bar);
    cancelButton_ = ship::actionButton("cancelBtnClick", ui::Rect(0, 0, kButtonWidth, kBarHeight),
                                       std::move(actions.cancel));
    sureButton_ = ship::actionButton("sureBtnClick",
                                     ui::Rect(screen.width - kButtonWidth, 0, kButtonWidth, kBarHeight),
                                     std::move(actions.sure));
    for (auto& [button, title, colour] : {std::tuple{cancelButton_, kCancel, ship::kNoteGrey},
                                          std::tuple{sureButton_, kConfirm, ship::kShipBlue}}) {
        button->setTitle(title, ui::ControlState::Normal);
        button->setTitleColor(colour, ui::ControlState::Normal);
        button->titleLabel()->setFont(ui::Font::fontWithName(KTGeneralControl::kFontName, kPanelTitleSize));
        bar->addSubview(button);
    }

    // The wheel must not be null, as it is used at once.
    wheel_ = std::move(wheel);
    wheel_->setFrame(ui::Rect(0, barTop + kBarHeight, screen.width, kWheelHeight));
    wheel_->setBackgroundColor(ui::Color::whiteColor());
    addSubview(wheel_);
}

void ShipPickerPanel::addToKeyWindow() {
    if (auto window = ui::Application::shared().keyWindow()) window->addSubview(sharedFromThis<ui::View>());
}

void ShipPickerPanel::open() {
    if (auto window = ui::Application::shared().keyWindow()) {
        // Attaches the panel if it was never added or the key window has changed since. The call
        // after it raises a panel that was already there above views added later.
        if (superview() != window) window->addSubview(sharedFromThis<ui::View>());
        window->bringSubviewToFront(sharedFromThis<ui::View>());
    }
    setFrame(ui::Screen::mainScreen().bounds());
}

// The panel stays in its window, so the next open needs only a new frame.
void ShipPickerPanel::close() {
    const ui::Size screen = ui::Screen::mainScreen().bounds().size;
    setFrame(ui::Rect(0, screen.height, screen.width, 0));
}
