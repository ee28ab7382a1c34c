#pragma once

#include <memory>
#include <string>

#include "app/account/signin/AccountScreenFrame.h"
#include "app/kit/frame/BaseScreen.h"
#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/textinput/TextField.h"

// Step 1 of turning the pay password on, titled "开启支付密码": the new pay
// password twice. "下一步" checks the first entry against the pay-password
// rule, then the two entries for equality, and hands both to the security
// questions of step 2, which it stays below. Nothing is sent from here and
// nothing is stored. A payment that needs a pay password opens it with
// `isfilm` set, which step 2 reads.
class PayPasswordViewController : public kit::BaseScreen,
                                  public ui::TextFieldDelegate,
                                  public ui::ScrollViewDelegate,
                                  public showErrorDelegate {
public:
    static constexpr const char* kTitle = "开启支付密码";
    static constexpr const char* kErrorTitle = "设置密码结果";
    static constexpr const char* kBreaksRuleMessage = "密码不符合规范，请重新输入";
    static constexpr const char* kMismatchMessage = "两次密码输入不一致，请重新输入";

    static std::shared_ptr<PayPasswordViewController> init();
    std::string className() const override { return "PayPasswordViewController"; }

    // The pay-password rule, applied to the text as typed.
    static bool checkPassworduser(const std::string& text);

    bool isfilm() const { return isfilm_; }
    void setIsfilm(bool value) { isfilm_ = value; }

    const std::shared_ptr<ui::TextField>& passwordField() const { return passwordField_; }
    const std::shared_ptr<ui::TextField>& RepeatPasswordField() const { return repeatPasswordField_; }
    const std::shared_ptr<ui::ScrollView>& scrollViewN() const { return scrollViewN_; }
    const std::shared_ptr<ShowErrorView>& errorView() const { return errorPanel_.view(); }
    std::optional<std::string> shownError() const { return errorPanel_.shownMessage(); }

    // "下一步".
    void getNextViewEvent();
    void back();
    void requestError(const std::string& message);
    void backToMainUI() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void textFieldDidBeginEditing(ui::TextField& field) override;
    bool textFieldShouldReturn(ui::TextField& field) override;
    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;

protected:
    PayPasswordViewController() : kit::BaseScreen("") {}

private:
    void moveForm(double top);
    std::weak_ptr<PayPasswordViewController> weakSelf() { return sharedFromThis<PayPasswordViewController>(); }
    std::shared_ptr<ui::TextField> addPasswordRow(double top, const char* label, const char* name,
                                                  ui::ReturnKeyType key);

    bool isfilm_ = false;
    std::shared_ptr<ui::ScrollView> scrollViewN_;
    std::shared_ptr<ui::TextField> passwordField_;
    std::shared_ptr<ui::TextField> repeatPasswordField_;
    // The panel lies in the screen's view: the form beneath goes on answering.
    account_frame::ErrorPanel errorPanel_;
};
