/*
 * Plays the payment application's side of an order: it accepts the order, settles on a result and
 * hands it to the caller's callback through the main loop. With a gateway address the result comes
 * from a server reply; without the application installed a scripted one is posted at once;
 * otherwise the payment waits in a single pending slot until a return URL with the right host and
 * scheme ends it. deliver() is the common exit, and logs the result even when there is no
 * callback.
 */
#include "platform/sdk/payment/AlipayClient.h"

#include "platform/runloop/RunLoop.h"
#include "platform/sdk/StandInLog.h"
#include "platform/sdk/payment/PaymentGateway.h"
#include "platform/sdk/payment/ReturnURL.h"

namespace sdk {

namespace {

constexpr const char* kAlipayFacility = "payment";
constexpr const char* kAlipayHost = "safepay";
constexpr const char* kAuthHost = "platformapi";

base::Dictionary makeResult(std::string status, std::string memo, std::string result) {
    return base::Dictionary{{"resultStatus", std::move(status)}, {"memo", std::move(memo)}, {"result", std::move(result)}};
}

}  // namespace

AlipayClient& AlipayClient::defaultService() {
    static AlipayClient client;
    return client;
}

// Assigning a fresh client keeps references to the shared one valid; the gateway address and order
// list are cleared too, and a waiting callback is dropped uncalled.
void AlipayClient::resetForTesting() { *this = AlipayClient(); }

void AlipayClient::setNextResult(std::string resultStatus, std::string memo, std::string result) {
    next_ = makeResult(std::move(resultStatus), std::move(memo), std::move(result));
}

base::Dictionary AlipayClient::takeNextResult() {
    base::Dictionary result = next_.value_or(makeResult(std::string(kAlipayResultSuccess), {}, {}));
    next_.reset();
    return result;
}

void AlipayClient::payOrder(const std::string& orderString, const std::string& fromScheme, AlipayCompletion callback) {
    StandInLog::shared().record(kAlipayFacility, "alipayPayOrder",
                                base::Dictionary{{"order", orderString}, {"fromScheme", fromScheme},
                                                 {"appInstalled", appInstalled_}});
    if (orderString.empty() || fromScheme.empty()) {
        deliver(std::move(callback), makeResult(std::string(kAlipayResultFailed), "invalid order", {}));
        return;
    }
    orders_.push_back(orderString);
    // The gateway branch comes before the pending slot and the scripted result, so it leaves both
    // as they were.
    if (!gateway_.empty()) {
        payThroughGateway(orderString, std::move(callback));
        return;
    }
    // A payment still waiting is given up: its caller hears "cancelled"
    // rather than nothing.
    if (pending_) {
        auto earlier = std::move(*pending_);
        pending_.reset();
        deliver(std::move(earlier.callback), makeResult(std::string(kAlipayResultCancelled), {}, {}));
    }
    // Taken when the payment starts, so a result scripted while it waits belongs to the next one.
    base::Dictionary result = takeNextResult();
    if (!appInstalled_) {
        deliver(std::move(callback), std::move(result));
        return;
    }
    pending_ = Pending{fromScheme, std::move(result), std::move(callback)};
}

void AlipayClient::payThroughGateway(const std::string& orderString, AlipayCompletion callback) {
    payment_gateway::post(gateway_ + "/alipay/pay", {{"order", orderString}},
                          [callback = std::move(callback)](std::optional<base::Dictionary> reply) mutable {
                              // Stands when there is no reply; a reply overwrites all three keys,
                              // with empty text for those it lacks, so the callback can count on
                              // each being present.
                              base::Dictionary result = makeResult(std::string(kAlipayResultNetworkError), {}, {});
                              if (reply) {
                                  for (const char* key : {"resultStatus", "memo", "result"}) {
                                      const std::string* value = reply->findString(key);
                                      result.set(key, value ? *value : std::string());
                                  }
                              }
                              deliver(std::move(callback), std::move(result));
                          });
}

std::optional<std::string> AlipayClient::pendingReturnURL() const {
    if (!pending_) return std::nullopt;
    return ReturnURL{pending_->scheme, kAlipayHost, pending_->result}.text();
}

void AlipayClient::processOrderWithPaymentResult(const std::string& url, AlipayCompletion standbyCallback) {
    const auto parsed = ReturnURL::parse(url);
    // The slot is tested before its scheme is read, since an empty optional must not be
    // dereferenced.
    const bool matches = parsed && parsed->host == kAlipayHost && pending_ && parsed->scheme == pending_->scheme;
    StandInLog::shared().record(kAlipayFacility, "alipayProcessOrderResult",
                                base::Dictionary{{"url", url}, {"taken", matches}});
    if (!matches) return;
    base::Dictionary result;
    for (const char* key : {"resultStatus", "memo", "result"}) {
        const std::string* value = parsed->items.findString(key);
        result.set(key, value ? *value : std::string());
    }
    auto callback = pending_->callback ? std::move(pending_->callback) : std::move(standbyCallback);
    // Emptying the slot is what makes a second delivery of the URL find no match.
    pending_.reset();
    deliver(std::move(callback), std::move(result));
}

void AlipayClient::processAuthResult(const std::string& url, AlipayCompletion) {
    // The completion is not called, and a waiting payment keeps its place.
    const auto parsed = ReturnURL::parse(url);
    StandInLog::shared().record(kAlipayFacility, "alipayProcessAuthResult",
                                base::Dictionary{{"url", url}, {"taken", false},
                                                 {"isAuthResult", parsed && parsed->host == kAuthHost}});
}

void AlipayClient::deliver(AlipayCompletion callback, base::Dictionary result) {
    StandInLog::shared().record(kAlipayFacility, "alipayResult", result);
    if (!callback) return;
    // Posting instead of calling keeps the callback from running inside payOrder() or the URL
    // handler, even when the result is already known.
    rt::postToMainLoop([callback = std::move(callback), result = std::move(result)] { callback(result); });
}

}  // namespace sdk
