/*
 * Sends three new security questions with their answers in one request per accepted tap and
 * handles the reply on the main thread. A tap goes from ok_action through the form's queue to
 * resetAnswered, which either shows the failure message or toasts and leaves the screen. The
 * queued work holds the screen only weakly, so the screen may disappear while a request is under
 * way.
 */
#include "app/account/signin/security/EndSefetyPassViewController.h"

#include "app/account/signin/AccountReplyValues.h"
#include "platform/base/Guard.h"
#include "platform/runloop/Dispatch.h"
#include "platform/sdk/analytics/AppAnalytics.h"
#include "platform/sdk/toast/Toast.h"
#include "platform/ui/views/Button.h"

std::shared_ptr<EndSefetyPassViewController> EndSefetyPassViewController::init() {
    // The constructor is protected, which rules out std::make_shared. The screen must be owned by
    // a shared_ptr before weakEnd can work.
    return std::shared_ptr<EndSefetyPassViewController>(new EndSefetyPassViewController());
}

void EndSefetyPassViewController::ok_action() {
    auto answers = checkText();
    if (!answers) return;
    // Every tap that passes the check submits; the serial queue sends the
    // submissions one after the other.
    progress()->setLabelText("");
    progress()->show(ui::Animated::Yes);
    // User id and answers are copied at the tap, so the queued work does not read the form and
    // later typing cannot change what is sent.
    enqueue([weak = weakEnd(), uid = userId(), answers = *answers] {
        auto reply = GetUserCenterData().getCheckSecrectQuestion(uid, answers.questions[0], answers.answers[0],
                                                                 answers.questions[1], answers.answers[1],
                                                                 answers.questions[2], answers.answers[2]);
        rt::DispatchQueue::main()->async(base::guard(
            weak, [reply = std::move(reply)](EndSefetyPassViewController& self) { self.resetAnswered(reply); }));
    });
}

void EndSefetyPassViewController::resetAnswered(const GetUserCenterData::Reply& reply) {
    // Hidden before the outcome is looked at, so that neither path leaves the panel up.
    progress()->hide(ui::Animated::Yes);
    if (!account_reply::succeeded(reply)) {
        requestError(account_reply::messageOf(reply).value_or(""));
        return;
    }
    sdk::Toast::show(kDoneToast);
    popToUserCentre();
}

void EndSefetyPassViewController::viewWillAppear(bool animated) {
    SecurityQuestionForm::viewWillAppear(animated);
    sdk::AppAnalytics::beginLogPageView(className());
}

void EndSefetyPassViewController::viewWillDisappear(bool animated) {
    SecurityQuestionForm::viewWillDisappear(animated);
    sdk::AppAnalytics::endLogPageView(className());
}
