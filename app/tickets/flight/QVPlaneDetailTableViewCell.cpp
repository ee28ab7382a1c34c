/*
 * Lays out three labels and a bottom line once, when the cell is created, and afterwards only
 * replaces the label texts for each cabin it is given.
 */
#include "app/tickets/flight/QVPlaneDetailTableViewCell.h"

#include "app/tickets/flight/TicketLook.h"
#include "platform/base/Format.h"
#include "platform/base/Value.h"
#include "platform/ui/app/Screen.h"

namespace {

constexpr double kCabinLabelWidth = 80;

}  // namespace

std::string discountText(const std::string& discountRate) {
    // Single precision decides some roundings: 815 gives 8.1499996 and so "8.1折", where double
    // precision would give "8.2折".
    const float tenths = base::Value(discountRate).floatValue() / 100.0f;
    return base::format("%.1f折", static_cast<double>(tenths));
}

std::shared_ptr<QVPlaneDetailTableViewCell> QVPlaneDetailTableViewCell::create() {
    return adopt(new QVPlaneDetailTableViewCell());
}

QVPlaneDetailTableViewCell::QVPlaneDetailTableViewCell()
    : ui::TableViewCell(ui::TableViewCellStyle::Default, kReuseIdentifier) {}

void QVPlaneDetailTableViewCell::didCreate() {
    ui::TableViewCell::didCreate();
    // Positions come from the screen's width, not the cell's own, so they assume a table as wide
    // as the screen. At 320 points the labels start at 15, (320 − 80) / 2 = 120 and 320 − 15 − 80
    // = 225.
    const double width = ui::Screen::mainScreen().bounds().size.width;
    const ui::Color black = ui::Color::blackColor();
    planeC_ = tickets::ticketLabel("planeC", ui::Rect(15, 0, kCabinLabelWidth, kRowHeight), 15, 0, black);
    discountL_ = tickets::ticketLabel("discountL", ui::Rect((width - kCabinLabelWidth) / 2, 0, kCabinLabelWidth, kRowHeight),
                                      15, 1, ui::Color::grey255(51));
    priceL_ = tickets::ticketLabel("priceL", ui::Rect(width - 15 - kCabinLabelWidth, 0, kCabinLabelWidth, kRowHeight), 15,
                                   2, black);
    contentView()->addSubview(planeC_);
    contentView()->addSubview(discountL_);
    contentView()->addSubview(priceL_);
    contentView()->addSubview(tickets::rowLine(0, kRowHeight - 0.5, width));
}

void QVPlaneDetailTableViewCell::setCellContent(const QVPlaneSpaceModel& cabin) {
    // All three texts are overwritten on each call, so a reused cell keeps nothing of the cabin it
    // showed before.
    planeC_->setText(base::format("%@%@", cabin.PolicyCode, cabin.basicCabinType));
    discountL_->setText(discountText(cabin.discountRate));
    priceL_->setText(base::format("￥%@", cabin.Fare));
}
