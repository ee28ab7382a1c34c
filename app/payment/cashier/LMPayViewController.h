#pragma once

// The cashier, "云平台支付": the order's title and amount, the pay sources
// the payment host offers for it (an "sdk" source only when it is Alipay),
// and the confirm button, which asks the payment host to create the payment
// for the ticked source and runs it in the Alipay or UnionPay client or on
// the payment web page. It ends by dismissing itself and, once it has gone,
// telling its delegate 1 (success), 2 (failure) or 3 (cancel); the back
// button cancels, and the notifications "LMPayNotification_Success",
// "…_Failure" and "…_Cancel" end it too.
//
// Confirm stays off until a source is ticked and the token holds a
// "pay_sn", and while a purchase request runs; while it is off, row taps
// are ignored. Main thread only.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/kit/frame/QVBasicViewController.h"
#include "app/kit/nav/LMPayDelegate.h"
#include "app/payment/cashier/LMPayConfirmView.h"
#include "app/payment/cashier/LMPayRecords.h"
#include "app/payment/cashier/LMPayWebViewController.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/sdk/payment/UnionPayClient.h"
#include "platform/ui/table/TableView.h"

class LMPayViewController : public QVBasicViewController,
                            public LMPayConfirmViewDelegate,
                            public LMPayWebViewControllerDelegate,
                            public sdk::UnionPayDelegate,
                            public ui::TableViewDataSource,
                            public ui::TableViewDelegate {
public:
    static constexpr const char* kTitle = "云平台支付";
    static constexpr const char* kNotificationSuccess = "LMPayNotification_Success";
    static constexpr const char* kNotificationFailure = "LMPayNotification_Failure";
    static constexpr const char* kNotificationCancel = "LMPayNotification_Cancel";
    static constexpr const char* kListErrorTitle = "提示信息";
    static constexpr const char* kNoSourceMessage = "支付接口异常";
    static constexpr const char* kAlipayUnfinished = "支付未完成！";
    static constexpr const char* kAskPaidMessage = "您是否已支付成功？";
    static constexpr const char* kAnswerNotPaid = "支付失败";
    static constexpr const char* kAnswerPaid = "支付成功";
    // Pay sources of the purchase reply.
    static constexpr std::int64_t kAlipaySource = 2;
    static constexpr std::int64_t kUnionPaySource = 4;

    static std::shared_ptr<LMPayViewController> create();
    std::string className() const override { return "LMPayViewController"; }

    // The order token as the caller passed it; set before the screen loads.
    // None when the caller gave none: no pay-source request is sent then.
    const std::optional<std::string>& pay_sn() const { return pay_sn_; }
    void setPay_sn(std::optional<std::string> token) { pay_sn_ = std::move(token); }
    // The caller's result delegate, held until the cashier is freed, so a
    // delegate that nothing else keeps still hears the result. The cashier
    // is freed once it has been dismissed, which ends the hold; an object
    // that is no LMPayDelegate hears nothing.
    std::shared_ptr<base::Object> delegate() const { return delegate_; }
    void setDelegate(std::shared_ptr<base::Object> delegate) { delegate_ = std::move(delegate); }

    void viewDidLoad() override;
    // Cancel.
    void backBtnClicked(ui::Button& sender) override;

    // Whether the cashier can pay through a source: one paid by a client on
    // the phone ("sdk") only when it is Alipay; any web source.
    static bool checkSupportSDKLMPayType(const LMPaySourceModel& source);
    // Ticks a source and shows it in the confirm panel.
    void changePaySource(const std::shared_ptr<LMPaySourceModel>& source);
    // Creates the payment for the ticked source.
    void getPurchaseInfo();

    // The endings: each dismisses the cashier and, once it has gone, tells
    // the delegate 1, 2 or 3. Only the first ending counts; a pay-source or
    // purchase reply, an Alipay result or the payment page's result that
    // comes after it (while the cashier goes away) is dropped.
    void lmpayResultSuccess();
    void lmpayResultFailure();
    void lmpayResultCancel();

    // The sign of a WeChat Pay request: the parameters' keys in ascending
    // order (runs of digits compare as numbers), "key=value" joined by "&",
    // as 40 lower-case hex digits of its SHA-1. The caller puts in every
    // signed field. Kept for a WeChat Pay path; no pay source leads to it.
    static std::string getWechatPaySign(const base::Dictionary& parameters);
    // The SHA-1 digest of the text's UTF-8 bytes as 40 lower-case hex digits.
    static std::string sha1(const std::string& text);
    // A bank card plug-in's result code: "01" success, "02" failure, "03"
    // cancel; any other code is ignored.
    void payResultInfo(const std::string& code);

    // ---- LMPayConfirmViewDelegate, LMPayWebViewControllerDelegate, UnionPay ----
    void confirmBtnClicked(ui::Button& sender) override;
    void lmpayWebResult(long payResult) override;
    void paymentResult(const std::string& result) override;

    // ---- the list ----
    long numberOfRowsInSection(ui::TableView&, long section) override;
    ui::TableViewCellPtr cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;

    const std::optional<LMPayOrder>& order() const { return order_; }
    const std::vector<std::shared_ptr<LMPaySourceModel>>& paySourceArray() const { return paySourceArray_; }
    const std::shared_ptr<LMPaySourceModel>& selectedPaySource() const { return selectedPaySource_; }
    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
    const std::shared_ptr<LMPayConfirmView>& confirmView() const { return confirmView_; }
    bool isPurchasing() const { return purchasing_; }

protected:
    LMPayViewController() = default;

private:
    enum class Ending : long { Success = 1, Failure = 2, Cancel = 3 };

    void buildList();
    void buildConfirmView();
    void readOrder();
    void requestPaySources();
    void observeNotifications();
    void paySourcesArrived(const base::Value& reply);
    void purchaseArrived(const base::Value& reply);
    void purchaseEnded();
    void updateConfirmButton();
    void payWithAlipay(const std::string& orderText);
    void alipayResult(const base::Dictionary& result);
    void payWithUnionPay(const base::Value& transaction);
    void lmpay_WebPay(const std::string& address);
    void askWhetherPaid();
    void showListError(const std::string& message);
    void end(Ending ending);
    void notified(const fnd::Notification& note);

    std::optional<std::string> pay_sn_;
    std::shared_ptr<base::Object> delegate_;
    std::optional<LMPayOrder> order_;
    // The "pay_sn" of the decoded token; none when the token has none.
    std::optional<base::Value> orderPaySn_;
    std::vector<std::shared_ptr<LMPaySourceModel>> paySourceArray_;
    std::shared_ptr<LMPaySourceModel> selectedPaySource_;
    std::shared_ptr<ui::TableView> tableView_;
    std::shared_ptr<LMPayConfirmView> confirmView_;
    bool purchasing_ = false;
    bool ended_ = false;
};
