/*
 * Builds the subway station row from the shared stop-row cell with its own measures, and chooses
 * the connector bars by row number.
 */
#include "app/transit/subway/QVSubWayDetailTableViewCell.h"

QVSubWayDetailTableViewCell::QVSubWayDetailTableViewCell() : QVStopChainCell(kReuseIdentifier, {25, 20, 150, 16, "", ""}) {}

std::shared_ptr<QVSubWayDetailTableViewCell> QVSubWayDetailTableViewCell::create() {
    return adopt(new QVSubWayDetailTableViewCell());
}

void QVSubWayDetailTableViewCell::drawConnectorsForRow(std::size_t row) {
    drawCellDownLine();
    if (row > 0) drawCellUpLine();
}
