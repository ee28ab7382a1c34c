/*
 * Asks for an SMS code, has the typed code checked and hands an accepted one to the questions
 * step. viewDidLoad builds the frame, a serial queue and the form. From there getCode sends its
 * request through that queue, while nextStep checks the code on a detached thread and returns to
 * the main queue, where codeChecked shows an error or pushes the next screen. The phone number
 * should be set before the view loads, since the hint is composed while the form is built.
 */
#include "app/account/signin/security/SeekBackPassWord.h"

#include "app/account/signin/AccountReplyValues.h"
#include "app/account/signin/security/PayCodeRequest.h"
#include "app/account/signin/security/SeekBackQuesViewController.h"
#include "app/kit/frame/BaseScreenBuilders.h"
#include "app/kit/frame/FrameMetrics.h"
#include "platform/base/Format.h"
#include "platform/base/Guard.h"
#include "platform/runloop/Dispatch.h"
#include "platform/runloop/OperationQueue.h"
#include "platform/runloop/Thread.h"
#include "platform/sdk/analytics/AppAnalytics.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/Label.h"

namespace {

// The masked number takes the place of %@.
constexpr const char* kSeekCodeHintFormat = "请输入手机%@收到的短信验证码";
constexpr const char* kSeekCodeReadyTitle = " 获取验证码";
// The form rests right under the bar.
constexpr double kSeekFormTop = 50;

}  // namespace

std::shared_ptr<SeekBackPassWord> SeekBackPassWord::init() {
    // The constructor is protected, so std::make_shared could not call it. No view exists yet; the
    // form and the queue come with viewDidLoad.
    return std::shared_ptr<SeekBackPassWord>(new SeekBackPassWord());
}

// ---- loading ----

void SeekBackPassWord::viewDidLoad() {
    kit::BaseScreen::viewDidLoad();
    kit::adoptStatusBarOffset(*this);
    auto back = account_frame::buildPayPasswordFrame(*view(), kTitle);
    if (kit::statusBarOverlaps()) account_frame::addStatusBarStrip(*view());
    back->addTarget(weakSelf().lock(), &SeekBackPassWord::back, ui::ControlEvent::TouchUpInside);
    operationQueue_ = rt::OperationQueue::create();
    // With one operation at a time, code requests run one after another, never side by side.
    operationQueue_->setMaxConcurrentOperationCount(1);

    // The form spans the screen's width, as the later steps' forms do, and
    // reaches down to the bottom of the view (whose bounds start 20 points
    // higher from system 7).
    const double width = kit::screenWidth();
    const double height = view()->bounds().size.height;
    const double bottom = view()->bounds().maxY();
    // For bounds from -20 with height 568, the bottom is 548 and the form 498 high; its content is
    // 568 - 43 = 525, which leaves 27 points to scroll.
    auto form = ui::ScrollView::create(ui::Rect(0, kSeekFormTop, width, bottom - kSeekFormTop));
    form->setName("scrollView");
    form->setContentSize(ui::Size(width, height - 43));
    // Index 0 puts the form behind the views already added, so scrolled content passes under them.
    view()->insertSubviewAtIndex(form, 0);
    buildForm(*form);
}

void SeekBackPassWord::viewWillAppear(bool animated) {
    kit::BaseScreen::viewWillAppear(animated);
    // Begin and end use the same className(), which pairs them as one page view.
    sdk::AppAnalytics::beginLogPageView(className());
}

void SeekBackPassWord::viewWillDisappear(bool animated) {
    kit::BaseScreen::viewWillDisappear(animated);
    sdk::AppAnalytics::endLogPageView(className());
}

void SeekBackPassWord::buildForm(ui::View& form) {
    auto self = weakSelf().lock();
    codeField_ = ui::TextField::create(ui::Rect(85, 3, 112, 37));
    codeField_->setName("checkCodeField");
    codeField_->setKeyboardType(ui::KeyboardType::PhonePad);
    codeField_->setReturnKeyType(ui::ReturnKeyType::Done);
    codeField_->setDelegate(std::weak_ptr<ui::TextFieldDelegate>(weakSelf()));
    account_frame::addBandRow(form, 15, 200, "验证码", codeField_, false);

    codeButton_ = ui::Button::create(ui::Rect(230, 15, 70, 43));
    codeButton_->setName("checkCodeBtn");
    codeButton_->setBackgroundColor(ui::Color::grey255(203));
    codeButton_->setTitle(kSeekCodeReadyTitle, ui::ControlState::Normal);
    codeButton_->setTitleColor(ui::Color::whiteColor(), ui::ControlState::Normal);
    codeButton_->titleLabel()->setFont(ui::Font::boldSystemFontOfSize(12));
    codeButton_->addTarget(self, &SeekBackPassWord::getCode, ui::ControlEvent::TouchUpInside);
    form.addSubview(codeButton_);
    // The countdown is the screen's: a form built again (after a memory
    // warning) goes on counting on its own button.
    if (countdown_) {
        countdown_->setButton(codeButton_);
    } else {
        countdown_ = std::make_unique<VerificationCodeCountdown>(
            codeButton_,
            VerificationCodeCountdown::Titles{VerificationCodeCountdown::kReadyTitle, "%d秒后重发", false, 12});
    }

    codeMessage_ = ui::Label::create(ui::Rect(20, 62, 290, 30));
    codeMessage_->setName("message_vercode");
    codeMessage_->setTextColor(ui::Color::grey255(203));
    codeMessage_->setFont(ui::Font::systemFontOfSize(13));
    // A missing number is masked as an empty string. If the mask comes back empty, the label stays
    // blank instead of showing a hint with a gap.
    const std::string masked = account_frame::maskedMobileNumber(mobilePhone_.value_or(""));
    if (!masked.empty()) codeMessage_->setText(base::format(kSeekCodeHintFormat, masked));
    form.addSubview(codeMessage_);

    nextButton_ = account_frame::addSubmitButton(form, ui::Rect(20, 110, 280, 43), "下一步");
    nextButton_->setBackgroundColor(ui::Color::rgb255(87, 189, 230));
    nextButton_->addTarget(self, &SeekBackPassWord::nextStep, ui::ControlEvent::TouchUpInside);
}

// ---- the code ----

void SeekBackPassWord::getCode() {
    // The number is read at each tap, so one set after loading is used here although the hint
    // still shows the earlier one.
    pay_code::requestCode(*this, weakSelf(), mobilePhone_.value_or(""), *operationQueue_);
}

void SeekBackPassWord::nextStep() {
    // The text is copied before the thread starts. The thread never touches the field, and the
    // next step receives the very code that was checked, even if the user has typed on meanwhile.
    const std::string code = codeField_->text();
    if (code.empty()) {
        requestError(kMissingCodeMessage);
        return;
    }
    // A thread of its own keeps the check from waiting behind a code request on operationQueue_.
    // It captures the screen weakly, so a slow reply does not keep a closed screen alive.
    rt::Thread::detach([weak = weakSelf(), number = mobilePhone_, code] {
        auto reply = GetUserCenterData().getCheckVerifycode(number, code);
        // Views and navigation belong to the main thread, so the reply is moved there before
        // codeChecked sees it.
        rt::DispatchQueue::main()->async(base::guard(
            weak, [reply = std::move(reply), code](SeekBackPassWord& self) { self.codeChecked(reply, code); }));
    });
}

void SeekBackPassWord::codeChecked(const GetUserCenterData::Reply& reply, const std::string& code) {
    // Two failures are told apart: no reply shows kNoReplyMessage, a refusal shows the server's
    // own text. A refusal without text opens the panel with an empty message.
    if (!account_reply::succeededWithZeroCode(reply)) {
        requestError(reply ? account_reply::messageOf(reply).value_or("") : std::string(kNoReplyMessage));
        return;
    }
    auto questions = SeekBackQuesViewController::init();
    // Set before the push, so the next screen already holds the code when its view loads.
    questions->setCheckCode(code);
    if (auto navigation = navigationController()) navigation->pushViewController(questions, ui::Animated::Yes);
}

bool SeekBackPassWord::textFieldShouldReturn(ui::TextField& field) {
    field.resignFirstResponder();
    return true;
}

// ---- leaving and the error panel ----

void SeekBackPassWord::back() {
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(ui::Animated::Yes);
}

void SeekBackPassWord::requestError(const std::string& message) {
    // With 50 points on the left and a width of 220, the panel is centred on a 320-point screen.
    // The screen passes itself as the weak delegate.
    errorPanel_.show(*view(), ui::Rect(50, 180, 220, 150), kErrorTitle, message,
                     std::weak_ptr<showErrorDelegate>(weakSelf()));
}

// Only fades the error panel out; the navigation stack is left as it is.
void SeekBackPassWord::backToMainUI() { errorPanel_.fadeOut(); }
