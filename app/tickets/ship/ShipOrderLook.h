#pragma once

// What the ship order form and the order payment screen draw alike: the
// sailing panel of their table headers, the accent orange of amounts, the
// "乘船人N位" heading and the exact amount of a fare times its passengers.
// Main thread.

#include <memory>
#include <string>
#include <string_view>

#include "app/tickets/ship/ShipLook.h"
#include "platform/ui/text/AttributedString.h"
#include "platform/ui/views/Label.h"

namespace ship {

inline const ui::Color kAccentOrange = ui::Color::rgb255(250, 145, 39);

// The texts of the sailing panel.
struct SailingPanelText {
    std::string title;
    std::string startCity, startNote;  // the left column
    std::string departure;             // the middle column, over the arrow
    std::string endCity, endNote;      // the right column
    std::string departureLine;         // after "出发时间:"
    std::string gradeName;
    std::string price;                 // after "票价："
};

inline constexpr double kSailingPanelHeight = 172;

// The white panel: the title line, a dashed line, the two ports with the
// departure between them, a dashed line, the departure time, a dashed line
// and the cabin class, "普通票" and the fare in three equal columns.
std::shared_ptr<ui::View> sailingPanel(double width, const SailingPanelText& text);

// "乘船人" in grey followed by the count and "位" in the label's colour.
ui::AttributedString passengerCountText(const std::string& count);

// The fare (its leading decimal number, 0 when it has none) times the
// count, exactly: a whole amount as an integer ("840"), any other with two
// decimals ("841.50").
std::string fareTimes(std::string_view fare, std::size_t count);

}  // namespace ship
