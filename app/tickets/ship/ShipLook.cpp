/*
 * Builds the ship screens' small views in code and hands them back unattached, for the caller to
 * add to a view. barButton is actionButton with a background, title and font laid on top, so a
 * change to how actionButton wires its touch reaches both.
 */
#include "app/tickets/ship/ShipLook.h"

#include "platform/ui/views/Label.h"

namespace ship {

std::shared_ptr<ui::View> hairline(const std::string& name, const ui::Rect& frame, const ui::Color& colour) {
    auto line = ui::View::create(frame);
    line->setName(name);
    line->setBackgroundColor(colour);
    return line;
}

std::shared_ptr<ui::Button> actionButton(const std::string& name, const ui::Rect& frame,
                                         std::function<void()> action) {
    auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
    button->setName(name);
    button->setFrame(frame);
    // The view's name doubles as the action's key. The closure calls the action without testing
    // it, so callers must pass a non-empty function.
    button->addAction(
        name, [action = std::move(action)](ui::Control&, const ui::Event*) { action(); },
        ui::ControlEvent::TouchUpInside);
    return button;
}

std::shared_ptr<ui::Button> barButton(const std::string& name, const ui::Rect& frame, const std::string& title,
                                      double size, const ui::Color& background, std::function<void()> action) {
    auto button = actionButton(name, frame, std::move(action));
    button->setBackgroundColor(background);
    button->setTitle(title, ui::ControlState::Normal);
    button->setTitleColor(kShipBlue, ui::ControlState::Normal);
    button->titleLabel()->setFont(ui::Font::systemFontOfSize(size));
    return button;
}

}  // namespace ship
