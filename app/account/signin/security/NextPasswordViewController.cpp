/*
 * Sends the pay password from the previous step and the three security questions in a single
 * request, then finishes the setup. ok_action works as a gate: a flag lets one submission through
 * at a time, the call runs on the form's queue, and its reply comes back to the main thread. There
 * a success stores the password digest whether or not the screen still exists, while
 * submitAnswered handles what is visible. The password fields have to be set before the tap that
 * submits them.
 */
#include "app/account/signin/security/NextPasswordViewController.h"

#include "app/account/signin/AccountReplyValues.h"
#include "app/account/signin/security/PayPasswordRule.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/runloop/Dispatch.h"
#include "platform/sdk/analytics/AppAnalytics.h"
#include "platform/sdk/toast/Toast.h"
#include "platform/ui/views/Button.h"

std::shared_ptr<NextPasswordViewController> NextPasswordViewController::init() {
    return std::shared_ptr<NextPasswordViewController>(new NextPasswordViewController());
}

void NextPasswordViewController::ok_action() {
    if (hasShowDialog_) return;
    // Set before the form is checked, and cleared only in errorPanelDismissed. A path that gives
    // up without an error panel being dismissed would leave the button dead.
    hasShowDialog_ = true;
    auto answers = checkText();
    if (!answers) return;
    progress()->setLabelText(kSubmittingText);
    progress()->show(ui::Animated::Yes);
    // The password is copied here, so the digest is later taken from the very text that was sent,
    // even if the field has changed or the screen is gone.
    enqueue([weak = weakNext(), uid = userId(), password = passwardStr_, repeated = passwardSureStr_,
             answers = *answers] {
        auto reply = GetUserCenterData().setPayPassWord(uid, password, repeated, answers.questions[0],
                                                        answers.answers[0], answers.questions[1], answers.answers[1],
                                                        answers.questions[2], answers.answers[2]);
        rt::DispatchQueue::main()->async([weak, password, reply = std::move(reply)] {
            // The server now holds the password: its digest is kept even
            // when the user has left the screen meanwhile.
            if (account_reply::succeeded(reply)) pay_password::storeDigestOf(password);
            if (auto self = weak.lock()) self->submitAnswered(reply);
        });
    });
}

void NextPasswordViewController::submitAnswered(const GetUserCenterData::Reply& reply) {
    progress()->hide(ui::Animated::Yes);
    if (!account_reply::succeeded(reply)) {
        requestError(account_reply::messageOf(reply).value_or(""));
        return;
    }
    sdk::Toast::show(kDoneToast);
    if (isfilmNext_) {
        // Posted before the pop. The payload carries the text "Yes", so observers have to compare
        // a string, not a boolean.
        fnd::NotificationCenter::defaultCenter().postNotificationName(kOpenedNotification, base::Value(),
                                                                      base::Value(base::Dictionary{{"isOpen", "Yes"}}));
    }
    // Back to the lowest user centre on the stack; with none the screen
    // stays, and `hasShowDialog` stays set: the password is set, there is
    // nothing more to submit here.
    popToUserCentre();
}

void NextPasswordViewController::viewWillAppear(bool animated) {
    SecurityQuestionForm::viewWillAppear(animated);
    sdk::AppAnalytics::beginLogPageView(className());
}

void NextPasswordViewController::viewWillDisappear(bool animated) {
    SecurityQuestionForm::viewWillDisappear(animated);
    sdk::AppAnalytics::endLogPageView(className());
}
