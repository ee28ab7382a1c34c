#pragma once

// What the ship order form and the order payment screen draw alike: the
// sailing panel of their table headers, the accent orange of amounts, the
// "乘船人N位" heading and the exact amount of a fare times its passengers.
// Main thread.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "app/tickets/ship/ShipLook.h"
#include "platform/ui/text/AttributedString.h"
#include "platform/ui/textinput/TextField.h"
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

// A line of a confirmation panel, 20 points high at `y`: the caption in
// grey, the value after it in the colour.
std::shared_ptr<ui::Label> confirmationLine(const std::string& name, double y, double width,
                                            const std::string& caption, const std::string& value,
                                            const ui::Color& colour = kDarkGrey);

// A white header strip of a form's people section: the title (orange) at
// the left, the add button (image "addperson") at the right, a hairline
// at the bottom.
std::shared_ptr<ui::View> peopleHeader(const std::string& name, const ui::Rect& frame, const std::string& title,
                                       std::function<void()> add);

// The form's table footer: "手机号:", the phone field (placed here, with
// the placeholder "接收取票信息") and the address-book button (image
// "addGetTicketPerson") that runs `contacts`.
inline constexpr double kPhoneFooterHeight = 64;
std::shared_ptr<ui::View> phoneFooter(double width, const std::shared_ptr<ui::TextField>& phone,
                                      std::function<void()> contacts);

// The form's bottom bar over the screen's foot: "总价:", the total label
// (placed here) and the orange "提交订单" button that runs `submit`.
std::shared_ptr<ui::View> totalBar(const ui::Size& screen, double height, const std::shared_ptr<ui::Label>& total,
                                   std::function<void()> submit);

}  // namespace ship
