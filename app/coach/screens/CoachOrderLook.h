#pragma once

// What the coach order screens (the order form, the passenger picker and
// manager, the order check) share of their look and of their number
// reading: the white bar picture, the placed but never running spinner, the
// labels, text fields and buttons of their cards, and the number reading
// that their count and price texts follow. Main thread.

#include <memory>
#include <string>
#include <string_view>

#include "platform/ui/geometry/Geometry.h"
#include "platform/ui/views/View.h"

namespace ui {
class Button;
class Font;
class ImageView;
class Label;
class TextField;
class Color;
}  // namespace ui

namespace coach {

// The order screens' bar picture: on system 7 and later the see-through
// white bar for a full-screen layout, else the white bar; `beforeSystem7`
// before that.
std::string orderBarImage(bool fullScreen, const char* beforeSystem7);

// The rolling wheel and its shadow, placed at the view's centre raised by
// 64 points (shadow under the wheel) and hidden: the order screens place
// them but never run them.
struct Spinner {
    std::shared_ptr<ui::ImageView> wheel;
    std::shared_ptr<ui::ImageView> shadow;
};
Spinner placeHiddenSpinner(const std::shared_ptr<ui::View>& view);
// Centres the wheel 64 points above the middle of the bounds, the shadow
// right under it.
void centreSpinner(const Spinner& spinner, const ui::Rect& bounds);

const ui::Color& orderInk();
std::shared_ptr<ui::Label> orderLabel(const std::string& name, const ui::Rect& frame, double fontSize,
                                      const std::string& text = {});
std::shared_ptr<ui::TextField> orderField(const std::string& name, const ui::Rect& frame, const std::string& placeholder);
// A white card with a thin grey border and rounded corners.
std::shared_ptr<ui::View> orderCard(const std::string& name, const ui::Rect& frame);
// A blue (or red) button with a white title.
std::shared_ptr<ui::Button> orderButton(const std::string& name, const ui::Rect& frame, const std::string& title);

// A grey caption at the card's left and, beside it, the value label named
// `name`, one row of `height` points at `y`; returns the value label.
std::shared_ptr<ui::Label> addCaptionedValue(ui::View& card, const std::string& caption, const std::string& name,
                                             double y, double height = 30);

// A text's leading whole number (spaces, a sign, digits), 0 without one.
long integerValue(std::string_view text);
// A text's leading decimal number, 0 without one.
double floatValue(std::string_view text);

}  // namespace coach
