#pragma once

// The Alipay client. payOrder() hands a signed order to the Alipay
// application; its answer comes back through the application's URL handler
// as "<fromScheme>://safepay/?resultStatus=…&memo=…&result=…", which the
// application passes to processOrderWithPaymentResult(). That URL ends the
// payment it belongs to: the result goes to the callback given to payOrder(),
// once. Without the Alipay application the payment runs in place and the
// callback gets its result on the main run loop.
//
// With a gateway address set (the application sets its provider's), a
// payment runs in place, as the client does without the Alipay
// application: the order text goes to Alipay's server ("<gateway>/alipay/pay"),
// which settles it with the merchant, and its answer is the result
// ("6002" when the server cannot be reached).
//
// A result URL is taken only while a payment started from that scheme waits
// for it: anything else (a second delivery of the same URL, a URL another
// application made up) is ignored and calls nothing. Main thread only.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Value.h"

namespace sdk {

// "resultStatus" values.
inline constexpr std::string_view kAlipayResultSuccess = "9000";
inline constexpr std::string_view kAlipayResultProcessing = "8000";
inline constexpr std::string_view kAlipayResultFailed = "4000";
inline constexpr std::string_view kAlipayResultCancelled = "6001";
inline constexpr std::string_view kAlipayResultNetworkError = "6002";

// Receives {"resultStatus", "memo", "result"} (texts).
using AlipayCompletion = std::function<void(const base::Dictionary& resultDic)>;

class AlipayClient {
public:
    static AlipayClient& defaultService();
    // Alipay installed, next result success, nothing pending.
    void resetForTesting();

    void payOrder(const std::string& orderString, const std::string& fromScheme, AlipayCompletion callback);
    // "" (the default): payments follow the scripted results below.
    void setGatewayAddress(std::string address) { gateway_ = std::move(address); }
    const std::string& gatewayAddress() const { return gateway_; }
    // Host "safepay". `standbyCallback` serves a payment whose own callback
    // was empty.
    void processOrderWithPaymentResult(const std::string& url, AlipayCompletion standbyCallback);
    // Host "platformapi": an authorisation's answer. No authorisation is
    // started through this client, so such URLs are recorded and ignored.
    void processAuthResult(const std::string& url, AlipayCompletion standbyCallback);

    // --- test driver ------------------------------------------------------
    void setAppInstalled(bool installed) { appInstalled_ = installed; }
    // The next payment's result (consumed by payOrder()).
    void setNextResult(std::string resultStatus, std::string memo = {}, std::string result = {});
    bool isPaymentPending() const { return pending_.has_value(); }
    // The URL the Alipay application opens to come back, while a payment
    // waits for it.
    std::optional<std::string> pendingReturnURL() const;
    // The order strings handed over, in order.
    const std::vector<std::string>& orders() const { return orders_; }

private:
    AlipayClient() = default;
    struct Pending {
        std::string scheme;
        base::Dictionary result;
        AlipayCompletion callback;
    };
    base::Dictionary takeNextResult();
    static void deliver(AlipayCompletion callback, base::Dictionary result);

    void payThroughGateway(const std::string& orderString, AlipayCompletion callback);

    std::string gateway_;
    bool appInstalled_ = true;
    std::optional<base::Dictionary> next_;
    std::optional<Pending> pending_;
    std::vector<std::string> orders_;
};

}  // namespace sdk
