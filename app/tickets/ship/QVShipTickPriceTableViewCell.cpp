/*
 * Lays out three labels once, in didCreate, and refills them for each use from a cabin class or a
 * vehicle fare; both fill methods write all three, so a reused row keeps nothing from its last
 * content.
 */
#include "app/tickets/ship/QVShipTickPriceTableViewCell.h"

#include "app/tickets/ship/ShipLook.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/text/Font.h"

std::shared_ptr<QVShipTickPriceTableViewCell> QVShipTickPriceTableViewCell::create() {
    return adopt(new QVShipTickPriceTableViewCell());
}

QVShipTickPriceTableViewCell::QVShipTickPriceTableViewCell()
    : ui::TableViewCell(ui::TableViewCellStyle::Default, kReuseIdentifier) {}

void QVShipTickPriceTableViewCell::didCreate() {
    ui::TableViewCell::didCreate();
    setSelectionStyle(ui::CellSelectionStyle::None);
    // Positions follow the screen's width. At 375 the price spans 147.5 to 227.5, centred, and the
    // status 280 to 360, matching the name's 15-point margin.
    const double width = ui::Screen::mainScreen().bounds().size.width;
    using ship::ticketLabel;
    ticketNameL_ = ticketLabel("ticketNameL", ui::Rect(15, 0, 80, kHeight), 15, 0, ship::kDarkGrey);
    priceL_ = ticketLabel("priceL", ui::Rect(width / 2 - 40, 0, 80, kHeight), ui::Font::kDefaultLabelSize, 1,
                          tickets::kAccentOrange);
    ticketStatusL_ =
        ticketLabel("ticketStatusL", ui::Rect(width - 95, 0, 80, kHeight), ui::Font::kDefaultLabelSize, 2,
                    ui::Color::rgb255(29, 175, 70));
    for (const auto& label : {ticketNameL_, priceL_, ticketStatusL_}) contentView()->addSubview(label);
    // Takes the last half point of the row's 45.
    addSubview(ship::hairline("bottomLine", ui::Rect(0, kHeight - 0.5, width, 0.5)));
}

void QVShipTickPriceTableViewCell::setContentCell(const QVShipCustomerModel& grade) {
    ticketNameL_->setText(grade.BUNK_GRADE_NAME);
    priceL_->setText(grade.PRICE);
    ticketStatusL_->setText(grade.TICKET_LEFT);
}

void QVShipTickPriceTableViewCell::setCellContent(const QVShipCarModel& car) {
    ticketNameL_->setText(car.STATIST_NAME);
    priceL_->setText(car.PRICE);
    // Cleared because the reused cell may still show a cabin class's tickets left.
    ticketStatusL_->setText("");
}
