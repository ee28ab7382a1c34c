/*
 * Runs a pay password form with an SMS code: local checks, then one request on a detached thread,
 * whose answer returns over the main queue. Two paths share the screen: the code button hands its
 * request to the serial queue made in viewDidLoad, while the ok button starts a thread, so neither
 * waits for the other. The form is a scroll view that is moved up while its lower fields are
 * edited and put back to its rest position when editing ends by Return in the last field or by a
 * scroll.
 */
#include "app/account/signin/security/ChangePayPasswordViewController.h"

#include <algorithm>

#include "app/account/record/InforResource.h"
#include "app/account/signin/AccountReplyValues.h"
#include "app/account/signin/security/PayCodeRequest.h"
#include "app/account/signin/security/PayPasswordRule.h"
#include "app/kit/frame/BaseScreenBuilders.h"
#include "app/kit/frame/FrameMetrics.h"
#include "platform/base/Format.h"
#include "platform/base/Guard.h"
#include "platform/runloop/Dispatch.h"
#include "platform/runloop/OperationQueue.h"
#include "platform/runloop/Thread.h"
#include "platform/sdk/analytics/AppAnalytics.h"
#include "platform/sdk/toast/Toast.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/Label.h"

namespace {

constexpr const char* kChangeHint = "字母、数字、及符号组成的6-20位半角字符，注意区分大小写。";
constexpr const char* kCodeSentFormat = "请输入手机%@收到的短信验证码";
constexpr const char* kCodeReadyTitle = " 获取验证码";
// Tops of the raised form, in the coordinates of the screen's view. From a rest top of 50 they
// lift it by 70 and 120 points, which puts the new password row (78) at 58, the confirmation (133)
// at 113 and the code row (191) at 121.
constexpr double kNewPasswordEditingTop = -20;
constexpr double kCodeEditingTop = -70;

ui::Color codeButtonGrey() { return ui::Color::grey255(203); }

}  // namespace

std::shared_ptr<ChangePayPasswordViewController> ChangePayPasswordViewController::init() {
    // The protected constructor rules out std::make_shared. Shared ownership must be in place
    // before viewDidLoad, which registers the screen as target and delegate through weakSelf().
    return std::shared_ptr<ChangePayPasswordViewController>(new ChangePayPasswordViewController());
}

ChangePayPasswordViewController::~ChangePayPasswordViewController() {
    // The queue is made in viewDidLoad, so a screen whose view never loaded has none to cancel.
    if (operationQueue_) operationQueue_->cancelAllOperations();
}

// ---- loading ----

void ChangePayPasswordViewController::viewDidLoad() {
    kit::BaseScreen::viewDidLoad();
    kit::adoptStatusBarOffset(*this);
    if (auto navigation = navigationController()) navigation->setNavigationBarHidden(true);
    auto back = account_frame::buildPayPasswordFrame(*view(), kTitle);
    back->addTarget(weakSelf().lock(), &ChangePayPasswordViewController::back, ui::ControlEvent::TouchUpInside);
    // Made before the form, because getCode dereferences the queue without a test.
    operationQueue_ = rt::OperationQueue::create();
    operationQueue_->setMaxConcurrentOperationCount(1);

    const double width = kit::screenWidth();
    const double height = view()->bounds().size.height;
    mainScrollView_ = ui::ScrollView::create(ui::Rect(0, formRestTop(), width, height - formRestTop()));
    mainScrollView_->setName("scrollView");
    mainScrollView_->setContentSize(ui::Size(width, height - 43));
    mainScrollView_->setDelegate(std::weak_ptr<ui::ScrollViewDelegate>(weakSelf()));
    // Beneath the title band: the form's empty top 20 points lie under the
    // band's lower part, and a form raised for the keyboard slides under the
    // band, so the title stays in sight and the back button whole and
    // reachable.
    account_frame::addBeneathTitleBand(*view(), mainScrollView_);
    buildForm();
}

void ChangePayPasswordViewController::viewWillAppear(bool animated) {
    kit::BaseScreen::viewWillAppear(animated);
    sdk::AppAnalytics::beginLogPageView(className());
}

void ChangePayPasswordViewController::viewWillDisappear(bool animated) {
    kit::BaseScreen::viewWillDisappear(animated);
    sdk::AppAnalytics::endLogPageView(className());
}

// The rest height is derived from this too, so the form's lower edge meets the view's bottom with
// either value: 30 + 538 or 50 + 518 in a view of 568.
double ChangePayPasswordViewController::formRestTop() const { return kit::statusBarOverlaps() ? 30 : 50; }

void ChangePayPasswordViewController::buildForm() {
    auto self = weakSelf().lock();
    const ui::Rect wideField(85, 3, 192, 37);
    oldField_ = addRow(20, 280, "原始密码", "oldpasswordField", wideField, ui::ReturnKeyType::Next);
    newField_ = addRow(78, 280, "新密码", "newpasswordField", wideField, ui::ReturnKeyType::Next);
    repeatField_ = addRow(133, 280, "确认密码", "repeatnewpasswordField", wideField, ui::ReturnKeyType::Done);
    codeField_ = addRow(191, 200, "验证码", "checkCodeField", ui::Rect(85, 3, 112, 37), ui::ReturnKeyType::Done);
    // addRow makes its fields secure ones, which is undone here for the code.
    codeField_->setSecureTextEntry(false);
    codeField_->setKeyboardType(ui::KeyboardType::PhonePad);

    codeButton_ = ui::Button::create(ui::Rect(230, 191, 70, 43));
    codeButton_->setName("checkCodeBtn");
    codeButton_->setBackgroundColor(codeButtonGrey());
    codeButton_->setTitle(kCodeReadyTitle, ui::ControlState::Normal);
    codeButton_->setTitleColor(ui::Color::whiteColor(), ui::ControlState::Normal);
    codeButton_->titleLabel()->setFont(ui::Font::boldSystemFontOfSize(12));
    codeButton_->addTarget(self, &ChangePayPasswordViewController::getCode, ui::ControlEvent::TouchUpInside);
    mainScrollView_->addSubview(codeButton_);
    // The countdown is the screen's: a form built again (after a memory
    // warning) goes on counting on its own button.
    if (countdown_) {
        countdown_->setButton(codeButton_);
    } else {
        // Built with the first form, so num(), timer() and isCounting() have fallbacks for the
        // time before it. codeCountdown() has none and may be called only once the view has
        // loaded.
        countdown_ = std::make_unique<VerificationCodeCountdown>(
            codeButton_,
            VerificationCodeCountdown::Titles{VerificationCodeCountdown::kReadyTitle, "%d秒后重发", false, 12});
    }

    codeMessage_ = ui::Label::create(ui::Rect(20, 237, 290, 30));
    codeMessage_->setName("message_vercode");
    codeMessage_->setTextColor(codeButtonGrey());
    codeMessage_->setFont(ui::Font::systemFontOfSize(13));
    codeMessage_->setBackgroundColor(ui::Color::clearColor());
    const std::string masked = account_frame::maskedMobileNumber(mobilePhone_.value_or(""));
    // Without a masked number the label stays blank. The number is read here once for each form
    // built, whereas getCode reads it at each press, so a number set later reaches the request but
    // not this label until the form is built again.
    if (!masked.empty()) codeMessage_->setText(base::format(kCodeSentFormat, masked));
    mainScrollView_->addSubview(codeMessage_);

    okButton_ = ui::Button::create(ui::Rect(20, 270, 280, 43));
    okButton_->setName("确 定");
    okButton_->setBackgroundColor(ui::Color::rgb255(17, 99, 141));
    okButton_->setTitle("确 定", ui::ControlState::Normal);
    okButton_->setTitleColor(ui::Color::whiteColor(), ui::ControlState::Normal);
    okButton_->addTarget(self, &ChangePayPasswordViewController::ok_action, ui::ControlEvent::TouchUpInside);
    mainScrollView_->addSubview(okButton_);

    account_frame::addBandHint(*mainScrollView_, 325, 40, 14, kChangeHint);
}

std::shared_ptr<ui::TextField> ChangePayPasswordViewController::addRow(double top, double width, const char* label,
                                                                       const char* name, const ui::Rect& fieldFrame,
                                                                       ui::ReturnKeyType key) {
    auto field = ui::TextField::create(fieldFrame);
    field->setName(name);
    field->setSecureTextEntry(true);
    field->setReturnKeyType(key);
    // Held weakly: the screen owns the field, and a strong delegate would close a cycle that keeps
    // both alive.
    field->setDelegate(std::weak_ptr<ui::TextFieldDelegate>(weakSelf()));
    account_frame::addBandRow(*mainScrollView_, top, width, label, field, false);
    return field;
}

// ---- the verification code ----

void ChangePayPasswordViewController::getCode() {
    pay_code::requestCode(*this, weakSelf(), mobilePhone_.value_or(""), *operationQueue_);
}

// ---- the change ----

void ChangePayPasswordViewController::ok_action() {
    const std::string oldPassword = oldField_->text();
    const std::string newPassword = newField_->text();
    const std::string repeated = repeatField_->text();
    auto user = InforResource::getPersonalInfo();
    // The current password must match the digest this device kept when the
    // pay password was set, changed or recovered here; without one (as after
    // every new sign-in) nothing matches, and the recovery writes it.
    const std::optional<std::string> kept = user ? user->payPassWord : std::nullopt;
    if (!kept || pay_password::digestOf(oldPassword) != *kept) {
        requestError(kWrongOldMessage);
        return;
    }
    const std::optional<std::string> login = user ? user->password : std::nullopt;
    // Unlike the check above, a missing digest lets this one pass, since there is nothing to
    // compare with. The comparison works only while the login digest is stored in the same form
    // that digestOf returns.
    if (login && pay_password::digestOf(newPassword) == *login) {
        requestError(kSameAsLoginMessage);
        return;
    }
    if (newPassword != repeated) {
        requestError(kMismatchMessage);
        return;
    }
    okButton_->setEnabled(false);
    std::optional<std::string> uid;
    if (user) uid = user->userId;
    // The password texts that were checked are the ones sent, not read from the fields again; the
    // code is read only now. The weak pointer lets the screen be destroyed while the request runs.
    rt::Thread::detach([weak = weakSelf(), uid, oldPassword, newPassword, repeated, code = codeField_->text()] {
        auto reply = GetUserCenterData().changeUserPayPassWord(uid, oldPassword, newPassword, repeated, code);
        rt::DispatchQueue::main()->async([weak, newPassword, reply = std::move(reply)] {
            // The server has the new password: its digest is kept even when
            // the user has left the screen meanwhile.
            if (account_reply::succeeded(reply)) pay_password::storeDigestOf(newPassword);
            if (auto self = weak.lock()) self->finishsendChangePasswordData(reply);
        });
    });
}

void ChangePayPasswordViewController::finishsendChangePasswordData(const GetUserCenterData::Reply& reply) {
    // Ahead of the returns below, since ok_action disabled the button and no later step enables
    // it.
    okButton_->setEnabled(true);
    // Without a reply the screen stays as it is and says nothing.
    if (!reply) return;
    if (!account_reply::succeeded(reply)) {
        // The fallback applies only when messageOf returns nothing; a message that is present but
        // empty would be shown as it is.
        requestError(account_reply::messageOf(reply).value_or(kNoMessageText));
        return;
    }
    sdk::Toast::show(kChangedToast);
    leaveAfterChange();
}

// Past the screen that opened this one; to the root when fewer than two
// screens lie below.
void ChangePayPasswordViewController::leaveAfterChange() {
    auto navigation = navigationController();
    if (!navigation) return;
    const auto& stack = navigation->viewControllers();
    auto self = std::find_if(stack.begin(), stack.end(), [this](const auto& screen) { return screen.get() == this; });
    const auto below = static_cast<std::size_t>(self - stack.begin());
    // In [root, A, B, this] the index is 3, so the target is element 1, A; in [root, A, this] it
    // is 2 and the target is the root. In [root, this] it is 1, and below - 2 would wrap round as
    // an unsigned value, which this test prevents. A screen that is not in the stack also goes to
    // the root.
    if (self == stack.end() || below < 2) {
        navigation->popToRootViewControllerAnimated(ui::Animated::Yes);
        return;
    }
    navigation->popToViewController(stack[below - 2], ui::Animated::Yes);
}

// ---- the keyboard ----

void ChangePayPasswordViewController::textFieldDidBeginEditing(ui::TextField& field) {
    // Editing the old password moves nothing, so the form stays where the field before it put it.
    if (&field == newField_.get() || &field == repeatField_.get()) {
        moveEditedForm(kNewPasswordEditingTop);
    } else if (&field == codeField_.get()) {
        moveEditedForm(kCodeEditingTop);
    }
}

bool ChangePayPasswordViewController::textFieldShouldReturn(ui::TextField& field) {
    // Each hand-over makes the next field the first responder, and textFieldDidBeginEditing then
    // picks the form's position for it. Only the last step lowers the form.
    if (&field == oldField_.get()) {
        newField_->becomeFirstResponder();
    } else if (&field == newField_.get()) {
        repeatField_->becomeFirstResponder();
    } else if (&field == repeatField_.get()) {
        codeField_->becomeFirstResponder();
    } else {
        codeField_->resignFirstResponder();
        restForm();
    }
    return true;
}

void ChangePayPasswordViewController::scrollViewDidEndDecelerating(ui::ScrollView&) {
    // The form goes back first, then the keyboard is given up; all four fields are told, since any
    // of them may hold it.
    restForm();
    for (const auto& field : {oldField_, newField_, repeatField_, codeField_}) field->resignFirstResponder();
}

void ChangePayPasswordViewController::restForm() {
    account_frame::moveFormScrollView(mainScrollView_, formRestTop(), view()->bounds().size.height - formRestTop());
}

// While a field is edited the form is the height of the view less 50.
void ChangePayPasswordViewController::moveEditedForm(double top) {
    // The lower edge then lies above the view's bottom: in a view of 568 the frame is 518 high and
    // ends at 498 for a top of -20, at 448 for -70. The content is 525 high, so 7 points remain to
    // scroll.
    account_frame::moveFormScrollView(mainScrollView_, top, view()->bounds().size.height - 50);
}

// ---- leaving and the error panel ----

void ChangePayPasswordViewController::back() {
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(ui::Animated::Yes);
}

void ChangePayPasswordViewController::requestError(const std::string& message) {
    errorPanel_.show(*view(), ui::Rect(50, 180, 220, 150), kErrorTitle, message,
                     std::weak_ptr<showErrorDelegate>(weakSelf()));
}

void ChangePayPasswordViewController::backToMainUI() { errorPanel_.fadeOut(); }
