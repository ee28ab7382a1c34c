#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/account/client/GetUserCenterData.h"
#include "app/account/signin/AccountScreenFrame.h"
#include "app/kit/frame/BaseScreen.h"
#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/textinput/TextField.h"

namespace ui {
class Button;
}

// Changes the login password, titled "修改登录密码": the old password, the
// new one and its confirmation. "确 定" checks on the device, in this order,
// stopping at the first failure with its message in the error panel: the
// digest of the old password against the one this device keeps (a user
// without one cannot pass), a new password at all, at least six UTF-16
// units, and the confirmation equal to it. Then "updatepassword" goes out on
// a thread of its own with the kept digest unchanged, "确 定" disabled until
// it answers.
//
// Success ("errorCode" "0", empty "errorMsg") keeps the new digest in the
// keychain stand-in (also when the screen has gone meanwhile), toasts
// "设置成功" and pops; the user stays signed in. Any other reply shows its
// message, or "网络不给力啊!" without one, and keeps what was typed.
//
// The form rests under the title bar and stays there while a field is
// edited: the keyboard's top lies below the form's end on every screen, so
// it has no reason to move, and rising would put the first field under the
// bar. A scroll that comes to rest, or Return in the confirmation, gives up
// the keyboard.
class ChangeLoginPassWord : public kit::BaseScreen,
                            public ui::TextFieldDelegate,
                            public ui::ScrollViewDelegate,
                            public showErrorDelegate {
public:
    static constexpr const char* kTitle = "修改登录密码";
    static constexpr const char* kErrorTitle = "修改密码结果";
    static constexpr const char* kWrongOldMessage = "您原来的密码不正确";
    static constexpr const char* kMissingNewMessage = "亲！请输入新密码！";
    static constexpr const char* kTooShortMessage = "亲！新密码不要少于六位数！";
    static constexpr const char* kMismatchMessage = "亲！新密码输入不匹配！";
    static constexpr const char* kNoReplyMessage = "网络不给力啊!";
    static constexpr const char* kChangedToast = "设置成功";
    static constexpr std::size_t kMinimumLength = 6;

    static std::shared_ptr<ChangeLoginPassWord> init();
    std::string className() const override { return "ChangeLoginPassWord"; }

    // ---- views ----
    const std::shared_ptr<ui::TextField>& oldpasswordField() const { return oldField_; }
    const std::shared_ptr<ui::TextField>& newpasswordField() const { return newField_; }
    const std::shared_ptr<ui::TextField>& repeatnewpasswordField() const { return repeatField_; }
    const std::shared_ptr<ui::Button>& okButton() const { return okButton_; }
    const std::shared_ptr<ui::ScrollView>& mainScrollView() const { return mainScrollView_; }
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
    ChangeLoginPassWord() : kit::BaseScreen("") {}

private:
    std::weak_ptr<ChangeLoginPassWord> weakSelf() { return sharedFromThis<ChangeLoginPassWord>(); }
    std::shared_ptr<ui::TextField> addRow(double top, const char* label, const char* name, const ui::Rect& fieldFrame,
                                          ui::ReturnKeyType key);
    // The first failed check's message, or nothing when all pass.
    std::optional<std::string> failedCheck(const std::optional<std::string>& keptDigest) const;
    void changeAnswered(const GetUserCenterData::Reply& reply);
    static std::string failureMessageOf(const GetUserCenterData::Reply& reply);
    void restForm();

    std::shared_ptr<ui::ScrollView> mainScrollView_;
    std::shared_ptr<ui::TextField> oldField_;
    std::shared_ptr<ui::TextField> newField_;
    std::shared_ptr<ui::TextField> repeatField_;
    std::shared_ptr<ui::Button> okButton_;
    account_frame::ErrorPanel errorPanel_;
};
