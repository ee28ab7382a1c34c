/*
 * Builds the shared parts of the ship order screens: the sailing panel, people header, phone
 * footer, total bar and confirmation lines, plus the fare arithmetic behind a total. The builders
 * keep no state; they lay out views from the sizes and texts given and return them unattached. The
 * phone field and the total label come from the caller, who keeps its own pointers to read or
 * update them after they are placed. Touches go back through the functions passed in.
 */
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

// This word and the price prefix below are spelled again at the start of the format strings they
// are coloured in, so each pair has to change together.
constexpr const char* kPassengerWord = "乘船人";
constexpr const char* kPricePrefix = "票价：";

// The fare in cents: its leading digits and up to two decimals.
std::int64_t centsOf(std::string_view fare) {
    // Whole cents keep the sum exact where floating point could drift. "45.5" gives 45, then 4500,
    // then 4550; empty text or text that starts with a non-digit gives 0.
    std::int64_t cents = 0;
    std::size_t i = 0;
    for (; i < fare.size() && std::isdigit(static_cast<unsigned char>(fare[i])); ++i) cents = cents * 10 + (fare[i] - '0');
    cents *= 100;
    if (i < fare.size() && fare[i] == '.') {
        std::int64_t scale = 10;
        // The scale runs 10, 1, 0, so the loop ends after two decimals and further digits are cut
        // off, not rounded: "45.567" gives 4556.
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

    // Three equal columns between 15-point margins. At a width of 320 each is about 96.7 wide, and
    // they start at 15, 111.7 and 208.3.
    const double third = (width - 30) / 3;
    addColumnLine(*panel, "startCity", 15, 52, third, 17, kDarkGrey, text.startCity);
    addColumnLine(*panel, "startNote", 15, 76, third, 12, kNoteGrey, text.startNote);
    addColumnLine(*panel, "departure", 15 + third, 48, third, 12, kCaptionGrey, text.departure);
    auto arrow = ui::ImageView::createWithImage(ui::Image::imageNamed("longArrow"));
    arrow->setName("longArrow");
    // Inset 10 points on both sides of the middle column, and set at 70 to 76 so that it fits
    // between the departure text, which ends at 68, and the line that starts at 78.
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
    // Created without text in orange; the attributed text set next turns the prefix grey so that
    // the amount stands out.
    auto price = ticketLabel("price", ui::Rect(15 + 2 * third, 144, third, 20), 14, 1, kAccentOrange);
    price->setAttributedText(
        Utility::setStringdiffrentColor(kPricePrefix, kCaptionGrey, base::format("票价：%@", text.price)));
    panel->addSubview(price);
    return panel;
}

ui::AttributedString passengerCountText(const std::string& count) {
    return Utility::setStringdiffrentColor(kPassengerWord, kCaptionGrey, base::format("乘船人%@位", count));
}

// Multiplies in cents and prints decimals only when there are some: "45.5" times 2 is 9100 and
// gives "91", while "45.50" times 3 is 13650 and gives "136.50". A count of 0 gives "0".
std::string fareTimes(std::string_view fare, std::size_t count) {
    const std::int64_t cents = centsOf(fare) * static_cast<std::int64_t>(count);
    if (cents % 100 == 0) return std::to_string(cents / 100);
    const std::int64_t part = cents % 100;
    // A remainder below 10 needs the extra zero: "33.35" times 3 is 10005 cents and must read
    // "100.05", not "100.5".
    return std::to_string(cents / 100) + (part < 10 ? ".0" : ".") + std::to_string(part);
}

std::shared_ptr<ui::Label> confirmationLine(const std::string& name, double y, double width,
                                            const std::string& caption, const std::string& value,
                                            const ui::Color& colour) {
    auto label = ticketLabel(name, ui::Rect(15, y, width - 30, 20), 14, 0, colour);
    // Caption and value are joined with nothing between them, so any colon or space has to be part
    // of the caption.
    label->setAttributedText(Utility::setStringdiffrentColor(caption, kCaptionGrey, caption + value));
    return label;
}

std::shared_ptr<ui::View> peopleHeader(const std::string& name, const ui::Rect& frame, const std::string& title,
                                       std::function<void()> add) {
    auto strip = ui::View::create(frame);
    strip->setName(name);
    strip->setBackgroundColor(ui::Color::whiteColor());
    const double width = frame.size.width;
    strip->addSubview(ticketLabel(name + "Title", ui::Rect(15, 0, 160, frame.size.height), 15, 0, kAccentOrange, title));
    // Centred vertically for any strip height, for example 2 points down in a strip of 44. The
    // names of the title, button and line are built from the strip's name, which keeps two headers
    // on one screen apart.
    auto button = actionButton(name + "Add", ui::Rect(width - 50, (frame.size.height - 40) / 2, 40, 40), std::move(add));
    button->setImage(ui::Image::imageNamed("addperson"), ui::ControlState::Normal);
    strip->addSubview(button);
    strip->addSubview(hairline(name + "Line", ui::Rect(0, frame.size.height - 0.5, width, 0.5)));
    return strip;
}

std::shared_ptr<ui::View> phoneFooter(double width, const std::shared_ptr<ui::TextField>& phone,
                                      std::function<void()> contacts) {
    auto footer = ui::View::create(ui::Rect(0, 0, width, kPhoneFooterHeight));
    footer->setName("phoneFooter");
    auto strip = ui::View::create(ui::Rect(0, 10, width, 44));
    strip->setBackgroundColor(ui::Color::whiteColor());
    strip->addSubview(ticketLabel("phoneCaption", ui::Rect(15, 0, 60, 44), 15, 0, kDarkGrey, "手机号:"));
    // The field takes the width left between the caption and the contacts button: at 320 it runs
    // from 75 to 260 and the button starts at 268. Frame, name, placeholder and font set earlier
    // by the caller are overwritten here.
    phone->setFrame(ui::Rect(75, 7, width - 135, 30));
    phone->setName("phoneT");
    phone->setPlaceholder("接收取票信息");
    phone->setFont(ui::Font::systemFontOfSize(15));
    strip->addSubview(phone);
    auto button = actionButton("selectContact", ui::Rect(width - 52, 2, 40, 40), std::move(contacts));
    button->setImage(ui::Image::imageNamed("addGetTicketPerson"), ui::ControlState::Normal);
    strip->addSubview(button);
    footer->addSubview(strip);
    return footer;
}

std::shared_ptr<ui::View> totalBar(const ui::Size& screen, double height, const std::shared_ptr<ui::Label>& total,
                                   std::function<void()> submit) {
    // Places the bar at the bottom of a content area 64 points shorter than the screen: with a
    // screen height of 568 and a bar of 50, its top is at 454.
    auto bar = ui::View::create(ui::Rect(0, screen.height - 64 - height, screen.width, height));
    bar->setName("bottomBar");
    bar->setBackgroundColor(ui::Color::whiteColor());
    bar->addSubview(hairline("bottomBarLine", ui::Rect(0, 0, screen.width, 0.5)));
    bar->addSubview(ticketLabel("totalCaption", ui::Rect(15, 0, 45, height), 15, 0, kDarkGrey, "总价:"));
    // The label's frame is fixed at 60 to 180, so a longer total does not widen it; the submit
    // button is measured from the right edge and starts at 210 on a 320-point screen.
    total->setFrame(ui::Rect(60, 0, 120, height));
    bar->addSubview(total);
    auto button = actionButton("submitOrder", ui::Rect(screen.width - 110, 0, 110, height), std::move(submit));
    button->setBackgroundColor(kAccentOrange);
    button->setTitle("提交订单", ui::ControlState::Normal);
    button->setTitleColor(ui::Color::whiteColor(), ui::ControlState::Normal);
    button->titleLabel()->setFont(ui::Font::systemFontOfSize(17));
    bar->addSubview(button);
    return bar;
}

}  // namespace ship
