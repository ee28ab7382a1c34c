#pragma once

// What the two water menus share: the four image buttons (tags 1 to 4, 48
// by 60 points) and the footer with the service city's name and "水务",
// one space between the characters.

#include <array>
#include <memory>
#include <string>

#include "platform/ui/geometry/Geometry.h"

namespace ui {
class Button;
class Label;
class View;
}  // namespace ui

namespace water_menu {

// The button tags: information, query (web page), outlets, report.
inline constexpr long kInformationTag = 1;
inline constexpr long kQueryTag = 2;
inline constexpr long kOutletsTag = 3;
inline constexpr long kReportTag = 4;

// Adds the four buttons at the given origins (in tag order) and returns them.
std::array<std::shared_ptr<ui::Button>, 4> addButtons(ui::View& onto, const std::array<ui::Point, 4>& origins);
// "宁 波 水 务" for the city "宁波".
std::string footerText();
// The footer across `width`, its top 40 points above `bottom`.
std::shared_ptr<ui::Label> footer(double width, double bottom);

}  // namespace water_menu
