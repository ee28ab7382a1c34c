/*
 * Runs a form of three question-and-answer rows and collects a complete set for a subclass to
 * submit. viewDidLoad builds the views and the queue, then starts the catalogue fetch, whose reply
 * comes back to the main thread and fills myPickerData_. A tap on a question row stores its number
 * in selectQuestion_ and opens a panel over that list; the confirmed index is then turned into an
 * id and a text for the stored row. Subclasses read the result through checkText and hand their
 * work to enqueue.
 */
#include "app/account/signin/security/SecurityQuestionForm.h"

#include "app/account/record/InforResource.h"
#include "app/account/signin/AccountReplyValues.h"
#include "app/kit/frame/BaseScreenBuilders.h"
#include "app/kit/frame/FrameMetrics.h"
#include "platform/base/Guard.h"
#include "platform/runloop/Dispatch.h"
#include "platform/runloop/OperationQueue.h"
#include "platform/runloop/Thread.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"

namespace {

constexpr const char* kQuestionHint = "为了避免遗忘,请您填写真实信息,这将帮助您以后通过回答问题快速找回支付密码";
constexpr const char* kQuestionLabels[] = {"问题一", "问题二", "问题三"};
// Where the form moves while the second or third answer is edited.
constexpr double kSecondAnswerTop = -20;
// Answer rows sit at 81, 203 and 325 inside the form. A top of -20 puts the second at 183 and a
// top of -140 puts the third at 185, so either one is edited at nearly the same height.
constexpr double kThirdAnswerTop = -140;
constexpr double kQuestionFormTop = 50;

ui::Color submitColour() { return ui::Color::rgb255(17, 99, 141); }

}  // namespace

// ---- loading ----

void SecurityQuestionForm::viewDidLoad() {
    kit::BaseScreen::viewDidLoad();
    kit::adoptStatusBarOffset(*this);
    auto back = account_frame::buildPayPasswordFrame(*view(), kTitle);
    back->addTarget(weakSelf().lock(), &SecurityQuestionForm::back, ui::ControlEvent::TouchUpInside);
    questionIds_[0] = kFirstQuestionId;
    buildForm();
    operationQueue_ = rt::OperationQueue::create();
    // A limit of one makes the queue serial: a second submission waits until the first has
    // finished.
    operationQueue_->setMaxConcurrentOperationCount(1);
    progress_ = ProgressPanel::initWithDiscloseView(view());
    // Added after the form, so it lies above it.
    view()->addSubview(progress_);
    fetchCatalogue();
}

void SecurityQuestionForm::buildForm() {
    const double width = kit::screenWidth();
    const double height = view()->bounds().size.height;
    scrollView_ = ui::ScrollView::create(ui::Rect(0, kQuestionFormTop, width, height - account_frame::payFormInset()));
    scrollView_->setName("scrollView");
    scrollView_->setContentSize(ui::Size(width, height - 43));
    scrollView_->setDelegate(std::weak_ptr<ui::ScrollViewDelegate>(weakSelf()));
    // Beneath the title band: the form raised for the keyboard slides under
    // the band, so the back button stays whole and reachable.
    account_frame::addBeneathTitleBand(*view(), scrollView_);

    // Each row takes 122 points, with the answer 61 below its question: questions at 20, 142 and
    // 264, answers at 81, 203 and 325. The hint at 386 is where a fourth row would start, so a
    // change of step or row count must move it too.
    for (int row = 1; row <= kRows; ++row) {
        const double top = 20 + 122 * (row - 1);
        addQuestionRow(row, top);
        addAnswerRow(row, top + 61);
    }
    account_frame::addBandHint(*scrollView_, 386, 32, 12, kQuestionHint);

    confirmButton_ = ui::Button::create(ui::Rect(20, confirmTop_, 280, 43));
    confirmButton_->setName("确 定");
    confirmButton_->setBackgroundColor(submitColour());
    confirmButton_->setTitle("确 定", ui::ControlState::Normal);
    confirmButton_->setTitleColor(ui::Color::whiteColor(), ui::ControlState::Normal);
    confirmButton_->addTarget(weakSelf().lock(), &SecurityQuestionForm::ok_action, ui::ControlEvent::TouchUpInside);
    scrollView_->addSubview(confirmButton_);
}

// The disabled field only displays the chosen text. A clear button with the same frame is added
// last, over both field and arrow, so it takes the taps, and its tag carries the row number to
// chooseQuestion.
void SecurityQuestionForm::addQuestionRow(int row, double top) {
    auto field = ui::TextField::create(ui::Rect(85, 3, 192, 37));
    field->setName("question" + std::to_string(row));
    field->setText(kNoQuestionText);
    field->setEnabled(false);
    field->setReturnKeyType(ui::ReturnKeyType::Done);
    questionFields_[index(row)] = field;
    auto band = account_frame::addBandRow(*scrollView_, top, 280, kQuestionLabels[row - 1], field);

    auto arrow = ui::ImageView::create(ui::Rect(260, 13, 16, 16));
    arrow->setImage(ui::Image::imageNamed("User_arrow_blue.png"));
    band->addSubview(arrow);

    auto button = ui::Button::create(ui::Rect(85, 3, 192, 37));
    button->setName("questionButton" + std::to_string(row));
    button->setTag(row);
    button->setBackgroundColor(ui::Color::clearColor());
    button->addTarget(weakSelf().lock(), &SecurityQuestionForm::chooseQuestion, ui::ControlEvent::TouchUpInside);
    band->addSubview(button);
    questionButtons_[index(row)] = button;
}

void SecurityQuestionForm::addAnswerRow(int row, double top) {
    auto field = ui::TextField::create(ui::Rect(85, 3, 192, 37));
    field->setName("answer" + std::to_string(row));
    field->setSecureTextEntry(true);
    field->setReturnKeyType(ui::ReturnKeyType::Done);
    // Only answer fields get the delegate, so the editing callbacks below compare against these
    // three alone.
    field->setDelegate(std::weak_ptr<ui::TextFieldDelegate>(weakSelf()));
    answerFields_[index(row)] = field;
    account_frame::addBandRow(*scrollView_, top, 280, "答案", field);
}

// ---- the catalogue ----

// The client blocks: the fetch runs on a thread of its own and hands the
// reply to the main thread.
void SecurityQuestionForm::fetchCatalogue() {
    // The thread holds just a weak pointer, so a slow fetch does not keep a closed screen alive.
    rt::Thread::detach([weak = weakSelf()] {
        auto reply = GetUserCenterData().getSecurityQuestion(std::nullopt);
        rt::DispatchQueue::main()->async(base::guard(
            weak, [reply = std::move(reply)](SecurityQuestionForm& self) { self.catalogueAnswered(reply); }));
    });
}

void SecurityQuestionForm::catalogueAnswered(const GetUserCenterData::Reply& reply) {
    if (!reply) {
        requestError(kCatalogueUnreachableMessage);
        return;
    }
    const base::Value* code = reply->find("errorCode");
    // A reply without an errorCode counts as a success, just like code 0.
    if (code == nullptr || code->intValue() == 0) {
        myPickerData_ = securityQuestionsOf(*reply);
        return;
    }
    // The list is left as it was, and an error without a text still opens the panel, with an empty
    // message.
    requestError(account_reply::textOf(reply->find("errorMsg")).value_or(""));
}

// ---- the question panel ----

void SecurityQuestionForm::chooseQuestion(ui::Button& sender) {
    // The flag, not questionPanel_, tells whether a panel is open, because the pointer stays set
    // after closing.
    if (hasShowQuestion_) return;
    hasShowQuestion_ = true;
    selectQuestion_ = static_cast<int>(sender.tag());
    // The panel rises from the bottom edge of what the screen shows.
    const ui::Rect bounds = view()->bounds();
    // The previous panel may still be sliding out, since closePanel clears the flag before its
    // animation ends. It is taken away at once so that two never overlap.
    if (questionPanel_) questionPanel_->removeFromSuperview();
    questionPanel_ = SecurityQuestionPanel::create(
        ui::Rect(0, bounds.maxY(), bounds.size.width, SecurityQuestionPanel::kHeight), myPickerData_,
        std::weak_ptr<SecurityQuestionPanelDelegate>(weakSelf()));
    view()->addSubview(questionPanel_);
    // Puts the keyboard away, as it would otherwise compete with the panel for the bottom of the
    // screen.
    endEditing();
    // The block holds the panel itself, so it goes on moving this one even if questionPanel_ is
    // replaced meanwhile.
    ui::View::animateWithDuration(SecurityQuestionPanel::kSlideSeconds, [panel = questionPanel_, bounds] {
        ui::Rect frame = panel->frame();
        frame.origin.y = bounds.maxY() - SecurityQuestionPanel::kHeight;
        panel->setFrame(frame);
    });
}

void SecurityQuestionForm::questionPanelCancelled() { closePanel(); }

void SecurityQuestionForm::questionPanelConfirmed(long row) {
    // Closed before the range check, so the panel goes away even when the index is refused. The
    // row here is a zero-based catalogue index, while selectQuestion_ counts form rows from 1.
    closePanel();
    // An empty catalogue offers nothing to choose.
    if (row < 0 || row >= static_cast<long>(myPickerData_.size())) return;
    const SecurityQuestion& question = myPickerData_[static_cast<std::size_t>(row)];
    // Id and text change together: the id is what gets submitted, the text is what the user sees.
    questionIds_[index(selectQuestion_)] = question.id;
    questionFields_[index(selectQuestion_)]->setText(question.value);
}

void SecurityQuestionForm::closePanel() {
    hasShowQuestion_ = false;
    // The local copy ties the animation and the removal to the panel that is closing. Reading the
    // member in the completion could remove a newer panel opened during the slide.
    auto panel = questionPanel_;
    if (!panel) return;
    const double bottom = view()->bounds().maxY();
    ui::View::animateWithDuration(
        SecurityQuestionPanel::kSlideSeconds,
        [panel, bottom] {
            ui::Rect frame = panel->frame();
            frame.origin.y = bottom;
            panel->setFrame(frame);
        },
        [panel](bool) { panel->removeFromSuperview(); });
}

// ---- the answers and the keyboard ----

std::optional<SecurityQuestionForm::Answers> SecurityQuestionForm::checkText() {
    // All answers are checked before any question, and the first gap ends the check with one
    // message. With answer 2 and question 3 both missing, only the missing answer is reported.
    Answers answers;
    for (int row = 1; row <= kRows; ++row) {
        answers.answers[index(row)] = answerFields_[index(row)]->text();
        if (answers.answers[index(row)].empty()) {
            requestError(kMissingAnswerMessage);
            return std::nullopt;
        }
    }
    // Every question travels with its answer: a row without one would send
    // a request the service cannot use.
    for (int row = 1; row <= kRows; ++row) {
        if (!questionIds_[index(row)]) {
            requestError(kMissingQuestionMessage);
            return std::nullopt;
        }
        answers.questions[index(row)] = *questionIds_[index(row)];
    }
    return answers;
}

void SecurityQuestionForm::textFieldDidBeginEditing(ui::TextField& field) {
    if (&field == answerFields_[1].get()) moveForm(kSecondAnswerTop);
    if (&field == answerFields_[2].get()) moveForm(kThirdAnswerTop);
}

// Return walks from answer to answer; on the last one it lowers the form and dismisses the
// keyboard.
bool SecurityQuestionForm::textFieldShouldReturn(ui::TextField& field) {
    if (&field == answerFields_[0].get()) {
        answerFields_[1]->becomeFirstResponder();
    } else if (&field == answerFields_[1].get()) {
        answerFields_[2]->becomeFirstResponder();
    } else {
        restForm();
        endEditing();
    }
    return true;
}

void SecurityQuestionForm::scrollViewDidEndDecelerating(ui::ScrollView&) {
    restForm();
    endEditing();
}

void SecurityQuestionForm::restForm() { moveForm(kQuestionFormTop); }

// The form's moves give it the height of the view less 50.
void SecurityQuestionForm::moveForm(double top) {
    account_frame::moveFormScrollView(scrollView_, top, view()->bounds().size.height - 50);
}

// Asks every answer field, as the form does not record which one is active. The fields exist only
// after buildForm.
void SecurityQuestionForm::endEditing() {
    for (const auto& field : answerFields_) field->resignFirstResponder();
}

// ---- submitting and leaving ----

std::optional<std::string> SecurityQuestionForm::userId() {
    // Looked up afresh on each call, so a change of the stored user is noticed.
    auto user = InforResource::getPersonalInfo();
    if (!user) return std::nullopt;
    return user->userId;
}

// Needs viewDidLoad to have run, since the queue is created there and is null before.
void SecurityQuestionForm::enqueue(std::function<void()> work) { operationQueue_->addOperationWithBlock(std::move(work)); }

bool SecurityQuestionForm::popToUserCentre() {
    auto navigation = navigationController();
    // Also false when the screen is in no navigation stack.
    return navigation && account_frame::popToFirstUserCentre(*navigation);
}

void SecurityQuestionForm::back() {
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(ui::Animated::Yes);
}

void SecurityQuestionForm::requestError(const std::string& message) {
    errorPanel_.show(*view(), ui::Rect(50, 180, 220, 150), errorTitle_, message,
                     std::weak_ptr<showErrorDelegate>(weakSelf()));
}

void SecurityQuestionForm::backToMainUI() {
    // Without a panel there is no dismissal to report, so the subclass hook is not called.
    if (!errorPanel_.view()) return;
    errorPanel_.fadeOut();
    errorPanelDismissed();
}
