/*
 * Fills the stop rows and chooses the bars that join their dots into a chain. Both cell types
 * share one layout, whose sample texts stay in a line row until setContentCell replaces them.
 */
#include "app/transit/bus/QVBusLineDetailTableViewCell.h"

#include "platform/ui/views/Label.h"

namespace {

// The dot at (20, 18), the name 15 points beside it, 200 wide.
QVStopChainCell::Layout busStopLayout() { return {20, 15, 200, 15, "1", "广兰路站"}; }

}  // namespace

QVBusLineDetailTableViewCell::QVBusLineDetailTableViewCell() : QVStopChainCell(kReuseIdentifier, busStopLayout()) {}

std::shared_ptr<QVBusLineDetailTableViewCell> QVBusLineDetailTableViewCell::create() {
    // The constructor is protected, so std::make_shared could not call it.
    return adopt(new QVBusLineDetailTableViewCell());
}

void QVBusLineDetailTableViewCell::setContentCell(const QVBusLineDetailModel& stop) {
    dataL()->setText(stop.orders);
    stationL()->setText(stop.linename);
}

void QVBusLineDetailTableViewCell::drawConnectorsForRow(std::size_t row, std::size_t count) {
    if (row == 0) {
        drawCellDownLine();
        return;
    }
    drawCellUpLine();
    // Adding to row keeps the unsigned comparison right even for a count of 0, where count - 1
    // would wrap. Of 3 stops, row 1 gets both bars and row 2 only the upper one.
    if (row + 1 < count) drawCellDownLine();
}

QVStationDetailTableViewCell::QVStationDetailTableViewCell() : QVStopChainCell(kReuseIdentifier, busStopLayout()) {}

std::shared_ptr<QVStationDetailTableViewCell> QVStationDetailTableViewCell::create() {
    return adopt(new QVStationDetailTableViewCell());
}
