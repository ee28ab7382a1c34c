/*
 * Builds and fills one row of the flight list. didCreate lays out the labels, the direction
 * picture and the bottom line once, and setCellContent then rewrites the label texts for each
 * flight the cell is given. Filling needs the labels, so didCreate must have run first.
 */
#include "app/tickets/flight/QVPlaneResultTableViewCell.h"

#include "app/kit/frame/KTGeneralControl.h"
#include "app/tickets/flight/TicketLook.h"
#include "platform/base/Format.h"
#include "platform/ui/app/Screen.h"

namespace {

std::string terminalLine(const std::string& terminal) {
    // An unknown terminal gives an empty line instead of a bare suffix: "T2" becomes "T2航站楼", ""
    // stays "".
    return terminal.empty() ? std::string() : base::format("%@航站楼", terminal);
}

}  // namespace

std::shared_ptr<QVPlaneResultTableViewCell> QVPlaneResultTableViewCell::create() {
    return adopt(new QVPlaneResultTableViewCell());
}

QVPlaneResultTableViewCell::QVPlaneResultTableViewCell()
    : ui::TableViewCell(ui::TableViewCellStyle::Default, kReuseIdentifier) {}

void QVPlaneResultTableViewCell::didCreate() {
    ui::TableViewCell::didCreate();
    setSelectionStyle(ui::CellSelectionStyle::None);
    // Measured from the screen, not the cell, and taken once, so the frames below do not follow a
    // later change of width.
    const double width = ui::Screen::mainScreen().bounds().size.width;
    // The arrival column starts at the middle of the row.
    const double middle = width / 2;
    const ui::Color black = ui::Color::blackColor();
    const ui::Color grey = ui::Color::grey255(153);
    using tickets::ticketLabel;
    startTimeL_ = ticketLabel("startTimeL", ui::Rect(15, 10, 80, 22), 18, 0, black);
    endTimeL_ = ticketLabel("endTimeL", ui::Rect(middle, 10, 80, 22), 18, 0, black);
    // Right column: 100 points wide from width - 115, which leaves 15 points at the edge, the same
    // margin as on the left.
    priceL_ = ticketLabel("priceL", ui::Rect(width - 115, 10, 100, 22), 17, 2, tickets::kAccentOrange);
    startPlaneT_ = ticketLabel("startPlaneT", ui::Rect(15, 34, 90, 18), 15, 0, grey);
    endPlaneT_ = ticketLabel("endPlaneT", ui::Rect(middle, 34, 90, 18), 15, 0, grey);
    planeCT_ = ticketLabel("planeCT", ui::Rect(width - 115, 34, 100, 18), 15, 2, grey);
    flightNumT_ = ticketLabel("flightNumT", ui::Rect(15, 56, width - 30, 18), 15, 0, grey);
    for (const auto& label : {startTimeL_, endTimeL_, priceL_, startPlaneT_, endPlaneT_, planeCT_, flightNumT_}) {
        contentView()->addSubview(label);
    }
    // The picture ends 8 points before the arrival column. On a width of 320, middle is 160, so it
    // runs from 68 for 84 points, to 152.
    contentView()->addSubview(KTGeneralControl::createImageView(ui::Rect(68, 20, middle - 76, 4), "singleShipDirection"));
    // Placed from kHeight, at 79.5 of 80, so it sits on the row's lower edge as long as the table
    // uses that same height.
    auto line = ui::View::create(ui::Rect(0, kHeight - 0.5, width, 0.5));
    line->setName("bottomLine");
    line->setBackgroundColor(ui::Color::grey255(204));
    contentView()->addSubview(line);
}

void QVPlaneResultTableViewCell::setCellContent(const QVPlaneInfoModel& flight) {
    // Cells are reused, so each label is written on every call; skipping one for a missing value
    // would leave the previous flight's text showing.
    startTimeL_->setText(fegeTime(flight.depTime));
    endTimeL_->setText(fegeTime(flight.arrtime));
    priceL_->setText(base::format("￥%@", flight.PriceFare));
    startPlaneT_->setText(terminalLine(flight.OrgAirportTerminal));
    endPlaneT_->setText(terminalLine(flight.DstAirportTerminal));
    planeCT_->setText("");
    flightNumT_->setText(flight.FlightNO);
}
