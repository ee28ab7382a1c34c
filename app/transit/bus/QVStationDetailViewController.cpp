/*
 * Shows a fixed list of stops under a coloured bar, built with the shared transit helpers.
 * viewDidLoad sets up the bar and then the table; the StopListScreen base answers for row height,
 * section gap and deselection, while this class supplies the row count and the cells. The texts
 * are literals, so nothing has to be set before the screen is shown.
 */
#include "app/transit/bus/QVStationDetailViewController.h"

#include "app/kit/frame/FrameMetrics.h"
#include "app/transit/bus/QVBusLineDetailTableViewCell.h"
#include "app/transit/bus/TransitDetailLayout.h"

std::shared_ptr<QVStationDetailViewController> QVStationDetailViewController::create() {
    return std::shared_ptr<QVStationDetailViewController>(new QVStationDetailViewController());
}

void QVStationDetailViewController::viewDidLoad() {
    BaseOfDravinViewController::viewDidLoad();
    view()->setBackgroundColor(transit::kScreenGrey);
    initNav();
    createBusStationDetailT();
}

void QVStationDetailViewController::initNav() {
    // Back dismisses (tag 1).
    transit::showBackButton(*leftButton_, 1);
    titleLabel_->setText("换乘方案");
    titleLabel_->setTextColor(ui::Color::whiteColor());
    currentNavView_->setBackgroundColor(transit::kModuleBlue);
}

// The stop table under the bar with its header.
void QVStationDetailViewController::createBusStationDetailT() {
    auto self = sharedFromThis<QVStationDetailViewController>();
    // The screen is both data source and delegate; the helper takes weak pointers, so owning the
    // table makes no cycle.
    stationDetailT_ = transit::makeStopTable(ios7Hight_, self, self);
    stationDetailT_->setTableHeaderView(createTableHeader());
    view()->addSubview(stationDetailT_);
}

std::shared_ptr<ui::View> QVStationDetailViewController::createTableHeader() const {
    return transit::makeLineHeader("北京----上海", "票价：2.00", "6:00-17:00", kit::screenWidth() - 20);
}

ui::TableViewCellPtr QVStationDetailViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                          const ui::IndexPath& ip) {
    auto cell = std::dynamic_pointer_cast<QVStationDetailTableViewCell>(
        table.dequeueReusableCellWithIdentifier(QVStationDetailTableViewCell::kReuseIdentifier));
    if (!cell) cell = QVStationDetailTableViewCell::create();
    // The chain stops at its ends: of three rows, row 0 gets the lower bar, row 1 both and row 2
    // the upper.
    if (ip.row > 0) cell->drawCellUpLine();
    if (ip.row + 1 < kSampleRows) cell->drawCellDownLine();
    return cell;
}

