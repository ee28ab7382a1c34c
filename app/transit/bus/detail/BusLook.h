#pragma once

// What the bus service's screens share of their look: the colours, the
// detail bar (black title, the detail back arrow, the bar picture) and the
// drop-down menu under the bar's right button.

#include <memory>
#include <string>

#include "platform/base/Value.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace bus_look {

inline const ui::Color kSkyBlue = ui::Color::rgb255(87, 189, 235);
inline const ui::Color kOrange = ui::Color::rgb255(255, 144, 14);
inline const ui::Color kGrey = ui::Color::grey255(170);
inline const ui::Color kScreenGrey = ui::Color::grey255(238);
inline constexpr double kMenuWidth = 109;
inline constexpr double kMenuRowHeight = 44;

// The detail screens' bar: the title black, the left button shown with the
// detail back arrow and tag 0 (pops), the bar picture "Bus_navImageBack.png".
void styleDetailBar(ui::Label& title, ui::ImageView& barPicture, ui::Button& back);
// Shows the bar's right button with the menu picture.
void showMenuButton(ui::Button& button);
// The drop-down menu under the right end of the bar at `top` (x 205 on a
// 320-point screen): the 47-point top picture, which holds the first
// button, and a 44-point row picture for each further one, `rows` buttons
// in all (91 points high for two).
std::shared_ptr<ui::View> makeDropDownMenu(double screenWidth, double top, int rows);
// A menu button on row `row` (from 0) with the menu's row picture: the
// first 3 points down the top picture, the others on their rows.
std::shared_ptr<ui::Button> makeMenuButton(int row, long tag);
// A label in the system font of `size` on a clear background.
std::shared_ptr<ui::Label> makeLabel(const std::string& name, const ui::Rect& frame, double size,
                                     const ui::Color& color);
// A reply's value shown or used as it is: only a text counts; a number, a
// list, an object or null reads as "".
std::string shownText(const base::Value& value);

}  // namespace bus_look
