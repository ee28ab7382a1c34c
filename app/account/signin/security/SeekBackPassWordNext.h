#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "app/account/client/GetUserCenterData.h"
#include "app/account/signin/AccountScreenFrame.h"
#include "app/kit/frame/BaseScreen.h"
#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/textinput/TextField.h"

namespace rt {
class OperationQueue;
}
namespace ui {
class Button;
}

// The last step of recovering the pay password, titled "重置支付密码": the
// new pay password twice. "确 定" tests the pay-password rule, then the
// equality, and queues "resetpaypassword" with the code, the question ids
// and the answers the earlier steps carried forward ("确 定" disabled until
// it answers). An accepted reset keeps the new digest in the keychain
// stand-in (also when the screen has gone meanwhile), toasts "重置密码成功"
// and returns to the lowest user centre on the stack (it stays when there
// is none). Failures show in the error panel titled "提示".
class SeekBackPassWordNext : public kit::BaseScreen,
                             public ui::TextFieldDelegate,
                             public ui::ScrollViewDelegate,
                             public showErrorDelegate {
public:
    static constexpr const char* kTitle = "重置支付密码";
    static constexpr const char* kErrorTitle = "提示";
    static constexpr const char* kBreaksRuleMessage = "密码不符合规范，请重新输入";
    static constexpr const char* kMismatchMessage = "两次密码输入不一致，请重新输入";
    static constexpr const char* kResetToast = "重置密码成功";

    static std::shared_ptr<SeekBackPassWordNext> init();
    std::string className() const override { return "SeekBackPassWordNext"; }

    // ---- what the earlier steps carry forward ----
    void setStr_vercode(std::string value) { code_ = std::move(value); }
    void setStr_questionType(std::string value) { questions_[0] = std::move(value); }
    void setStr_questionType2(std::string value) { questions_[1] = std::move(value); }
    void setStr_questionType3(std::string value) { questions_[2] = std::move(value); }
    void setStr_answer(std::string value) { answers_[0] = std::move(value); }
    void setStr_answer2(std::string value) { answers_[1] = std::move(value); }
    void setStr_answer3(std::string value) { answers_[2] = std::move(value); }
    const std::string& str_vercode() const { return code_; }
    const std::string& str_questionType() const { return questions_[0]; }
    const std::string& str_questionType2() const { return questions_[1]; }
    const std::string& str_questionType3() const { return questions_[2]; }
    const std::string& str_answer() const { return answers_[0]; }
    const std::string& str_answer2() const { return answers_[1]; }
    const std::string& str_answer3() const { return answers_[2]; }

    // ---- views ----
    const std::shared_ptr<ui::TextField>& passwordField() const { return passwordField_; }
    const std::shared_ptr<ui::TextField>& RepeatPasswordField() const { return repeatField_; }
    const std::shared_ptr<ui::Button>& confirmButton() const { return confirmButton_; }
    const std::shared_ptr<ui::ScrollView>& scrollViewN() const { return scrollView_; }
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
    bool textFieldShouldReturn(ui::TextField& field) override;
    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;

protected:
    SeekBackPassWordNext() : kit::BaseScreen("") {}

private:
    std::weak_ptr<SeekBackPassWordNext> weakSelf() { return sharedFromThis<SeekBackPassWordNext>(); }
    std::shared_ptr<ui::TextField> addPasswordRow(double top, const char* label, const char* name,
                                                  ui::ReturnKeyType key);
    void resetAnswered(const GetUserCenterData::Reply& reply);
    void restForm();

    std::string code_;
    std::array<std::string, 3> questions_;
    std::array<std::string, 3> answers_;
    std::shared_ptr<rt::OperationQueue> operationQueue_;
    std::shared_ptr<ui::ScrollView> scrollView_;
    std::shared_ptr<ui::TextField> passwordField_;
    std::shared_ptr<ui::TextField> repeatField_;
    std::shared_ptr<ui::Button> confirmButton_;
    account_frame::ErrorPanel errorPanel_;
};
