#pragma once

#include <memory>
#include <string>

#include "platform/ui/geometry/Color.h"
#include "platform/ui/geometry/Geometry.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/text/TextMetrics.h"

namespace ui {
class Label;
class View;
}  // namespace ui

// The views the bill screens share.
namespace bills {

// A label in the given font, colour and alignment.
std::shared_ptr<ui::Label> makeLabel(const ui::Rect& frame, const std::string& text, const ui::Font& font,
                                     const ui::Color& colour, ui::TextAlignment alignment = ui::TextAlignment::Left);

// The empty receipt ("emptyReceipt"): the blue band from y 50 to the bottom
// of `root`, 320 wide, with the picture "User_myOrder_empty_receipt.png"
// ("receipt") at (0, 100, 320, 255), added on top of `root`.
std::shared_ptr<ui::View> addEmptyReceipt(ui::View& root);

}  // namespace bills
