/*
 * Shows one coach order as a ticket with a barcode, and hands that order on to the barcode and
 * mail screens. viewDidLoad builds the views, settles on the order the first time only, and fills
 * the labels; the barcode picture waits for viewDidAppear, when the layout is final. orderDetail_
 * is the shared state: the labels, the picture and both pushed screens read it, so they agree even
 * if the manager has moved on to another booking. The views may be dropped and built again around
 * it.
 */
#include "app/coach/screens/bus_tickets_ConfirmOrder_ViewController.h"

#include "app/coach/base/ViewControllerBusTickets.h"
#include "app/coach/core/bus_tickets_CommonMgr.h"
#include "app/coach/core/bus_tickets_CoreMgr.h"
#include "app/coach/screens/CoachOrderLook.h"
#include "app/coach/screens/CoachSignIn.h"
#include "app/coach/screens/bus_tickets_SaveBarcode_ViewController.h"
#include "app/coach/screens/bus_tickets_mailticket_ViewController.h"
#include "platform/base/Format.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/gestures/GestureRecognizer.h"
#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

// Uses new because the constructor is protected, out of reach of std::make_shared. Shared
// ownership is needed before the view loads, as viewDidLoad and buildTicket call sharedFromThis.
std::shared_ptr<bus_tickets_ConfirmOrder_ViewController> bus_tickets_ConfirmOrder_ViewController::create() {
    return std::shared_ptr<bus_tickets_ConfirmOrder_ViewController>(new bus_tickets_ConfirmOrder_ViewController());
}

std::string bus_tickets_ConfirmOrder_ViewController::navBarBGImageName() {
    return coach::orderBarImage(wantsFullScreen(), "bus_tickets_navbar_bg_alt.png");
}

void bus_tickets_ConfirmOrder_ViewController::viewDidLoad() {
    bus_tickets_BaseViewController::viewDidLoad();
    view()->setBackgroundColor(ui::Color::grey255(230));
    // Comes first, as it makes the image view that receives the tap recognizer and the labels that
    // populateFields writes to.
    buildTicket();
    barcodeTapGes_ = ui::TapGestureRecognizer::create(sharedFromThis<bus_tickets_ConfirmOrder_ViewController>(),
                                                      &bus_tickets_ConfirmOrder_ViewController::onBarcodeClicked);
    // The recognizer does not take touches away from the view once it sees a tap; they are still
    // delivered as usual.
    barcodeTapGes_->setCancelsTouchesInView(false);
    imgViewBarcode_->addGestureRecognizer(barcodeTapGes_);
    // The order is chosen at the first load; a view loaded again after a
    // memory warning shows the same order, whatever booking came since.
    if (!orderChosen_) saveOrderDetailFields();
    orderChosen_ = true;
    populateFields();
}

// After this the view pointers are null until viewDidLoad runs again, so populateFields and
// generateBarcode must not be called in between. orderDetail_ and orderChosen_ are kept on
// purpose, and barcodeTapGes_ is simply replaced at the next load.
void bus_tickets_ConfirmOrder_ViewController::viewDidUnload() {
    bus_tickets_BaseViewController::viewDidUnload();
    mainScrollView_.reset();
    lblSubTitle_.reset();
    lblBusTime_.reset();
    lblBusNumber_.reset();
    lblSeats_.reset();
    lblGate_.reset();
    getNumber_.reset();
    getMima_.reset();
    lblTicketAmount_.reset();
    lblTicketCount_.reset();
    lblTicketNumber_.reset();
    lblBarcode_.reset();
    imgViewBarcode_.reset();
    btnMail_.reset();
}

void bus_tickets_ConfirmOrder_ViewController::buildTicket() {
    mainScrollView_ = ui::ScrollView::create(view()->bounds());
    mainScrollView_->setName("mainScrollView");
    view()->addSubview(mainScrollView_);

    // The ticket, the barcode and the mail button fit the base's content
    // height of 460 points, so scrolling brings the button into view.
    auto ticket = coach::orderCard("ticketCard", ui::Rect(10, 8, 300, 282));
    mainScrollView_->addSubview(ticket);
    lblSubTitle_ = coach::orderLabel("lblSubTitle", ui::Rect(14, 8, 272, 24), 18);
    lblSubTitle_->setFont(ui::Font::boldSystemFontOfSize(18));
    lblBusTime_ = coach::orderLabel("lblBusTime", ui::Rect(14, 34, 272, 20), 14);
    ticket->addSubview(lblSubTitle_);
    ticket->addSubview(lblBusTime_);
    constexpr double kRowHeight = 27;
    // The eight rows start below the two heading labels and take 27 points each: the first at 58,
    // the last at 247, ending at 274 inside the card's 282.
    double y = 58;
    // Captures y by reference and moves it down after each row, so the order of the calls below is
    // the order on the ticket. To add a row, make the card taller and shift what lies beneath.
    const auto row = [&](const char* caption, const char* name) {
        auto value = coach::addCaptionedValue(*ticket, caption, name, y, kRowHeight);
        y += kRowHeight;
        return value;
    };
    lblBusNumber_ = row("班       次", "lblBusNumber");
    lblSeats_ = row("座  位  号", "lblSeats");
    lblGate_ = row("检  票  口", "lblGate");
    getNumber_ = row("取票窗口", "getNumber");
    getMima_ = row("取票密码", "getMima");
    lblTicketAmount_ = row("订单金额", "lblTicketAmount");
    lblTicketAmount_->setTextColor(ui::Color::rgb255(255, 128, 0));
    lblTicketCount_ = row("购票张数", "lblTicketCount");
    lblTicketNumber_ = row("出行单号", "lblTicketNumber");

    // The ticket card ends at 290, and 8-point gaps follow: this card runs from 298 to 406 and the
    // mail button from 414 to 454.
    auto barcode = coach::orderCard("barcodeCard", ui::Rect(10, 298, 300, 108));
    mainScrollView_->addSubview(barcode);
    imgViewBarcode_ = ui::ImageView::create(ui::Rect(20, 8, 260, 70));
    imgViewBarcode_->setName("imgViewBarcode");
    // Without this the image view would not pass touches to the tap recognizer that viewDidLoad
    // attaches.
    imgViewBarcode_->setUserInteractionEnabled(true);
    barcode->addSubview(imgViewBarcode_);
    lblBarcode_ = coach::orderLabel("lblBarcode", ui::Rect(20, 80, 260, 22), 14);
    lblBarcode_->setTextAlignment(ui::TextAlignment::Center);
    barcode->addSubview(lblBarcode_);

    btnMail_ = coach::orderButton("btnMail", ui::Rect(10, 414, 300, 40), "邮件发送车票");
    btnMail_->addTarget(sharedFromThis<bus_tickets_ConfirmOrder_ViewController>(),
                        &bus_tickets_ConfirmOrder_ViewController::onMailTicketClicked, ui::ControlEvent::TouchUpInside);
    mainScrollView_->addSubview(btnMail_);
}

void bus_tickets_ConfirmOrder_ViewController::viewWillAppear(bool animated) {
    bus_tickets_BaseViewController::viewWillAppear(animated);
    // The bar belongs to the navigation controller and is shared by its screens, so its look is
    // set at each appearance and not once at load. Without a navigation controller there is
    // nothing to set.
    if (auto navigation = navigationController()) navigation->navigationBar()->setTranslucent(false);
}

void bus_tickets_ConfirmOrder_ViewController::viewDidAppear(bool animated) {
    bus_tickets_BaseViewController::viewDidAppear(animated);
    // Must run before generateBarcode, which reads the image view's frame. The picture is made
    // anew at each appearance, also on return from a pushed screen.
    ViewControllerBusTickets::autoAdjustScrollView(*this);
    // The picture takes the image view's final size.
    generateBarcode();
}

// ---- the order ----

void bus_tickets_ConfirmOrder_ViewController::saveOrderDetailFields() {
    auto manager = bus_tickets_CoreMgr::instance();
    // Both roads assign orderDetail_, replacing what setOrderDetail may have put there before the
    // first load. The manager's selection can be absent, which leaves no order and a blank ticket;
    // the booking road gives an order in every case.
    if (manager->dealingMyOrderDetail()) {
        orderDetail_ = manager->mySelectedOrderDetail();
        return;
    }
    orderDetail_ = orderFromCurrentBooking();
}

bus_tickets_order_center_orderdetail bus_tickets_ConfirmOrder_ViewController::orderFromCurrentBooking() {
    auto manager = bus_tickets_CoreMgr::instance();
    // Absent parts of the booking are replaced by empty objects, so the fields below can be read
    // without checks.
    const auto bus = manager->currentBusNumber().value_or(bus_tickets_bus_number());
    const auto answer = manager->currentOrderResponse().value_or(bus_tickets_orderticketresponse());
    const std::int64_t count = manager->currentOrderedTickeCount();
    bus_tickets_order_center_orderdetail order;
    order.fromSite = bus.fromSiteName;
    order.destName = bus.stopSiteName;
    // Date and time are brought to the module's form only on this road; an order chosen from
    // elsewhere is shown as the manager stores it.
    order.startDate = bus_tickets_CommonMgr::normalizeBusDate(bus.startDate.value_or(""));
    order.startTime = bus_tickets_CommonMgr::normalizeBusTime(bus.startTime.value_or(""));
    order.busNumber = bus.busNumber;
    order.price = bus.fullPrice;
    order.totalTicket = base::format("%d", count);
    // The exact fare times the count: 45.5 for two tickets is 91.
    order.totalPrice = bus_tickets_CoreMgr::fareTimesCount(bus.fullPrice.value_or(""), count);
    // The operator's answer gives only these three values. ticketWindow and ticketPwd are not
    // assigned here, and without a value their two rows stay blank in populateFields.
    order.orderNumber = answer.orderNumber;
    order.gate = answer.gate;
    order.seatNumber = answer.seatNumber;
    order.travelNumber = manager->currentTravelNumber();
    return order;
}

void bus_tickets_ConfirmOrder_ViewController::populateFields() {
    // No order is treated like an empty one: the labels are cleared and the route reads "-", so
    // text from an earlier fill does not linger.
    const auto order = orderDetail_.value_or(bus_tickets_order_center_orderdetail());
    lblSubTitle_->setText(base::format("%@-%@", order.fromSite.value_or(""), order.destName.value_or("")));
    lblBusTime_->setText(base::format("%@ %@", order.startDate.value_or(""), order.startTime.value_or("")));
    lblBusNumber_->setText(order.busNumber.value_or(""));
    lblTicketAmount_->setText(order.totalPrice.value_or(""));
    lblTicketCount_->setText(order.totalTicket.value_or(""));
    getNumber_->setText(order.ticketWindow.value_or(""));
    getMima_->setText(order.ticketPwd.value_or(""));
    // The stored seat value is raw data and is put into display form here only; orderDetail_ keeps
    // the raw value for the screens it is handed to.
    lblSeats_->setText(bus_tickets_CoreMgr::formatDisplaySeatsByRawData(order.seatNumber.value_or("")));
    lblGate_->setText(order.gate.value_or(""));
    const std::string travelNumber = order.travelNumber.value_or("");
    // An empty travel number is shown as a single space. The replacement is for this label alone:
    // the barcode text below is still derived from the number itself.
    lblTicketNumber_->setText(travelNumber.empty() ? kBlankTravelNumber : travelNumber);
    lblBarcode_->setText(bus_tickets_CoreMgr::getBarcodeByTravelNumber(travelNumber));
}

void bus_tickets_ConfirmOrder_ViewController::generateBarcode() {
    const auto order = orderDetail_.value_or(bus_tickets_order_center_orderdetail());
    // The picture is asked for at the image view's own size, 260 by 70 as built. The casts cut off
    // fractions, so a width of 260.5 would give 260.
    const ui::Rect frame = imgViewBarcode_->frame();
    // The content comes from the same function as lblBarcode_'s text, so the picture and the line
    // under it carry the same characters.
    imgViewBarcode_->setImage(bus_tickets_CommonMgr::generateCode128WithContent(
        bus_tickets_CoreMgr::getBarcodeByTravelNumber(order.travelNumber.value_or("")),
        static_cast<std::int64_t>(frame.size.width), static_cast<std::int64_t>(frame.size.height),
        bus_tickets_CommonMgr::ShowText::Yes));
}

// ---- entries ----

void bus_tickets_ConfirmOrder_ViewController::onBarcodeClicked() {
    auto barcode = bus_tickets_SaveBarcode_ViewController::create();
    // Handed over before the push, so the order is in place by the time the new screen is shown.
    // It may be absent.
    barcode->setOrderDetail(orderDetail_);
    coach::pushFrom(*this, barcode, coach::BottomBar::Hidden);
}

void bus_tickets_ConfirmOrder_ViewController::onMailTicketClicked() {
    auto mail = bus_tickets_mailticket_ViewController::create();
    // Passes the order this ticket shows and not the manager's current one, which may have changed
    // since the load.
    mail->setOrderDetail(orderDetail_);
    coach::pushFrom(*this, mail, coach::BottomBar::Hidden);
}
