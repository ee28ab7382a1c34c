#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/account/client/GetUserCenterData.h"
#include "app/account/signin/AccountScreenFrame.h"
#include "app/kit/frame/BaseScreen.h"
#include "app/payment/recharge/CustomChooseMoneryView.h"
#include "platform/base/Value.h"
#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/textinput/TextField.h"

namespace fnd {
class Notification;
}
namespace ui {
class Button;
class ImageView;
class Label;
}  // namespace ui
class DrawRechargeLineView;

// "账户余额", the account recharge: the balance over the animated line, the
// account's masked mobile number and the amount to recharge (50 unless the
// user types or chooses another), and "立即充值", which creates a recharge
// order ("/ucenter/order/createdeposit") for the amount as typed. A tap on
// the balance opens the recharge history. The opener sets the mobile
// number and the balance text before showing it.
//
// The balance is the server's: after "paySucessChangeMonery" (a UnionPay
// payment reported done by the client) the balance shows as being checked
// until the user centre's balance query answers; its "user_money" then
// replaces the balance, and a failed query keeps the balance shown before.
// Without network only the header and the no-network picture show. The
// notification centre holds the screen weakly, so a screen that has gone
// hears nothing.
class RechargeViewController : public kit::BaseScreen,
                               public ui::ScrollViewDelegate,
                               public ui::TextFieldDelegate,
                               public selectMoneryDownDelegate,
                               public showErrorDelegate {
public:
    static constexpr const char* kTitle = "账户余额";
    static constexpr const char* kResultTitle = "余额支付结果";
    static constexpr const char* kEmptyAmountMessage = "充值金额不能为空";
    static constexpr const char* kRequestFailedMessage = "网络请求失败，请重试！";
    static constexpr const char* kCheckingBalanceText = "正在查询...";
    static constexpr const char* kDefaultAmount = "50";
    static constexpr const char* kGuideKey = "isFirstComeFrom_Recharge";
    static constexpr const char* kPaidNotification = "paySucessChangeMonery";
    // The confirmation screen's pay type of an account recharge.
    static constexpr const char* kRechargePayType = "recharge";
    static constexpr double kEditingTop = -45;

    // The order the server accepted, with the amount it was made for.
    struct PendingOrder {
        std::string amount;
        base::Dictionary order;
    };

    static std::shared_ptr<RechargeViewController> init();
    std::string className() const override { return "RechargeViewController"; }

    // Characters 1-3, "****" and characters 8-11 of an eleven-character
    // number; a shorter number as it is.
    static std::string maskedNumber(const std::string& number);

    // ---- what the opener sets ----
    const std::string& marst_phoneNum() const { return marstPhoneNum_; }
    void setMarst_phoneNum(std::string number) { marstPhoneNum_ = std::move(number); }
    const std::string& remainMoney_str() const { return remainMoneyStr_; }
    void setRemainMoney_str(std::string balance) { remainMoneyStr_ = std::move(balance); }

    // ---- state and views ----
    const std::string& phoneNumber() const { return phoneNumber_; }
    bool recharge_isSelect() const { return rechargeIsSelect_; }
    bool isCheckingBalance() const { return checkingBalance_; }
    const std::optional<PendingOrder>& pendingOrder() const { return pendingOrder_; }
    const std::shared_ptr<ui::ScrollView>& mainScrollView() const { return mainScrollView_; }
    const std::shared_ptr<DrawRechargeLineView>& linView() const { return linView_; }
    const std::shared_ptr<ui::Label>& remainMoney() const { return remainMoney_; }
    const std::shared_ptr<ui::Label>& photoNum() const { return photoNum_; }
    const std::shared_ptr<ui::TextField>& rechargeNum() const { return rechargeNum_; }
    const std::shared_ptr<ui::Button>& rechargeButton() const { return rechargeButton_; }
    const std::shared_ptr<ui::ImageView>& yindaoImage() const { return yindaoImage_; }
    const std::shared_ptr<ShowErrorView>& errorView() const { return errorPanel_.view(); }
    std::optional<std::string> shownMessage() const { return errorPanel_.shownMessage(); }
    const std::shared_ptr<ui::View>& middleView() const { return middleView_; }
    const std::shared_ptr<CustomChooseMoneryView>& chooseMoneryView() const { return chooseMoneryView_; }
    // The slot of the control that opens the amount choice; the screen's
    // layout makes none, so it stays empty.
    const std::shared_ptr<ui::Button>& btn_showChooseMonery() const { return btn_showChooseMonery_; }

    // ---- actions ----
    void rechargeAction(ui::Button& sender);
    // Sends the order for the amount in the field on a thread of its own;
    // the reply comes back to the main thread.
    void getReChargeData();
    void requestError(const std::string& message);
    void backToMainUI() override;
    void showChooseMoneryView();
    void hideMiddleView();
    void selectMoneryDown(const std::string& choice) override;
    void upButtonPressed();
    void popSuperView();
    void removeTheGuideImageView();
    void paySucessChangeMonery(const fnd::Notification& notification);

    // ---- lifecycle and delegates ----
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void textFieldDidBeginEditing(ui::TextField& field) override;
    bool textFieldShouldReturn(ui::TextField& field) override;
    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;

protected:
    RechargeViewController() : kit::BaseScreen("") {}

private:
    std::weak_ptr<RechargeViewController> weakSelf() { return sharedFromThis<RechargeViewController>(); }
    // The header: the black strip behind the status bar, the blue bar with
    // the title and the back button.
    void initNavigation();
    void initView();
    void addBalanceArea(double width);
    std::shared_ptr<ui::View> addRow(double top, const char* icon, const char* caption);
    void addGuideIfFirstVisit();
    void finishReChargeData(const GetUserCenterData::Reply& reply, const std::string& amount);
    void openPaymentConfirmation(const PendingOrder& order);
    void finishBalanceQuery(const GetUserCenterData::Reply& reply);
    // The balance label's text: the balance, or the check under way.
    std::string shownBalance() const;
    void moveScrollViewForEditing(bool scrolls);
    void restScrollView();
    void closeChoice(double seconds);

    std::string marstPhoneNum_;
    std::string phoneNumber_;
    std::string remainMoneyStr_;
    bool rechargeIsSelect_ = false;
    bool checkingBalance_ = false;
    std::optional<PendingOrder> pendingOrder_;

    std::shared_ptr<ui::ScrollView> mainScrollView_;
    std::shared_ptr<DrawRechargeLineView> linView_;
    std::shared_ptr<ui::Label> remainMoney_;
    std::shared_ptr<ui::Label> photoNum_;
    std::shared_ptr<ui::TextField> rechargeNum_;
    std::shared_ptr<ui::Button> rechargeButton_;
    std::shared_ptr<ui::ImageView> yindaoImage_;
    std::shared_ptr<ui::View> middleView_;
    std::shared_ptr<CustomChooseMoneryView> chooseMoneryView_;
    std::shared_ptr<ui::Button> btn_showChooseMonery_;
    // In the screen's view, as the result panel of this screen is: the
    // screen beneath keeps its touches ("立即充值" waits for the panel).
    account_frame::ErrorPanel errorPanel_;
};
