#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/kit/frame/BaseScreen.h"
#include "platform/base/Value.h"
#include "platform/sdk/payment/UnionPayClient.h"

namespace fnd {
class Error;
}
namespace net {
class URLConnection;
class URLResponse;
}  // namespace net
namespace sdk {
class ProgressHUD;
}
namespace ui {
class Button;
}

// "支付确认", the confirmation of an order paid by UnionPay online payment
// (an account recharge or a violation payment). "支  付" asks the content
// platform's Sand Pay purchase address for the order's UnionPay
// transaction number and starts the UnionPay plug-in with it; a "success"
// from the plug-in is announced with "paySucessChangeMonery", which only
// tells the recharge screen to ask the server for the balance. A purchase
// the server refuses shows nothing; the button can be tapped again.
//
// The opener sets `payType` and the order (`orderNum`, `orderTitle`); the
// screen's own order-number step has no server request yet and leaves
// them as they are. The purchase query encodes each value on its own, so
// an "&" or "=" in a title cannot add fields.
class MakeSureRecharge : public kit::BaseScreen, public sdk::UnionPayDelegate {
public:
    static constexpr const char* kTitle = "支付确认";
    static constexpr const char* kPurchasePath = "/pay/sandpay/purchase";
    static constexpr const char* kViolationPayType = "violation";
    static constexpr const char* kPaidNotification = "paySucessChangeMonery";
    static constexpr const char* kAlertTitle = "提示";
    static constexpr const char* kNetworkErrorMessage = "网络错误";
    static constexpr const char* kPaidMessage = "支付成功!";
    static constexpr const char* kUnpaidMessage = "未完成支付!";

    // initWithNibName:bundle: (callers give no interface file): every view
    // of the screen is built in code; the name given is kept as nibName.
    static std::shared_ptr<MakeSureRecharge> initWithNibName(const std::string& nibName);
    std::string className() const override { return "MakeSureRecharge"; }

    // ---- what the opener sets ----
    const std::string& orderNum() const { return orderNum_; }
    void setOrderNum(std::string number) { orderNum_ = std::move(number); }
    const std::string& orderTitle() const { return orderTitle_; }
    void setOrderTitle(std::string title) { orderTitle_ = std::move(title); }
    const std::string& payType() const { return payType_; }
    void setPayType(std::string type) { payType_ = std::move(type); }

    // ---- state and views ----
    int zhifu_type() const { return zhifuType_; }
    const std::shared_ptr<ui::Button>& btn_yinlian_ok() const { return btnYinlianOk_; }
    const std::shared_ptr<ui::Button>& payButton() const { return payButton_; }
    const std::shared_ptr<sdk::ProgressHUD>& progress() const { return progress_; }
    // The bytes of the purchase reply received so far.
    const base::Data& mData() const { return mData_; }
    // The purchase address for the order as it stands.
    std::string purchaseAddress() const;
    // Whether a purchase request is under way (from a tap until its reply
    // is read, it fails or it is cancelled).
    bool isPurchasing() const { return purchase_ != nullptr; }

    // ---- actions and replies ----
    void rechargeCash(ui::Button& sender);
    void finishRequestOrderNum(const std::optional<base::Dictionary>& reply);
    void finishSNSRequestOrderNum(const std::optional<base::Dictionary>& reply);
    void paymentResult(const std::string& result) override;

    // The purchase connection's calls, through a relay that holds the
    // screen weakly.
    void connectionDidReceiveResponse(net::URLConnection& connection,
                                      const std::shared_ptr<const net::URLResponse>& response);
    void connectionDidReceiveData(net::URLConnection& connection, const base::Data& data);
    void connectionDidFinishLoading(net::URLConnection& connection);
    void connectionDidFailWithError(net::URLConnection& connection, const fnd::Error& error);

    // ---- lifecycle ----
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

protected:
    explicit MakeSureRecharge(std::string nibName) : kit::BaseScreen(std::move(nibName)) {}

private:
    std::weak_ptr<MakeSureRecharge> weakSelf() { return sharedFromThis<MakeSureRecharge>(); }
    void initNavigation();
    void initView();
    void addMethodRow();
    // The order-number steps, run on a worker thread of their own: no server
    // request is made for them yet, so each hands nothing to its finishing
    // step on the main thread. They get the screen weakly, as they run off
    // the main thread.
    static void requestOrderNum(const std::weak_ptr<MakeSureRecharge>& weak);
    static void requestSNSOrderNum(const std::weak_ptr<MakeSureRecharge>& weak);
    void takeOrderNumber(const std::optional<base::Dictionary>& reply);
    void startUnionPay(const std::string& transactionNumber);
    // Forgets the purchase when it is the one under way (a later tap may
    // have replaced it).
    void endPurchase(const net::URLConnection& connection);
    void popSuperView();
    static void showAlert(const std::string& message);

    std::string orderNum_;
    std::string orderTitle_;
    std::string payType_;
    int zhifuType_ = 0;
    std::shared_ptr<ui::Button> btnYinlianOk_;
    std::shared_ptr<ui::Button> payButton_;
    std::shared_ptr<sdk::ProgressHUD> progress_;
    base::Data mData_;
    std::shared_ptr<net::URLConnection> purchase_;
};
