#pragma once

// The coach module's own payment screen for a placed order: the order's
// description and amount, a 15-minute countdown, the options (the account
// balance with the pay password, UnionPay, the bank's web page, WeChat Pay;
// the last three exclude one another, the balance goes with any of them)
// and the pay button. The balance is asked for as the screen loads (the
// retry picture asks again, and so does "isOpenSen" once a pay password has
// been set up).
//
// No payment is taken as done on the client's word: after the balance paid
// the whole order, after UnionPay's "success", the bank page's return
// ("AADDSADSADSAFDSDAF") or WeChat Pay's ("HUDDismissNotification") the
// progress panel stays up while the user centre's order detail is asked
// for; a paid state (1, 2 or 3) opens the order confirmation
// ("bus_tickets_ConfirmOrder_ViewController", in a navigation of its own,
// barTag 1, shareBool); an unpaid one is asked for once more 5 s
// later; anything else ends the wait with the "still confirming" message.
//
// The pay password lives only for its one request (sent as its sign); the
// WeChat Pay application key enters only the request's sign. Main thread;
// requests run on threads of their own and their replies come back to the
// main thread, dropped when the screen has gone.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "app/coach/base/bus_tickets_BaseViewController.h"
#include "app/coach/core/bus_tickets_orderticketresponse.h"
#include "app/kit/widgets/FilmInputPasswardView.h"
#include "app/kit/widgets/RaskTouchView.h"
#include "platform/base/Value.h"
#include "platform/net/URLConnection.h"
#include "platform/sdk/payment/UnionPayClient.h"

namespace rt {
class Timer;
}
namespace ui {
class Button;
class Label;
class ScrollView;
class TextField;
class View;
}  // namespace ui
class ProgressPanel;

class bus_tickets_newPay_ViewController : public bus_tickets_BaseViewController,
                                          public FilmInputPasswardViewDelegate,
                                          public RaskTouchViewDelegate,
                                          public sdk::UnionPayDelegate {
public:
    static constexpr const char* kPayPasswordScreen = "PayPasswordViewController";
    static constexpr const char* kBankPageScreen = "CCBWebViewController";
    static constexpr const char* kBankLeftNotification = "AADDSADSADSAFDSDAF";
    static constexpr const char* kWeChatReturnNotification = "HUDDismissNotification";
    static constexpr const char* kPayPasswordOpenedNotification = "isOpenSen";
    static constexpr const char* kConfirmingMessage = "订单确认中，请稍后在【我的订单】里核实您的订单信息！";
    static constexpr const char* kSubmittedMessage = "您的订单已提交，请等待系统确认。";
    static constexpr int kSecondsToPay = 900;
    static constexpr double kRecheckSeconds = 5;
    static constexpr int kRetryTag = 10001;

    enum Option : int { Balance = 1, UnionPay = 2, BankPage = 3, WeChatPay = 4 };

    static std::shared_ptr<bus_tickets_newPay_ViewController> create();
    std::string className() const override { return "bus_tickets_newPay_ViewController"; }
    ~bus_tickets_newPay_ViewController() override;

    // Set by the opener before the screen loads.
    const std::string& orderNum() const { return orderNum_; }
    void setOrderNum(std::string value) { orderNum_ = std::move(value); }
    const std::string& stationStr() const { return stationStr_; }
    void setStationStr(std::string value) { stationStr_ = std::move(value); }
    const std::string& payMoneyStr() const { return payMoneyStr_; }
    void setPayMoneyStr(std::string value) { payMoneyStr_ = std::move(value); }

    // ---- hooks ----
    std::optional<std::string> titleImageViewName() override { return "bus_tickets_submitorder_title.png"; }
    std::string navBarBGImageName() override;
    std::optional<std::string> backImageName() override { return "bus_tickets_navbar_leftarrow_blue.png"; }
    bool showTabBar() override { return false; }
    bool isOrderFlowScreen() override { return true; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    void btnClick(ui::Button& sender);
    void payClickBTN();
    // The left bar button: pops the screen.
    void backPressed();
    void startRequestUserMoney();
    // One tick of the countdown.
    void startDaoJiShi();
    static std::string timeFormatted(int seconds);

    // FilmInputPasswardViewDelegate
    void filmInputSendButtonSelect(FilmInputPasswardView& view, ui::Button& button) override;
    void filmInputCancleButtonSelect(FilmInputPasswardView& view, ui::Button& button) override;
    // RaskTouchViewDelegate
    void touchedInView(RaskTouchView& view) override;
    // sdk::UnionPayDelegate
    void paymentResult(const std::string& result) override;

    // A UnionPay transaction number downloaded by a connection (no step of
    // the screen opens one): a reply other than 200 says "网络错误" and
    // cancels; the body, read as UTF-8, starts the UnionPay client when it
    // is not empty; a failed connection says "网络错误".
    std::shared_ptr<net::URLConnectionDelegate> transactionNumberDelegate();
    void connectionDidReceiveResponse(net::URLConnection& connection,
                                      const std::shared_ptr<const net::URLResponse>& response);
    void connectionDidReceiveData(net::URLConnection& connection, const base::Data& data);
    void connectionDidFinishLoading(net::URLConnection& connection);
    void connectionDidFailWithError(net::URLConnection& connection, const fnd::Error& error);

    // The WeChat Pay request's sign: keys ascending (digit runs compared as
    // numbers), "key=value" joined by "&", lower-case SHA-1 hex.
    static std::string genSign(const std::map<std::string, std::string>& values);
    // The 32-hex-digit digest of a random number below 10000.
    static std::string genNonceStr();
    static std::string genTimeStamp();

    // ---- state, for the tests ----
    bool isUserMoney() const { return isUserMoney_; }
    bool isUserUnity() const { return isUserUnity_; }
    bool isUserJianHang() const { return isUserJianHang_; }
    bool isUserWeiXin() const { return isUserWeiXin_; }
    bool isOpenX() const { return isOpenX_; }
    int count() const { return count_; }
    int requestInt() const { return requestInt_; }
    const std::shared_ptr<ui::Button>& optionButton(Option option) const;
    const std::shared_ptr<ui::Button>& payBTN() const { return payBTN_; }
    const std::shared_ptr<ui::Button>& BTN1() const { return BTN1_; }
    const std::shared_ptr<ui::Button>& BTN2() const { return BTN2_; }
    const std::shared_ptr<ui::Button>& BTN3() const { return BTN3_; }
    const std::shared_ptr<ui::Button>& BTN4() const { return BTN4_; }
    const std::shared_ptr<ui::Label>& stationInform() const { return stationInform_; }
    const std::string& userMoney() const { return userMoney_; }
    const std::shared_ptr<rt::Timer>& timerD() const { return timerD_; }
    float balanceMoney() const { return balanceMoney_; }
    float oldMoney() const { return oldMoney_; }
    const std::shared_ptr<ui::Label>& timeLabel() const { return timeLabel_; }
    const std::shared_ptr<ui::Label>& extraMoneyLabel() const { return extraMoneyLabel_; }
    const std::shared_ptr<ui::Label>& userMoneyLabel() const { return userMoneyLabel_; }
    const std::shared_ptr<ui::Label>& payMoney() const { return payMoney_; }
    const std::shared_ptr<ProgressPanel>& progress() const { return progress_; }
    const std::shared_ptr<FilmInputPasswardView>& inputView() const { return inputView_; }
    const std::shared_ptr<ui::TextField>& contentView() const { return contentView_; }
    const std::shared_ptr<RaskTouchView>& overlayView() const { return overlayView_; }
    const std::shared_ptr<ui::ScrollView>& myScrollView() const { return myScrollView_; }
    // The body of a transaction-number download so far.
    const base::Data& mData() const { return mData_; }

protected:
    bus_tickets_newPay_ViewController() = default;

private:
    void creatNewUpView();
    void creatNewMiddleView();
    void creatNewDownView();
    void addOptionRow(ui::View& down, Option option, double y, const std::string& image, const std::string& caption);
    void observeNotifications();
    void startCountdown();
    void stopCountdown();
    // Pay comes back unless the time is up or the order was found paid.
    void enablePayAgain();

    // On a thread of its own: the balance request, its reply handed to the
    // main thread (to the screen if it is still there).
    static void requestUserMoney(const std::weak_ptr<bus_tickets_newPay_ViewController>& weak,
                                 const std::string& uid);
    void finishRequestAccountMoney(const std::optional<base::Dictionary>& reply);
    void requestError();
    void showExtraMoney();
    void chooseOption(Option option, bool chosen);

    void askForPayPassword();
    void keyboardDidShow();
    void inputViewBecomeFrist();
    void resignFirstWhenTaped();
    void giveUpKeyboard();
    void keyboardDidHide();
    void commentSend();
    void cancelSend();
    // On a thread of its own: the balance payment of the order ("4" and its
    // number) with the password's sign; the password itself is not sent.
    static void requestPayBusTicket(const std::weak_ptr<bus_tickets_newPay_ViewController>& weak,
                                    const std::string& password, const std::string& orderNum);
    void finishRequestPayTicket(const std::optional<base::Value>& reply);

    void openBankPage();
    void payByUnionPay();
    void unionPayNumberArrived(const std::optional<base::Value>& reply);
    void unionPayDetailArrived(const std::optional<base::Value>& reply);
    void startWeiXinPay();
    void finishRequestPayWeiXin(const std::optional<base::Value>& reply);

    void getJianHangBuyTickets();
    void finishWXPay();
    void getBuyTickets();
    void finishRequestBuyTickets(const std::optional<base::Dictionary>& reply);
    void getOrderState();
    void openConfirmation(bus_tickets_order_center_orderdetail order);
    void giveUpWaiting();

    void showProgress();
    void hideProgress();
    static void showAlertMessage(const std::string& message);

    std::string orderNum_;
    std::string stationStr_;
    std::string payMoneyStr_;

    std::shared_ptr<ui::ScrollView> myScrollView_;
    std::shared_ptr<ui::Button> BTN1_, BTN2_, BTN3_, BTN4_;
    std::shared_ptr<ui::Label> stationInform_, payMoney_;
    std::string userMoney_;
    // The body of a transaction-number download.
    base::Data mData_;
    std::shared_ptr<ui::Label> userMoneyLabel_;
    std::shared_ptr<ProgressPanel> progress_;
    bool isOpenX_ = false;
    std::shared_ptr<rt::Timer> timerD_;
    std::shared_ptr<ui::Label> timeLabel_;
    int count_ = kSecondsToPay;
    float balanceMoney_ = 0;
    float oldMoney_ = 0;
    bool isUserMoney_ = false, isUserUnity_ = false, isUserJianHang_ = false, isUserWeiXin_ = false;
    int requestInt_ = 0;
    bool expired_ = false;
    // A paid state has opened the confirmation.
    bool paid_ = false;
    std::shared_ptr<ui::Button> payBTN_;
    std::shared_ptr<ui::Label> extraMoneyLabel_;
    std::shared_ptr<FilmInputPasswardView> inputView_;
    std::shared_ptr<ui::TextField> contentView_;
    std::shared_ptr<RaskTouchView> overlayView_;
};
