/*
 * Lists the signed-in user's ship orders and opens a summary for the one tapped. viewDidLoad
 * builds the table and the progress view; each viewWillAppear then asks for the orders and relies
 * on both being there. The reply goes to showOrders, which stores the orders in orderArry_ and
 * reloads the table. Cells and taps index that same vector.
 */
#include "app/tickets/ship/QVMyShipOrderViewController.h"

#include "app/kit/frame/KTGeneralControl.h"
#include "app/network/QVHTTPRequestEngine.h"
#include "app/tickets/ship/QVOnlineOrderTableViewCell.h"
#include "app/tickets/ship/QVOrderPayPassagerViewController.h"
#include "platform/base/Guard.h"
#include "platform/ui/app/Screen.h"

namespace {

// Taken off the table's height in viewDidLoad: on a 667-point screen the table gets 667 - 64 - 49
// = 554 points.
constexpr double kOrderListTabBarHeight = 49;

}  // namespace

std::shared_ptr<QVMyShipOrderViewController> QVMyShipOrderViewController::create() {
    return std::shared_ptr<QVMyShipOrderViewController>(new QVMyShipOrderViewController());
}

void QVMyShipOrderViewController::viewDidLoad() {
    ShipScreen::viewDidLoad();
    const ui::Size screen = ui::Screen::mainScreen().bounds().size;
    const auto self = sharedFromThis<QVMyShipOrderViewController>();
    shipOrderT_ =
        KTGeneralControl::createTableView(ui::Rect(0, 0, screen.width, screen.height - 64 - kOrderListTabBarHeight), self, self);
    shipOrderT_->setName("shipOrderT");
    shipOrderT_->registerClass(QVOnlineOrderTableViewCell::kReuseIdentifier,
                               [](const std::string&) { return QVOnlineOrderTableViewCell::create(); });
    view()->addSubview(shipOrderT_);
    // Added after the table, so the progress view lies over the rows.
    publicProgress_ = sdk::ProgressHUD::initWithView(view());
    publicProgress_->setName("publicProgress");
    view()->addSubview(publicProgress_);
}

void QVMyShipOrderViewController::viewWillAppear(bool animated) {
    ShipScreen::viewWillAppear(animated);
    // Asked at every appearance and not once at load, so coming back from a summary fetches the
    // orders again.
    OrderListRequest();
}

void QVMyShipOrderViewController::OrderListRequest() {
    const auto uid = signedInUserOrSignIn();
    if (!uid) return;
    // Shown only once there is a user: it is hidden again by the reply handlers alone, so without
    // a request it would stay up.
    publicProgress_->show(ui::Animated::Yes);
    const std::weak_ptr<QVMyShipOrderViewController> weak = sharedFromThis<QVMyShipOrderViewController>();
    QVHTTPRequestEngine::getInstance()->OrderList(
        base::Dictionary{{"uid", *uid}},
        base::guard(weak,
                    [](QVMyShipOrderViewController& self, const QVHTTPRequestOperation::Pointer&,
                       const QVHTTPRequestOperation::ResponseObject& reply) {
                        self.showOrders(reply ? reply->find("data") : nullptr);
                    }),
        // A failed list leaves the cards shown as they are.
        base::guard(weak, [](QVMyShipOrderViewController& self, const QVHTTPRequestOperation::Pointer&,
                             const fnd::Error&) { self.publicProgress_->hide(ui::Animated::Yes); }));
}

void QVMyShipOrderViewController::showOrders(const base::Value* orders) {
    // Comes before the check below, so a reply without a list ends the progress too.
    publicProgress_->hide(ui::Animated::Yes);
    // A reply without a list of orders says nothing about them: the cards
    // shown stay.
    if (!orders || !orders->isArray()) return;
    // An empty array does pass the check and clears the table. The reload must follow at once, as
    // the rows are looked up in the new vector by position.
    orderArry_ = QVShipOrderModel::listFrom(orders);
    shipOrderT_->reloadData();
}

ui::TableViewCellPtr QVMyShipOrderViewController::cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    auto cell = std::dynamic_pointer_cast<QVOnlineOrderTableViewCell>(
        table.dequeueReusableCellWithIdentifier(QVOnlineOrderTableViewCell::kReuseIdentifier, ip));
    if (cell) cell->setContentCell(*orderArry_[static_cast<std::size_t>(ip.row)]);
    return cell;
}

std::optional<double> QVMyShipOrderViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
    return QVOnlineOrderTableViewCell::kHeight;
}

void QVMyShipOrderViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    table.deselectRowAtIndexPath(ip, ui::Animated::Yes);
    auto summary = QVOrderPayPassagerViewController::create();
    summary->setModel(orderArry_[static_cast<std::size_t>(ip.row)]);
    // Set before the push, since it governs how the summary is pushed.
    summary->setHidesBottomBarWhenPushed(true);
    pushScreen(summary);
}
