/*
 * Builds the plain pieces of the order screens and hands each back to the caller, which places it
 * and keeps it. The makers set name, frame, font and colour on a fresh view, so the text makers
 * share one ink colour through orderInk. Only addCaptionedValue and placeHiddenSpinner also attach
 * what they build. The number readers at the end keep no state.
 */
#include "app/coach/screens/CoachOrderLook.h"

#include <cstdlib>

#include "platform/ui/app/DeviceProfile.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/textinput/TextField.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace coach {

std::string orderBarImage(bool fullScreen, const char* beforeSystem7) {
    if (ui::DeviceProfile::current().systemVersionFloat() < 7) return beforeSystem7;
    return fullScreen ? "bus_tickets_navbar_bg_alt_transparentIOS7.png" : "bus_tickets_navbar_bg_altIOS7.png";
}

// Moves both pictures but leaves their sizes alone, so it can be called again whenever the bounds
// change. In bounds of 320 by 568 the wheel's centre is (160, 220); with a wheel 30 high and a
// shadow 6 high, the shadow's centre is at y 220 + 15 + 3 = 238, its top edge touching the wheel's
// bottom.
void centreSpinner(const Spinner& spinner, const ui::Rect& bounds) {
    const ui::Point centre(bounds.size.width / 2, bounds.size.height / 2 - (44 + 20));
    spinner.wheel->setCenter(centre);
    spinner.shadow->setCenter(ui::Point(
        centre.x, centre.y + spinner.wheel->frame().size.height / 2 + spinner.shadow->frame().size.height / 2));
}

Spinner placeHiddenSpinner(const std::shared_ptr<ui::View>& view) {
    Spinner spinner;
    spinner.wheel = ui::ImageView::createWithImage(ui::Image::imageNamed("bus_tickets_busnumbers_loadspinner.png"));
    spinner.wheel->setName("imgSpinner");
    spinner.wheel->setFrame(ui::Rect(0, 0, 30, 30));
    spinner.shadow =
        ui::ImageView::createWithImage(ui::Image::imageNamed("bus_tickets_busnumbers_loadspinner_shadow.png"));
    spinner.shadow->setName("spinnerShadow");
    spinner.shadow->setFrame(ui::Rect(0, 0, 30, 6));
    // The frames must be set before this call: centreSpinner takes the shadow's offset from both
    // heights, and with empty frames the two centres would coincide.
    centreSpinner(spinner, view->bounds());
    spinner.wheel->setHidden(true);
    spinner.shadow->setHidden(true);
    view->addSubview(spinner.shadow);
    view->addSubview(spinner.wheel);
    return spinner;
}

const ui::Color& orderInk() {
    static const ui::Color colour = ui::Color::rgb255(59, 73, 88);
    return colour;
}

std::shared_ptr<ui::Label> orderLabel(const std::string& name, const ui::Rect& frame, double fontSize,
                                      const std::string& text) {
    auto label = ui::Label::create(frame);
    label->setName(name);
    label->setText(text);
    label->setFont(ui::Font::systemFontOfSize(fontSize));
    label->setTextColor(orderInk());
    return label;
}

std::shared_ptr<ui::TextField> orderField(const std::string& name, const ui::Rect& frame,
                                          const std::string& placeholder) {
    auto field = ui::TextField::create(frame);
    field->setName(name);
    field->setPlaceholder(placeholder);
    field->setFont(ui::Font::systemFontOfSize(15));
    field->setTextColor(orderInk());
    return field;
}

std::shared_ptr<ui::View> orderCard(const std::string& name, const ui::Rect& frame) {
    auto card = ui::View::create(frame);
    card->setName(name);
    card->setBackgroundColor(ui::Color::whiteColor());
    card->layer().setCornerRadius(6);
    card->layer().setBorderWidth(1);
    card->layer().setBorderColor(ui::Color::grey255(221));
    return card;
}

std::shared_ptr<ui::Button> orderButton(const std::string& name, const ui::Rect& frame, const std::string& title) {
    auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
    button->setName(name);
    button->setFrame(frame);
    button->setBackgroundColor(ui::Color::rgb255(77, 188, 230));
    button->layer().setCornerRadius(5);
    button->setTitle(title, ui::ControlState::Normal);
    button->titleLabel()->setFont(ui::Font::boldSystemFontOfSize(16));
    button->setTitleColor(ui::Color::whiteColor(), ui::ControlState::Normal);
    return button;
}

std::shared_ptr<ui::Label> addCaptionedValue(ui::View& card, const std::string& caption, const std::string& name,
                                             double y, double height) {
    auto captionLabel = orderLabel("caption", ui::Rect(14, y, 80, height), 14, caption);
    captionLabel->setTextColor(ui::Color::grey255(120));
    card.addSubview(captionLabel);
    // The width leaves the same 14 points at the right as the caption has at the left: a card 300
    // wide gives a value 190 wide, from 96 to 286. The value starts empty and the caller fills it
    // through the returned label.
    auto value = orderLabel(name, ui::Rect(96, y, card.bounds().size.width - 110, height), 15);
    card.addSubview(value);
    return value;
}

// The copy into a string gives strtol the closing zero that a string_view need not have. "12abc"
// reads as 12, and a number too large for long is held at the type's limit.
long integerValue(std::string_view text) { return std::strtol(std::string(text).c_str(), nullptr, 10); }

// Reads as far as the number goes, so "35.50x" gives 35.5.
double floatValue(std::string_view text) { return std::strtod(std::string(text).c_str(), nullptr); }

}  // namespace coach
