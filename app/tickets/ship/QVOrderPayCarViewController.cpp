/*
 * Shows a four-section summary table without any order behind it: the titles come from
 * ship::summaryTitles and the cells keep the content they are created with. viewDidLoad fills
 * titleArry_ and builds the table, and the table callbacks then answer by section number. Sections
 * 0 and 1 are title rows, 2 is the vehicle and 3 the collector.
 */
#include "app/tickets/ship/QVOrderPayCarViewController.h"

#include "app/kit/frame/FrameMetrics.h"
#include "app/tickets/ship/QVCarInfoTableViewCell.h"
#include "app/tickets/ship/QVCarOderPayTableViewCell.h"
#include "app/tickets/ship/QVGeneralPassagerTableViewCell.h"
#include "app/tickets/ship/ShipLook.h"
#include "app/tickets/ship/ShipSummaryLook.h"

std::shared_ptr<QVOrderPayCarViewController> QVOrderPayCarViewController::create() {
    return std::shared_ptr<QVOrderPayCarViewController>(new QVOrderPayCarViewController());
}

void QVOrderPayCarViewController::viewDidLoad() {
    BaseOfDravinViewController::viewDidLoad();
    // The stack's bar is hidden while the screen shows: its own bar's back
    // button is the way out.
    leftButton_->setHidden(false);
    view()->setBackgroundColor(ui::Color::grey255(235));
    // Filled before the table exists, because the number of sections and the row counts of the
    // first two are read from it.
    titleArry_ = ship::summaryTitles();
    // The table starts below the screen's own bar and is shortened by the same amount, so its
    // lower edge meets the bottom of the screen.
    const double top = ios7Hight_ + kit::kBarHeight;
    const auto self = sharedFromThis<QVOrderPayCarViewController>();
    carOrderPayT_ = ship::summaryTable(ui::Rect(0, top, kit::screenWidth(), kit::screenHeight() - top), self, self);
    view()->addSubview(carOrderPayT_);
}

long QVOrderPayCarViewController::numberOfRowsInSection(ui::TableView&, long section) {
    // The first two sections have a row for each title, so titleArry_ needs at least two entries.
    // The vehicle and collector sections have one fixed row each.
    return section <= 1 ? static_cast<long>(titleArry_[static_cast<std::size_t>(section)].size()) : 1;
}

ui::TableViewCellPtr QVOrderPayCarViewController::cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    // The null content pointer leaves the value side of the row as the cell made it; the passenger
    // summary passes a string here instead.
    if (ip.section <= 1) return ship::summaryTitleRow(table, ip, titleArry_, nullptr);
    if (ip.section == 2) {
        return table.dequeueReusableCellWithIdentifier(QVCarInfoTableViewCell::kReuseIdentifier, ip);
    }
    // The collector row as the cell makes it, its mark shown.
    return table.dequeueReusableCellWithIdentifier(QVGeneralPassagerTableViewCell::kReuseIdentifier, ip);
}

std::optional<double> QVOrderPayCarViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) {
    if (ip.section == 2) return QVCarInfoTableViewCell::kHeight;
    if (ip.section == 3) return QVGeneralPassagerTableViewCell::kHeight;
    return QVCarOderPayTableViewCell::kHeight;
}

std::optional<double> QVOrderPayCarViewController::heightForHeaderInSection(ui::TableView&, long) {
    return ship::kSummaryHeaderHeight;
}

std::optional<double> QVOrderPayCarViewController::heightForFooterInSection(ui::TableView&, long section) {
    return ship::summaryFooterHeight(section);
}

std::shared_ptr<ui::View> QVOrderPayCarViewController::viewForHeaderInSection(ui::TableView& table, long section) {
    static const char* const kHeaders[] = {"订单", "船票", "乘客2人", "取票人"};
    // The section number indexes the array directly. The section count is titleArry_'s size, so a
    // fifth group of titles would need a fifth heading here and its own case in the row callbacks.
    return ship::summaryHeader(table.bounds().size.width, kHeaders[section]);
}

std::shared_ptr<ui::View> QVOrderPayCarViewController::viewForFooterInSection(ui::TableView& table, long section) {
    return ship::summaryFooter(table.bounds().size.width, section);
}

void QVOrderPayCarViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    table.deselectRowAtIndexPath(ip, ui::Animated::Yes);
}
