#pragma once

// The look the flight and train screens share: the theme blue of their bars,
// buttons and headings, the accent orange of fares and the "clear" link,
// the bar they paint, and the day strip under the bar of the result lists.
// Main thread.

#include <memory>
#include <string>

#include "app/kit/frame/BaseScreen.h"
#include "platform/ui/geometry/Color.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/Label.h"

namespace tickets {

inline const ui::Color kThemeBlue = ui::Color::rgb255(88, 120, 201);
inline const ui::Color kAccentOrange = ui::Color::rgb255(250, 145, 39);
inline constexpr double kDayStripHeight = 45;

// A named label in the house font at `size`, alignment as the platform's
// code (0 left, 1 centre, 2 right), showing `text`.
std::shared_ptr<ui::Label> ticketLabel(const std::string& name, const ui::Rect& frame, double size, long alignment,
                                       const ui::Color& colour, const std::string& text = {});

// The title in white over a bar picture of the theme blue, back shown.
void paintThemeBar(kit::ContentBarScreen& screen, const std::string& title);

// A grey 204 hairline 0.5 points high across `width` from `left` at `top`,
// the line that closes the ticket screens' rows.
std::shared_ptr<ui::View> rowLine(double left, double top, double width);

// A grey 235 band of that height, the gap under a section of the ticket
// tables.
std::shared_ptr<ui::View> greyBand(double width, double height);

// The full-width theme-blue button with a white title, corners of radius 2.
std::shared_ptr<ui::Button> themeButton(const std::string& name, const ui::Rect& frame, const std::string& title);

// The grey 235 strip under the bar with the day centred in 18-point theme
// blue; the label is named "dayLabel".
std::shared_ptr<ui::View> makeDayStrip(double top, double width, const std::string& day);

}  // namespace tickets
