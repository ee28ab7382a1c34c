/*
 * Builds the order check screen in code and drives a payment attempt from it. viewDidLoad lays out
 * three cards in a scroll view and fills them from the coach manager's selected order;
 * viewWillAppear then sets the confirm button beneath the scroll view and turns it on. A tap turns
 * the button off and starts the token request, whose reply presents the cashier and whose failure
 * turns the button back on. The cashier answers through a small relay that holds the screen
 * weakly, and a success pushes the order list.
 */
#include "app/coach/screens/bus_tickets_CheckOrder_ViewController.h"

#include "app/coach/base/ViewControllerBusTickets.h"
#include "app/coach/core/QVHTTPTicketEngine.h"
#include "app/coach/core/bus_tickets_CommonMgr.h"
#include "app/coach/core/bus_tickets_CoreMgr.h"
#include "app/coach/screens/CoachOrderLook.h"
#include "app/coach/screens/bus_tickets_MyOrders_ViewController.h"
#include "app/kit/nav/LMPayDelegate.h"
#include "app/kit/nav/ModalNavigation.h"
#include "app/kit/nav/ScreenTable.h"
#include "platform/base/Format.h"
#include "platform/base/Guard.h"
#include "platform/foundation/Error.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/textinput/TextField.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace {

constexpr double kCheckCardX = 10;
constexpr double kCheckCardWidth = 300;
constexpr double kCheckRow = 40;

// Passes the cashier's result on to the check screen while it lives.
class CheckOrderPayRelay : public LMPayDelegate {
public:
    // Only a weak pointer is kept, so a cashier that holds the relay does not keep the screen
    // alive through it.
    explicit CheckOrderPayRelay(std::weak_ptr<ui::Responder> screen) : screen_(std::move(screen)) {}
    void lmpayResult(long result) override {
        // lock() keeps the screen alive for the length of the call, and a result that comes after
        // the screen is gone is dropped. The static_cast holds because purchaseTokenArrived builds
        // the relay from this class's own weak_from_this().
        if (auto screen = screen_.lock()) static_cast<bus_tickets_CheckOrder_ViewController&>(*screen).lmpayResult(result);
    }

private:
    std::weak_ptr<ui::Responder> screen_;
};

// Captions run from x 14 to 94, two points short of the values, which start at 96. Each is as tall
// as a row, so a row's y serves caption and value alike.
std::shared_ptr<ui::Label> checkCaption(const std::string& text, double y) {
    auto label = coach::orderLabel("caption", ui::Rect(14, y, 80, kCheckRow), 15, text);
    label->setTextColor(ui::Color::grey255(120));
    return label;
}

}  // namespace

// The constructor is protected, so std::make_shared could not reach it. The screen must be owned
// by a shared_ptr from the start, since viewDidLoad and the payment steps call sharedFromThis and
// weak_from_this.
std::shared_ptr<bus_tickets_CheckOrder_ViewController> bus_tickets_CheckOrder_ViewController::create() {
    return std::shared_ptr<bus_tickets_CheckOrder_ViewController>(new bus_tickets_CheckOrder_ViewController());
}

std::string bus_tickets_CheckOrder_ViewController::navBarBGImageName() {
    return coach::orderBarImage(wantsFullScreen(), "bus_tickets_navbar_bg_alt.png");
}

void bus_tickets_CheckOrder_ViewController::viewDidLoad() {
    bus_tickets_BaseViewController::viewDidLoad();
    view()->setBackgroundColor(ui::Color::grey255(248));
    srollViewContainer_ = ui::ScrollView::create(view()->bounds());
    srollViewContainer_->setName("srollViewContainer");
    view()->addSubview(srollViewContainer_);

    // The coach.
    auto trip = coach::orderCard("tripCard", ui::Rect(kCheckCardX, 10, kCheckCardWidth, 100));
    srollViewContainer_->addSubview(trip);
    lblRoute_ = coach::orderLabel("lblRoute", ui::Rect(14, 10, 272, 24), 18);
    lblRoute_->setFont(ui::Font::boldSystemFontOfSize(18));
    lblDateTime_ = coach::orderLabel("lblDateTime", ui::Rect(14, 38, 272, 20), 14);
    lblBusNumber_ = coach::orderLabel("lblBusNumber", ui::Rect(54, 66, 100, 24), 15);
    lblPrice_ = coach::orderLabel("lblPrice", ui::Rect(226, 66, 66, 24), 16);
    for (const auto& part : std::vector<std::shared_ptr<ui::View>>{
             lblRoute_, lblDateTime_, coach::orderLabel("captionBus", ui::Rect(14, 66, 40, 24), 15, "班次"),
             lblBusNumber_, coach::orderLabel("captionPrice", ui::Rect(160, 66, 66, 24), 15, "票价(元)"), lblPrice_}) {
        trip->addSubview(part);
    }

    // The passenger, as ordered.
    auto passenger = coach::orderCard("passengerCard", ui::Rect(kCheckCardX, 120, kCheckCardWidth, 3 * kCheckRow));
    srollViewContainer_->addSubview(passenger);
    const char* captions[] = {"姓   名", "身份证号", "手机号码"};
    const char* names[] = {"txtName", "txtIDNumber", "txtMobileNumber"};
    // The addresses of the members, so the loop below can store each new field in its own member.
    // The three arrays run in parallel and must keep the same order.
    std::shared_ptr<ui::TextField>* fields[] = {&txtName_, &txtIDNumber_, &txtMobileNumber_};
    for (int row = 0; row < 3; ++row) {
        passenger->addSubview(checkCaption(captions[row], row * kCheckRow));
        auto field = coach::orderField(names[row], ui::Rect(96, row * kCheckRow, 190, kCheckRow), "");
        // The fields only display the passenger of an order already placed, so they take no
        // touches and cannot be edited.
        field->setUserInteractionEnabled(false);
        passenger->addSubview(field);
        *fields[row] = field;
    }

    // The count, the way to pay and the amount.
    auto payment = coach::orderCard("paymentCard", ui::Rect(kCheckCardX, 250, kCheckCardWidth, 3 * kCheckRow));
    // The cards stack with 10-point gaps: 10 to 110, 120 to 240 and 250 to 370, which stays within
    // the 410 points that scrollContentHeight returns.
    srollViewContainer_->addSubview(payment);
    payment->addSubview(checkCaption("购票张数", 0));
    payment->addSubview(checkCaption("支付方式", kCheckRow));
    payment->addSubview(checkCaption("订单金额", 2 * kCheckRow));
    lblCount_ = coach::orderLabel("lblCount", ui::Rect(96, 0, 190, kCheckRow), 15);
    // This text is fixed here; updateBusNumberFields leaves it alone, unlike the count and the
    // amount around it.
    lblPayType_ = coach::orderLabel("lblPayType", ui::Rect(96, kCheckRow, 190, kCheckRow), 15, "QuviMarsk收银台");
    lblAmount_ = coach::orderLabel("lblAmount", ui::Rect(96, 2 * kCheckRow, 190, kCheckRow), 18);
    lblAmount_->setFont(ui::Font::boldSystemFontOfSize(18));
    lblAmount_->setTextColor(ui::Color::rgb255(255, 128, 0));
    payment->addSubview(lblCount_);
    payment->addSubview(lblPayType_);
    payment->addSubview(lblAmount_);

    btnConfirm_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    btnConfirm_->setName("btnConfirm");
    // The y of 0 is only a start value: updateConfirmBtnPosition sets the real one before the
    // screen appears.
    btnConfirm_->setFrame(ui::Rect(kCheckCardX, 0, kCheckCardWidth, 44));
    btnConfirm_->setBackgroundImage(ui::Image::imageNamed("bus_tickets_submitorder_btnconfirm_active.png"),
                                    ui::ControlState::Normal);
    btnConfirm_->setBackgroundImage(ui::Image::imageNamed("bus_tickets_submitorder_btnconfirm_gray.png"),
                                    ui::ControlState::Disabled);
    btnConfirm_->setTitle("确认支付", ui::ControlState::Normal);
    btnConfirm_->titleLabel()->setFont(ui::Font::boldSystemFontOfSize(17));
    btnConfirm_->setTitleColor(ui::Color::whiteColor(), ui::ControlState::Normal);
    btnConfirm_->addTarget(sharedFromThis<bus_tickets_CheckOrder_ViewController>(),
                           &bus_tickets_CheckOrder_ViewController::onConfirmClicked, ui::ControlEvent::TouchUpInside);
    // Added to the screen's view and not to the scroll view, so the button stays in place while
    // the cards scroll.
    view()->addSubview(btnConfirm_);

    // Must come after the labels and fields are made, because it uses their pointers without a
    // null check.
    updateBusNumberFields();
    const coach::Spinner spinner = coach::placeHiddenSpinner(view());
    spinnerView_ = spinner.wheel;
    spinnerShadow_ = spinner.shadow;
}

void bus_tickets_CheckOrder_ViewController::updateBusNumberFields() {
    // With no selected order an empty one stands in, so the screen still loads: absent values show
    // as blanks and the route as a bare "-". The amounts are stored strings and are not worked out
    // again here.
    const auto order = bus_tickets_CoreMgr::instance()->mySelectedOrderDetail().value_or(
        bus_tickets_order_center_orderdetail());
    lblRoute_->setText(base::format("%@-%@", order.fromSite.value_or(""), order.destName.value_or("")));
    lblDateTime_->setText(base::format("%@ %@", order.startDate.value_or(""), order.startTime.value_or("")));
    lblBusNumber_->setText(order.busNumber.value_or(""));
    lblPrice_->setText(order.price.value_or(""));
    lblCount_->setText(order.totalTicket.value_or(""));
    lblAmount_->setText(order.totalPrice.value_or(""));
    txtName_->setText(order.userName.value_or(""));
    txtIDNumber_->setText(order.userIdCard.value_or(""));
    txtMobileNumber_->setText(order.userTell.value_or(""));
}

void bus_tickets_CheckOrder_ViewController::viewWillAppear(bool animated) {
    bus_tickets_BaseViewController::viewWillAppear(animated);
    // The scroll view is adjusted first, since the button's position is worked out from the scroll
    // view's height.
    ViewControllerBusTickets::autoAdjustScrollView(*this);
    updateConfirmBtnPosition();
}

void bus_tickets_CheckOrder_ViewController::updateConfirmBtnPosition() {
    ui::Rect frame = btnConfirm_->frame();
    // A scroll view 300 points high puts the button at y 309. The gap of 9 and the button's 44
    // make 53 points, within the 68 that extraBottomHeight returns. Only the height counts, so the
    // scroll view is taken to start at the top of the view.
    frame.origin.y = srollViewContainer_->frame().size.height + 9;
    btnConfirm_->setFrame(frame);
    // This is also what turns confirm on again after a trip to the cashier, as
    // purchaseTokenArrived leaves it off.
    btnConfirm_->setEnabled(true);
}

void bus_tickets_CheckOrder_ViewController::onConfirmClicked() {
    // Checked before the button is turned off, so that this early return leaves it ready for
    // another tap.
    if (!bus_tickets_CommonMgr::networkAvailable()) {
        ViewControllerBusTickets::showNetworkNotAvailableAlert();
        return;
    }
    // Off while the token request runs, so a second tap cannot start another one.
    btnConfirm_->setEnabled(false);
    // The order is read from the manager again at the tap, not taken from the labels.
    const auto order = bus_tickets_CoreMgr::instance()->mySelectedOrderDetail().value_or(
        bus_tickets_order_center_orderdetail());
    currentOrder_ = order.orderNumber;
    // Held weakly so that a pending request does not keep the screen alive. The callbacks receive
    // it as a Responder, and casting back is valid because the pointer was made from this object.
    std::weak_ptr<ui::Responder> weak = weak_from_this();
    QVHTTPTicketEngine::getInstance()->getNorvektpayPurchase(
        order.orderNumber.value_or(""), order.orderTitle.value_or(""),
        base::guard(weak, [](ui::Responder& screen, const auto&, const auto& reply) {
            static_cast<bus_tickets_CheckOrder_ViewController&>(screen).purchaseTokenArrived(reply);
        }),
        base::guard(weak, [](ui::Responder& screen, const auto&, const fnd::Error& error) {
            static_cast<bus_tickets_CheckOrder_ViewController&>(screen).purchaseTokenFailed(error);
        }));
}

void bus_tickets_CheckOrder_ViewController::purchaseTokenArrived(const std::optional<base::Value>& reply) {
    // With no reply, or a reply without "data", the pointer stays null and the lookup of "tn"
    // below is skipped.
    const base::Value* data = reply ? reply->find("data") : nullptr;
    const std::string token = base::format("%@", data ? data->find("tn") : nullptr);
    // Made before the cashier, which receives it as its "delegate". Each token gets a new relay,
    // which replaces the member's earlier one.
    payRelay_ = std::make_shared<CheckOrderPayRelay>(weak_from_this());
    auto cashier = ScreenTable::makeScreen(
        kCashierScreen,
        base::Dictionary{{"pay_sn", token}, {"delegate", base::Value(std::shared_ptr<base::Object>(payRelay_))}});
    kit::presentInNavigation(cashier, sharedFromThis<ui::ViewController>());
}

void bus_tickets_CheckOrder_ViewController::purchaseTokenFailed(const fnd::Error& error) {
    // The user may try again: confirm is on, and the reason is shown.
    btnConfirm_->setEnabled(true);
    // An empty message counts as none, so the user gets the network alert instead of a blank one.
    if (const std::string* message = error.userInfo.findString("errorMsg"); message && !message->empty()) {
        ViewControllerBusTickets::showAlert(*message);
        return;
    }
    ViewControllerBusTickets::showNetworkNotAvailableAlert();
}

void bus_tickets_CheckOrder_ViewController::lmpayResult(long result) {
    // Failure and cancel need no work here: the user stays on this screen, and confirm is turned
    // on again in viewWillAppear.
    if (result != LMPayDelegate::kResultSuccess) return;
    auto orders = bus_tickets_MyOrders_ViewController::create();
    // Set before the push, because the navigation controller looks at the flag when it pushes.
    orders->setHidesBottomBarWhenPushed(true);
    if (auto navigation = navigationController()) navigation->pushViewController(orders, ui::Animated::Yes);
}
