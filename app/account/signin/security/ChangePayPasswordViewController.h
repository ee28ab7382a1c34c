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

// Changes the pay password, titled "修改支付密码": the current password, the
// new one twice and an SMS code sent to the bound number the opener gives
// (`str_mobilePhone`). "确 定" checks on the device, in this order: the
// current password against the digest this device keeps (after a new
// sign-in it keeps none, so no current password passes until a setup,
// change or recovery on this device), the new password against the login
// password's digest, and the two new entries for equality; then it sends
// "updatepaypassword". On success the
// new digest is kept, "修改密码成功" is toasted and the screen returns two
// places down its stack (to the root when fewer lie below).
//
// The get-code button needs an 11-character number; its 61-second countdown
// starts when a code has been sent, and only from rest. The code request
// runs on the screen's queue, the change on a thread of its own with "确 定"
// disabled until it answers; replies for a screen that has gone are
// dropped.
class ChangePayPasswordViewController : public kit::BaseScreen,
                                        public ui::TextFieldDelegate,
                                        public ui::ScrollViewDelegate,
                                        public showErrorDelegate {
public:
    static constexpr const char* kTitle = "修改支付密码";
    static constexpr const char* kErrorTitle = "修改密码结果";
    static constexpr const char* kWrongOldMessage = "您原来的支付密码不正确";
    static constexpr const char* kSameAsLoginMessage = "支付密码不能和登录密码相同";
    static constexpr const char* kMismatchMessage = "支付密码和重复密码不相同";
    // The panel's text for a refusal that names no reason.
    static constexpr const char* kNoMessageText = "网络不给力啊!";
    static constexpr const char* kChangedToast = "修改密码成功";

    static std::shared_ptr<ChangePayPasswordViewController> init();
    ~ChangePayPasswordViewController() override;
    std::string className() const override { return "ChangePayPasswordViewController"; }

    const std::optional<std::string>& str_mobilePhone() const { return mobilePhone_; }
    void setStr_mobilePhone(std::optional<std::string> value) { mobilePhone_ = std::move(value); }

    // ---- state and views ----
    int num() const { return countdown_ ? countdown_->num() : VerificationCodeCountdown::kSeconds; }
    std::shared_ptr<rt::Timer> timer() const { return countdown_ ? countdown_->timer() : nullptr; }
    bool isCounting() const { return countdown_ && countdown_->isCounting(); }
    VerificationCodeCountdown& codeCountdown() { return *countdown_; }
    const std::shared_ptr<ui::TextField>& oldpasswordField() const { return oldField_; }
    const std::shared_ptr<ui::TextField>& newpasswordField() const { return newField_; }
    const std::shared_ptr<ui::TextField>& repeatnewpasswordField() const { return repeatField_; }
    const std::shared_ptr<ui::TextField>& checkCodeField() const { return codeField_; }
    const std::shared_ptr<ui::Button>& checkCodeBtn() const { return codeButton_; }
    const std::shared_ptr<ui::Button>& okButton() const { return okButton_; }
    const std::shared_ptr<ui::Label>& message_vercode() const { return codeMessage_; }
    const std::shared_ptr<ui::ScrollView>& mainScrollView() const { return mainScrollView_; }
    // The serial queue (one operation at a time) of the code requests.
    const std::shared_ptr<rt::OperationQueue>& operationQueue() const { return operationQueue_; }
    const std::shared_ptr<ShowErrorView>& errorView() const { return errorPanel_.view(); }
    std::optional<std::string> shownError() const { return errorPanel_.shownMessage(); }

    // ---- actions ----
    void getCode();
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
    ChangePayPasswordViewController() : kit::BaseScreen("") {}

private:
    std::weak_ptr<ChangePayPasswordViewController> weakSelf() {
        return sharedFromThis<ChangePayPasswordViewController>();
    }
    void buildForm();
    std::shared_ptr<ui::TextField> addRow(double top, double width, const char* label, const char* name,
                                          const ui::Rect& fieldFrame, ui::ReturnKeyType key);
    void finishsendChangePasswordData(const GetUserCenterData::Reply& reply);
    void leaveAfterChange();
    double formRestTop() const;
    void restForm();
    void moveEditedForm(double top);

    std::optional<std::string> mobilePhone_;
    std::shared_ptr<rt::OperationQueue> operationQueue_;
    std::unique_ptr<VerificationCodeCountdown> countdown_;
    std::shared_ptr<ui::ScrollView> mainScrollView_;
    std::shared_ptr<ui::TextField> oldField_;
    std::shared_ptr<ui::TextField> newField_;
    std::shared_ptr<ui::TextField> repeatField_;
    std::shared_ptr<ui::TextField> codeField_;
    std::shared_ptr<ui::Button> codeButton_;
    std::shared_ptr<ui::Button> okButton_;
    std::shared_ptr<ui::Label> codeMessage_;
    // The panel lies in the screen's view: the form beneath goes on answering.
    account_frame::ErrorPanel errorPanel_;
};
