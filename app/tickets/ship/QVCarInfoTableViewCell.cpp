/*
 * Lays out a vehicle cell with a fixed caption and a plate label, made once on creation;
 * setContentCell then replaces only the plate's text.
 */
#include "app/tickets/ship/QVCarInfoTableViewCell.h"

#include "app/tickets/ship/ShipLook.h"

std::shared_ptr<QVCarInfoTableViewCell> QVCarInfoTableViewCell::create() {
    return adopt(new QVCarInfoTableViewCell());
}

QVCarInfoTableViewCell::QVCarInfoTableViewCell()
    : ui::TableViewCell(ui::TableViewCellStyle::Default, kReuseIdentifier) {}

void QVCarInfoTableViewCell::didCreate() {
    ui::TableViewCell::didCreate();
    contentView()->addSubview(
        ship::ticketLabel("carNOCaption", ui::Rect(10, 10, 55, 20), 15, 0, ship::kCaptionGrey, "车牌号:"));
    // Starts at 65, where the caption ends (10 + 55), and shows the sample plate until
    // setContentCell runs.
    carNOL_ = ship::ticketLabel("carNOL", ui::Rect(65, 10, 180, 20), 15, 0, ship::kDarkGrey, kSamplePlate);
    contentView()->addSubview(carNOL_);
}

void QVCarInfoTableViewCell::setContentCell(const QVShipCarInfoModel& vehicle) {
    carNOL_->setText(vehicle.CAR_NUMBER);
}
