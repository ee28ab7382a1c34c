/*
 * Builds the first registration step and runs its two server calls: getCode asks for a code, goOn
 * has number and code checked together. viewDidLoad has to come first, as it makes the queue, the
 * fields, the code button and the countdown that the other methods use. Each call copies the field
 * texts, waits for the server away from the main thread and returns through a guarded block to
 * codeRequestAnswered or codeCheckAnswered. In both, success needs an "errorMsg" that is present
 * and empty; a missing one counts as failure. After a good check openForm hands the values on to
 * the registration form.
 */
#include "app/account/signin/RegisterOneViewController.h"

#include "app/account/signin/AccountReplyValues.h"
#include "app/account/signin/UserRegisterViewController.h"
#include "app/kit/frame/BaseScreenBuilders.h"
#include "app/kit/frame/FrameMetrics.h"
#include "app/kit/frame/QVAlertView.h"
#include "app/kit/nav/BrwWebViewController.h"
#include "app/network/ServerSettings.h"
#include "platform/base/Guard.h"
#include "platform/runloop/Dispatch.h"
#include "platform/runloop/OperationQueue.h"
#include "platform/runloop/Thread.h"
#include "platform/sdk/analytics/AppAnalytics.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/gestures/GestureRecognizer.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace {

constexpr const char* kPhoneStepTitle = "注册";
constexpr const char* kTermsText = "已阅读并同意使用条款及隐私政策";

ui::Color fieldTextColour() { return ui::Color::rgb255(62, 62, 62); }

// The alert "提示" with one "确定" button, over whatever is in front.
void showNotice(std::optional<std::string> message) {
    // The message may be nothing: codeRequestAnswered passes it on that way when there was no
    // reply or the reply held no message text.
    QVAlertView::showWithTitle("提示", std::move(message), nullptr, std::nullopt, "确定");
}

// The text of the reply's "errorMsg", or nothing when it is no text.
std::optional<std::string> replyMessage(const base::Dictionary& reply) {
    // Nothing and empty text must stay apart: both callers take empty text as success and nothing
    // as failure.
    return account_reply::textOf(reply.find("errorMsg"));
}

// Type "1" gives the 微信 text and "2" the 微博 text. Everything else gives the QQ text, an unset type
// included, because an empty optional equals no string.
std::string socialFailureMessage(const std::optional<std::string>& bindType) {
    if (bindType == "1") return "微信 注册失败";
    if (bindType == "2") return "微博 注册失败";
    return "QQ 注册失败";
}

}  // namespace

std::shared_ptr<RegisterOneViewController> RegisterOneViewController::init() {
    // The constructor is protected, so std::make_shared could not reach it. The screen must be
    // owned by a shared_ptr from the start, since sharedFromThis is used throughout.
    return std::shared_ptr<RegisterOneViewController>(new RegisterOneViewController());
}

// ---- the views ----

void RegisterOneViewController::viewDidLoad() {
    kit::BaseScreen::viewDidLoad();
    kit::adoptStatusBarOffset(*this);
    // Each form the screen builds starts with the terms agreed, its box
    // ticked.
    haveRead_ = 2;
    // With a limit of one, code requests go out one after another. The queue is made before the
    // form, so it is there when the get-code button can first be tapped.
    operationQueue_ = rt::OperationQueue::create();
    operationQueue_->setMaxConcurrentOperationCount(1);
    view()->setBackgroundColor(ui::Color::grey255(239));
    buildForm();
    account_frame::addStatusBarStrip(*view());
    auto back = account_frame::buildTitleBar(*view(), kPhoneStepTitle, "Public-BackBtn.png");
    // The same picture when pressed.
    back->setBackgroundImage(ui::Image::imageNamed("Public-BackBtn.png"), ui::ControlState::Highlighted);
    back->addTarget(sharedFromThis<RegisterOneViewController>(), &RegisterOneViewController::back,
                    ui::ControlEvent::TouchUpInside);
}

void RegisterOneViewController::viewWillAppear(bool animated) {
    kit::BaseScreen::viewWillAppear(animated);
    // Begin and end must be given the same page name, so both take it from className().
    sdk::AppAnalytics::beginLogPageView(className());
}

void RegisterOneViewController::viewWillDisappear(bool animated) {
    kit::BaseScreen::viewWillDisappear(animated);
    sdk::AppAnalytics::endLogPageView(className());
}

void RegisterOneViewController::buildForm() {
    auto self = sharedFromThis<RegisterOneViewController>();
    const double width = kit::screenWidth();
    // addFieldRow and addField put their views into scrollView_, so it has to be set before the
    // first row is added.
    scrollView_ = account_frame::addFormScrollView(*view(), std::weak_ptr<ui::ScrollViewDelegate>(self));

    // The white row goes in before its field, which it would otherwise cover. On a screen 320 wide
    // the row spans x 10 to 310, the field 20 to 280 and the clear button 275 to 296, so the
    // button overlaps the field's last 5 points and is added after it.
    addFieldRow(ui::Rect(10, 20, width - 20, 45));
    userPhone_ = addField(ui::Rect(20, 20, width - 60, 45), "请填写手机号码", ui::ReturnKeyType::Next);
    userPhone_->setName("userPhone");
    userPhone_->setFont(ui::Font::systemFontOfSize(18));
    userPhone_->setTextColor(fieldTextColour());
    auto clear = ui::Button::create(ui::Rect(width - 45, 30, 21, 21));
    clear->setName("clearPhone");
    clear->setImage(ui::Image::imageNamed("User_codeClear.png"), ui::ControlState::Normal);
    clear->addTarget(self, &RegisterOneViewController::clearPhone, ui::ControlEvent::TouchUpInside);
    scrollView_->addSubview(clear);

    addFieldRow(ui::Rect(10, 80, 180, 45));
    securityCode_ = addField(ui::Rect(20, 80, 160, 45), "请输入验证码", ui::ReturnKeyType::Done);
    securityCode_->setName("securityCode");

    codeButton_ = ui::Button::create(ui::Rect(width - 110, 80, 100, 45));
    codeButton_->setName("getCode");
    codeButton_->setBackgroundColor(ui::Color::lightGrayColor());
    codeButton_->setTitle(VerificationCodeCountdown::kReadyTitle, ui::ControlState::Normal);
    codeButton_->setTitleColor(ui::Color::whiteColor(), ui::ControlState::Normal);
    codeButton_->titleLabel()->setFont(ui::Font::systemFontOfSize(16));
    codeButton_->addTarget(self, &RegisterOneViewController::getCode, ui::ControlEvent::TouchUpInside);
    scrollView_->addSubview(codeButton_);
    // The countdown is the screen's: a form built again (after a memory
    // warning) goes on counting on its own button.
    if (countdown_) {
        countdown_->setButton(codeButton_);
    } else {
        countdown_ = std::make_unique<VerificationCodeCountdown>(codeButton_);
    }

    auto next = ui::Button::create(ui::Rect(10, 150, width - 20, 50));
    next->setName("下一步");
    next->setBackgroundColor(kit::houseBlue());
    next->setTitle("下一步", ui::ControlState::Normal);
    next->setTitleColor(ui::Color::whiteColor(), ui::ControlState::Normal);
    next->addTarget(self, &RegisterOneViewController::goOn, ui::ControlEvent::TouchUpInside);
    scrollView_->addSubview(next);

    btnBrowse_ = ui::ImageView::create(ui::Rect(15, 213, 20, 20));
    btnBrowse_->setName("btn_browse");
    // The ticked picture must agree with haveRead_, which viewDidLoad has set back to 2 before the
    // form is built.
    btnBrowse_->setImage(ui::Image::imageNamed("btn_check-on.png"));
    btnBrowse_->setUserInteractionEnabled(true);
    btnBrowse_->addGestureRecognizer(ui::TapGestureRecognizer::create(self, &RegisterOneViewController::toggleTerms));
    scrollView_->addSubview(btnBrowse_);

    auto terms = ui::Label::create(ui::Rect(45, 215, width - 60, 16));
    terms->setName("terms");
    terms->setText(kTermsText);
    terms->setFont(ui::Font::systemFontOfSize(13));
    terms->setTextColor(kit::houseBlue());
    terms->setUserInteractionEnabled(true);
    terms->addGestureRecognizer(ui::TapGestureRecognizer::create(self, &RegisterOneViewController::openTerms));
    scrollView_->addSubview(terms);
}

std::shared_ptr<ui::View> RegisterOneViewController::addFieldRow(const ui::Rect& frame) {
    auto row = ui::View::create(frame);
    row->setBackgroundColor(ui::Color::whiteColor());
    row->layer().setBorderWidth(1);
    row->layer().setBorderColor(ui::Color::grey255(226));
    row->layer().setCornerRadius(5);
    scrollView_->addSubview(row);
    return row;
}

std::shared_ptr<ui::TextField> RegisterOneViewController::addField(const ui::Rect& frame, const char* placeholder,
                                                                   ui::ReturnKeyType key) {
    auto field = ui::TextField::create(frame);
    field->setPlaceholder(placeholder);
    field->setReturnKeyType(key);
    // The screen is the delegate of both fields, so the delegate methods compare addresses to tell
    // which one is being edited.
    field->setDelegate(std::weak_ptr<ui::TextFieldDelegate>(sharedFromThis<RegisterOneViewController>()));
    scrollView_->addSubview(field);
    return field;
}

// ---- editing ----

bool RegisterOneViewController::shouldChangeCharactersInRange(ui::TextField& field, base::Range range,
                                                              const std::string& replacement) {
    if (&field != userPhone_.get()) return true;
    // Typing stops after the 11th character; deleting and replacing go on.
    if (range.length == 0 && !replacement.empty() && range.location >= kPhoneLength) return false;
    // An edit at the 11th character hints that the number is complete,
    // unless it deletes that character.
    const bool complete = range.location == kPhoneLength - 1 && range.length != 1;
    // Typing the 11th character comes in as location 10, length 0 and gives blue. Deleting it is
    // location 10, length 1 and gives grey, as does an edit at any other place. Only the colour
    // changes here; getCode does not look at it.
    codeButton_->setBackgroundColor(complete ? kit::houseBlue() : ui::Color::lightGrayColor());
    return true;
}

bool RegisterOneViewController::textFieldShouldReturn(ui::TextField& field) {
    if (&field == userPhone_.get()) securityCode_->becomeFirstResponder();
    return true;
}

void RegisterOneViewController::scrollViewDidEndDecelerating(ui::ScrollView&) {
    // The form gets the area from formTop() down to the view's bottom edge: with a top of 64 in a
    // view 568 high, its height is 504.
    const double top = account_frame::formTop();
    account_frame::moveFormScrollView(scrollView_, top, view()->bounds().size.height - top);
    endEditing();
}

void RegisterOneViewController::endEditing() {
    userPhone_->resignFirstResponder();
    securityCode_->resignFirstResponder();
}

void RegisterOneViewController::clearPhone() { userPhone_->setText(""); }

// ---- the code request ----

void RegisterOneViewController::getCode() {
    userPhone_->resignFirstResponder();
    const std::string phone = userPhone_->text();
    if (phone.empty()) {
        showMessage(kEmptyPhoneForCodeMessage);
        return;
    }
    // Started before the request goes out, so the button is already held while the server is being
    // asked. An empty number has returned above and costs the user no countdown.
    countdown_->start();
    // The block runs off the main thread, so it carries a copy of the number instead of reading
    // the field, and a weak pointer so that a slow request does not keep a closed screen alive.
    operationQueue_->addOperationWithBlock([weak = weakSelf(), phone] {
        GetUserCenterData client;
        auto reply = client.getverifycode(phone);
        rt::DispatchQueue::main()->async(base::guard(
            weak, [reply = std::move(reply)](RegisterOneViewController& self) { self.codeRequestAnswered(reply); }));
    });
}

void RegisterOneViewController::codeRequestAnswered(const GetUserCenterData::Reply& reply) {
    const std::optional<std::string> message = reply ? replyMessage(*reply) : std::nullopt;
    // Empty text means the code was sent, so the countdown runs on and nothing is said. No reply,
    // a reply without message text and a reply with a real message all go on to the reset.
    if (message && message->empty()) return;
    // Not sent: the user may ask again at once.
    countdown_->reset();
    showNotice(message);
}

// ---- the code check ----

void RegisterOneViewController::goOn() {
    // The tests run in the order number, code, terms, and the first that fails ends the method.
    // With both fields empty the user sees only the message about the number.
    const std::string phone = userPhone_->text();
    const std::string code = securityCode_->text();
    if (phone.empty()) {
        showMessage(kEmptyPhoneMessage);
        return;
    }
    if (code.empty()) {
        showMessage(kEmptyCodeMessage);
        return;
    }
    endEditing();
    // An even count means agreed. The count starts at 2; one tap on the box makes it 3 and stops
    // here, a second makes it 4 and passes.
    if (haveRead_ % 2 != 0) {
        showNotice(kTermsNotReadMessage);
        return;
    }
    // Number and code are copied and travel on with the reply, so the form opens with the pair the
    // server checked even if the fields were edited meanwhile.
    rt::Thread::detach([weak = weakSelf(), phone, code] {
        GetUserCenterData client;
        auto reply = client.getCheckVerifycode(phone, code);
        rt::DispatchQueue::main()->async(
            base::guard(weak, [reply = std::move(reply), phone, code](RegisterOneViewController& self) {
                self.codeCheckAnswered(reply, phone, code);
            }));
    });
}

void RegisterOneViewController::codeCheckAnswered(const GetUserCenterData::Reply& reply, const std::string& phone,
                                                  const std::string& code) {
    if (!reply) {
        showMessage(kNoReplyMessage);
        return;
    }
    // A refusal is a non-zero "errorCode" or a message: a reply that carries
    // no code reads as code 0.
    const base::Value* errorCode = reply->find("errorCode");
    const bool codeZero = errorCode == nullptr || errorCode->intValue() == 0;
    const std::optional<std::string> message = replyMessage(*reply);
    // Code 0 with "errorMsg" "" opens the form. Code 0 with a message text, code 5 with "", and
    // code 0 without "errorMsg" are all refused.
    if (codeZero && message && message->empty()) {
        openForm(phone, code);
        return;
    }
    // The user gets this fixed text; the server's own message only decides the outcome.
    showNotice(kRejectedMessage);
}

void RegisterOneViewController::openForm(const std::string& phone, const std::string& code) {
    auto form = UserRegisterViewController::init();
    form->setAccountName(phone);
    form->setAccountCode(code);
    form->setHaveRead(haveRead_);
    // Both social values stay unset unless the opener gave them, and are passed on either way.
    form->setOpen_id(openId_);
    form->setBind_type(bindType_);
    form->setIsComeFromTraffic(isComeFromTraffic_);
    if (isComeFromTraffic_) {
        presentViewController(form, ui::Animated::Yes);
        return;
    }
    if (auto navigation = navigationController()) navigation->pushViewController(form, ui::Animated::Yes);
}

// ---- terms, leaving and the message panel ----

void RegisterOneViewController::toggleTerms() {
    // Each tap flips the count between even and odd. The picture is chosen after the step, so
    // going from 2 to 3 shows the box unticked.
    ++haveRead_;
    btnBrowse_->setImage(ui::Image::imageNamed(haveRead_ % 2 == 0 ? "btn_check-on.png" : "btn_check-off.png"));
}

void RegisterOneViewController::openTerms() {
    // The page is presented in a navigation controller of its own, so this screen stays beneath it
    // with its fields as they were.
    auto page =
        BrwWebViewController::initWithAddress(ServerSettings::value(ServerSettings::kOldHost) + kAgreementPath);
    page->setIs_come_where(3);
    page->setSelectBool(true);
    presentViewController(ui::NavigationController::create(page), ui::Animated::Yes);
}

void RegisterOneViewController::back() {
    if (isComeFromThirdLogin_) {
        // Said over whatever is in front once this screen has gone.
        rt::DispatchQueue::main()->asyncAfter(kSocialFailureDelay,
                                              [message = socialFailureMessage(bindType_)] { showNotice(message); });
    }
    // Leaving mirrors openForm: the same flag that makes the form presented makes this screen
    // dismiss itself, and otherwise it is popped.
    if (isComeFromTraffic_) {
        dismissViewControllerAnimated(ui::Animated::Yes);
        return;
    }
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(ui::Animated::Yes);
}

void RegisterOneViewController::showMessage(const std::string& message) {
    // The panel lies inside this screen's view, unlike the alert of showNotice. It keeps 50 points
    // free on each side, so it is 220 wide on a screen of 320. The screen goes in as a weak
    // pointer because it owns the panel; a strong one kept there would form a cycle.
    errorPanel_.show(*view(), ui::Rect(50, 180, kit::screenWidth() - 100, 150), kErrorTitle, message,
                     std::weak_ptr<showErrorDelegate>(sharedFromThis<RegisterOneViewController>()));
}

// Leaves no screen, whatever the name suggests: it only fades out the panel that showMessage put
// up.
void RegisterOneViewController::backToMainUI() { errorPanel_.fadeOut(); }
