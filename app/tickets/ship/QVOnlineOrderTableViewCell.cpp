/*
 * Builds the labels of an order card once, in didCreate, and writes an order's texts into them in
 * setContentCell. The labels are shared members, and setContentCell dereferences five of them
 * unchecked, so didCreate has to run first. Positions are worked out from the main screen's width
 * at creation time, and filling the card changes texts only.
 */
#include "app/tickets/ship/QVOnlineOrderTableViewCell.h"

#include "app/tickets/ship/ShipLook.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/text/Font.h"

namespace {

constexpr double kCardLineHeight = 20;
constexpr double kCardCaptionWidth = 80;
// The card's texts are in the platform's own label font and colour.
constexpr double kPlainSize = ui::Font::kDefaultLabelSize;
const ui::Color kPlainInk = ui::Color::blackColor();

}  // namespace

std::shared_ptr<QVOnlineOrderTableViewCell> QVOnlineOrderTableViewCell::create() {
    return adopt(new QVOnlineOrderTableViewCell());
}

QVOnlineOrderTableViewCell::QVOnlineOrderTableViewCell()
    : ui::TableViewCell(ui::TableViewCellStyle::Default, kReuseIdentifier) {}

void QVOnlineOrderTableViewCell::didCreate() {
    ui::TableViewCell::didCreate();
    setSelectionStyle(ui::CellSelectionStyle::None);
    setAccessoryType(ui::CellAccessoryType::DisclosureIndicator);
    // The gap above the card shows the page's grey.
    setBackgroundColor(ui::Color::clearColor());
    const double width = ui::Screen::mainScreen().bounds().size.width;
    // The panel takes what the gap leaves of the row, 110 - 10 = 100 points. The last line, at y =
    // 80 and 20 high, ends exactly on its lower edge, so another line needs a larger kHeight.
    auto panel = ui::View::create(ui::Rect(0, kGap, width, kHeight - kGap));
    panel->setName("orderCard");
    panel->setBackgroundColor(ui::Color::whiteColor());
    contentView()->addSubview(panel);
    using ship::ticketLabel;
    const double valueLeft = 15 + kCardCaptionWidth;
    // On a screen 320 points wide the values start at 95 and are 185 wide, ending at 280. That is
    // 40 short of the right edge, the same limit as the ticket type label's.
    const double valueWidth = width - valueLeft - 40;
    routLabel_ = ticketLabel("routLabel", ui::Rect(15, 10, width - 120, kCardLineHeight), kPlainSize, 0, kPlainInk);
    ticketTypeL_ =
        ticketLabel("ticketTypeL", ui::Rect(width - 100, 10, 60, kCardLineHeight), kPlainSize, 2, ship::kShipBlue,
                    kTicketType);
    panel->addSubview(routLabel_);
    panel->addSubview(ticketTypeL_);
    // Each entry holds the address of the member to fill, so the loop can create the value label
    // and store it in one pass. The lines land at y = 36 and 58, and y is left at 80 for the state
    // line below.
    const struct {
        const char* caption;
        std::shared_ptr<ui::Label>* value;
        const char* name;
    } lines[] = {{"订单日期:", &orderDateL_, "orderDateL"}, {"总价:", &totalPriceL_, "totalPriceL"}};
    double y = 36;
    for (const auto& line : lines) {
        panel->addSubview(ticketLabel(std::string(line.name) + "Caption", ui::Rect(15, y, kCardCaptionWidth, kCardLineHeight),
                                      kPlainSize, 0, kPlainInk, line.caption));
        *line.value = ticketLabel(line.name, ui::Rect(valueLeft, y, valueWidth, kCardLineHeight), kPlainSize, 0, kPlainInk);
        panel->addSubview(*line.value);
        y += 22;
    }
    panel->addSubview(ticketLabel("orderStatusCaption", ui::Rect(15, y, kCardCaptionWidth, kCardLineHeight), kPlainSize,
                                  0, kPlainInk, "订单状态:"));
    orderStatusL_ = ticketLabel("orderStatusL", ui::Rect(valueLeft, y, width - valueLeft - 40, kCardLineHeight),
                                kPlainSize, 2, kPlainInk);
    panel->addSubview(orderStatusL_);
}

void QVOnlineOrderTableViewCell::setContentCell(const QVShipOrderModel& order) {
    // All five texts are written on each call, so a reused card keeps nothing of the order it
    // showed before. An order without a route gets an empty line.
    routLabel_->setText(order.SEAROUTE_ALISE.value_or(""));
    ticketTypeL_->setText(kTicketType);
    orderDateL_->setText(order.BOOK_TIME);
    totalPriceL_->setText(order.TOTAL);
    orderStatusL_->setText(order.BOOK_STATE);
}
