/*
 * Builds two tappable count tiles and two buttons, then fills the tiles from the user's orders
 * each time a signed-in user sees the screen. viewWillAppear starts populateOrderInformation,
 * which loads and filters on a worker and hands the list to updateOrderSummaryWithOrder to count.
 * The count labels are more than display: the tile taps read their text back to decide whether to
 * open the list. The chosen filter reaches the list screen through the shared order manager, so
 * openOrders sets it before pushing. viewDidLoad creates the views and viewDidUnload drops them,
 * and a result that arrives in between finds a null label.
 */
#include "app/coach/screens/bus_tickets_OrderManagement_ViewController.h"

#include "app/account/record/InforResource.h"
#include "app/coach/core/bus_tickets_OrderMgr.h"
#include "app/coach/screens/CoachOrderLook.h"
#include "app/coach/screens/CoachSignIn.h"
#include "app/coach/screens/bus_tickets_LinkPersonMgr_ViewController.h"
#include "app/coach/screens/bus_tickets_MyOrders_ViewController.h"
#include "app/tickettabs/bus_tickets_TabBar.h"
#include "platform/base/Format.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/gestures/GestureRecognizer.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace {

// Both tiles share this size, and badges and captions are placed from it, so a change here moves
// them along with the tiles.
constexpr double kEntryWidth = 140;
constexpr double kEntryHeight = 110;

// The white count over an entry's corner.
std::shared_ptr<ui::Label> countBadge(const std::string& name, double entryX) {
    // The badge's left edge is entryX + 140 - 34 = entryX + 106 and its right edge entryX + 132, 8
    // points inside the tile's right side; its top, 28, is 8 below the tile's top at 20.
    auto badge = coach::orderLabel(name, ui::Rect(entryX + kEntryWidth - 34, 28, 26, 26), 14);
    badge->setTextColor(ui::Color::whiteColor());
    badge->setBackgroundColor(ui::Color::rgb255(231, 76, 60));
    badge->setTextAlignment(ui::TextAlignment::Center);
    // Half of the 26-point side, which makes the square badge a circle.
    badge->layer().setCornerRadius(13);
    // Stays hidden until updateOrderSummaryWithOrder has a count of at least one to show.
    badge->setHidden(true);
    return badge;
}

std::shared_ptr<ui::Label> entryCaption(const std::string& text, double entryX) {
    // The top is 20 + 110 - 34 = 96, so the 24-point caption ends at 120, 10 above the tile's
    // bottom edge at 130.
    auto caption = coach::orderLabel("caption", ui::Rect(entryX, 20 + kEntryHeight - 34, kEntryWidth, 24), 15, text);
    caption->setTextColor(ui::Color::whiteColor());
    caption->setTextAlignment(ui::TextAlignment::Center);
    return caption;
}

}  // namespace

std::shared_ptr<bus_tickets_OrderManagement_ViewController> bus_tickets_OrderManagement_ViewController::create() {
    // The constructor is protected, which std::make_shared cannot reach, so the object is made
    // with new. It must be owned by a shared_ptr because later methods call sharedFromThis.
    auto screen =
        std::shared_ptr<bus_tickets_OrderManagement_ViewController>(new bus_tickets_OrderManagement_ViewController());
    // The module's tab bar shows the item before the screen's view loads.
    screen->setTbItem(bus_tickets_TabBarItem::initWithTitle(
        kTabTitle, ui::Image::imageNamed("bus_tickets_tabbar_myorders.png"),
        ui::Image::imageNamed("bus_tickets_tabbar_myorders_selected.png"), 1));
    return screen;
}

void bus_tickets_OrderManagement_ViewController::viewDidLoad() {
    bus_tickets_BaseViewController::viewDidLoad();
    view()->setBackgroundColor(ui::Color::grey255(248));
    // The tiles must exist before the recognisers below are attached to them.
    buildEntries();
    auto self = sharedFromThis<bus_tickets_OrderManagement_ViewController>();
    paidTapGes_ = ui::TapGestureRecognizer::create(self, &bus_tickets_OrderManagement_ViewController::onFilterPaidOrderTapped);
    paidTapGes_->setCancelsTouchesInView(false);
    imgPaidBG_->addGestureRecognizer(paidTapGes_);
    unpaidTapGes_ =
        ui::TapGestureRecognizer::create(self, &bus_tickets_OrderManagement_ViewController::onFilterUnPaidOrderTapped);
    unpaidTapGes_->setCancelsTouchesInView(false);
    imgUnpaidBG_->addGestureRecognizer(unpaidTapGes_);
    const coach::Spinner spinner = coach::placeHiddenSpinner(view());
    spinnerView_ = spinner.wheel;
    spinnerShadow_ = spinner.shadow;
}

void bus_tickets_OrderManagement_ViewController::viewDidUnload() {
    bus_tickets_BaseViewController::viewDidUnload();
    // A null lblPaidCount_ also serves as the sign of an unloaded view for
    // updateOrderSummaryWithOrder.
    lblPaidCount_.reset();
    lblUnpaidCount_.reset();
    imgPaidBG_.reset();
    imgUnpaidBG_.reset();
    spinnerView_.reset();
    spinnerShadow_.reset();
    paidTapGes_.reset();
    unpaidTapGes_.reset();
    btnOrderManage_.reset();
    btnLinkPerson_.reset();
}

void bus_tickets_OrderManagement_ViewController::buildEntries() {
    const double paidX = 15;
    // 320 - 15 - 140 = 165: on a layout 320 points wide the tiles cover 15 to 155 and 165 to 305,
    // with a gap of 10.
    const double unpaidX = 320 - 15 - kEntryWidth;
    imgPaidBG_ = ui::ImageView::createWithImage(ui::Image::imageNamed(kPaidGrayImage));
    imgPaidBG_->setName("imgPaidBG");
    imgPaidBG_->setFrame(ui::Rect(paidX, 20, kEntryWidth, kEntryHeight));
    imgPaidBG_->setUserInteractionEnabled(true);
    imgUnpaidBG_ = ui::ImageView::createWithImage(ui::Image::imageNamed(kUnpaidGrayImage));
    imgUnpaidBG_->setName("imgUnpaidBG");
    imgUnpaidBG_->setFrame(ui::Rect(unpaidX, 20, kEntryWidth, kEntryHeight));
    imgUnpaidBG_->setUserInteractionEnabled(true);
    lblPaidCount_ = countBadge("lblPaidCount", paidX);
    lblUnpaidCount_ = countBadge("lblUnpaidCount", unpaidX);
    view()->addSubview(imgPaidBG_);
    view()->addSubview(imgUnpaidBG_);
    for (const auto& caption : {entryCaption("已支付订单", paidX), entryCaption("未支付订单", unpaidX)}) {
        // Captions are siblings laid over the tiles, not their children, so they must let touches
        // through to the image views that carry the recognisers.
        caption->setUserInteractionEnabled(false);
        view()->addSubview(caption);
    }
    view()->addSubview(lblPaidCount_);
    view()->addSubview(lblUnpaidCount_);

    auto self = sharedFromThis<bus_tickets_OrderManagement_ViewController>();
    btnOrderManage_ = coach::orderButton("btnOrderManage", ui::Rect(15, 150, 290, 44), "全部订单");
    btnOrderManage_->addTarget(self, &bus_tickets_OrderManagement_ViewController::onOrderManageBtnClicked,
                               ui::ControlEvent::TouchUpInside);
    btnLinkPerson_ = coach::orderButton("btnLinkPerson", ui::Rect(15, 206, 290, 44), "常用联系人");
    btnLinkPerson_->setBackgroundColor(ui::Color::whiteColor());
    btnLinkPerson_->setTitleColor(coach::orderInk(), ui::ControlState::Normal);
    btnLinkPerson_->layer().setBorderWidth(1);
    btnLinkPerson_->layer().setBorderColor(ui::Color::grey255(221));
    btnLinkPerson_->addTarget(self, &bus_tickets_OrderManagement_ViewController::onLinkPersonBtnClicked,
                              ui::ControlEvent::TouchUpInside);
    view()->addSubview(btnOrderManage_);
    view()->addSubview(btnLinkPerson_);
}

void bus_tickets_OrderManagement_ViewController::viewWillAppear(bool animated) {
    bus_tickets_BaseViewController::viewWillAppear(animated);
    if (!coach::signedIn()) {
        coach::presentSignIn(sharedFromThis<ui::ViewController>());
        return;
    }
    populateOrderInformation();
    if (auto navigation = navigationController()) navigation->navigationBar()->setTranslucent(false);
}

// Needs a loaded view, since the labels are written without a check. Only the texts are cleared at
// once; tile pictures and badge visibility keep their last state until the result comes.
void bus_tickets_OrderManagement_ViewController::populateOrderInformation() {
    lblPaidCount_->setText("");
    lblUnpaidCount_->setText("");
    ViewControllerBusTickets::startSpin(*this, spinnerView_, spinnerShadow_);
    using Orders = std::vector<bus_tickets_order_center_orderdetail>;
    // The first function runs on the worker and captures nothing of the controller; the second
    // receives the controller and the finished list.
    coach::onWorker<bus_tickets_OrderManagement_ViewController, Orders>(
        *this,
        [] {
            auto manager = bus_tickets_OrderMgr::instance();
            // A load that yields no value becomes an empty list, so it ends as two zero counts and
            // still reaches the step that stops the spinner.
            Orders orders = manager->loadOrdersWithUserId(InforResource::signedInUserId()).value_or(Orders());
            // The filter is state of the shared manager, and openOrders may have left it on paid
            // or unpaid; it is reset so that both kinds can be counted.
            manager->setFilterType(bus_tickets_OrderMgr::kFilterAll);
            return manager->filterredOrders(orders, bus_tickets_OrderMgr::NeedUpdateStatus::No);
        },
        [](bus_tickets_OrderManagement_ViewController& self, Orders orders) {
            ViewControllerBusTickets::stopSpin(self, self.spinnerView_, self.spinnerShadow_);
            self.updateOrderSummaryWithOrder(orders);
        });
}

void bus_tickets_OrderManagement_ViewController::updateOrderSummaryWithOrder(
    const std::vector<bus_tickets_order_center_orderdetail>& orders) {
    // Counts that arrive while the view is unloaded are read again when it
    // next appears.
    if (!lblPaidCount_) return;
    // Orders in any other state count for neither tile: states 3, 0, 0 and 5 give paid 1 and
    // unpaid 2.
    int paid = 0;
    int unpaid = 0;
    for (const auto& order : orders) {
        if (order.status == 3) ++paid;
        if (order.status == 0) ++unpaid;
    }
    // Written even when the count is zero and the badge hidden, because the tap handler reads this
    // text.
    lblPaidCount_->setText(base::format("%d", paid));
    imgPaidBG_->setImage(ui::Image::imageNamed(paid >= 1 ? kPaidActiveImage : kPaidGrayImage));
    lblPaidCount_->setHidden(paid < 1);
    lblUnpaidCount_->setText(base::format("%d", unpaid));
    imgUnpaidBG_->setImage(ui::Image::imageNamed(unpaid >= 1 ? kUnpaidActiveImage : kUnpaidGrayImage));
    lblUnpaidCount_->setHidden(unpaid < 1);
}

// ---- entries ----

void bus_tickets_OrderManagement_ViewController::onFilterPaidOrderTapped() {
    // The count comes from the label, so a tile showing grey with a hidden "0" ignores the tap.
    if (coach::integerValue(lblPaidCount_->text()) > 0) openOrders(bus_tickets_OrderMgr::kFilterFinished);
}

void bus_tickets_OrderManagement_ViewController::onFilterUnPaidOrderTapped() {
    if (coach::integerValue(lblUnpaidCount_->text()) > 0) openOrders(bus_tickets_OrderMgr::kFilterUnpaid);
}

void bus_tickets_OrderManagement_ViewController::onOrderManageBtnClicked() {
    // Checked again here because viewWillAppear only presents the sign-in screen and leaves this
    // button enabled.
    if (!coach::signedIn()) {
        coach::presentSignIn(sharedFromThis<ui::ViewController>());
        return;
    }
    openOrders(bus_tickets_OrderMgr::kFilterAll);
}

void bus_tickets_OrderManagement_ViewController::onLinkPersonBtnClicked() {
    if (!coach::signedIn()) {
        coach::presentSignIn(sharedFromThis<ui::ViewController>());
        return;
    }
    coach::pushFrom(*this, bus_tickets_LinkPersonMgr_ViewController::create(), coach::BottomBar::Hidden);
}

void bus_tickets_OrderManagement_ViewController::openOrders(std::int32_t filterType) {
    // Set before the push, as the list screen's create() takes no filter.
    bus_tickets_OrderMgr::instance()->setFilterType(filterType);
    coach::pushFrom(*this, bus_tickets_MyOrders_ViewController::create(), coach::BottomBar::Hidden);
}
