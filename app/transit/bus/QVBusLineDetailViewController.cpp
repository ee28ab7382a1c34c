/*
 * Shows one bus line as a titled screen with a stop table, all read from a record handed over
 * beforehand. viewDidLoad builds the bar and then the table; the table calls back for its row
 * count and cells, which read the same record. The title and header are filled once, so the record
 * has to be set before the view loads.
 */
#include "app/transit/bus/QVBusLineDetailViewController.h"

#include "app/kit/frame/FrameMetrics.h"
#include "app/transit/bus/QVBusLineDetailTableViewCell.h"
#include "app/transit/bus/TransitDetailLayout.h"
#include "app/util/Util.h"
#include "platform/base/Format.h"

std::shared_ptr<QVBusLineDetailViewController> QVBusLineDetailViewController::create() {
    return std::shared_ptr<QVBusLineDetailViewController>(new QVBusLineDetailViewController());
}

void QVBusLineDetailViewController::viewDidLoad() {
    BaseOfDravinViewController::viewDidLoad();
    view()->setBackgroundColor(transit::kScreenGrey);
    initNav();
    createBusLineDetailT();
}

void QVBusLineDetailViewController::initNav() {
    // Back pops (tag 0).
    transit::showBackButton(*leftButton_, 0);
    titleLabel_->setText(busLineModel_.linenumber);
    titleLabel_->setTextColor(ui::Color::whiteColor());
    navBackView_->setImage(Util::createImageWithColor(transit::kModuleBlue));
}

// The stop table under the bar, headed by the line's direction, fare and hours.
void QVBusLineDetailViewController::createBusLineDetailT() {
    auto self = sharedFromThis<QVBusLineDetailViewController>();
    busLineDetailT_ = transit::makeStopTable(ios7Hight_, self, self);
    busLineDetailT_->setTableHeaderView(createTableHeader());
    view()->addSubview(busLineDetailT_);
}

std::shared_ptr<ui::View> QVBusLineDetailViewController::createTableHeader() const {
    // Price "2" with times "6:00" and "22:00" gives "票价:2元" and "6:00-22:00". Empty fields leave
    // the fixed characters standing: "票价:元" and "-".
    return transit::makeLineHeader(busLineModel_.direction, base::format("票价:%@元", busLineModel_.price),
                                   base::format("%@-%@", busLineModel_.starttime, busLineModel_.endtime),
                                   kit::screenWidth());
}

long QVBusLineDetailViewController::numberOfRowsInSection(ui::TableView&, long) {
    return static_cast<long>(busLineModel_.lists.size());
}

ui::TableViewCellPtr QVBusLineDetailViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                          const ui::IndexPath& ip) {
    // The cast yields null both for an empty reuse queue and for a cell of another type; either
    // way a new cell is made.
    auto cell = std::dynamic_pointer_cast<QVBusLineDetailTableViewCell>(
        table.dequeueReusableCellWithIdentifier(QVBusLineDetailTableViewCell::kReuseIdentifier));
    if (!cell) cell = QVBusLineDetailTableViewCell::create();
    cell->setSelectionStyle(ui::CellSelectionStyle::None);
    const auto row = static_cast<std::size_t>(ip.row);
    // Stays in range because numberOfRowsInSection reports the size of this same list.
    cell->setContentCell(busLineModel_.lists[row]);
    // Redone on each use, since a recycled cell may come from another position; row 2 of 3 is the
    // last stop.
    cell->drawConnectorsForRow(row, busLineModel_.lists.size());
    return cell;
}

