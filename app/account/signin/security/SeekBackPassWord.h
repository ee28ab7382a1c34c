#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/account/client/GetUserCenterData.h"
#include "app/account/signin/AccountScreenFrame.h"
#include "app/account/signin/VerificationCodeCountdown.h"
#include "app/kit/frame/BaseScreen.h"
#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/textinput/TextField.h"

namespace rt {
class OperationQueue;
}
namespace ui {
class Button;
class Label;
}  // namespace ui

// The first step of recovering a forgotten pay password, titled
// "重置支付密码": an SMS code goes to the bound number the opener gives
// (`str_mobilePhone`, which the hint shows masked) and the typed code is
// checked ("checkVerifyCode", on a thread of its own); an accepted code
// pushes the questions step with it.
//
// The get-code button needs an 11-character number ("手机号码不规范" and
// nothing sent otherwise); the request runs on the screen's queue and a
// sent code starts the 61-second countdown, only from rest. Failures show
// in the error panel titled "提示". A code asked for goes out also when the
// screen has gone meanwhile; replies for a screen that has gone are
// dropped.
class SeekBackPassWord : public kit::BaseScreen, public ui::TextFieldDelegate, public showErrorDelegate {
public:
    static constexpr const char* kTitle = "重置支付密码";
    static constexpr const char* kErrorTitle = "提示";
    static constexpr const char* kMissingCodeMessage = "请输入验证码";
    static constexpr const char* kNoReplyMessage = "网络连接失败";

    static std::shared_ptr<SeekBackPassWord> init();
    std::string className() const override { return "SeekBackPassWord"; }

    const std::optional<std::string>& str_mobilePhone() const { return mobilePhone_; }
    void setStr_mobilePhone(std::optional<std::string> value) { mobilePhone_ = std::move(value); }

    // ---- state and views ----
    int num() const { return countdown_ ? countdown_->num() : VerificationCodeCountdown::kSeconds; }
    std::shared_ptr<rt::Timer> timer() const { return countdown_ ? countdown_->timer() : nullptr; }
    VerificationCodeCountdown& codeCountdown() { return *countdown_; }
    const std::shared_ptr<ui::TextField>& checkCodeField() const { return codeField_; }
    const std::shared_ptr<ui::Button>& checkCodeBtn() const { return codeButton_; }
    const std::shared_ptr<ui::Button>& nextButton() const { return nextButton_; }
    const std::shared_ptr<ui::Label>& message_vercode() const { return codeMessage_; }
    const std::shared_ptr<rt::OperationQueue>& operationQueue() const { return operationQueue_; }
    const std::shared_ptr<ShowErrorView>& errorView() const { return errorPanel_.view(); }
    std::optional<std::string> shownError() const { return errorPanel_.shownMessage(); }

    // ---- actions ----
    void getCode();
    void nextStep();
    void back();
    void requestError(const std::string& message);
    void backToMainUI() override;

    // ---- lifecycle and delegates ----
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    bool textFieldShouldReturn(ui::TextField& field) override;

protected:
    SeekBackPassWord() : kit::BaseScreen("") {}

private:
    std::weak_ptr<SeekBackPassWord> weakSelf() { return sharedFromThis<SeekBackPassWord>(); }
    void buildForm(ui::View& form);
    void codeChecked(const GetUserCenterData::Reply& reply, const std::string& code);

    std::optional<std::string> mobilePhone_;
    std::shared_ptr<rt::OperationQueue> operationQueue_;
    std::unique_ptr<VerificationCodeCountdown> countdown_;
    std::shared_ptr<ui::TextField> codeField_;
    std::shared_ptr<ui::Button> codeButton_;
    std::shared_ptr<ui::Button> nextButton_;
    std::shared_ptr<ui::Label> codeMessage_;
    account_frame::ErrorPanel errorPanel_;
};
