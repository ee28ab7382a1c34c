/*
 * Shows a fixed list of bills handed over by the opener, as a table under a title bar. viewDidLoad
 * builds the bar, then the table, and adds the empty receipt when the list has no elements. The
 * table then asks this screen for its row count, height and cells, all answered from the same
 * array. The list must therefore be set before the view loads.
 */
#include "app/tickets/bills/QVOnlineOrderViewController.h"

#include "app/kit/frame/QVTitleBarView.h"
#include "app/tickets/bills/BillValues.h"
#include "app/tickets/bills/BillViews.h"
#include "app/tickets/bills/QVMyOrderCell.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

std::shared_ptr<QVOnlineOrderViewController> QVOnlineOrderViewController::init() {
    return std::shared_ptr<QVOnlineOrderViewController>(new QVOnlineOrderViewController());
}

void QVOnlineOrderViewController::viewDidLoad() {
    kit::BaseScreen::viewDidLoad();
    auto self = sharedFromThis<QVOnlineOrderViewController>();
    titleBar_ = QVTitleBarView::initWithTitle(kTitle, bills::moduleBlue(), "Public-BackBtn", self,
                                              &QVOnlineOrderViewController::backBtnClicked);
    titleBar_->setTitleColor(ui::Color::whiteColor());
    view()->addSubview(titleBar_);

    const ui::Rect bar = titleBar_->frame();
    // The table takes what the bar leaves: it starts at the bar's height and is shorter than the
    // view by the same amount.
    tableView_ = ui::TableView::create(
        ui::Rect(0, bar.size.height, bar.size.width, view()->bounds().size.height - bar.size.height));
    tableView_->setName("tableView");
    tableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
    tableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
    view()->addSubview(tableView_);
    if (orderList_.empty()) addBG();
}

void QVOnlineOrderViewController::addBG() { emptyReceipt_ = bills::addEmptyReceipt(*view()); }

void QVOnlineOrderViewController::backBtnClicked() {
    // Without a navigation controller there is nothing to pop, and the tap does nothing.
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(ui::Animated::Yes);
}

long QVOnlineOrderViewController::numberOfRowsInSection(ui::TableView&, long) {
    return static_cast<long>(orderList_.size());
}

std::optional<double> QVOnlineOrderViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
    return QVMyOrderCell::kHeight;
}

ui::TableViewCellPtr QVOnlineOrderViewController::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                        const ui::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<QVMyOrderCell>(
        tableView.dequeueReusableCellWithIdentifier(QVMyOrderCell::kReuseIdentifier));
    // The cast yields null both for an empty reuse queue and for a cell of another type, so one
    // check covers both.
    if (!cell) cell = QVMyOrderCell::loadFromNib(this);
    const base::Dictionary* bill = bills::dictionaryAt(&orderList_, static_cast<std::size_t>(indexPath.row));
    // All three texts are set on each pass, even to empty, or a reused cell would keep the
    // previous bill's text.
    cell->titleLabel()->setText(bills::textOf(bill, "ordertitle"));
    cell->timeLabel()->setText(bills::textOf(bill, "dateline"));
    cell->moneyLabel()->setText(bills::textOf(bill, "orderamount"));
    return cell;
}
