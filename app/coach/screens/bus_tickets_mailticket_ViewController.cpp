/*
 * Builds a one-form screen in code, fills it from a stored order, and turns a tap on the send
 * button into one request and one alert. The labels are made at load and filled at each
 * appearance, so an order set before the screen appears is the one shown. A tap runs the address
 * check, starts the spinner, copies what the request needs and hands the copies to a worker. The
 * result comes back through mailAnswered, which stops the spinner and chooses between staying and
 * popping.
 */
#include "app/coach/screens/bus_tickets_mailticket_ViewController.h"

#include <regex>

#include "app/account/record/InforResource.h"
#include "app/coach/base/ViewControllerBusTickets.h"
#include "app/coach/base/bus_tickets_AlertView.h"
#include "app/coach/core/bus_tickets_OrderMgr.h"
#include "app/coach/screens/CoachOrderLook.h"
#include "app/coach/screens/CoachSignIn.h"
#include "platform/base/Guard.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/textinput/TextField.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

std::shared_ptr<bus_tickets_mailticket_ViewController> bus_tickets_mailticket_ViewController::create() {
    // The constructor is protected, so std::make_shared could not reach it. The object must be
    // owned by a shared_ptr, because sharedFromThis and weak_from_this are used later.
    return std::shared_ptr<bus_tickets_mailticket_ViewController>(new bus_tickets_mailticket_ViewController());
}

std::string bus_tickets_mailticket_ViewController::navBarBGImageName() {
    return coach::orderBarImage(wantsFullScreen(), "bus_tickets_navbar_bg_alt.png");
}

void bus_tickets_mailticket_ViewController::viewDidLoad() {
    bus_tickets_BaseViewController::viewDidLoad();
    view()->setBackgroundColor(ui::Color::grey255(230));
    auto ticket = coach::orderCard("ticketCard", ui::Rect(10, 10, 300, 100));
    view()->addSubview(ticket);
    lblTicketNumber_ = coach::addCaptionedValue(*ticket, "出行单号", "lblTicketNumber", 5);
    lblTicketAmount_ = coach::addCaptionedValue(*ticket, "票       价", "lblTicketAmount", 35);
    lblTicketCount_ = coach::addCaptionedValue(*ticket, "购票张数", "lblTicketCount", 65);
    // With a height of 0 this view takes no room, which is why the mail card can start at the same
    // y of 120. Given a height, it would share that space with the card.
    imgViewBarcode_ = ui::ImageView::create(ui::Rect(20, 120, 280, 0));
    imgViewBarcode_->setName("imgViewBarcode");
    view()->addSubview(imgViewBarcode_);

    auto mail = coach::orderCard("mailCard", ui::Rect(10, 120, 300, 44));
    view()->addSubview(mail);
    txtMail_ = coach::orderField("txtMail", ui::Rect(14, 0, 272, 44), "请输入邮箱地址");
    txtMail_->setKeyboardType(ui::KeyboardType::EmailAddress);
    // Without this the keyboard could capitalise the first letter, and the address check would let
    // it through, since its pattern accepts capitals.
    txtMail_->setAutocapitalizationType(ui::TextAutocapitalizationType::None);
    mail->addSubview(txtMail_);
    btnSend_ = coach::orderButton("btnSend", ui::Rect(10, 180, 300, 44), "发送");
    btnSend_->addTarget(sharedFromThis<bus_tickets_mailticket_ViewController>(),
                        &bus_tickets_mailticket_ViewController::onSendMailClicked, ui::ControlEvent::TouchUpInside);
    view()->addSubview(btnSend_);

    const coach::Spinner spinner = coach::placeHiddenSpinner(view());
    imgSpinner_ = spinner.wheel;
    spinnerShadow_ = spinner.shadow;
}

void bus_tickets_mailticket_ViewController::viewDidUnload() {
    // orderDetail_ is kept when the views go, so a later load and appearance can fill new labels
    // from it.
    bus_tickets_BaseViewController::viewDidUnload();
    lblTicketNumber_.reset();
    lblTicketAmount_.reset();
    lblTicketCount_.reset();
    txtMail_.reset();
    imgViewBarcode_.reset();
    btnSend_.reset();
    imgSpinner_.reset();
    spinnerShadow_.reset();
}

void bus_tickets_mailticket_ViewController::viewWillAppear(bool animated) {
    bus_tickets_BaseViewController::viewWillAppear(animated);
    // Both calls write to labels without a null check, so viewDidLoad must have run first.
    generateBarcode();
    updateTicketInfo();
}

void bus_tickets_mailticket_ViewController::generateBarcode() {
    // A missing order and an order without a travel number both give an empty label, which also
    // clears text left from an earlier appearance.
    lblTicketNumber_->setText(orderDetail_ ? orderDetail_->travelNumber.value_or("") : "");
}

void bus_tickets_mailticket_ViewController::updateTicketInfo() {
    // One ticket's fare, whatever the count.
    lblTicketAmount_->setText(orderDetail_ ? orderDetail_->price.value_or("") : "");
    lblTicketCount_->setText(orderDetail_ ? orderDetail_->totalTicket.value_or("") : "");
}

bool bus_tickets_mailticket_ViewController::isMailAddress(std::string_view text) {
    // Built on the first call and reused, as compiling a regex is costly. In a domain such as
    // a.b.com the middle part takes "a.b" and the ending "com"; an ending of one letter or of five
    // fails, and so does empty text.
    static const std::regex pattern(kMailPattern);
    return std::regex_match(text.begin(), text.end(), pattern);
}

bool bus_tickets_mailticket_ViewController::validMailInput() {
    if (isMailAddress(txtMail_->text())) return true;
    ViewControllerBusTickets::showAlert(kBadAddress);
    return false;
}

void bus_tickets_mailticket_ViewController::onSendMailClicked() {
    // Leaving here comes before the spinner starts, so a refused address has nothing to stop.
    if (!validMailInput()) return;
    ViewControllerBusTickets::startSpin(*this, imgSpinner_, spinnerShadow_);
    // The order shown is the one mailed, on either road into the detail.
    const auto orderId = orderDetail_ ? orderDetail_->orderNumber : std::nullopt;
    const std::string userId = InforResource::signedInUserId();
    const std::string address = txtMail_->text();
    // The work captures copies of the three values and not the screen, so later edits to the field
    // cannot change a request under way.
    coach::onWorker<bus_tickets_mailticket_ViewController, bool>(
        *this,
        [userId, orderId, address] {
            return bus_tickets_OrderMgr::instance()->sendmailWithUserId(userId, orderId, address);
        },
        [](bus_tickets_mailticket_ViewController& self, bool sent) { self.mailAnswered(sent); });
}

void bus_tickets_mailticket_ViewController::mailAnswered(bool sent) {
    // Stopped ahead of the branch, so that success and failure both end the spin begun by the tap.
    ViewControllerBusTickets::stopSpin(*this, imgSpinner_, spinnerShadow_);
    if (!sent) {
        ViewControllerBusTickets::showAlert(kNotSent);
        return;
    }
    // The alert's callback gets a weak pointer, so an open alert does not keep the screen alive.
    // The downcast inside is valid because the pointer was taken from this very object.
    std::weak_ptr<ui::Responder> weak = weak_from_this();
    ViewControllerBusTickets::showAlert(kSent, base::guard(weak, [](ui::Responder& screen) {
                                            auto& self = static_cast<bus_tickets_mailticket_ViewController&>(screen);
                                            // The controller can be null if the screen has left
                                            // its navigation stack by the time the callback runs.
                                            if (auto navigation = self.navigationController()) {
                                                navigation->popViewControllerAnimated(ui::Animated::Yes);
                                            }
                                        }));
}
