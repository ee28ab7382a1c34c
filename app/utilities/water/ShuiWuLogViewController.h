#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/utilities/water/WaterDelegates.h"
#include "platform/base/Value.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/textinput/TextField.h"

namespace ui {
class Button;
class View;
}  // namespace ui
class UserBudingAlterView;

// The water account binding: the user types the number on the payment
// card. An account the device remembers for the user is reported at once;
// any other is looked up, its address confirmed on an overlay, remembered
// (under "未登录" while nobody is signed in), bound on the server for a
// signed-in user, and reported. Every report closes the screen; its back
// button closes it without one. A signed-in user with nothing remembered
// gets the accounts the server has bound for them.
class ShuiWuLogViewController : public ui::ViewController,
                                public ui::TextFieldDelegate,
                                public ToShuiWuBudingDelegate,
                                public UserBudingAlterDelegate {
public:
    static constexpr const char* kEmptyMessage = "户号不能为空 ？";

    static std::shared_ptr<ShuiWuLogViewController> create();
    std::string className() const override { return "ShuiWuLogViewController"; }

    std::shared_ptr<SendShuiWuSearchDataDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<SendShuiWuSearchDataDelegate> delegate) { delegate_ = std::move(delegate); }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;

    // ToShuiWuBudingDelegate: a picked account goes into the field.
    void ChangetextField(const std::string& account) override;
    // UserBudingAlterDelegate
    void cancelButtonPressed() override;
    void sureButtonPressed() override;
    // ui::TextFieldDelegate: the return key ends editing.
    bool textFieldShouldReturn(ui::TextField& field) override;

    // The query button.
    void loginBtnSelect(ui::Button&);
    void myBudingButtonPressed(ui::Button&);
    void backButtonPressed(ui::Button&);

    const std::shared_ptr<ui::TextField>& userNumber() const { return userNumber_; }
    const std::shared_ptr<ui::Button>& sureButton() const { return sureButton_; }
    const std::shared_ptr<ui::Button>& myBudingButton() const { return myBudingButton_; }
    const base::Array& listArray() const { return listArray_; }
    const std::string& userAddress() const { return userAddress_; }
    // Stores only; the next lookup replaces it.
    void setUserAddress(std::string address) { userAddress_ = std::move(address); }
    // The status-bar offset added to the top of every element.
    double iosVerFloat() const { return iosVerFloat_; }
    const std::shared_ptr<ui::View>& flyView() const { return flyView_; }
    const std::shared_ptr<UserBudingAlterView>& reportView() const { return reportView_; }

private:
    ShuiWuLogViewController() = default;

    void buildInputPanel(double top);
    void buildReminders(double top);
    void readRemembered();
    void fetchBoundAccounts(const std::string& userId);
    // Stores the server's accounts whether or not the screen is still there,
    // then lets a screen still open read them.
    static void boundAccountsReplied(const std::weak_ptr<ShuiWuLogViewController>& screen, const std::string& userId,
                                     const std::optional<base::Value>& reply);
    bool isRemembered(const std::string& account) const;
    // The lookup of `account` has answered.
    void addressReplied(const std::string& account, const std::optional<base::Value>& reply);
    void showAlterView();
    void removeAlterView();
    void report(const std::string& account);

    std::shared_ptr<ui::TextField> userNumber_;
    std::shared_ptr<ui::Button> myBudingButton_;
    std::shared_ptr<ui::Button> sureButton_;
    base::Array listArray_;
    std::string userAddress_;
    std::shared_ptr<ui::View> flyView_;
    std::shared_ptr<UserBudingAlterView> reportView_;
    double iosVerFloat_ = 0;
    // The field has taken the keyboard since the view last loaded.
    bool keyboardOpened_ = false;
    std::weak_ptr<SendShuiWuSearchDataDelegate> delegate_;
};
