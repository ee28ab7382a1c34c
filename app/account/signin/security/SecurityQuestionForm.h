#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/account/client/GetUserCenterData.h"
#include "app/account/signin/AccountScreenFrame.h"
#include "app/account/signin/security/SecurityQuestionPanel.h"
#include "app/kit/frame/BaseScreen.h"
#include "app/kit/frame/ProgressPanel.h"
#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/textinput/TextField.h"

namespace rt {
class OperationQueue;
}
namespace ui {
class Button;
}

// The form of three security questions with their answers, titled
// "密保问题设置", that the pay-password setup and the question reset end
// with. The questions come from the server's catalogue, fetched on a thread
// of its own when the form has loaded; a tap on a question row opens the
// question panel (one at a time), whose confirm puts the wheel's entry into
// that row. Rows are independent: one question may serve several rows.
//
// The first question's id starts as "1"; the other two have none until
// chosen. A submission needs all three questions and all three answers
// (answers are sent as typed, blanks included); what it sends and where it
// returns is the subclass's. Submissions run on the screen's serial queue;
// replies for a screen that has gone are dropped.
class SecurityQuestionForm : public kit::BaseScreen,
                             public ui::TextFieldDelegate,
                             public ui::ScrollViewDelegate,
                             public showErrorDelegate,
                             public SecurityQuestionPanelDelegate {
public:
    static constexpr const char* kTitle = "密保问题设置";
    static constexpr const char* kNoQuestionText = "请选择问题";
    static constexpr const char* kFirstQuestionId = "1";
    static constexpr const char* kMissingAnswerMessage = "请输入正确答案";
    static constexpr const char* kMissingQuestionMessage = "请选择问题";
    static constexpr const char* kCatalogueUnreachableMessage = "网络连接失败";
    static constexpr const char* kDoneToast = "设置成功";
    static constexpr int kRows = 3;


    // ---- state and views ----
    const std::vector<SecurityQuestion>& myPickerData() const { return myPickerData_; }
    int selectQuestion() const { return selectQuestion_; }
    // The chosen ids of rows 1 to 3 (str_questionType, 2 and 3).
    const std::optional<std::string>& questionId(int row) const { return questionIds_.at(index(row)); }
    bool hasShowQuestion() const { return hasShowQuestion_; }
    const std::shared_ptr<ui::TextField>& questionField(int row) const { return questionFields_.at(index(row)); }
    const std::shared_ptr<ui::TextField>& answerField(int row) const { return answerFields_.at(index(row)); }
    // The rows under their own names.
    const std::optional<std::string>& str_questionType() const { return questionId(1); }
    const std::optional<std::string>& str_questionType2() const { return questionId(2); }
    const std::optional<std::string>& str_questionType3() const { return questionId(3); }
    const std::shared_ptr<ui::TextField>& QuestionFOne() const { return questionField(1); }
    const std::shared_ptr<ui::TextField>& QuestionFTwo() const { return questionField(2); }
    const std::shared_ptr<ui::TextField>& QuestionFieldThr() const { return questionField(3); }
    const std::shared_ptr<ui::TextField>& AnswerFieldOne() const { return answerField(1); }
    const std::shared_ptr<ui::TextField>& AnswerFieldTwo() const { return answerField(2); }
    const std::shared_ptr<ui::TextField>& AnswerFieldThr() const { return answerField(3); }
    const std::shared_ptr<ui::Button>& questionButton(int row) const { return questionButtons_.at(index(row)); }
    const std::shared_ptr<ui::Button>& confirmButton() const { return confirmButton_; }
    const std::shared_ptr<SecurityQuestionPanel>& questionPanel() const { return questionPanel_; }
    const std::shared_ptr<ui::ScrollView>& scrollView() const { return scrollView_; }
    const std::shared_ptr<ProgressPanel>& progress() const { return progress_; }
    const std::shared_ptr<rt::OperationQueue>& operationQueue() const { return operationQueue_; }
    const std::shared_ptr<ShowErrorView>& errorView() const { return errorPanel_.view(); }
    std::optional<std::string> shownError() const { return errorPanel_.shownMessage(); }

    // ---- actions ----
    // A question row's button: opens the panel for the row of its tag.
    void chooseQuestion(ui::Button& sender);
    // "确 定".
    virtual void ok_action() = 0;
    void back();
    void requestError(const std::string& message);
    void backToMainUI() override;

    // ---- lifecycle and delegates ----
    void viewDidLoad() override;
    void questionPanelCancelled() override;
    void questionPanelConfirmed(long row) override;
    void textFieldDidBeginEditing(ui::TextField& field) override;
    bool textFieldShouldReturn(ui::TextField& field) override;
    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;

protected:
    // The three questions with their answers, as a submission sends them.
    struct Answers {
        std::array<std::string, kRows> questions;
        std::array<std::string, kRows> answers;
    };

    SecurityQuestionForm(double confirmTop, std::string errorTitle)
        : kit::BaseScreen(""), confirmTop_(confirmTop), errorTitle_(std::move(errorTitle)) {}

    // The answers when every row has a question and an answer; else the
    // error panel says what is missing and there is nothing.
    std::optional<Answers> checkText();
    // The signed-in user's id, when there is one.
    static std::optional<std::string> userId();
    // Runs `work` on the screen's serial queue.
    void enqueue(std::function<void()> work);
    // Back to the first user centre from the bottom of the stack; false
    // when the stack holds none.
    bool popToUserCentre();
    // What the error panel's dismissal adds.
    virtual void errorPanelDismissed() {}

private:
    static std::size_t index(int row) { return static_cast<std::size_t>(row - 1); }
    std::weak_ptr<SecurityQuestionForm> weakSelf() { return sharedFromThis<SecurityQuestionForm>(); }
    void buildForm();
    void addQuestionRow(int row, double top);
    void addAnswerRow(int row, double top);
    void fetchCatalogue();
    void catalogueAnswered(const GetUserCenterData::Reply& reply);
    void closePanel();
    void restForm();
    void moveForm(double top);
    void endEditing();

    double confirmTop_;
    std::string errorTitle_;
    std::vector<SecurityQuestion> myPickerData_;
    int selectQuestion_ = 1;
    std::array<std::optional<std::string>, kRows> questionIds_;
    bool hasShowQuestion_ = false;

    std::shared_ptr<rt::OperationQueue> operationQueue_;
    std::shared_ptr<ProgressPanel> progress_;
    std::shared_ptr<ui::ScrollView> scrollView_;
    std::array<std::shared_ptr<ui::TextField>, kRows> questionFields_;
    std::array<std::shared_ptr<ui::TextField>, kRows> answerFields_;
    std::array<std::shared_ptr<ui::Button>, kRows> questionButtons_;
    std::shared_ptr<ui::Button> confirmButton_;
    std::shared_ptr<SecurityQuestionPanel> questionPanel_;
    // The panel lies in the screen's view: the form beneath goes on answering.
    account_frame::ErrorPanel errorPanel_;
};
