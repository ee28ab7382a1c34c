#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/account/client/GetUserCenterData.h"
#include "app/account/signin/AccountScreenFrame.h"
#include "app/account/signin/CustomToolTipView.h"
#include "app/account/signin/VerificationCodeCountdown.h"
#include "app/kit/frame/BaseScreen.h"
#include "app/kit/frame/ProgressPanel.h"
#include "platform/base/Value.h"
#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/textinput/TextField.h"

namespace rt {
class OperationQueue;
}
namespace ui {
class Button;
class ImageView;
}  // namespace ui

// Binds a mobile number to the signed-in account, verifies a bound number
// that is not verified yet, or replaces a verified one, each with an SMS
// code. The binding state comes from the server unless the opener sets it
// (the sign-in screen does, right after an e-mail sign-in, since such an
// account has to sign in by mobile number from then on). Nothing is stored
// locally. Requests run one at a time on the screen's queue, and every
// request asked for goes out, also when the screen has gone meanwhile;
// replies for a screen that has gone are dropped.
class UserBindingMobileViewController : public kit::BaseScreen,
                                        public ui::TextFieldDelegate,
                                        public ui::ScrollViewDelegate,
                                        public customViewDelgete,
                                        public showErrorDelegate {
public:
    static constexpr const char* kUnbound = "1";
    static constexpr const char* kUnverified = "2";
    static constexpr const char* kVerified = "3";
    static constexpr int kEmailLogin = 5;
    static constexpr std::size_t kPhoneLength = 11;
    static constexpr const char* kStatusFailedMessage = "网络请求失败,请重试";
    static constexpr const char* kBadNumberMessage = "手机号码不规范";
    static constexpr const char* kTermsMessage = "请先阅读使用条款";
    static constexpr const char* kBadBindNumberMessage = "请输入合法绑定手机号码";
    static constexpr const char* kBadNewNumberMessage = "请输入合法的绑定新手机号码";
    static constexpr const char* kNoCodeMessage = "请输入验证码";
    static constexpr const char* kSwitchToMobileMessage =
        "登录请使用手机号码,原邮箱账号或第三方账号将不可用。谢谢您的支持与配合,谢谢!";
    static constexpr double kTipSeconds = 0.5;
    static constexpr double kTipStartScale = 0.2;

    static std::shared_ptr<UserBindingMobileViewController> init();
    std::string className() const override { return "UserBindingMobileViewController"; }

    // The masked form of a bound number ("138****8000"); empty for a number
    // too short to hold the characters it shows.
    static std::string maskedNumber(const std::string& number);

    // ---- what the opener sets ----
    const std::optional<std::string>& checkUser() const { return checkUser_; }
    void setCheckUser(std::optional<std::string> value) { checkUser_ = std::move(value); }
    bool isComeFromLogin() const { return isComeFromLogin_; }
    void setIsComeFromLogin(bool value) { isComeFromLogin_ = value; }
    int loginType() const { return loginType_; }
    void setLoginType(int value) { loginType_ = value; }
    const std::optional<std::string>& str_head_url() const { return headUrl_; }
    void setStr_head_url(std::optional<std::string> value) { headUrl_ = std::move(value); }

    // ---- state and views ----
    const base::Dictionary& dic_for_userInfo() const { return userInfo_; }
    bool needBack() const { return needBack_; }
    int haveRead() const { return haveRead_; }
    int num() const { return countdown_ ? countdown_->num() : VerificationCodeCountdown::kSeconds; }
    std::shared_ptr<rt::Timer> timer() const { return countdown_ ? countdown_->timer() : nullptr; }
    const std::shared_ptr<ui::TextField>& moblieField() const { return moblieField_; }
    const std::shared_ptr<ui::TextField>& checkCodeField() const { return checkCodeField_; }
    const std::shared_ptr<ui::Button>& checkCodeBtn() const { return checkCodeBtn_; }
    const std::shared_ptr<ui::ImageView>& readImage() const { return readImage_; }
    const std::shared_ptr<rt::OperationQueue>& operationQueue() const { return operationQueue_; }
    const std::shared_ptr<ui::View>& translucenceView() const { return translucenceView_; }
    const std::shared_ptr<ui::ScrollView>& scrollView() const { return scrollView_; }
    const std::shared_ptr<ProgressPanel>& progress() const { return progress_; }
    const std::shared_ptr<CustomToolTipView>& customToolTipView() const { return tip_; }
    const std::shared_ptr<ShowErrorView>& errorView() const { return errorPanel_.view(); }

    // ---- actions ----
    void getCode();
    void bind();
    void toggleTerms();
    void openTerms();
    void skip();
    void back();
    void showMessage(const std::string& message);
    void backToMainUI() override;
    void tooptipBtnAction(ui::Button& sender) override;

    // ---- lifecycle and delegates ----
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void textFieldDidBeginEditing(ui::TextField& field) override;
    bool textFieldShouldReturn(ui::TextField& field) override;
    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;

protected:
    UserBindingMobileViewController() : kit::BaseScreen("") {}

private:
    std::weak_ptr<UserBindingMobileViewController> weakSelf() {
        return sharedFromThis<UserBindingMobileViewController>();
    }
    std::string boundNumber() const;
    std::string userId() const;
    bool inState(const char* state) const { return checkUser_ == state; }

    void statusAnswered(const GetUserCenterData::Reply& reply);
    void codeAnswered(const GetUserCenterData::Reply& reply);
    void bindAnswered(const GetUserCenterData::Reply& reply);
    void buildForm();
    void buildHeader(double width);
    std::shared_ptr<ui::View> addRow(double top, const char* label, const std::shared_ptr<ui::TextField>& field);
    void numberChanged();
    // "btn_check-off.png" while haveRead is odd, "btn_check-on.png" while even.
    const char* termsBoxImage() const;
    void endEditing();
    void restForm();
    void showTip();
    void returnPastSignIn();

    std::optional<std::string> checkUser_;
    bool isComeFromLogin_ = false;
    int loginType_ = 0;
    bool needBack_ = false;
    std::optional<std::string> headUrl_;
    base::Dictionary userInfo_;
    int haveRead_ = 0;

    std::shared_ptr<rt::OperationQueue> operationQueue_;
    std::shared_ptr<ProgressPanel> progress_;
    std::unique_ptr<VerificationCodeCountdown> countdown_;
    std::shared_ptr<ui::ScrollView> scrollView_;
    std::shared_ptr<ui::TextField> moblieField_;
    std::shared_ptr<ui::TextField> checkCodeField_;
    std::shared_ptr<ui::Button> checkCodeBtn_;
    std::shared_ptr<ui::ImageView> readImage_;
    std::shared_ptr<ui::View> translucenceView_;
    std::shared_ptr<CustomToolTipView> tip_;
    account_frame::ErrorPanel errorPanel_;
};
