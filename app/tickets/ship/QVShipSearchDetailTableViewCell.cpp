/*
 * Lays out one sailing row as four labels that are built once when the cell is created and then
 * refilled from a sailing each time the row is shown.
 */
#include "app/tickets/ship/QVShipSearchDetailTableViewCell.h"

#include "app/tickets/ship/ShipLook.h"
#include "platform/base/Format.h"
#include "platform/ui/app/Screen.h"

std::shared_ptr<QVShipSearchDetailTableViewCell> QVShipSearchDetailTableViewCell::create() {
    return adopt(new QVShipSearchDetailTableViewCell());
}

QVShipSearchDetailTableViewCell::QVShipSearchDetailTableViewCell()
    : ui::TableViewCell(ui::TableViewCellStyle::Default, kReuseIdentifier) {}

void QVShipSearchDetailTableViewCell::didCreate() {
    ui::TableViewCell::didCreate();
    setSelectionStyle(ui::CellSelectionStyle::None);
    setAccessoryType(ui::CellAccessoryType::DisclosureIndicator);
    const double width = ui::Screen::mainScreen().bounds().size.width;
    // The disclosure indicator takes the row's right edge.
    const double right = width - 35;
    using ship::ticketLabel;
    // Left texts run from 15 to right - 100, where the port column starts. At a width of 320,
    // right is 285, so the name spans 15 to 185 and the port 185 to 285.
    titleLabel_ = ticketLabel("titleLabel", ui::Rect(15, 10, right - 115, 20), 15, 0, ship::kDarkGrey);
    // The second line and the two ports keep a smaller size: at the label's
    // own 17 points the sailing time and a port name are cut off.
    startPortL_ = ticketLabel("startPortL", ui::Rect(right - 100, 10, 100, 20), 13, 2, ui::Color::blackColor());
    startTimeL_ = ticketLabel("startTimeL", ui::Rect(15, 36, right - 115, 20), 13, 0, ui::Color::blackColor());
    distantPortL_ = ticketLabel("distantPortL", ui::Rect(right - 100, 36, 100, 20), 13, 2, ui::Color::blackColor());
    for (const auto& label : {titleLabel_, startPortL_, startTimeL_, distantPortL_}) contentView()->addSubview(label);
    // The line goes on the cell itself, not the content view, so it also runs under the disclosure
    // indicator.
    addSubview(ship::hairline("bottomLine", ui::Rect(0, kHeight - 0.5, width, 0.5)));
}

// Writes all four labels on each call, so a reused cell keeps no text of its former sailing.
void QVShipSearchDetailTableViewCell::setCellContent(const QVShipInfoModel& sailing) {
    titleLabel_->setText(sailing.SHIP_NAME);
    startPortL_->setText(base::format("登船港:%@", sailing.SEAROUTE_ALISE));
    startTimeL_->setText(base::format("出航时间：%@", sailing.DEPARTURE_TIME));
    distantPortL_->setText(base::format("目的港:%@", sailing.BERTH_NAME));
}
