/*
 * Builds a button for the screen builders, which still add the background, the target and the
 * superview themselves.
 */
#include "app/share/ShareScreenParts.h"

std::shared_ptr<ui::Button> makeTitledButton(const char* name, const ui::Rect& frame, const char* title, long tag) {
    auto button = ui::Button::create(frame);
    button->setName(name);
    button->setTag(tag);
    button->setTitle(title, ui::ControlState::Normal);
    button->setTitleColor(ui::Color::whiteColor(), ui::ControlState::Normal);
    return button;
}
