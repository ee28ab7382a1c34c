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
class ImageView;
class GestureRecognizer;
}  // namespace ui

// The first step of registration: the mobile number, the SMS code the
// server sends to it, and the terms of use. When the server accepts number
// and code together, the registration form opens with them (presented when
// this screen was presented, else pushed). After a social sign-in that the
// server does not know, the same step carries the social identity on to
// the form; leaving it then tells the user that the social registration
// failed.
//
// The get-code button disables itself while its resend countdown runs (61
// seconds), and at once becomes ready again when the code request fails.
// Only the phone field is watched while editing: typing stops after the
// 11th character, and an edit at the 11th character turns the button blue
// as a hint. The code request runs on the screen's own queue, the code
// check on a thread of its own; both hand their replies to the main thread,
// where replies for a screen that has gone are dropped.
class RegisterOneViewController : public kit::BaseScreen,
                                  public ui::TextFieldDelegate,
                                  public ui::ScrollViewDelegate,
                                  public showErrorDelegate {
public:
    static constexpr const char* kEmptyPhoneForCodeMessage = "手机号码不能为空。";
    static constexpr const char* kEmptyPhoneMessage = "手机号不能为空。";
    static constexpr const char* kEmptyCodeMessage = "验证码不能为空。";
    static constexpr const char* kTermsNotReadMessage = "您还没有阅读并同意使用条款及隐私政策";
    static constexpr const char* kNoReplyMessage = "网络连接失败";
    static constexpr const char* kRejectedMessage = "输入的账号或者验证码无效";
    static constexpr const char* kAgreementPath = "/html/agreement.html";
    static constexpr const char* kErrorTitle = "提 示";
    static constexpr double kSocialFailureDelay = 0.3;
    static constexpr std::size_t kPhoneLength = 11;

    static std::shared_ptr<RegisterOneViewController> init();
    std::string className() const override { return "RegisterOneViewController"; }

    // ---- what the opener sets ----
    bool isComeFromTraffic() const { return isComeFromTraffic_; }
    void setIsComeFromTraffic(bool value) { isComeFromTraffic_ = value; }
    bool isComeFromThirdLogin() const { return isComeFromThirdLogin_; }
    void setIsComeFromThirdLogin(bool value) { isComeFromThirdLogin_ = value; }
    const std::optional<std::string>& open_id() const { return openId_; }
    void setOpen_id(std::optional<std::string> value) { openId_ = std::move(value); }
    const std::optional<std::string>& bind_type() const { return bindType_; }
    void setBind_type(std::optional<std::string> value) { bindType_ = std::move(value); }

    // ---- state and views ----
    int haveRead() const { return haveRead_; }
    const VerificationCodeCountdown& countdown() const { return *countdown_; }
    int num() const { return countdown_ ? countdown_->num() : VerificationCodeCountdown::kSeconds; }
    std::shared_ptr<rt::Timer> timer() const { return countdown_ ? countdown_->timer() : nullptr; }
    // The queue of the code request, one operation at a time; made when the
    // view loads.
    const std::shared_ptr<rt::OperationQueue>& operationQueue() const { return operationQueue_; }
    const std::shared_ptr<ui::TextField>& userPhone() const { return userPhone_; }
    const std::shared_ptr<ui::TextField>& securityCode() const { return securityCode_; }
    const std::shared_ptr<ui::Button>& codeButton() const { return codeButton_; }
    const std::shared_ptr<ui::ImageView>& btn_browse() const { return btnBrowse_; }
    const std::shared_ptr<ui::ScrollView>& scrollView() const { return scrollView_; }
    const std::shared_ptr<ShowErrorView>& errorView() const { return errorPanel_.view(); }

    // ---- actions ----
    void getCode();
    void goOn();
    void toggleTerms();
    void openTerms();
    void clearPhone();
    void back();
    // Shows the message panel.
    void showMessage(const std::string& message);
    void backToMainUI() override;

    // ---- lifecycle and delegates ----
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    bool shouldChangeCharactersInRange(ui::TextField& field, base::Range range,
                                       const std::string& replacement) override;
    bool textFieldShouldReturn(ui::TextField& field) override;
    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;

protected:
    RegisterOneViewController() : kit::BaseScreen("") {}

private:
    std::weak_ptr<RegisterOneViewController> weakSelf() { return sharedFromThis<RegisterOneViewController>(); }
    void buildForm();
    std::shared_ptr<ui::View> addFieldRow(const ui::Rect& frame);
    std::shared_ptr<ui::TextField> addField(const ui::Rect& frame, const char* placeholder, ui::ReturnKeyType key);
    void codeRequestAnswered(const GetUserCenterData::Reply& reply);
    void codeCheckAnswered(const GetUserCenterData::Reply& reply, const std::string& phone, const std::string& code);
    void openForm(const std::string& phone, const std::string& code);
    void endEditing();

    bool isComeFromTraffic_ = false;
    bool isComeFromThirdLogin_ = false;
    std::optional<std::string> openId_;
    std::optional<std::string> bindType_;
    int haveRead_ = 2;

    std::shared_ptr<rt::OperationQueue> operationQueue_;
    std::unique_ptr<VerificationCodeCountdown> countdown_;
    std::shared_ptr<ui::ScrollView> scrollView_;
    std::shared_ptr<ui::TextField> userPhone_;
    std::shared_ptr<ui::TextField> securityCode_;
    std::shared_ptr<ui::Button> codeButton_;
    std::shared_ptr<ui::ImageView> btnBrowse_;
    account_frame::ErrorPanel errorPanel_;
};
