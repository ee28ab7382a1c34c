/*
 * Each call builds a fresh label and hands it back without a parent, so the caller adds it to a
 * view and can still restyle it.
 */
#include "app/traffic/violation/ViolationLabel.h"

std::shared_ptr<ui::Label> violationLabel(const std::string& name, const ui::Rect& frame, const ui::Color& colour,
                                          ui::TextAlignment alignment, const std::string& text) {
    auto label = ui::Label::create(frame);
    label->setName(name);
    label->setFont(ui::Font::systemFontOfSize(16));
    label->setTextColor(colour);
    label->setTextAlignment(alignment);
    label->setText(text);
    return label;
}
