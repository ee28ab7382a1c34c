/*
 * Loads the subway lines and shows them in a table. Each load of the view builds the table,
 * empties dataArry_ and sends one request; the reply fills dataArry_ and reloads the table. The
 * row index ties the parts together: it picks the line for a cell, the cell's picture and the
 * model handed to the detail screen.
 */
#include "app/transit/subway/QVSubWayViewController.h"

#include "app/kit/frame/FrameMetrics.h"
#include "app/network/QVHTTPRequestEngine.h"
#include "app/transit/bus/TransitDetailLayout.h"
#include "app/transit/subway/QVSubWayDetailViewController.h"
#include "app/transit/subway/QVSubWayTableViewCell.h"
#include "platform/base/Guard.h"
#include "platform/ui/controllers/NavigationController.h"

std::shared_ptr<QVSubWayViewController> QVSubWayViewController::create() {
    // The constructor is protected, which rules out std::make_shared here.
    return std::shared_ptr<QVSubWayViewController>(new QVSubWayViewController());
}

void QVSubWayViewController::viewDidLoad() {
    BaseOfBelvoViewController::viewDidLoad();
    view()->setBackgroundColor(transit::kScreenGrey);
    initNav();
    createTableV();
    // A view loaded again (after a memory warning) starts from no lines, so
    // the new reply does not add them a second time.
    dataArry_.clear();
    // Comes last because the reply's handler uses subWayT_, which createTableV sets.
    getSubWayList();
}

void QVSubWayViewController::initNav() {
    titleLabel_->setText("地铁");
    titleLabel_->setTextColor(ui::Color::whiteColor());
    transit::showBackButton(*leftButton_, 1);  // dismisses the module
    navBackView_->setBackgroundColor(transit::kModuleBlue);
}

// The lines' table under the bar.
void QVSubWayViewController::createTableV() {
    auto self = sharedFromThis<QVSubWayViewController>();
    subWayT_ = transit::makeStopTable(ios7Hight_, self, self);
    view()->addSubview(subWayT_);
}

void QVSubWayViewController::getSubWayList() {
    // Only a weak pointer goes into the callback, so a pending request does not keep the screen
    // alive.
    QVHTTPRequestEngine::getInstance()->getSubWay(
        base::guard(std::weak_ptr<QVSubWayViewController>(sharedFromThis<QVSubWayViewController>()),
                    [](QVSubWayViewController& screen, const auto&, const auto& reply) {
                        if (!reply) return;
                        for (auto& line : QVSubWayModel::linesOfReply(*reply)) {
                            // Appends to what is there, so dataArry_ has to be emptied before
                            // another request, as viewDidLoad does. Moving is fine: the loop runs
                            // over a temporary vector that nothing else uses.
                            screen.dataArry_.push_back(std::move(line));
                        }
                        screen.subWayT_->reloadData();
                    }),
        [](const auto&, const auto&) {});
}

long QVSubWayViewController::numberOfRowsInSection(ui::TableView&, long) {
    return static_cast<long>(dataArry_.size());
}

ui::TableViewCellPtr QVSubWayViewController::cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    auto cell = std::dynamic_pointer_cast<QVSubWayTableViewCell>(
        table.dequeueReusableCellWithIdentifier(QVSubWayTableViewCell::kReuseIdentifier));
    if (!cell) cell = QVSubWayTableViewCell::create();
    const auto row = static_cast<std::size_t>(ip.row);
    // The index is not checked; it holds because numberOfRowsInSection reports the size of the
    // same vector.
    cell->setLine(dataArry_[row], row);
    return cell;
}

std::optional<double> QVSubWayViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
    // The cell places its bottom rule by the same constant, so the two heights have to stay one
    // value.
    return QVSubWayTableViewCell::kRowHeight;
}

std::optional<double> QVSubWayViewController::heightForHeaderInSection(ui::TableView&, long) {
    return transit::kSectionHeaderHeight;
}

std::shared_ptr<ui::View> QVSubWayViewController::viewForHeaderInSection(ui::TableView&, long) {
    return transit::makeSectionGap(transit::kScreenGrey);
}

void QVSubWayViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    table.deselectRowAtIndexPath(ip, ui::Animated::Yes);
    auto detail = QVSubWayDetailViewController::create();
    // setModel takes its argument by value, so the detail screen owns a copy and stays intact when
    // a reload of this view clears dataArry_.
    detail->setModel(dataArry_[static_cast<std::size_t>(ip.row)]);
    if (auto navigation = navigationController()) navigation->pushViewController(detail, ui::Animated::Yes);
}
