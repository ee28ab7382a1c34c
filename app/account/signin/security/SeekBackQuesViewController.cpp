/*
 * Walks the user through one round trip for the questions and a second for the answers, each on a
 * detached thread that returns to the main queue through a weak guard. The view first gets an
 * empty scroll view; rows and the confirm button appear only once a complete set of questions has
 * been stored in myPickerData_. Confirming sends those stored ids with the typed answers, and an
 * accepted reply hands both to the next screen. The text field and scroll callbacks share restForm
 * and moveFormScrollView to lift the form while editing and put it back afterwards.
 */
#include "app/account/signin/security/SeekBackQuesViewController.h"

#include "app/account/record/InforResource.h"
#include "app/account/signin/AccountReplyValues.h"
#include "app/account/signin/security/SeekBackPassWordNext.h"
#include "app/kit/frame/BaseScreenBuilders.h"
#include "app/kit/frame/FrameMetrics.h"
#include "platform/base/Guard.h"
#include "platform/runloop/Dispatch.h"
#include "platform/runloop/OperationQueue.h"
#include "platform/runloop/Thread.h"
#include "platform/sdk/analytics/AppAnalytics.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"

namespace {

// Indexed by row - 1 in buildForm, so there must be at least kRows entries.
constexpr const char* kSeekQuestionLabels[] = {"问题一", "问题二", "问题三"};
constexpr const char* kSeekQuestionHint = "为了避免遗忘,请您填写真实信息,这将帮助您以后通过回答问题快速找回支付密码";
// Where the form rests, and where it rises while the second or third answer
// is edited, so the field stays above the keyboard.
constexpr double kSeekQuestionsTop = 50;
// The second answer row starts 203 points down the form, which is 253 at rest; moving the top from
// 50 to -20 brings it to 183.
constexpr double kSeekSecondAnswerTop = -20;
// The third answer row starts at 325, so it goes from 375 at rest to 185, about the same height as
// the second.
constexpr double kSeekThirdAnswerTop = -140;

// Gives nothing when there is no personal record; the requests are then still sent, with an absent
// id.
std::optional<std::string> questionsUserId() {
    auto user = InforResource::getPersonalInfo();
    if (!user) return std::nullopt;
    return user->userId;
}

}  // namespace

// The constructor is protected, so the object is made here with new, and it must be owned by a
// shared_ptr because weakSelf relies on sharedFromThis.
std::shared_ptr<SeekBackQuesViewController> SeekBackQuesViewController::init() {
    return std::shared_ptr<SeekBackQuesViewController>(new SeekBackQuesViewController());
}

// ---- loading ----

void SeekBackQuesViewController::viewDidLoad() {
    kit::BaseScreen::viewDidLoad();
    kit::adoptStatusBarOffset(*this);
    auto back = account_frame::buildPayPasswordFrame(*view(), kTitle);
    if (kit::statusBarOverlaps()) account_frame::addStatusBarStrip(*view());
    back->addTarget(weakSelf().lock(), &SeekBackQuesViewController::back, ui::ControlEvent::TouchUpInside);

    const double width = kit::screenWidth();
    const double height = view()->bounds().size.height;
    scrollView_ = ui::ScrollView::create(
        ui::Rect(0, kSeekQuestionsTop, width, height - account_frame::payFormInset()));
    scrollView_->setName("scrollView");
    scrollView_->setContentSize(ui::Size(width, height - 43));
    scrollView_->setDelegate(std::weak_ptr<ui::ScrollViewDelegate>(weakSelf()));
    // Index 0 puts the form behind the views added above, so it slides beneath them when its top
    // goes negative.
    view()->insertSubviewAtIndex(scrollView_, 0);
    operationQueue_ = rt::OperationQueue::create();
    operationQueue_->setMaxConcurrentOperationCount(1);
    // Comes last because the reply leads to buildForm, which adds its rows to scrollView_.
    loadQuestions();
}

void SeekBackQuesViewController::viewWillAppear(bool animated) {
    kit::BaseScreen::viewWillAppear(animated);
    sdk::AppAnalytics::beginLogPageView(className());
}

void SeekBackQuesViewController::viewWillDisappear(bool animated) {
    kit::BaseScreen::viewWillDisappear(animated);
    sdk::AppAnalytics::endLogPageView(className());
}

// The client blocks: the load runs on a thread of its own.
void SeekBackQuesViewController::loadQuestions() {
    // The user id is read before the thread starts, and the weak pointer keeps a slow request from
    // holding the screen alive. The worker itself never touches the screen's members.
    rt::Thread::detach([weak = weakSelf(), uid = questionsUserId()] {
        auto reply = GetUserCenterData().getSecurityQuestion(uid);
        rt::DispatchQueue::main()->async(base::guard(
            weak, [reply = std::move(reply)](SeekBackQuesViewController& self) { self.questionsAnswered(reply); }));
    });
}

// The checks run in this order because the later ones dereference the reply. Each failure leaves
// myPickerData_ untouched and the form unbuilt.
void SeekBackQuesViewController::questionsAnswered(const GetUserCenterData::Reply& reply) {
    if (!reply) {
        requestError(kNoReplyMessage);
        return;
    }
    if (account_reply::textOf(reply->find("errorCode")) != "0") {
        requestError(account_reply::messageOf(reply).value_or(""));
        return;
    }
    // An empty result means the set is incomplete. Stopping here is what lets buildForm and the
    // answer check index all three questions without testing the size.
    auto questions = ownSecurityQuestionsOf(*reply);
    if (!questions) {
        requestError(kIncompleteQuestionsMessage);
        return;
    }
    myPickerData_ = std::move(*questions);
    buildForm();
}

// Needs myPickerData_ filled and scrollView_ made. Each question and answer pair takes 122 points:
// questions start at 20, 142 and 264, their answers 61 lower at 81, 203 and 325, and the hint at
// 386 is where a fourth pair would begin.
void SeekBackQuesViewController::buildForm() {
    for (int row = 1; row <= kRows; ++row) {
        const double top = 20 + 122 * (row - 1);
        auto question = ui::TextField::create(ui::Rect(85, 3, 192, 37));
        question->setName("question" + std::to_string(row));
        question->setText(myPickerData_[index(row)].value);
        // The question comes from the server and is only displayed, so the field takes no input.
        question->setEnabled(false);
        questionFields_[index(row)] = question;
        auto band = account_frame::addBandRow(*scrollView_, top, 280, kSeekQuestionLabels[row - 1], question, false);
        auto arrow = ui::ImageView::create(ui::Rect(260, 13, 16, 16));
        arrow->setImage(ui::Image::imageNamed("User_arrow_blue.png"));
        band->addSubview(arrow);

        auto answer = ui::TextField::create(ui::Rect(85, 3, 192, 37));
        answer->setName("answer" + std::to_string(row));
        answer->setSecureTextEntry(true);
        // The key's label matches textFieldShouldReturn: the first two rows move on to the next
        // answer, the third ends editing.
        answer->setReturnKeyType(row < kRows ? ui::ReturnKeyType::Next : ui::ReturnKeyType::Done);
        answer->setDelegate(std::weak_ptr<ui::TextFieldDelegate>(weakSelf()));
        // Kept because the delegate methods tell the fields apart by comparing addresses with this
        // array.
        answerFields_[index(row)] = answer;
        account_frame::addBandRow(*scrollView_, top + 61, 280, "答案", answer, false);
    }
    account_frame::addBandHint(*scrollView_, 386, 32, 12, kSeekQuestionHint);
    confirmButton_ = account_frame::addSubmitButton(*scrollView_, ui::Rect(20, 430, 280, 43), "确 定");
    confirmButton_->addTarget(weakSelf().lock(), &SeekBackQuesViewController::ok_action,
                              ui::ControlEvent::TouchUpInside);
}

// ---- the answers ----

void SeekBackQuesViewController::ok_action() {
    // Expects the form to be built, since the answer fields are null until then; the button that
    // calls this is created with them.
    std::array<std::string, kRows> answers;
    for (int row = 1; row <= kRows; ++row) {
        answers[index(row)] = answerFields_[index(row)]->text();
        // The first empty row stops the whole submission before any request is made. Nothing is
        // trimmed here, so an answer of spaces goes to the server.
        if (answers[index(row)].empty()) {
            requestError(kMissingAnswerMessage);
            return;
        }
    }
    // Questions and answers are copied, so edits made while the request runs change neither what
    // is checked nor what the next screen receives.
    rt::Thread::detach([weak = weakSelf(), uid = questionsUserId(), questions = myPickerData_, answers] {
        auto reply = GetUserCenterData().getCheckSecretQuestion(uid, questions[0].id, answers[0], questions[1].id,
                                                                answers[1], questions[2].id, answers[2]);
        rt::DispatchQueue::main()->async(
            base::guard(weak, [reply = std::move(reply), answers](SeekBackQuesViewController& self) {
                self.answersChecked(reply, answers);
            }));
    });
}

void SeekBackQuesViewController::answersChecked(const GetUserCenterData::Reply& reply,
                                                const std::array<std::string, kRows>& answers) {
    // Covers both a missing reply and a refusal; only the refusal has a server message to show,
    // which may be empty.
    if (!account_reply::succeededWithZeroCode(reply)) {
        requestError(reply ? account_reply::messageOf(reply).value_or("") : std::string(kNoReplyMessage));
        return;
    }
    // All values are set before the push, so the next screen has them by the time it is shown. Ids
    // and answers stay paired by position, and the code is passed on exactly as setCheckCode
    // received it.
    auto last = SeekBackPassWordNext::init();
    last->setStr_vercode(checkCode_);
    last->setStr_questionType(myPickerData_[0].id);
    last->setStr_questionType2(myPickerData_[1].id);
    last->setStr_questionType3(myPickerData_[2].id);
    last->setStr_answer(answers[0]);
    last->setStr_answer2(answers[1]);
    last->setStr_answer3(answers[2]);
    if (auto navigation = navigationController()) navigation->pushViewController(last, ui::Animated::Yes);
}

// ---- the keyboard ----

void SeekBackQuesViewController::textFieldDidBeginEditing(ui::TextField& field) {
    // One delegate serves all three answers. The first sits high enough at 81 that editing it does
    // not move the form.
    if (&field == answerFields_[1].get()) {
        account_frame::moveFormScrollView(scrollView_, kSeekSecondAnswerTop);
    } else if (&field == answerFields_[2].get()) {
        account_frame::moveFormScrollView(scrollView_, kSeekThirdAnswerTop);
    }
}

bool SeekBackQuesViewController::textFieldShouldReturn(ui::TextField& field) {
    if (&field == answerFields_[0].get()) {
        answerFields_[1]->becomeFirstResponder();
    } else if (&field == answerFields_[1].get()) {
        answerFields_[2]->becomeFirstResponder();
    } else {
        // Reached from the third answer: the keyboard is dismissed and the form lowered, but
        // nothing is submitted.
        field.resignFirstResponder();
        restForm();
    }
    return true;
}

void SeekBackQuesViewController::scrollViewDidEndDecelerating(ui::ScrollView&) {
    restForm();
    for (const auto& field : answerFields_) {
        // The scroll view exists before the questions arrive, so a scroll can end while these
        // pointers are still null.
        if (field) field->resignFirstResponder();
    }
}

void SeekBackQuesViewController::restForm() { account_frame::moveFormScrollView(scrollView_, kSeekQuestionsTop); }

// ---- leaving and the error panel ----

void SeekBackQuesViewController::back() {
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(ui::Animated::Yes);
}

void SeekBackQuesViewController::requestError(const std::string& message) {
    errorPanel_.show(*view(), ui::Rect(50, 180, 220, 150), kErrorTitle, message,
                     std::weak_ptr<showErrorDelegate>(weakSelf()));
}

// Called through showErrorDelegate, the role passed to the panel in requestError. Only the panel
// goes; the screen and the typed answers stay.
void SeekBackQuesViewController::backToMainUI() { errorPanel_.fadeOut(); }
