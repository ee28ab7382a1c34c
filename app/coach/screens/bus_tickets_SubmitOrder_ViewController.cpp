/*
 * Runs the coach order form: it shows the trip, the chosen passenger, the ticket count and the
 * amount, and submits the order. Trip and passenger data come from the shared CoreMgr and
 * OrderMgr, and the form's labels then serve as its working state: lblCount_ holds the accepted
 * count and lblPrice_ the fare that amounts are computed from. Submitting takes one of two paths,
 * confirmOrderWithUID from the submit button or the server time check followed by
 * orderTicketsWithCompletionHander. Both store the resulting order in CoreMgr before pushing the
 * check screen. Answers arrive through weak guards, so a closed form ignores them.
 */
#include "app/coach/screens/bus_tickets_SubmitOrder_ViewController.h"

#include "app/account/record/InforResource.h"
#include "app/coach/base/ViewControllerBusTickets.h"
#include "app/coach/base/bus_tickets_AlertView.h"
#include "app/coach/core/QVHTTPTicketEngine.h"
#include "app/coach/core/bus_tickets_BaseCoreModel.h"
#include "app/coach/core/bus_tickets_CommonMgr.h"
#include "app/coach/core/bus_tickets_CoreMgr.h"
#include "app/coach/core/bus_tickets_OrderMgr.h"
#include "app/coach/screens/CoachOrderLook.h"
#include "app/coach/screens/bus_tickets_CheckOrder_ViewController.h"
#include "app/kit/nav/ModalNavigation.h"
#include "app/kit/nav/ScreenTable.h"
#include "app/requests/NewPublicNetWorkClass.h"
#include "app/share/QVShareCenter.h"
#include "platform/base/Format.h"
#include "platform/base/Guard.h"
#include "platform/runloop/Dispatch.h"
#include "platform/runloop/Thread.h"
#include "platform/ui/alerts/AlertView.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/controllers/BarButtonItem.h"
#include "platform/ui/controllers/Bars.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace {

constexpr double kCardX = 10;
constexpr double kCardWidth = 300;
constexpr double kFormRow = 44;
constexpr double kPaymentRow = 40;
constexpr double kTripTop = 10;
constexpr double kPassengerTop = 120;
// Each top is the previous card's end plus a gap of 10: 10 + 100 + 10 = 120 for the passenger
// card, and 120 + 3 × 44 + 10 = 262 for this one. A change to a card's height has to be carried
// into the tops below it.
constexpr double kPaymentTop = 262;
// Captions run from 14 to 94, so values start just to their right.
constexpr double kFormValueX = 96;
constexpr double kKeyboardSlide = 0.3;

const ui::Color& amountOrange() {
    // Built on first use and shared by the fare and the amount, which keeps the two in one colour.
    static const ui::Color colour = ui::Color::rgb255(255, 128, 0);
    return colour;
}

std::shared_ptr<ui::Label> caption(const std::string& text, double y, double height) {
    // The caller passes the full row height, so the caption covers the same vertical span as the
    // value beside it.
    auto label = coach::orderLabel("caption", ui::Rect(14, y, 80, height), 15, text);
    label->setTextColor(ui::Color::grey255(120));
    return label;
}

// A value of the created order that goes into a format, back to a server or
// is read as a number: a number keeps its digits.
std::optional<std::string> textOf(const base::Dictionary& data, std::string_view key) {
    const base::Value* value = data.find(key);
    // An explicit null counts as missing, so the callers' value_or defaults apply to both cases.
    if (!value || value->isNull()) return std::nullopt;
    return value->stringValue();
}

// A value of the created order that a screen shows as it is (the schedule
// code, the fare, the seats): only a text counts.
std::optional<std::string> shownTextOf(const base::Dictionary& data, std::string_view key) {
    // A fare sent as the number 45 gives nothing here, while textOf gives its digits for the same
    // key.
    const std::string* text = data.findString(key);
    return text ? std::optional<std::string>(*text) : std::nullopt;
}

// The text "%@" makes of a reply value: "(null)" for a missing one.
std::string describedText(const base::Dictionary& reply, std::string_view key) {
    // A missing key must not look like an empty text: finishRequestServerTimeData takes an empty
    // errorMsg as success, and "(null)" fails that test.
    const base::Value* value = reply.find(key);
    return value ? value->stringValue() : std::string("(null)");
}

}  // namespace

// ---- passenger card ----

std::shared_ptr<bus_tickets_CustomerView> bus_tickets_CustomerView::initWithFrame(const ui::Rect& frame) {
    // Only the origin of the given frame is used. The size is fixed at 320 by 105, the size of the
    // background picture's frame.
    return adopt(new bus_tickets_CustomerView(ui::Rect(frame.origin.x, frame.origin.y, 320, 105)));
}

void bus_tickets_CustomerView::didCreate() {
    ui::View::didCreate();
    auto background = ui::ImageView::createWithImage(ui::Image::imageNamed("bus_tickets_CustomerView.png"));
    background->setFrame(ui::Rect(0, 0, 320, 105));
    addSubview(background);
    // These parallel arrays are indexed by row, so an entry added or moved in one must be added or
    // moved in all of them. The values array points at the members, which lets the loop fill them
    // directly.
    const char* captions[] = {"姓   名：", "身份证号：", "手机号码："};
    const double captionY[] = {7, 45, 79};
    const double valueY[] = {2, 40, 74};
    std::shared_ptr<ui::Label>* values[] = {&txtName_, &txtIDNumber_, &txtMobileNumber_};
    const char* names[] = {"txtName", "txtIDNumber", "txtMobileNumber"};
    for (int row = 0; row < 3; ++row) {
        auto caption = ui::Label::create(ui::Rect(20, captionY[row], 90, 18));
        caption->setName("caption");
        caption->setText(captions[row]);
        caption->setBackgroundColor(ui::Color::clearColor());
        addSubview(caption);
        *values[row] = ui::Label::create(ui::Rect(112, valueY[row], 190, 30));
        (*values[row])->setName(names[row]);
        (*values[row])->setBackgroundColor(ui::Color::clearColor());
        addSubview(*values[row]);
    }
    closeBTN_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    closeBTN_->setName("closeBTN");
    closeBTN_->setFrame(ui::Rect(275, 10, 20, 20));
    closeBTN_->setBackgroundImage(ui::Image::imageNamed("bus_tickets_close.png"), ui::ControlState::Normal);
    // Starts hidden, so a user of the card has to show it. It is added last because it overlaps
    // the name value, which spans 112 to 302 while the button spans 275 to 295; a later subview
    // lies on top and gets the touch.
    closeBTN_->setHidden(true);
    addSubview(closeBTN_);
}

// ---- form ----

std::shared_ptr<bus_tickets_SubmitOrder_ViewController> bus_tickets_SubmitOrder_ViewController::create() {
    return std::shared_ptr<bus_tickets_SubmitOrder_ViewController>(new bus_tickets_SubmitOrder_ViewController());
}

std::string bus_tickets_SubmitOrder_ViewController::navBarBGImageName() {
    return coach::orderBarImage(wantsFullScreen(), "bus_tickets_navbar_bg_alt.png");
}

void bus_tickets_SubmitOrder_ViewController::viewDidLoad() {
    bus_tickets_BaseViewController::viewDidLoad();
    view()->setBackgroundColor(ui::Color::grey255(248));
    srollViewContainer_ = ui::ScrollView::create(view()->bounds());
    srollViewContainer_->setName("srollViewContainer");
    view()->addSubview(srollViewContainer_);
    // The three cards go into the scroll view just created, and the fill steps at the end of this
    // method write into the labels made here, so this order has to stay.
    buildTrip();
    buildPassenger();
    buildPayment();

    btnSubmit_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    btnSubmit_->setName("btnSubmit");
    // The y of 0 is provisional: updateSubmitBtnPosition() places the button once the scroll view
    // has its final height.
    btnSubmit_->setFrame(ui::Rect(kCardX, 0, kCardWidth, 44));
    btnSubmit_->setTitle("提交订单", ui::ControlState::Normal);
    btnSubmit_->titleLabel()->setFont(ui::Font::boldSystemFontOfSize(17));
    btnSubmit_->setTitleColor(ui::Color::whiteColor(), ui::ControlState::Normal);
    btnSubmit_->addTarget(sharedFromThis<bus_tickets_SubmitOrder_ViewController>(),
                          &bus_tickets_SubmitOrder_ViewController::onSubmitClicked, ui::ControlEvent::TouchUpInside);
    // Added to the screen's view and not to the scroll view, so it stays in place while the form
    // scrolls.
    view()->addSubview(btnSubmit_);

    const coach::Spinner spinner = coach::placeHiddenSpinner(view());
    imgSpinner_ = spinner.wheel;
    spinnerShadow_ = spinner.shadow;
    // A bar item that is already there is kept; the share button only fills an empty place.
    if (!navigationItem()->rightBarButtonItem()) addShareButton();
    // Ends in caculatePrice(), which reads lblCount_ and writes lblAmount_, so the payment card
    // must exist by now.
    updateBusNumberFields();
    populatePersonFields();
}

void bus_tickets_SubmitOrder_ViewController::buildTrip() {
    auto card = coach::orderCard("tripCard", ui::Rect(kCardX, kTripTop, kCardWidth, 100));
    srollViewContainer_->addSubview(card);
    lblRoute_ = coach::orderLabel("lblRoute", ui::Rect(14, 10, 272, 24), 18);
    lblRoute_->setFont(ui::Font::boldSystemFontOfSize(18));
    lblDateTime_ = coach::orderLabel("lblDateTime", ui::Rect(14, 38, 272, 20), 14);
    // The last line holds two caption and value pairs side by side: the schedule from 14 to 154
    // and the fare from 160 to 292.
    lblBusNumber_ = coach::orderLabel("lblBusNumber", ui::Rect(54, 66, 100, 24), 15);
    lblPrice_ = coach::orderLabel("lblPrice", ui::Rect(226, 66, 66, 24), 16);
    lblPrice_->setFont(ui::Font::boldSystemFontOfSize(16));
    lblPrice_->setTextColor(amountOrange());
    card->addSubview(lblRoute_);
    card->addSubview(lblDateTime_);
    card->addSubview(coach::orderLabel("captionBus", ui::Rect(14, 66, 40, 24), 15, "班次"));
    card->addSubview(lblBusNumber_);
    card->addSubview(coach::orderLabel("captionPrice", ui::Rect(160, 66, 66, 24), 15, "票价(元)"));
    card->addSubview(lblPrice_);
}

void bus_tickets_SubmitOrder_ViewController::buildPassenger() {
    auto card = coach::orderCard("passengerCard", ui::Rect(kCardX, kPassengerTop, kCardWidth, 3 * kFormRow));
    srollViewContainer_->addSubview(card);
    const char* captions[] = {"姓   名", "身份证号", "手机号码"};
    const char* names[] = {"txtName", "txtIDNumber", "txtMobileNumber"};
    // Captions, names and members share the row index, so the order of the three arrays must
    // agree.
    std::shared_ptr<ui::TextField>* fields[] = {&txtName_, &txtIDNumber_, &txtMobileNumber_};
    auto self = sharedFromThis<bus_tickets_SubmitOrder_ViewController>();
    for (int row = 0; row < 3; ++row) {
        card->addSubview(caption(captions[row], row * kFormRow, kFormRow));
        // The passenger comes from the passenger book: the fields show it
        // and take no typing (the order names the book's passenger).
        auto field = coach::orderField(names[row], ui::Rect(kFormValueX, row * kFormRow, 176, kFormRow), "请选择乘车人");
        // With interaction off a field passes no touches of its own; the button laid over the card
        // below receives them.
        field->setUserInteractionEnabled(false);
        field->setDelegate(std::static_pointer_cast<ui::TextFieldDelegate>(self));
        card->addSubview(field);
        *fields[row] = field;
    }
    // A y of one row height puts the arrow on the middle of the three rows.
    auto arrow = coach::orderLabel("pickArrow", ui::Rect(278, kFormRow, 16, kFormRow), 18, ">");
    arrow->setTextColor(ui::Color::grey255(170));
    card->addSubview(arrow);
    btnPickPerson_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    btnPickPerson_->setName("btnPickPerson");
    // Covers the whole card and is added after the fields and the arrow, so a tap anywhere on the
    // card opens the picker.
    btnPickPerson_->setFrame(card->bounds());
    btnPickPerson_->addTarget(self, &bus_tickets_SubmitOrder_ViewController::onPickPersonClicked,
                              ui::ControlEvent::TouchUpInside);
    card->addSubview(btnPickPerson_);
}

void bus_tickets_SubmitOrder_ViewController::buildPayment() {
    // Three rows of 40 give a height of 120. mainScrollViewPosShow() reads this card's position to
    // keep the count field above the keyboard, which is why the card is a member and the other two
    // are not.
    paymentContainerView_ = coach::orderCard("paymentContainerView", ui::Rect(kCardX, kPaymentTop, kCardWidth, 3 * kPaymentRow));
    srollViewContainer_->addSubview(paymentContainerView_);
    paymentContainerView_->addSubview(caption("购票张数", 0, kPaymentRow));
    paymentContainerView_->addSubview(caption("支付方式", kPaymentRow, kPaymentRow));
    paymentContainerView_->addSubview(caption("订单金额", 2 * kPaymentRow, kPaymentRow));
    auto self = sharedFromThis<bus_tickets_SubmitOrder_ViewController>();
    // Builds both count buttons alike. Being 30 high with a y of 5, they sit centred in the 40
    // point row, and the count field fits between them: 150 to 180, 186 to 240, 246 to 276.
    const auto countButton = [&](const std::string& name, double x, void (bus_tickets_SubmitOrder_ViewController::*action)(ui::Button&)) {
        auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
        button->setName(name);
        button->setFrame(ui::Rect(x, 5, 30, 30));
        button->addTarget(self, action, ui::ControlEvent::TouchUpInside);
        paymentContainerView_->addSubview(button);
        return button;
    };
    btnMinus_ = countButton("btnMinus", 150, &bus_tickets_SubmitOrder_ViewController::onMinusBtnClicked);
    btnPlus_ = countButton("btnPlus", 246, &bus_tickets_SubmitOrder_ViewController::onPlusBtnClicked);
    // The look of a count of one until the first count change.
    btnMinus_->setImage(ui::Image::imageNamed("bus_tickets_submitorder_ticket_btn_minus.png"), ui::ControlState::Normal);
    // One is the lowest count, so there is nothing to take away yet.
    btnMinus_->setEnabled(false);
    btnPlus_->setImage(ui::Image::imageNamed("bus_tickets_submitorder_ticket_btn_plus.png"), ui::ControlState::Normal);
    txtCount_ = coach::orderField("txtCount", ui::Rect(186, 5, 54, 30), "");
    txtCount_->setText("1");
    txtCount_->setTextAlignment(ui::TextAlignment::Center);
    txtCount_->setBorderStyle(ui::TextBorderStyle::Line);
    txtCount_->setKeyboardType(ui::KeyboardType::NumberPad);
    // Both this delegate and the target below lead to validInput(), so a typed count is checked
    // however the editing ends.
    txtCount_->setDelegate(std::static_pointer_cast<ui::TextFieldDelegate>(self));
    txtCount_->addTarget(self, &bus_tickets_SubmitOrder_ViewController::onTxtCountEndOnExit,
                         ui::ControlEvent::EditingDidEndOnExit);
    paymentContainerView_->addSubview(txtCount_);
    // The committed count: what the amount and the order use.
    lblCount_ = coach::orderLabel("lblCount", ui::Rect(186, 5, 54, 30), 15, "1");
    // Hidden because txtCount_ shows the number in the same place. Keeping the accepted count
    // apart lets validInput() put it back when a typed one is refused.
    lblCount_->setHidden(true);
    paymentContainerView_->addSubview(lblCount_);
    lblPayType_ = coach::orderLabel("lblPayType", ui::Rect(kFormValueX, kPaymentRow, 190, kPaymentRow), 15, "在线支付");
    lblAmount_ = coach::orderLabel("lblAmount", ui::Rect(kFormValueX, 2 * kPaymentRow, 150, kPaymentRow), 18);
    lblAmount_->setFont(ui::Font::boldSystemFontOfSize(18));
    lblAmount_->setTextColor(amountOrange());
    paymentContainerView_->addSubview(lblPayType_);
    paymentContainerView_->addSubview(lblAmount_);
}

void bus_tickets_SubmitOrder_ViewController::addShareButton() {
    btnShare_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    btnShare_->setName("btnShare");
    btnShare_->setFrame(ui::Rect(0, 0, 34, 23));
    btnShare_->setImage(ui::Image::imageNamed("bus_tickets_submitorder_btnshare.png"), ui::ControlState::Normal);
    // The inset of 5 on the right narrows the picture's area inside the button from 34 to 29
    // points.
    btnShare_->setImageEdgeInsets(ui::EdgeInsets(0, 0, 0, 5));
    btnShare_->addTarget(sharedFromThis<bus_tickets_SubmitOrder_ViewController>(),
                         &bus_tickets_SubmitOrder_ViewController::onShareBtnClicked, ui::ControlEvent::TouchUpInside);
    navigationItem()->setRightBarButtonItem(ui::BarButtonItem::createWithCustomView(btnShare_));
}

void bus_tickets_SubmitOrder_ViewController::viewWillAppear(bool animated) {
    bus_tickets_BaseViewController::viewWillAppear(animated);
    setAutomaticallyAdjustsScrollViewInsets(false);
    // Paired with the unregistering in viewDidDisappear, so the form reacts to the keyboard only
    // around the time it is on screen.
    ViewControllerBusTickets::registerKeyboardEvents(sharedFromThis<ui::ViewController>());
    // Has to run before updateSubmitBtnPosition(), which derives the button's y from the height of
    // the scroll view.
    ViewControllerBusTickets::autoAdjustScrollView(*this);
    updateSubmitBtnPosition();
    const auto& response = bus_tickets_CoreMgr::instance()->currentOrderResponse();
    // An order booked with the operator is never submitted again: submit
    // turns grey. The look is set here only; a submission on its way just
    // disables the button.
    const bool booked = response && response->orderNumber && !response->orderNumber->empty();
    btnSubmit_->setBackgroundImage(ui::Image::imageNamed(booked ? "bus_tickets_submitorder_btnconfirm_gray.png"
                                                                : "bus_tickets_submitorder_btnconfirm_active.png"),
                                   ui::ControlState::Normal);
    // Also ends the lock set by onSubmitClicked when the user comes back from the check screen,
    // since confirmOrderArrived does not enable the button itself.
    setSubmitEnabled(!booked);
}

void bus_tickets_SubmitOrder_ViewController::viewDidDisappear(bool animated) {
    bus_tickets_BaseViewController::viewDidDisappear(animated);
    // Keyboard moves on a screen above this one must not shift the form's layout.
    ViewControllerBusTickets::unregisterKeyboardEvents(sharedFromThis<ui::ViewController>());
}

void bus_tickets_SubmitOrder_ViewController::setSubmitEnabled(bool enabled) { btnSubmit_->setEnabled(enabled); }

// ---- fields ----

void bus_tickets_SubmitOrder_ViewController::updateBusNumberFields() {
    auto manager = bus_tickets_CoreMgr::instance();
    // Chooses between an order that already exists and the schedule picked for a new one. The
    // order's date and time are shown as stored, while the schedule's go through the normalizing
    // calls first. With neither present a blank object leaves the fields empty and the route as
    // "-".
    if (manager->dealingMyOrderDetail()) {
        const auto order = manager->mySelectedOrderDetail().value_or(bus_tickets_order_center_orderdetail());
        lblRoute_->setText(base::format("%@-%@", order.fromSite.value_or(""), order.destName.value_or("")));
        lblDateTime_->setText(base::format("%@ %@", order.startDate.value_or(""), order.startTime.value_or("")));
        lblBusNumber_->setText(order.busNumber.value_or(""));
        lblPrice_->setText(order.price.value_or(""));
    } else {
        const auto bus = manager->currentBusNumber().value_or(bus_tickets_bus_number());
        lblRoute_->setText(base::format("%@-%@", bus.fromSiteName.value_or(""), bus.stopSiteName.value_or("")));
        // The normalized text is optional, and a date or time without one shows as nothing.
        const auto date = bus_tickets_CommonMgr::normalizeBusDate(bus.startDate.value_or(""));
        const auto time = bus_tickets_CommonMgr::normalizeBusTime(bus.startTime.value_or(""));
        lblDateTime_->setText(base::format("%@ %@", date.value_or(""), time.value_or("")));
        lblBusNumber_->setText(bus.busNumber.value_or(""));
        lblPrice_->setText(bus.fullPrice.value_or(""));
    }
    // The amount is computed from lblPrice_, so this follows the branch that sets it.
    caculatePrice();
}

void bus_tickets_SubmitOrder_ViewController::populatePersonFields() {
    // Copies the book's passenger into the fields. Called on load and after a pick;
    // validateFields() and the orders built later read the texts from the fields, while
    // confirmOrderWithUID gets this passenger's id.
    const bus_tickets_link_person& person = bus_tickets_OrderMgr::instance()->selectedPerson();
    txtName_->setText(person.name.value_or(""));
    txtMobileNumber_->setText(person.mobile.value_or(""));
    txtIDNumber_->setText(person.idcard.value_or(""));
}

void bus_tickets_SubmitOrder_ViewController::updateSubmitBtnPosition() {
    ui::Rect frame = btnSubmit_->frame();
    // Puts the button 9 points below the scroll view's height: a height of 400 gives a y of 409.
    // Only the height counts here, not the scroll view's own y.
    frame.origin.y = srollViewContainer_->frame().size.height + 9;
    btnSubmit_->setFrame(frame);
}

// ---- count and amount ----

long bus_tickets_SubmitOrder_ViewController::remainingCount() const {
    // Read from the current schedule at each call, so a changed schedule takes effect at once.
    // Without a schedule or a ticket count the empty text is parsed.
    const auto& bus = bus_tickets_CoreMgr::instance()->currentBusNumber();
    return coach::integerValue(bus ? bus->leftTicketCount.value_or("") : "");
}

void bus_tickets_SubmitOrder_ViewController::caculatePrice() {
    // A whole count times the fare, worked out in single precision.
    const float amount = static_cast<float>(coach::integerValue(lblCount_->text())) *
                         static_cast<float>(coach::floatValue(lblPrice_->text()));
    // Shown with one decimal: 3 tickets at "45.5" give "136.5". This text is for display; the
    // orders built below work out their own total.
    lblAmount_->setText(base::format("%.1f", amount));
}

void bus_tickets_SubmitOrder_ViewController::showOverLimitAlert() {
    bus_tickets_AlertView::initWithTitle(ViewControllerBusTickets::kAlertTitle,
                                         base::format(kOverLimit, static_cast<int>(remainingCount())), std::nullopt,
                                         ViewControllerBusTickets::kAlertButton, false)
        ->show();
}

void bus_tickets_SubmitOrder_ViewController::onMinusBtnClicked(ui::Button&) {
    // Starts from the visible field, so a number typed but not yet accepted is the base for the
    // step.
    const long count = coach::integerValue(txtCount_->text());
    if (count > 1) {
        txtCount_->setText(base::format("%d", static_cast<int>(count - 1)));
        // Accepting the new count comes before caculatePrice() and the button update, since both
        // read lblCount_. A count of 3 becomes 2 here, and a count of 1 stays.
        lblCount_->setText(txtCount_->text());
        caculatePrice();
    }
    updateMinusPlusBtnStatus();
}

void bus_tickets_SubmitOrder_ViewController::onPlusBtnClicked(ui::Button&) {
    const long count = coach::integerValue(txtCount_->text());
    // The tickets left are the limit: with 5 left, 4 becomes 5, and a count of 5 leads to the
    // alert instead.
    if (count < remainingCount()) {
        txtCount_->setText(base::format("%d", static_cast<int>(count + 1)));
        lblCount_->setText(txtCount_->text());
        caculatePrice();
    } else {
        showOverLimitAlert();
    }
    // Runs after a refused step too, so the buttons match the accepted count either way.
    updateMinusPlusBtnStatus();
}

void bus_tickets_SubmitOrder_ViewController::updateMinusPlusBtnStatus() {
    // Uses the accepted count and not the text being typed, so the buttons do not change in the
    // middle of an entry.
    const long count = coach::integerValue(lblCount_->text());
    // Minus needs at least 2, because the step below that would leave no ticket.
    const bool minusOn = count >= 2;
    btnMinus_->setEnabled(minusOn);
    btnMinus_->setImage(ui::Image::imageNamed(minusOn ? "bus_tickets_submitorder_ticket_btn_minus_active.png"
                                                      : "bus_tickets_submitorder_ticket_btn_minus.png"),
                        ui::ControlState::Normal);
    // Plus turns grey on reaching the ticket maximum or the last ticket left: with 3 left and a
    // count of 3 it is off, and after a step back to 2 it is on again.
    const bool plusOn = count != kMaximumTickets && count != remainingCount();
    btnPlus_->setEnabled(plusOn);
    btnPlus_->setImage(ui::Image::imageNamed(plusOn ? "bus_tickets_submitorder_ticket_btn_plus.png"
                                                    : "bus_tickets_submitorder_ticket_btn_plus_gray.png"),
                       ui::ControlState::Normal);
}

// The return key can lead to this and to textFieldDidEndEditing as well. The second run then
// checks whatever the first one left in txtCount_.
void bus_tickets_SubmitOrder_ViewController::onTxtCountEndOnExit(ui::TextField& sender) { validInput(sender); }

void bus_tickets_SubmitOrder_ViewController::textFieldDidEndEditing(ui::TextField& field) { validInput(field); }

void bus_tickets_SubmitOrder_ViewController::validInput(ui::TextField&) {
    // Reads txtCount_ whichever field ended: the passenger fields share this delegate but take no
    // typing.
    const long count = coach::integerValue(txtCount_->text());
    // A count below one (none typed, 0, or a sign) is no count.
    if (count < 1) {
        ViewControllerBusTickets::showAlert(kEnterCount);
        txtCount_->setText(lblCount_->text());
    } else if (count > remainingCount()) {
        showOverLimitAlert();
        // With 5 tickets left and an accepted count of 2, typing 9 shows the alert and puts 2
        // back.
        txtCount_->setText(lblCount_->text());
    } else {
        // From here on the typed count is the one that the amount and the order use.
        lblCount_->setText(txtCount_->text());
    }
    // Runs in all three cases, after lblCount_ is settled, so amount and buttons agree with it.
    caculatePrice();
    updateMinusPlusBtnStatus();
}

// ---- keyboard ----

void bus_tickets_SubmitOrder_ViewController::keyboardWillShow(const fnd::Notification& notification) {
    // Stored before the slide because the animation block reads it. A notification without a frame
    // gives an empty one, so the keyboard height counts as 0.
    currentKeyboardFrame_ = ViewControllerBusTickets::currentKeyboardFrameByNotification(notification).value_or(ui::Rect());
    mainScrollViewPosShow(true);
}

void bus_tickets_SubmitOrder_ViewController::keyboardWillHide(const fnd::Notification&) { mainScrollViewPosShow(false); }

void bus_tickets_SubmitOrder_ViewController::mainScrollViewPosShow(bool show) {
    // The animation block holds the form weakly, and guard skips it if the form is gone.
    std::weak_ptr<ui::Responder> weak = weak_from_this();
    ui::View::animateWithDuration(kKeyboardSlide, base::guard(weak, [show](ui::Responder& responder) {
        auto& self = static_cast<bus_tickets_SubmitOrder_ViewController&>(responder);
        if (!show) {
            // Restores the scroll view's normal frame first, then places the submit button from
            // its height, in the same order as viewWillAppear.
            ViewControllerBusTickets::autoAdjustScrollView(self);
            self.updateSubmitBtnPosition();
            return;
        }
        const ui::Rect screen = ui::Screen::mainScreen().bounds();
        const double keyboard = self.currentKeyboardFrame_.size.height;
        // The lowest edge that must stay visible is the bottom of the count field: 262 + 64 + 5 +
        // 30 = 361 with the layout built above.
        const double needed = self.paymentContainerView_->frame().origin.y + 64 + self.txtCount_->frame().origin.y +
                              self.txtCount_->frame().size.height;
        const double available = screen.size.height - keyboard;
        // On a screen 480 high with a keyboard of 216 there are 264 points left, so the scroll
        // view moves up by 361 - 264 = 97. If the field already fits, nothing moves.
        if (available < needed) {
            self.srollViewContainer_->setFrame(
                ui::Rect(0, -(needed - available), screen.size.width, screen.size.height));
        }
    }));
}

// ---- passenger and sharing ----

void bus_tickets_SubmitOrder_ViewController::onPickPersonClicked(ui::Button&) {
    auto picker = bus_tickets_PickLinkPerson_ViewController::create();
    // The picker keeps its delegate as a weak pointer, so it does not hold the form alive.
    picker->setDelegate(std::static_pointer_cast<bus_tickets_PickLinkPerson_ViewControllerDelegate>(
        sharedFromThis<bus_tickets_SubmitOrder_ViewController>()));
    if (auto navigation = navigationController()) navigation->pushViewController(picker, ui::Animated::Yes);
}

void bus_tickets_SubmitOrder_ViewController::bus_tickets_PickLinkPerson_ViewControllerDidPicked(
    bus_tickets_PickLinkPerson_ViewController&) {
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(ui::Animated::Yes);
    // The picked passenger is read from OrderMgr and not from the picker passed in, which relies
    // on the picker storing its choice before it calls the delegate.
    populatePersonFields();
}

void bus_tickets_SubmitOrder_ViewController::onShareBtnClicked(ui::Button&) {
    QVShareCenter::getInstance()->presentSnsIconSheetView(
        sharedFromThis<ui::ViewController>(), kShareType, std::string(kShareTitle),
        base::format(kShareText, lblRoute_->text()), ui::Image::imageNamed(QVShareCenter::kDefaultImageName),
        std::nullopt);
}

// ---- submitting with the maker ----

bool bus_tickets_SubmitOrder_ViewController::validateFields() {
    // All three texts must be there, but their form is not examined. The first failing check shows
    // its alert and ends the validation, so the user sees one message at a time.
    if (txtName_->text().empty() || txtMobileNumber_->text().empty() || txtIDNumber_->text().empty()) {
        ViewControllerBusTickets::showAlert(kMissingPassenger);
        return false;
    }
    if (coach::integerValue(txtCount_->text()) == 0) {
        ViewControllerBusTickets::showAlert(kCountZero);
        return false;
    }
    return true;
}

void bus_tickets_SubmitOrder_ViewController::onSubmitClicked(ui::Button&) {
    if (!validateFields()) return;
    // Locked before anything is sent, so a second tap cannot start another order while the first
    // is on its way.
    setSubmitEnabled(false);
    if (!bus_tickets_CommonMgr::networkAvailable()) {
        // No request was made, so no answer will come to release the button; it is released here.
        setSubmitEnabled(true);
        ViewControllerBusTickets::showNetworkNotAvailableAlert();
        return;
    }
    const std::string userId = InforResource::signedInUserId();
    // The text "(null)" counts as signed out, just as an empty id does. The sign-in screen is
    // presented and this attempt ends; nothing here resumes the submission afterwards.
    if (userId.empty() || userId == "(null)") {
        auto signIn = ScreenTable::makeScreen(
            kSignInScreen, base::Dictionary{{"isComeFromTraffic", true}, {"backType", std::int64_t{0}}});
        kit::presentInNavigation(signIn, sharedFromThis<ui::ViewController>());
        return;
    }
    auto manager = bus_tickets_CoreMgr::instance();
    const auto bus = manager->currentBusNumber().value_or(bus_tickets_bus_number());
    std::weak_ptr<ui::Responder> weak = weak_from_this();
    // The passenger goes out as the book's id, so the texts in the fields are not part of this
    // request. The count is the accepted one from lblCount_. Values missing from the schedule are
    // sent as empty texts.
    QVHTTPTicketEngine::getInstance()->confirmOrderWithUID(
        userId, bus_tickets_OrderMgr::instance()->selectedPerson().personId.value_or(""),
        manager->selectedDstCode().value_or(""), bus.stopSiteCode.value_or(""), bus.stopSiteName.value_or(""),
        bus.startDate.value_or(""), bus.busNumber.value_or(""), lblCount_->text(),
        base::guard(weak, [](ui::Responder& screen, const auto&, const auto& reply) {
            static_cast<bus_tickets_SubmitOrder_ViewController&>(screen).confirmOrderArrived(reply);
        }),
        base::guard(weak, [](ui::Responder& screen, const auto&, const fnd::Error& error) {
            auto& self = static_cast<bus_tickets_SubmitOrder_ViewController&>(screen);
            // A failed request releases the button so that the user can try again.
            self.setSubmitEnabled(true);
            // The server's own message is preferred; if it is missing or not a text,
            // showCreateOrderFailure falls back to the general one.
            const std::string* message = error.userInfo.findString("errorMsg");
            self.showCreateOrderFailure(message ? std::optional<std::string>(*message) : std::nullopt);
        }));
}

void bus_tickets_SubmitOrder_ViewController::confirmOrderArrived(const std::optional<base::Value>& reply) {
    // Each step of the way down yields null when its level is missing or data is not a dictionary,
    // so the lookups below need no checks of their own.
    const base::Value* dataValue = reply ? reply->find("data") : nullptr;
    const base::Dictionary* data = dataValue ? dataValue->asDictionary() : nullptr;
    // Declared before the reference below, which may bind to it and needs it to live until the end
    // of the method.
    const base::Dictionary empty;
    const base::Dictionary& fields = data ? *data : empty;
    bus_tickets_order_center_orderdetail order;
    order.orderNumber = textOf(fields, "ordersn");
    order.orderTitle = textOf(fields, "ordertitle");
    // The reply has a single departure station, so it fills both this and startSite.
    order.fromSite = textOf(fields, "beginstation");
    order.startSite = textOf(fields, "beginstation");
    order.busNumber = shownTextOf(fields, "schedulecode");
    order.startDate = textOf(fields, "departdate");
    order.destName = textOf(fields, "endstation");
    order.startTime = textOf(fields, "departtime");
    // Parsing and formatting again gives the same text for a count sent as the number 2 or as the
    // text "2".
    const long tickets = coach::integerValue(textOf(fields, "ticketnum").value_or(""));
    order.totalTicket = base::format("%d", static_cast<int>(tickets));
    order.seatNumber = shownTextOf(fields, "seatno");
    // The fare is shown only when it is a text, while the amount counts a
    // number's value as well.
    order.price = shownTextOf(fields, "fullprice");
    // The fare times the tickets, both read in single precision.
    const float fare = static_cast<float>(coach::floatValue(textOf(fields, "fullprice").value_or("")));
    const float ticketCount = static_cast<float>(coach::floatValue(order.totalTicket.value_or("")));
    // Kept with two decimals: a fare of 45.5 for 2 tickets gives "91.00".
    order.totalPrice = base::format("%.2f", fare * ticketCount);
    // The passenger is taken from the form's fields, not from the reply.
    order.userName = txtName_->text();
    order.userIdCard = txtIDNumber_->text();
    order.userTell = txtMobileNumber_->text();
    order.status = 0;
    // Stored before the push, because the check screen gets no order handed to it in
    // pushCheckOrder().
    bus_tickets_CoreMgr::instance()->setMySelectedOrderDetail(order);
    pushCheckOrder();
}

void bus_tickets_SubmitOrder_ViewController::pushCheckOrder() {
    auto check = bus_tickets_CheckOrder_ViewController::create();
    // Must be set before the push, as the navigation controller looks at it while pushing.
    check->setHidesBottomBarWhenPushed(true);
    if (auto navigation = navigationController()) navigation->pushViewController(check, ui::Animated::Yes);
}

void bus_tickets_SubmitOrder_ViewController::showCreateOrderFailure(const std::optional<std::string>& message) {
    // An empty text says nothing either.
    ViewControllerBusTickets::showAlert(message && !message->empty() ? *message : std::string(kCreateFailed));
}

// ---- the operator path ----

void bus_tickets_SubmitOrder_ViewController::reloadServerTimeData() {
    std::weak_ptr<ui::Responder> weak = weak_from_this();
    // getServerTime() hands back its reply as a return value, so it runs on its own thread to keep
    // the main one free. The result returns to the main queue because finishRequestServerTimeData
    // touches the interface. The weak reference is all the thread holds of the form.
    rt::Thread::detach([weak] {
        auto reply = NewPublicNetWorkClass().getServerTime();
        rt::DispatchQueue::main()->async(base::guard(weak, [reply](ui::Responder& screen) {
            static_cast<bus_tickets_SubmitOrder_ViewController&>(screen).finishRequestServerTimeData(reply);
        }));
    });
}

void bus_tickets_SubmitOrder_ViewController::finishRequestServerTimeData(const std::optional<base::Value>& reply) {
    const base::Dictionary* fields = reply ? reply->asDictionary() : nullptr;
    // The reply counts only if errorCode reads "0" and errorMsg is present and empty. Any other
    // reply ends the check here without a message.
    if (!fields || describedText(*fields, "errorCode") != "0" || !describedText(*fields, "errorMsg").empty()) return;
    const base::Value* data = fields->find("data");
    const base::Value* time = data ? data->find("time") : nullptr;
    // The time is read as whole seconds since 1970.
    const auto serverTime = base::Date::fromTimeIntervalSince1970(
        static_cast<double>(coach::integerValue(time ? time->stringValue() : "")));
    const auto bus = bus_tickets_CoreMgr::instance()->currentBusNumber().value_or(bus_tickets_bus_number());
    // Uses the same normalizing calls as the trip card, so the departure compared is the one the
    // user sees for a new order.
    const auto departure = bus_tickets_CommonMgr::dateFromDisplayDate(
        bus_tickets_CommonMgr::normalizeBusDate(bus.startDate.value_or("")).value_or(""),
        bus_tickets_CommonMgr::normalizeBusTime(bus.startTime.value_or("")).value_or(""));
    // A departure that does not read counts as gone, as one at the server's
    // own moment does.
    if (departure && *departure > serverTime) {
        displayNextView();
        return;
    }
    ui::AlertView::create(ViewControllerBusTickets::kAlertTitle, std::string(kScheduleOutdated), {},
                          std::string(ViewControllerBusTickets::kAlertButton))
        ->show();
}

void bus_tickets_SubmitOrder_ViewController::displayNextView() {
    auto manager = bus_tickets_CoreMgr::instance();
    // The booking call below gets only a completion handler, so count and passenger have to be
    // placed in the manager before it.
    manager->setCurrentOrderedTickeCount(coach::integerValue(lblCount_->text()));
    manager->setCustomerName(txtName_->text());
    manager->setCustomerPhone(txtMobileNumber_->text());
    manager->setCustomerID(txtIDNumber_->text());
    std::weak_ptr<ui::Responder> weak = weak_from_this();
    // The answer goes to orderBooked(), or nowhere if the form has gone by then.
    manager->orderTicketsWithCompletionHander(
        base::guard(weak, [](ui::Responder& screen, const std::optional<std::string>& payload) {
            static_cast<bus_tickets_SubmitOrder_ViewController&>(screen).orderBooked(payload);
        }));
}

void bus_tickets_SubmitOrder_ViewController::orderBooked(const std::optional<std::string>& payload) {
    const auto model = bus_tickets_BaseCoreModel::initWithRawData(payload);
    const auto records = model.records();
    // No answer at all, or an answer without the booked order, books nothing.
    if (!payload || !model.success || records.empty()) {
        // No message is passed, so the general failure text is shown, and the button is released
        // for another try.
        showCreateOrderFailure(std::nullopt);
        setSubmitEnabled(true);
        return;
    }
    auto orderManager = bus_tickets_OrderMgr::instance();
    // The passenger becomes the favourite only once the booking has succeeded.
    orderManager->setFavoriteLinkPerson(orderManager->selectedPerson());
    // Only the first record is used; the check above ensures that there is one.
    const auto response = bus_tickets_orderticketresponse::initWithDictionary(records.front());
    auto manager = bus_tickets_CoreMgr::instance();
    // From now on viewWillAppear finds this response and, if it carries an order number, keeps
    // submit grey.
    manager->setCurrentOrderResponse(response);

    bus_tickets_order_center_orderdetail order;
    // Assigns only the part the order shares with the response. The lines below then add or
    // replace fields, so they have to come after it.
    static_cast<bus_tickets_orderticketresponse&>(order) = response;
    order.assuranceFee.reset();
    order.price = lblPrice_->text();
    // The accepted count gives both the total price and the ticket text, so the two cannot differ.
    const long count = coach::integerValue(lblCount_->text());
    // The exact amount: 2 × "45.5" is "91".
    order.totalPrice = bus_tickets_CoreMgr::fareTimesCount(lblPrice_->text(), count);
    order.totalTicket = base::format("%ld", count);
    order.userName = txtName_->text();
    order.userIdCard = txtIDNumber_->text();
    order.userTell = txtMobileNumber_->text();
    order.status = 0;
    // The check screen shows the order just booked.
    manager->setMySelectedOrderDetail(order);

    // Read here on the main thread and captured by value, like the order, so the background block
    // works on its own copies.
    const std::string userId = InforResource::signedInUserId();
    std::weak_ptr<ui::Responder> weak = weak_from_this();
    // createOrder returns its result directly, so it runs off the main thread, and the outcome is
    // brought back to the main queue for the interface.
    rt::DispatchQueue::global()->async([weak, order, userId] {
        const bool recorded = bus_tickets_OrderMgr::instance()->createOrder(order, userId);
        rt::DispatchQueue::main()->async(base::guard(weak, [recorded](ui::Responder& screen) {
            auto& self = static_cast<bus_tickets_SubmitOrder_ViewController&>(screen);
            // Released for both outcomes. When the user returns from the check screen,
            // viewWillAppear sets the button again from the stored response.
            self.setSubmitEnabled(true);
            if (!recorded) {
                self.showCreateOrderFailure(std::nullopt);
                return;
            }
            // Reached only when the order was recorded; the check screen then shows the order
            // stored above.
            self.pushCheckOrder();
        }));
    });
}
