#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/account/client/GetUserCenterData.h"
#include "app/account/signin/AccountScreenFrame.h"
#include "app/account/signin/BirthdayPicker.h"
#include "app/kit/frame/BaseScreen.h"
#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/textinput/TextField.h"

namespace ui {
class Button;
}

// The registration form, the step after the phone step has had the number
// and SMS code accepted: nickname, birthday (from a BirthdayPicker), sex and
// the password twice. The local checks run in a fixed order and stop at the
// first failure with the message panel; then the registration is sent on a
// thread of its own, the register button disabled meanwhile. On success the
// new user is written into the signed-in user record key by key (the
// password digest into the keychain stand-in, never into the file), so the
// user is signed in at once, and the form leaves: dismissed when it was
// presented, else back to the lowest user centre on its stack, else the
// whole presented stack is dismissed. A refusal or no reply shows the alert
// and keeps the form. The SMS code is not sent with the registration: the
// service binds the account to the number on its own.
class UserRegisterViewController : public kit::BaseScreen,
                                   public ui::TextFieldDelegate,
                                   public ui::ScrollViewDelegate,
                                   public showErrorDelegate,
                                   public cancelPickerDelegate,
                                   public ui::ActionSheetDelegate {
public:
    static constexpr const char* kTermsNotReadMessage = "请先阅读使用条款";
    static constexpr const char* kEmptyPasswordMessage = "密码不能为空。";
    static constexpr const char* kBadPasswordMessage = "密码不符合规范,请重新输入";
    static constexpr const char* kMismatchMessage = "密码与确认密码不一致";
    static constexpr const char* kNoNetworkMessage = "网络不给力啊!";
    static constexpr const char* kEmptyNicknameMessage = "昵称不能为空";
    static constexpr const char* kEmptyBirthdayMessage = "生日不能为空";
    static constexpr const char* kRegisteredToast = "注册成功";
    static constexpr const char* kErrorTitle = "提 示";
    static constexpr const char* kPickerTitle = "出生日期";
    static constexpr const char* kPasswordPattern = "(^[A-Za-z0-9]{8,20}$)";

    static std::shared_ptr<UserRegisterViewController> init();
    std::string className() const override { return "UserRegisterViewController"; }

    // ---- what the phone step sets ----
    const std::string& accountName() const { return accountName_; }
    void setAccountName(std::string value) { accountName_ = std::move(value); }
    const std::string& accountCode() const { return accountCode_; }
    void setAccountCode(std::string value) { accountCode_ = std::move(value); }
    int haveRead() const { return haveRead_; }
    void setHaveRead(int value) { haveRead_ = value; }
    const std::optional<std::string>& open_id() const { return openId_; }
    void setOpen_id(std::optional<std::string> value) { openId_ = std::move(value); }
    const std::optional<std::string>& bind_type() const { return bindType_; }
    void setBind_type(std::optional<std::string> value) { bindType_ = std::move(value); }
    bool isComeFromTraffic() const { return isComeFromTraffic_; }
    void setIsComeFromTraffic(bool value) { isComeFromTraffic_ = value; }

    // The password rule: 8 to 20 ASCII letters and digits, with at least one
    // letter and at least one digit.
    static bool passwordFollowsRule(const std::string& password);

    // ---- state and views ----
    const std::string& isMan_or_woman() const { return isManOrWoman_; }
    bool is_show_picker() const { return isShowPicker_; }
    const std::shared_ptr<BirthdayPicker>& picker() const { return picker_; }
    const std::shared_ptr<ui::TextField>& userT() const { return userT_; }
    const std::shared_ptr<ui::TextField>& birthdayT() const { return birthdayT_; }
    const std::shared_ptr<ui::TextField>& passworduser() const { return passworduser_; }
    const std::shared_ptr<ui::TextField>& surePassword() const { return surePassword_; }
    const std::shared_ptr<ui::Button>& registerButton() const { return registerButton_; }
    const std::shared_ptr<ui::ScrollView>& scrollView() const { return scrollView_; }
    const std::shared_ptr<ShowErrorView>& errorView() const { return errorPanel_.view(); }

    // ---- actions ----
    void chooseMan();
    void chooseWoman();
    void openPicker();
    void registerUser();
    void back();
    void showMessage(const std::string& message);
    void backToMainUI() override;
    // The reply of the registration, on the main thread.
    void registerAnswered(const GetUserCenterData::Reply& reply, const std::string& password);

    // ---- lifecycle and delegates ----
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    bool textFieldShouldReturn(ui::TextField& field) override;
    void textFieldDidBeginEditing(ui::TextField& field) override;
    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;
    void clickedButtonAtIndex(ui::ActionSheet& sheet, long index) override;
    void removePickerView() override;

protected:
    UserRegisterViewController() : kit::BaseScreen("") {}

private:
    std::weak_ptr<UserRegisterViewController> weakSelf() { return sharedFromThis<UserRegisterViewController>(); }
    void buildForm();
    void addRowLabel(int index, const char* label);
    std::shared_ptr<ui::TextField> addRow(int index, const char* label);
    std::shared_ptr<ui::Button> addSexButton(double x, const char* image, const char* selectedImage,
                                             void (UserRegisterViewController::*action)());
    std::optional<std::string> firstFailedCheck() const;
    void moveScrollView(double top);
    void restScrollView();
    void leaveAfterRegistering();

    std::string accountName_;
    std::string accountCode_;
    int haveRead_ = 2;
    std::optional<std::string> openId_;
    std::optional<std::string> bindType_;
    bool isComeFromTraffic_ = false;
    std::string isManOrWoman_ = "1";
    bool isShowPicker_ = false;

    std::shared_ptr<ui::ScrollView> scrollView_;
    std::shared_ptr<ui::TextField> userT_;
    std::shared_ptr<ui::TextField> birthdayT_;
    std::shared_ptr<ui::TextField> passworduser_;
    std::shared_ptr<ui::TextField> surePassword_;
    std::shared_ptr<ui::Button> manButton_;
    std::shared_ptr<ui::Button> womanButton_;
    std::shared_ptr<ui::Button> registerButton_;
    std::shared_ptr<BirthdayPicker> picker_;
    account_frame::ErrorPanel errorPanel_;
};
