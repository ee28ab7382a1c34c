#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/account/client/GetUserCenterData.h"
#include "app/account/signin/AccountScreenFrame.h"
#include "app/account/signin/VerificationCodeCountdown.h"
#include "app/kit/frame/BaseScreen.h"
#include "app/kit/frame/ProgressPanel.h"
#include "platform/ui/textinput/TextField.h"

namespace rt {
class OperationQueue;
}
namespace ui {
class Button;
class Label;
}  // namespace ui

// The security-question reset's proof by SMS code and the first old
// question, titled "密保问题重置". It loads the user's questions first (on
// the screen's queue, under the loading panel) and builds its form from a
// reply that lists at least one: the code field with its get-code button,
// the hint with the masked sign-in name, the first question and its answer.
//
// The code goes to the signed-in user's name, which serves as the mobile
// number here and goes to the server as it is (the server answers a name
// that is no number); a sent code starts the countdown ("<n>s"), only
// from rest. "下一步" needs a code and an answer,
// then has the code checked and, only when it was accepted, the answer
// ("checkSecretQuestion" with the first question alone), each on a thread
// of its own, each result handled on the main thread; then the question
// setting is pushed. Failures show in the error panel titled "设置密码结果";
// requests go out even when the screen has gone meanwhile, and their
// replies are then dropped.
class OthetTwoSeftyViewController : public kit::BaseScreen, public ui::TextFieldDelegate, public showErrorDelegate {
public:
    static constexpr const char* kLoadingText = "正在加载...";
    static constexpr const char* kMissingCodeMessage = "验证码不能为空。";
    static constexpr const char* kMissingAnswerMessage = "请输入密保答案";

    static std::shared_ptr<OthetTwoSeftyViewController> init();
    std::string className() const override { return "OthetTwoSeftyViewController"; }

    // ---- state and views (nothing before the form is built) ----
    int num() const { return countdown_ ? countdown_->num() : VerificationCodeCountdown::kSeconds; }
    std::shared_ptr<rt::Timer> timer() const { return countdown_ ? countdown_->timer() : nullptr; }
    VerificationCodeCountdown& codeCountdown() { return *countdown_; }
    const std::string& typeQuestion() const { return typeQuestion_; }
    const std::shared_ptr<ui::TextField>& passwordFie() const { return codeField_; }
    const std::shared_ptr<ui::TextField>& QuestionField() const { return questionField_; }
    const std::shared_ptr<ui::TextField>& answerFie() const { return answerField_; }
    const std::shared_ptr<ui::Button>& codeBtn() const { return codeButton_; }
    const std::shared_ptr<ui::Button>& nextButton() const { return nextButton_; }
    const std::shared_ptr<ui::Label>& codeHint() const { return codeHint_; }
    const std::shared_ptr<ProgressPanel>& progress() const { return progress_; }
    const std::shared_ptr<rt::OperationQueue>& operationQueue() const { return operationQueue_; }
    const std::shared_ptr<ShowErrorView>& errorView() const { return errorPanel_.view(); }
    std::optional<std::string> shownError() const { return errorPanel_.shownMessage(); }

    // ---- actions ----
    void getCode();
    void nextStep();
    void back();
    void requestError(const std::string& message);
    void backToMainUI() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    bool textFieldShouldReturn(ui::TextField& field) override;

protected:
    OthetTwoSeftyViewController() : kit::BaseScreen("") {}

private:
    std::weak_ptr<OthetTwoSeftyViewController> weakSelf() { return sharedFromThis<OthetTwoSeftyViewController>(); }
    void questionsAnswered(const GetUserCenterData::Reply& reply);
    void buildContent(const std::string& question);
    void codeChecked(const GetUserCenterData::Reply& reply);
    void answerChecked(const GetUserCenterData::Reply& reply);

    std::string typeQuestion_;
    std::shared_ptr<ui::View> content_;
    std::shared_ptr<rt::OperationQueue> operationQueue_;
    std::shared_ptr<ProgressPanel> progress_;
    std::unique_ptr<VerificationCodeCountdown> countdown_;
    std::shared_ptr<ui::TextField> codeField_;
    std::shared_ptr<ui::TextField> questionField_;
    std::shared_ptr<ui::TextField> answerField_;
    std::shared_ptr<ui::Button> codeButton_;
    std::shared_ptr<ui::Button> nextButton_;
    std::shared_ptr<ui::Label> codeHint_;
    account_frame::ErrorPanel errorPanel_;
};
