#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/account/client/GetUserCenterData.h"
#include "app/account/signin/AccountScreenFrame.h"
#include "app/kit/frame/BaseScreen.h"
#include "app/kit/frame/ProgressPanel.h"
#include "app/kit/frame/ShowErrorView.h"
#include "platform/base/Value.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/textinput/TextField.h"

namespace fnd {
class Notification;
}
namespace sdk {
struct ShareResponse;
}

// The one sign-in screen. A feature that needs a user and finds none makes
// it, says how it should leave (backType) and whether it is presented over
// a feature (isComeFromTraffic), and presents or pushes it.
//
// The user signs in with a mobile number or e-mail address and a password
// (the client's login on a worker thread), or with a Sina Weibo, QQ or
// WeChat account through the share client's sign-in and the social query.
// A finished sign-in writes the user record (the password digest in the
// keychain stand-in; a social sign-in stores none), reports the event and
// the user id to the analytics client, leaves the way the caller asked,
// binds the device's push identity when the push service gave it one, and
// runs refershWeb. Failures show the error panel; nothing else changes.
//
// Registration and mobile binding are opened through the screen table by
// class name. The screen dismisses itself on "notificationDisView".
// Main thread only; replies that arrive after the screen has gone are
// dropped.
class NewLoginViewController : public kit::BaseScreen,
                               public ui::TextFieldDelegate,
                               public ui::ScrollViewDelegate,
                               public showErrorDelegate {
public:
    // How the screen leaves when the user cancels or has signed in.
    enum BackType : unsigned { kBackDismiss = 0, kBackPop = 1, kBackRemoveView = 2 };
    // The kind of the sign-in under way.
    enum LoginType : std::int64_t { kLoginMobile = 0, kLoginWechat = 1, kLoginSina = 2, kLoginQQ = 3, kLoginEmail = 5 };
    // The tags of the screen's buttons, which pick the action of clickBtn.
    enum ButtonTag : long {
        kForgotPasswordTag = 0,
        kRegisterTag = 1,
        kLoginTag = 2,
        kSinaTag = 3,
        kQQTag = 4,
        kWechatTag = 5,
    };

    static constexpr const char* kDismissNotification = "notificationDisView";
    static constexpr const char* kLoadingText = "正在加载...";
    static constexpr const char* kEmptyAccountMessage = "帐号不能为空。";
    static constexpr const char* kEmptyPasswordMessage = "密码不能为空。";
    static constexpr const char* kNoNetworkMessage = "网络不给力啊!";
    static constexpr const char* kSocialQueryFailedMessage = "请求失败啦!!";
    static constexpr const char* kSignedInToast = " 登录成功。";
    static constexpr const char* kErrorTitle = "登 录";
    static constexpr const char* kForgotPasswordPath = "/ucenter/user/sendverify";
    static constexpr double kErrorFadeSeconds = account_frame::kErrorFadeSeconds;
    static constexpr double kErrorFadedAlpha = account_frame::kErrorFadedAlpha;
    static constexpr double kScrollMoveSeconds = 0.3;

    // init: the screen as the root of a new navigation controller whose bar
    // is hidden. The screen keeps that navigation controller alive until it
    // first appears, so that a caller may present it
    // (ownNavigationController()); from then on whoever shows it holds it,
    // and the screen only refers to it, so the pair is freed when dismissed.
    static std::shared_ptr<NewLoginViewController> init();
    std::string className() const override { return "NewLoginViewController"; }

    // ---- what callers set ----
    unsigned backType() const { return backType_; }
    void setBackType(unsigned type) { backType_ = type; }
    bool isComeFromTraffic() const { return isComeFromTraffic_; }
    void setIsComeFromTraffic(bool value) { isComeFromTraffic_ = value; }
    const std::function<void()>& refershWeb() const { return refershWeb_; }
    void setRefershWeb(std::function<void()> block) { refershWeb_ = std::move(block); }

    // The navigation controller init made; nothing once the screen has left it
    // or it has gone.
    std::shared_ptr<ui::NavigationController> ownNavigationController() const { return ownNavigation_.lock(); }
    // Takes the screen out of its own navigation controller, for callers
    // that push it onto theirs (a screen lives in one stack at a time).
    void leaveOwnNavigationController();

    // ---- state ----
    std::int64_t loginType() const { return loginType_; }
    // Set once a social sign-in has been started from this screen.
    bool isComeFromThirdLogin() const { return isComeFromThirdLogin_; }
    void setIsComeFromThirdLogin(bool value) { isComeFromThirdLogin_ = value; }

    // ---- views (made in viewDidLoad) ----
    const std::shared_ptr<ui::ScrollView>& mainScrollView() const { return mainScrollView_; }
    const std::shared_ptr<ui::TextField>& accountName() const { return accountName_; }
    const std::shared_ptr<ui::TextField>& passworduser() const { return passworduser_; }
    const std::shared_ptr<ProgressPanel>& progress() const { return progress_; }
    const std::shared_ptr<ShowErrorView>& errorView() const { return errorPanel_.view(); }

    // ---- actions ----
    // Every button of the screen, by its tag (ButtonTag).
    void clickBtn(ui::Button& sender);
    // Leaves by backType: 0 dismisses, 1 pops, 2 removes the view from its
    // superview. The back button and a finished sign-in run it.
    void leaveByBackType();
    // Sends the social query for the kind ("1" WeChat, "2" Sina Weibo, "3"
    // QQ) and the platform's access token.
    void thirdLogin(const std::string& kind, const std::string& openId);
    // Shows the error panel with the message (and hides the HUD).
    void requestError(const std::string& message);
    // The error panel's button: fades the panel out and removes it.
    void backToMainUI() override;

    // ---- replies ----
    // A sign-in reply: an "errorMsg" of "" is a success; any other message
    // is shown; no reply at all, or one without a message, opens the panel
    // with no message.
    void finishLoginData(const GetUserCenterData::Reply& reply);
    // The success sequence: record, analytics, leaving, push binding,
    // refershWeb.
    void loginSuccessOption(const base::Dictionary& reply);
    // Leaves after a success: a mobile sign-in by backType with the toast, a
    // social one by dismissing or popping, an e-mail one on to the mobile
    // binding screen.
    void loginSuccess();

    // ---- lifecycle and delegates ----
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidAppear(bool animated) override;
    bool textFieldShouldReturn(ui::TextField& field) override;
    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;

protected:
    NewLoginViewController() : kit::BaseScreen("") {}

private:
    std::weak_ptr<NewLoginViewController> weakSelf() { return sharedFromThis<NewLoginViewController>(); }
    void observeDismissNotification();
    void dismissOnNotification(const fnd::Notification& notification);

    void buildTitleBar();
    void buildForm();
    std::shared_ptr<ui::Button> makeButton(const ui::Rect& frame, const std::string& title, ButtonTag tag,
                                           const ui::Color& background, const ui::Color& titleColor);
    std::shared_ptr<ui::TextField> makeField(const ui::Rect& frame, const std::string& placeholder);
    void moveScrollView(const ui::Rect& frame);
    void endEditing();

    void openForgotPassword();
    void openRegistration(const base::Dictionary& properties);
    void signInWithPassword();
    void signInWithPlatform(const std::string& platform, LoginType type);
    void socialSignInFinished(const sdk::ShareResponse& response, LoginType type);
    void socialQueryAnswered(const std::optional<base::Value>& reply, const std::string& kind,
                             const std::string& openId);
    void bindPushIdentity(const std::string& uid);

    unsigned backType_ = kBackDismiss;
    bool isComeFromTraffic_ = false;
    bool isComeFromThirdLogin_ = false;
    std::int64_t loginType_ = kLoginMobile;
    std::function<void()> refershWeb_;
    std::weak_ptr<ui::NavigationController> ownNavigation_;
    // Holds ownNavigation_ from init until the screen first appears.
    std::shared_ptr<ui::NavigationController> ownNavigationUntilShown_;

    std::shared_ptr<ui::ScrollView> mainScrollView_;
    std::shared_ptr<ui::TextField> accountName_;
    std::shared_ptr<ui::TextField> passworduser_;
    std::shared_ptr<ProgressPanel> progress_;
    account_frame::ErrorPanel errorPanel_;
    QVHTTPRequestOperation::Pointer socialQuery_;
};
