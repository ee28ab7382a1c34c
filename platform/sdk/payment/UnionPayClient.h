#pragma once

// The UnionPay payment client, in its two forms:
//  - the plug-in, started with a transaction number, a mode and a presenting
//    screen, runs in place and tells its weakly held delegate the result
//    text ("success", "fail" or "cancel") on the main run loop;
//  - the control, started with the application's return scheme, hands off
//    to the UnionPay application, whose answer comes back through the
//    application's URL handler as "<scheme>://uppayresult?code=…"; the
//    application passes it to handlePaymentResult(), which ends that payment
//    once.
// With a gateway address set, the plug-in and the control settle the
// transaction with UnionPay's server ("<gateway>/unionpay/pay", tn and mode
// posted), whose answer is the result ("fail" when it cannot be reached);
// the control's return URL carries it once the server has answered.
// Mode "00" is production, "01" the test environment; anything else, an
// empty transaction number or no presenting screen is refused (false,
// nothing started). Main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Value.h"

namespace ui {
class ViewController;
}

namespace sdk {

inline constexpr std::string_view kUnionPayResultSuccess = "success";
inline constexpr std::string_view kUnionPayResultFail = "fail";
inline constexpr std::string_view kUnionPayResultCancel = "cancel";

class UnionPayDelegate {
public:
    virtual ~UnionPayDelegate() = default;
    // UPPayPluginResult:
    virtual void paymentResult(const std::string& result) {}
};

using UnionPayCompletion = std::function<void(const std::string& code, const base::Dictionary& data)>;

class UnionPayClient {
public:
    static UnionPayClient& shared();
    void resetForTesting();

    bool startPay(const std::string& tn, const std::string& mode, const std::shared_ptr<ui::ViewController>& controller,
                  std::weak_ptr<UnionPayDelegate> delegate);
    bool startPay(const std::string& tn, const std::string& fromScheme, const std::string& mode,
                  const std::shared_ptr<ui::ViewController>& controller);
    // "" (the default): the plug-in gives the scripted result below.
    void setGatewayAddress(std::string address) { gateway_ = std::move(address); }
    // True when `url` was the answer to the payment waiting for it.
    bool handlePaymentResult(const std::string& url, UnionPayCompletion completion);

    // --- test driver ------------------------------------------------------
    // The next payment's result text (consumed by startPay()).
    void setNextResult(std::string result) { next_ = std::move(result); }
    bool isPaymentPending() const { return pending_.has_value(); }
    std::optional<std::string> pendingReturnURL() const;
    // The transaction numbers started, in order.
    const std::vector<std::string>& transactions() const { return transactions_; }

private:
    UnionPayClient() = default;
    bool accept(const std::string& tn, const std::string& mode, const ui::ViewController* controller,
                const std::string& fromScheme);
    std::string takeNextResult();

    struct Pending {
        std::string scheme;
        std::string result;
    };
    std::string gateway_;
    std::optional<std::string> next_;
    std::optional<Pending> pending_;
    std::vector<std::string> transactions_;
};

}  // namespace sdk
