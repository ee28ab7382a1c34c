/*
 * Proves the user's identity with a texted code and the answer to one stored question, then opens
 * the screen that sets new ones. The work is a chain: loading the questions leads to
 * questionsAnswered and buildContent, and nextStep leads to codeChecked, answerChecked and the
 * push, each link starting only when the one before succeeded. Loading and code requests are given
 * the same serial queue, while the two checks run on detached threads. The reply handlers run on
 * the main thread, so they can use the views and typeQuestion_ without a lock.
 */
#include "app/account/signin/security/OthetTwoSeftyViewController.h"

#include "app/account/record/InforResource.h"
#include "app/account/signin/AccountReplyValues.h"
#include "app/account/signin/security/EndSefetyPassViewController.h"
#include "app/account/signin/security/PayCodeRequest.h"
#include "app/account/signin/security/QuestionResetFrame.h"
#include "app/account/signin/security/SecurityQuestionPanel.h"
#include "app/kit/frame/BaseScreenBuilders.h"
#include "platform/base/Format.h"
#include "platform/base/Guard.h"
#include "platform/runloop/Dispatch.h"
#include "platform/runloop/OperationQueue.h"
#include "platform/runloop/Thread.h"
#include "platform/sdk/analytics/AppAnalytics.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace {

constexpr const char* kResetCodeHintFormat = "请输入手机%@收到的短信验证码";

std::shared_ptr<PersonalInfo> resetUser() { return InforResource::getPersonalInfo(); }
// With no user record this gives no value rather than an empty id, unlike resetUserName, which
// turns a missing user and a missing name alike into an empty string.
std::optional<std::string> resetUserId() {
    auto user = resetUser();
    if (!user) return std::nullopt;
    return user->userId;
}
// The sign-in name, which serves as the mobile number in this check.
std::string resetUserName() {
    auto user = resetUser();
    return user ? user->username.value_or("") : std::string();
}

}  // namespace

std::shared_ptr<OthetTwoSeftyViewController> OthetTwoSeftyViewController::init() {
    return std::shared_ptr<OthetTwoSeftyViewController>(new OthetTwoSeftyViewController());
}

// ---- loading ----

void OthetTwoSeftyViewController::viewDidLoad() {
    kit::BaseScreen::viewDidLoad();
    kit::adoptStatusBarOffset(*this);
    if (auto navigation = navigationController()) navigation->setNavigationBarHidden(true);
    auto frame = question_reset::buildFrame(*view());
    frame.back->addTarget(weakSelf().lock(), &OthetTwoSeftyViewController::back, ui::ControlEvent::TouchUpInside);
    content_ = frame.content;
    question_reset::coverWhenOffline(*view());

    // Every load starts the count at 60 seconds; a countdown still running
    // from an earlier view counts down from there on the new button.
    if (countdown_) countdown_->setNum(VerificationCodeCountdown::kSeconds);
    // The question load and the code requests are handed this one queue, and with a limit of one
    // its operations run one after another. It must exist before getCode dereferences it.
    operationQueue_ = rt::OperationQueue::create();
    operationQueue_->setMaxConcurrentOperationCount(1);
    progress_ = ProgressPanel::initWithDiscloseView(view());
    view()->addSubview(progress_);
    progress_->setLabelText(kLoadingText);
    progress_->show(ui::Animated::Yes);
    // The user id is read now, on the main thread, and travels by value. The block holds the
    // screen weakly, so a slow request does not keep a closed screen alive.
    operationQueue_->addOperationWithBlock([weak = weakSelf(), uid = resetUserId()] {
        auto reply = GetUserCenterData().getSecurityQuestion(uid);
        rt::DispatchQueue::main()->async(base::guard(
            weak, [reply = std::move(reply)](OthetTwoSeftyViewController& self) { self.questionsAnswered(reply); }));
    });
}

void OthetTwoSeftyViewController::viewWillAppear(bool animated) {
    kit::BaseScreen::viewWillAppear(animated);
    sdk::AppAnalytics::beginLogPageView(className());
}

void OthetTwoSeftyViewController::viewWillDisappear(bool animated) {
    kit::BaseScreen::viewWillDisappear(animated);
    sdk::AppAnalytics::endLogPageView(className());
}

void OthetTwoSeftyViewController::questionsAnswered(const GetUserCenterData::Reply& reply) {
    progress_->hide(ui::Animated::Yes);
    // The message falls back to an empty string when the reply has none. Neither this path nor the
    // next builds a form, so after a failed first load the field and button members are still
    // null.
    if (!account_reply::succeededWithZeroCode(reply)) {
        requestError(account_reply::messageOf(reply).value_or(""));
        return;
    }
    // Only the first of the user's questions is asked here.
    const std::vector<SecurityQuestion> questions = securityQuestionsOf(*reply);
    // An accepted reply can still yield no questions. Calling front() on an empty vector is
    // undefined, so this check has to come first.
    if (questions.empty()) {
        requestError(kIncompleteQuestionsMessage);
        return;
    }
    // The id is kept for codeChecked to send, while the question's text is only displayed.
    typeQuestion_ = questions.front().id;
    buildContent(questions.front().value);
}

// Runs once per successful load and makes the controls anew, replacing the members that pointed to
// an earlier form. nextStep reads codeField_ and answerField_ without null checks; this holds
// because the button that triggers it is made here, after both fields.
void OthetTwoSeftyViewController::buildContent(const std::string& question) {
    auto self = weakSelf().lock();
    auto& content = *content_;
    codeField_ = ui::TextField::create(ui::Rect(75, 2, 103, 41));
    codeField_->setName("passwordFie");
    codeField_->setReturnKeyType(ui::ReturnKeyType::Done);
    codeField_->setDelegate(std::weak_ptr<ui::TextFieldDelegate>(weakSelf()));
    question_reset::addCaptionedBar(content, 15, 20, 180, 45, "验证码:", 67, codeField_);

    codeButton_ = ui::Button::create(ui::Rect(200, 20, 100, 45));
    codeButton_->setName("codeBtn");
    codeButton_->setBackgroundImage(ui::Image::imageNamed("User_codeBtnOn.png"), ui::ControlState::Normal);
    codeButton_->setTitle(VerificationCodeCountdown::kReadyTitle, ui::ControlState::Normal);
    codeButton_->setTitleColor(ui::Color::whiteColor(), ui::ControlState::Normal);
    codeButton_->titleLabel()->setFont(ui::Font::systemFontOfSize(16));
    codeButton_->addTarget(self, &OthetTwoSeftyViewController::getCode, ui::ControlEvent::TouchUpInside);
    content.addSubview(codeButton_);
    // The countdown is the screen's: a form built again (after a memory
    // warning) goes on counting, disabled, on its own button.
    if (countdown_) {
        countdown_->setButton(codeButton_);
    } else {
        countdown_ = std::make_unique<VerificationCodeCountdown>(codeButton_);
    }

    codeHint_ = ui::Label::create(ui::Rect(15, 75, 300, 25));
    codeHint_->setName("codeHint");
    codeHint_->setFont(ui::Font::systemFontOfSize(14));
    codeHint_->setTextColor(ui::Color::rgb255(102, 102, 102));
    codeHint_->setBackgroundColor(ui::Color::clearColor());
    // A name too short to mask leaves the number out of the hint.
    codeHint_->setText(base::format(kResetCodeHintFormat, account_frame::maskedMobileNumber(resetUserName())));
    content.addSubview(codeHint_);

    questionField_ = ui::TextField::create(ui::Rect(75, 3, 185, 37));
    questionField_->setName("QuestionField");
    questionField_->setText(question);
    // Disabled because the question is there for reading only; the arrow beside it is an image
    // without an action.
    questionField_->setEnabled(false);
    auto questionBar = question_reset::addCaptionedBar(content, 15, 100, 290, 43, "密保问题", 72, questionField_);
    // Fits beside the field inside the 290 wide bar: the field ends at 75 + 185 = 260 and the
    // arrow takes 265 to 281.
    auto arrow = ui::ImageView::create(ui::Rect(265, 13, 16, 16));
    arrow->setImage(ui::Image::imageNamed("User_arrow_blue.png"));
    questionBar->addSubview(arrow);

    answerField_ = ui::TextField::create(ui::Rect(75, 3, 210, 37));
    answerField_->setName("answerFie");
    answerField_->setSecureTextEntry(true);
    // Only the code field's return key closes the keyboard.
    answerField_->setReturnKeyType(ui::ReturnKeyType::Done);
    question_reset::addCaptionedBar(content, 15, 155, 290, 43, "答案", 72, answerField_);

    nextButton_ = account_frame::addSubmitButton(content, ui::Rect(15, 220, 290, 43), "下一步");
    nextButton_->addTarget(self, &OthetTwoSeftyViewController::nextStep, ui::ControlEvent::TouchUpInside);
}

// ---- the code ----

// The sign-in name serves as the number and goes to the server as it is:
// the server answers a name that is no mobile number with its own message.
void OthetTwoSeftyViewController::getCode() {
    // The name is looked up again at each tap instead of being stored by the screen, so a changed
    // user record is picked up.
    pay_code::requestCode(*this, weakSelf(), resetUserName(), *operationQueue_, pay_code::NumberCheck::LeftToTheServer);
}

// ---- the checks ----

void OthetTwoSeftyViewController::nextStep() {
    const std::string code = codeField_->text();
    const std::string answer = answerField_->text();
    // With both fields empty only the missing code is reported, since this test comes first and
    // returns. Only the code is sent at this stage; the answer merely has to be present.
    if (code.empty()) {
        requestError(kMissingCodeMessage);
        return;
    }
    if (answer.empty()) {
        requestError(kMissingAnswerMessage);
        return;
    }
    rt::Thread::detach([weak = weakSelf(), name = resetUserName(), code] {
        auto reply = GetUserCenterData().getCheckVerifycode(name, code);
        rt::DispatchQueue::main()->async(base::guard(
            weak, [reply = std::move(reply)](OthetTwoSeftyViewController& self) { self.codeChecked(reply); }));
    });
}

// The answer is checked only after the code was accepted, on a thread of
// its own, with the first question's id and the answer typed now.
void OthetTwoSeftyViewController::codeChecked(const GetUserCenterData::Reply& reply) {
    if (!account_reply::succeededWithZeroCode(reply)) {
        requestError(question_reset::checkFailureMessage(reply));
        return;
    }
    // What the thread needs is copied here, before it starts, since views belong to the main
    // thread and must not be read from a worker.
    rt::Thread::detach([weak = weakSelf(), uid = resetUserId(), question = typeQuestion_,
                        answer = answerField_->text()] {
        auto answered = GetUserCenterData().getCheckSecretQuestion(uid, question, answer, "", "", "", "");
        rt::DispatchQueue::main()->async(base::guard(
            weak, [answered = std::move(answered)](OthetTwoSeftyViewController& self) { self.answerChecked(answered); }));
    });
}

void OthetTwoSeftyViewController::answerChecked(const GetUserCenterData::Reply& reply) {
    if (!account_reply::succeededWithZeroCode(reply)) {
        requestError(question_reset::checkFailureMessage(reply));
        return;
    }
    // The pushed screen is handed no data from here; it takes the user id from its own userId().
    // This screen stays beneath it on the stack.
    if (auto navigation = navigationController()) {
        navigation->pushViewController(EndSefetyPassViewController::init(), ui::Animated::Yes);
    }
}

// Reached from the code field alone, as buildContent sets the delegate there and on no other
// field. Giving up first responder is what closes the keyboard.
bool OthetTwoSeftyViewController::textFieldShouldReturn(ui::TextField& field) {
    field.resignFirstResponder();
    return true;
}

// ---- leaving and the error panel ----

void OthetTwoSeftyViewController::back() {
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(ui::Animated::Yes);
}

void OthetTwoSeftyViewController::requestError(const std::string& message) {
    // The delegate is passed as a weak pointer: the screen owns the panel, and a strong pointer
    // back could keep both alive for good.
    errorPanel_.show(*view(), ui::Rect(50, 180, 220, 150), question_reset::kErrorTitle, message,
                     std::weak_ptr<showErrorDelegate>(weakSelf()));
}

// The showErrorDelegate callback. Despite its name it only fades the panel and leaves the
// navigation stack alone, so the user stays on this screen and can try again.
void OthetTwoSeftyViewController::backToMainUI() { errorPanel_.fadeOut(); }
