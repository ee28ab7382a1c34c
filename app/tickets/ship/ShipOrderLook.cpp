#include "app/tickets/ship/ShipOrderLook.h"

#include <cctype>
#include <cstdint>

#include "app/util/Util.h"
#include "app/util/Utility.h"
#include "platform/base/Format.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/views/ImageView.h"

namespace ship {
namespace {

constexpr const char* kPassengerWord = "乘船人";
constexpr const char* kPricePrefix = "票价：";

// The fare in cents: its leading digits and up to two decimals.
std::int64_t centsOf(std::string_view fare) {
    std::int64_t cents = 0;
    std::size_t i = 0;
    for (; i < fare.size() && std::isdigit(static_cast<unsigned char>(fare[i])); ++i) cents = cents * 10 + (fare[i] - '0');
    cents *= 100;
    if (i < fare.size() && fare[i] == '.') {
        std::int64_t scale = 10;
        for (++i; i < fare.size() && scale > 0 && std::isdigit(static_cast<unsigned char>(fare[i])); ++i, scale /= 10) {
            cents += (fare[i] - '0') * scale;
        }
    }
    return cents;
}

// One column of the panel: a line at `y`, centred in its third.
void addColumnLine(ui::View& panel, const std::string& name, double x, double y, double width, double size,
                   const ui::Color& colour, const std::string& text) {
    panel.addSubview(ticketLabel(name, ui::Rect(x, y, width, 20), size, 1, colour, text));
}

}  // namespace

std::shared_ptr<ui::View> sailingPanel(double width, const SailingPanelText& text) {
    auto panel = ui::View::create(ui::Rect(0, 0, width, kSailingPanelHeight));
    panel->setName("sailingPanel");
    panel->setBackgroundColor(ui::Color::whiteColor());
    panel->addSubview(ticketLabel("sailingTitle", ui::Rect(15, 10, width - 30, 24), 17, 0, kDarkGrey, text.title));
    Util::drawDasherLine(*panel, 42);

    const double third = (width - 30) / 3;
    addColumnLine(*panel, "startCity", 15, 52, third, 17, kDarkGrey, text.startCity);
    addColumnLine(*panel, "startNote", 15, 76, third, 12, kNoteGrey, text.startNote);
    addColumnLine(*panel, "departure", 15 + third, 48, third, 12, kCaptionGrey, text.departure);
    auto arrow = ui::ImageView::createWithImage(ui::Image::imageNamed("longArrow"));
    arrow->setName("longArrow");
    arrow->setFrame(ui::Rect(15 + third + 10, 70, third - 20, 6));
    panel->addSubview(arrow);
    addColumnLine(*panel, "departs", 15 + third, 78, third, 12, kCaptionGrey, "出发");
    addColumnLine(*panel, "endCity", 15 + 2 * third, 52, third, 17, kDarkGrey, text.endCity);
    addColumnLine(*panel, "endNote", 15 + 2 * third, 76, third, 12, kNoteGrey, text.endNote);
    Util::drawDasherLine(*panel, 104);

    panel->addSubview(ticketLabel("departureLine", ui::Rect(15, 110, width - 30, 22), 14, 0, kCaptionGrey,
                                  "出发时间:" + text.departureLine));
    Util::drawDasherLine(*panel, 138);

    addColumnLine(*panel, "gradeName", 15, 144, third, 14, kDarkGrey, text.gradeName);
    addColumnLine(*panel, "ticketKind", 15 + third, 144, third, 14, kDarkGrey, "普通票");
    auto price = ticketLabel("price", ui::Rect(15 + 2 * third, 144, third, 20), 14, 1, kAccentOrange);
    price->setAttributedText(
        Utility::setStringdiffrentColor(kPricePrefix, kCaptionGrey, base::format("票价：%@", text.price)));
    panel->addSubview(price);
    return panel;
}

ui::AttributedString passengerCountText(const std::string& count) {
    return Utility::setStringdiffrentColor(kPassengerWord, kCaptionGrey, base::format("乘船人%@位", count));
}

std::string fareTimes(std::string_view fare, std::size_t count) {
    const std::int64_t cents = centsOf(fare) * static_cast<std::int64_t>(count);
    if (cents % 100 == 0) return std::to_string(cents / 100);
    const std::int64_t part = cents % 100;
    return std::to_string(cents / 100) + (part < 10 ? ".0" : ".") + std::to_string(part);
}

}  // namespace ship
