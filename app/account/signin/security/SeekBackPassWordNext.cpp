/*
 * Takes the new pay password twice and sends it with the code, question ids and answers collected
 * earlier. Those values must be set before ok_action, which copies them at the tap. The request
 * runs on the screen's serial queue; its reply goes to the main queue, where the digest is stored
 * first and resetAnswered then updates the screen if it still exists. The confirm button is
 * disabled for that whole stretch. The keyboard handlers move between the two fields and put the
 * form back at its resting place.
 */
#include "app/account/signin/security/SeekBackPassWordNext.h"

#include "app/account/record/InforResource.h"
#include "app/account/signin/AccountReplyValues.h"
#include "app/account/signin/security/PayPasswordRule.h"
#include "app/kit/frame/BaseScreenBuilders.h"
#include "app/kit/frame/FrameMetrics.h"
#include "platform/base/Guard.h"
#include "platform/runloop/Dispatch.h"
#include "platform/runloop/OperationQueue.h"
#include "platform/sdk/analytics/AppAnalytics.h"
#include "platform/sdk/toast/Toast.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/views/Button.h"

namespace {

constexpr const char* kResetRuleHint = "注：请输入8-20位由数字、字符（字母或符号）混合而成的密码。";
// Used for building the form and again by restForm, so the form returns to exactly where it
// started.
constexpr double kResetFormTop = 50;

}  // namespace

std::shared_ptr<SeekBackPassWordNext> SeekBackPassWordNext::init() {
    return std::shared_ptr<SeekBackPassWordNext>(new SeekBackPassWordNext());
}

// ---- loading ----

void SeekBackPassWordNext::viewDidLoad() {
    kit::BaseScreen::viewDidLoad();
    kit::adoptStatusBarOffset(*this);
    auto back = account_frame::buildPayPasswordFrame(*view(), kTitle);
    if (kit::statusBarOverlaps()) account_frame::addStatusBarStrip(*view());
    back->addTarget(weakSelf().lock(), &SeekBackPassWordNext::back, ui::ControlEvent::TouchUpInside);
    operationQueue_ = rt::OperationQueue::create();
    operationQueue_->setMaxConcurrentOperationCount(1);

    const double width = kit::screenWidth();
    const double height = view()->bounds().size.height;
    // The 50 taken off the height equals kResetFormTop, so the two must change together. At height
    // 568 the form is 518 high and its content 525, which leaves 7 points to scroll.
    scrollView_ = ui::ScrollView::create(ui::Rect(0, kResetFormTop, width, height - 50));
    scrollView_->setName("scrollView");
    scrollView_->setContentSize(ui::Size(width, height - 43));
    // Needed for scrollViewDidEndDecelerating, which closes the keyboard after a scroll.
    scrollView_->setDelegate(std::weak_ptr<ui::ScrollViewDelegate>(weakSelf()));
    view()->insertSubviewAtIndex(scrollView_, 0);

    // addPasswordRow adds to scrollView_, so the scroll view must exist by now. The Next and Done
    // keys match what textFieldShouldReturn does for each field.
    passwordField_ = addPasswordRow(20, "新密码", "passwordField", ui::ReturnKeyType::Next);
    repeatField_ = addPasswordRow(78, "确认密码", "RepeatPasswordField", ui::ReturnKeyType::Done);
    account_frame::addBandHint(*scrollView_, 15, 35, 135, 40, 14, kResetRuleHint, std::nullopt);
    confirmButton_ = account_frame::addSubmitButton(*scrollView_, ui::Rect(20, 185, 280, 43), "确 定");
    confirmButton_->addTarget(weakSelf().lock(), &SeekBackPassWordNext::ok_action, ui::ControlEvent::TouchUpInside);
}

void SeekBackPassWordNext::viewWillAppear(bool animated) {
    kit::BaseScreen::viewWillAppear(animated);
    sdk::AppAnalytics::beginLogPageView(className());
}

void SeekBackPassWordNext::viewWillDisappear(bool animated) {
    kit::BaseScreen::viewWillDisappear(animated);
    sdk::AppAnalytics::endLogPageView(className());
}

std::shared_ptr<ui::TextField> SeekBackPassWordNext::addPasswordRow(double top, const char* label, const char* name,
                                                                    ui::ReturnKeyType key) {
    auto field = ui::TextField::create(ui::Rect(85, 3, 192, 37));
    field->setName(name);
    field->setSecureTextEntry(true);
    field->setReturnKeyType(key);
    field->setDelegate(std::weak_ptr<ui::TextFieldDelegate>(weakSelf()));
    account_frame::addBandRow(*scrollView_, top, 280, label, field, false, false);
    return field;
}

// ---- the reset ----

void SeekBackPassWordNext::ok_action() {
    const std::string password = passwordField_->text();
    const std::string repeated = repeatField_->text();
    // The rule comes first: two different entries whose first breaks it show kBreaksRuleMessage,
    // not the mismatch.
    if (!pay_password::followsRule(password)) {
        requestError(kBreaksRuleMessage);
        return;
    }
    if (password != repeated) {
        requestError(kMismatchMessage);
        return;
    }
    // Disabled before the request is queued, so a second tap cannot queue another reset. The
    // failed checks above return earlier and leave the button usable.
    confirmButton_->setEnabled(false);
    // Stays empty when there is no personal info, and the request then goes out without a user id.
    std::optional<std::string> uid;
    if (auto user = InforResource::getPersonalInfo()) uid = user->userId;
    // Everything the request needs is captured by value, so it can finish without the screen and
    // later edits do not change it. The weak pointer keeps the queued block from holding the
    // screen.
    operationQueue_->addOperationWithBlock([weak = weakSelf(), uid, password, repeated, code = code_,
                                            questions = questions_, answers = answers_] {
        // Each answer goes directly before the id of its own question, so index i must mean the
        // same question in both arrays.
        auto reply = GetUserCenterData().reSetPayPassWord(uid, answers[0], questions[0], answers[1], questions[1],
                                                          answers[2], questions[2], password, repeated, code);
        rt::DispatchQueue::main()->async([weak, password, reply = std::move(reply)] {
            // The server has the new password: its digest is kept even when
            // the user has left the screen meanwhile.
            if (account_reply::succeeded(reply)) pay_password::storeDigestOf(password);
            // Only this part needs the screen. Once it has gone, lock() gives null and the toast
            // and the navigation are skipped.
            if (auto self = weak.lock()) self->resetAnswered(reply);
        });
    });
}

void SeekBackPassWordNext::resetAnswered(const GetUserCenterData::Reply& reply) {
    // Enabled before the outcome is tested, so the user can try again after a refusal.
    confirmButton_->setEnabled(true);
    if (!account_reply::succeeded(reply)) {
        requestError(account_reply::messageOf(reply).value_or(""));
        return;
    }
    sdk::Toast::show(kResetToast);
    // Goes back past the recovery steps in one move, whereas back() leaves just this screen.
    if (auto navigation = navigationController()) account_frame::popToFirstUserCentre(*navigation);
}

// ---- the keyboard ----

bool SeekBackPassWordNext::textFieldShouldReturn(ui::TextField& field) {
    // Compares addresses to tell the fields apart. Next on the first moves the keyboard to the
    // second; Return on the other closes it and puts the form back.
    if (&field == passwordField_.get()) {
        repeatField_->becomeFirstResponder();
    } else {
        field.resignFirstResponder();
        restForm();
    }
    return true;
}

void SeekBackPassWordNext::scrollViewDidEndDecelerating(ui::ScrollView&) {
    // Runs when a flick has come to rest. Either field may hold the keyboard, so both are told to
    // give it up.
    restForm();
    passwordField_->resignFirstResponder();
    repeatField_->resignFirstResponder();
}

void SeekBackPassWordNext::restForm() { account_frame::moveFormScrollView(scrollView_, kResetFormTop); }

// ---- leaving and the error panel ----

void SeekBackPassWordNext::back() {
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(ui::Animated::Yes);
}

void SeekBackPassWordNext::requestError(const std::string& message) {
    errorPanel_.show(*view(), ui::Rect(50, 180, 220, 150), kErrorTitle, message,
                     std::weak_ptr<showErrorDelegate>(weakSelf()));
}

// Called through showErrorDelegate; it fades the panel and leaves the typed passwords and the
// stack alone.
void SeekBackPassWordNext::backToMainUI() { errorPanel_.fadeOut(); }
