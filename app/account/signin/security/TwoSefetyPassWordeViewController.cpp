/*
 * Gates the way to the question setting behind one password check. viewDidLoad builds the field
 * and button, nextStep copies the typed text and sends it from a detached thread, and
 * passwordChecked runs back on the main queue to push the next screen or show why not. The worker
 * holds the screen weakly, so leaving during the request needs no cancelling. A failed check keeps
 * the screen and its text, so the user can correct it and try again.
 */
#include "app/account/signin/security/TwoSefetyPassWordeViewController.h"

#include "app/account/record/InforResource.h"
#include "app/account/signin/AccountReplyValues.h"
#include "app/account/signin/security/EndSefetyPassViewController.h"
#include "app/account/signin/security/QuestionResetFrame.h"
#include "app/kit/frame/BaseScreenBuilders.h"
#include "platform/base/Guard.h"
#include "platform/runloop/Dispatch.h"
#include "platform/runloop/Thread.h"
#include "platform/sdk/analytics/AppAnalytics.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/Label.h"

std::shared_ptr<TwoSefetyPassWordeViewController> TwoSefetyPassWordeViewController::init() {
    return std::shared_ptr<TwoSefetyPassWordeViewController>(new TwoSefetyPassWordeViewController());
}

void TwoSefetyPassWordeViewController::viewDidLoad() {
    kit::BaseScreen::viewDidLoad();
    kit::adoptStatusBarOffset(*this);
    // The frame built next brings its own back button, so the navigation controller's bar is
    // hidden.
    if (auto navigation = navigationController()) navigation->setNavigationBarHidden(true);
    auto frame = question_reset::buildFrame(*view());
    frame.back->addTarget(weakSelf().lock(), &TwoSefetyPassWordeViewController::back,
                          ui::ControlEvent::TouchUpInside);
    auto& content = *frame.content;

    auto prompt = ui::Label::create(ui::Rect(20, 20, 280, 20));
    prompt->setText("请输入支付密码:");
    prompt->setFont(ui::Font::boldSystemFontOfSize(16));
    prompt->setBackgroundColor(ui::Color::clearColor());
    content.addSubview(prompt);

    passwordField_ = ui::TextField::create(ui::Rect(2, 2, 276, 39));
    passwordField_->setName("passwordFie");
    passwordField_->setSecureTextEntry(true);
    passwordField_->setReturnKeyType(ui::ReturnKeyType::Done);
    passwordField_->setDelegate(std::weak_ptr<ui::TextFieldDelegate>(weakSelf()));
    // The caption is empty with width 0, leaving the bar to the field: 276 by 39 with a 2 point
    // margin on each side fills 280 by 43.
    question_reset::addCaptionedBar(content, 20, 50, 280, 43, "", 0, passwordField_);

    nextButton_ = account_frame::addSubmitButton(content, ui::Rect(20, 110, 280, 45), "下一步");
    nextButton_->addTarget(weakSelf().lock(), &TwoSefetyPassWordeViewController::nextStep,
                           ui::ControlEvent::TouchUpInside);
    // Called after the form is in place, so that a cover added to the view lies over it.
    question_reset::coverWhenOffline(*view());
}

void TwoSefetyPassWordeViewController::viewWillAppear(bool animated) {
    kit::BaseScreen::viewWillAppear(animated);
    sdk::AppAnalytics::beginLogPageView(className());
}

void TwoSefetyPassWordeViewController::viewWillDisappear(bool animated) {
    kit::BaseScreen::viewWillDisappear(animated);
    sdk::AppAnalytics::endLogPageView(className());
}

// Needs viewDidLoad to have made passwordField_. Without a personal record uid stays empty and the
// request is still sent.
void TwoSefetyPassWordeViewController::nextStep() {
    std::optional<std::string> uid;
    if (auto user = InforResource::getPersonalInfo()) uid = user->userId;
    // The field's text is read here, before the thread starts, so the worker never touches a view.
    rt::Thread::detach([weak = weakSelf(), uid, password = passwordField_->text()] {
        auto reply = GetUserCenterData().getCheckPayPassward(uid, password);
        rt::DispatchQueue::main()->async(base::guard(
            weak, [reply = std::move(reply)](TwoSefetyPassWordeViewController& self) { self.passwordChecked(reply); }));
    });
}

void TwoSefetyPassWordeViewController::passwordChecked(const GetUserCenterData::Reply& reply) {
    if (!account_reply::succeededWithZeroCode(reply)) {
        requestError(question_reset::checkFailureMessage(reply));
        return;
    }
    if (auto navigation = navigationController()) {
        // The next screen is given nothing from this one, neither the password nor the reply.
        navigation->pushViewController(EndSefetyPassViewController::init(), ui::Animated::Yes);
    }
}

bool TwoSefetyPassWordeViewController::textFieldShouldReturn(ui::TextField& field) {
    // Done only hides the keyboard; the check starts from the button.
    field.resignFirstResponder();
    return true;
}

void TwoSefetyPassWordeViewController::back() {
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(ui::Animated::Yes);
}

void TwoSefetyPassWordeViewController::requestError(const std::string& message) {
    errorPanel_.show(*view(), ui::Rect(50, 180, 220, 150), question_reset::kErrorTitle, message,
                     std::weak_ptr<showErrorDelegate>(weakSelf()));
}

// Dismissing the panel leaves the screen open for another attempt.
void TwoSefetyPassWordeViewController::backToMainUI() { errorPanel_.fadeOut(); }
