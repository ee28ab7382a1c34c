#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/account/client/GetUserCenterData.h"
#include "app/account/signin/AccountScreenFrame.h"
#include "app/account/signin/security/SecurityQuestionPanel.h"
#include "app/kit/frame/BaseScreen.h"
#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/textinput/TextField.h"

namespace rt {
class OperationQueue;
}
namespace ui {
class Button;
}

// The second step of recovering the pay password, titled "重置支付密码": the
// user's three questions ("getSecurityQuestion" with the user's id, on a
// thread of its own when the screen has loaded) shown with an answer row
// each. "确 定" needs all three answers and has them checked
// ("checkSecretQuestion" with the questions' ids in the server's order);
// accepted answers push the last step with the ids, the answers and the
// code of the first step.
//
// A reply with fewer than three questions builds no form and says so in
// the error panel, as does any failed load. Failures show in the error
// panel titled "提示"; replies for a screen that has gone are dropped.
class SeekBackQuesViewController : public kit::BaseScreen,
                                   public ui::TextFieldDelegate,
                                   public ui::ScrollViewDelegate,
                                   public showErrorDelegate {
public:
    static constexpr const char* kTitle = "重置支付密码";
    static constexpr const char* kErrorTitle = "提示";
    static constexpr const char* kMissingAnswerMessage = "请输入正确答案";
    static constexpr const char* kNoReplyMessage = "网络连接失败";
    static constexpr int kRows = 3;

    static std::shared_ptr<SeekBackQuesViewController> init();
    std::string className() const override { return "SeekBackQuesViewController"; }

    const std::string& checkCode() const { return checkCode_; }
    void setCheckCode(std::string code) { checkCode_ = std::move(code); }

    // ---- state and views ----
    const std::vector<SecurityQuestion>& myPickerData() const { return myPickerData_; }
    // Rows 1 to 3; nothing before the form is built.
    std::shared_ptr<ui::TextField> questionField(int row) const { return questionFields_.at(index(row)); }
    std::shared_ptr<ui::TextField> answerField(int row) const { return answerFields_.at(index(row)); }
    // The rows under their own names; the ids are the loaded questions' in
    // the server's order ("" before the form is built).
    std::string str_questionType() const { return questionIdOf(1); }
    std::string str_questionType2() const { return questionIdOf(2); }
    std::string str_questionType3() const { return questionIdOf(3); }
    std::shared_ptr<ui::TextField> QuestionFOne() const { return questionField(1); }
    std::shared_ptr<ui::TextField> QuestionFTwo() const { return questionField(2); }
    std::shared_ptr<ui::TextField> QuestionFieldThr() const { return questionField(3); }
    std::shared_ptr<ui::TextField> AnswerFieldOne() const { return answerField(1); }
    std::shared_ptr<ui::TextField> AnswerFieldTwo() const { return answerField(2); }
    std::shared_ptr<ui::TextField> AnswerFieldThr() const { return answerField(3); }
    const std::shared_ptr<ui::Button>& confirmButton() const { return confirmButton_; }
    const std::shared_ptr<ui::ScrollView>& scrollViewN() const { return scrollView_; }
    // The screen's serial queue (one operation at a time), made as the view
    // loads; the question load and the answer check each run on a thread
    // of their own.
    const std::shared_ptr<rt::OperationQueue>& operationQueue() const { return operationQueue_; }
    const std::shared_ptr<ShowErrorView>& errorView() const { return errorPanel_.view(); }
    std::optional<std::string> shownError() const { return errorPanel_.shownMessage(); }

    // ---- actions ----
    void ok_action();
    void back();
    void requestError(const std::string& message);
    void backToMainUI() override;

    // ---- lifecycle and delegates ----
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void textFieldDidBeginEditing(ui::TextField& field) override;
    bool textFieldShouldReturn(ui::TextField& field) override;
    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;

protected:
    SeekBackQuesViewController() : kit::BaseScreen("") {}

private:
    static std::size_t index(int row) { return static_cast<std::size_t>(row - 1); }
    std::string questionIdOf(int row) const {
        return index(row) < myPickerData_.size() ? myPickerData_[index(row)].id : std::string();
    }
    std::weak_ptr<SeekBackQuesViewController> weakSelf() { return sharedFromThis<SeekBackQuesViewController>(); }
    void loadQuestions();
    void questionsAnswered(const GetUserCenterData::Reply& reply);
    void buildForm();
    void answersChecked(const GetUserCenterData::Reply& reply, const std::array<std::string, kRows>& answers);
    void restForm();

    std::string checkCode_;
    std::vector<SecurityQuestion> myPickerData_;
    std::shared_ptr<ui::ScrollView> scrollView_;
    std::shared_ptr<rt::OperationQueue> operationQueue_;
    std::array<std::shared_ptr<ui::TextField>, kRows> questionFields_;
    std::array<std::shared_ptr<ui::TextField>, kRows> answerFields_;
    std::shared_ptr<ui::Button> confirmButton_;
    account_frame::ErrorPanel errorPanel_;
};
