/*
 * Starts payments in two forms and delivers their result. Both startPay() forms check their
 * arguments through accept(), then take the result from the gateway if an address is set, or else
 * from the scripted value. The plug-in form passes the result to its delegate. The control form
 * stores it in pending_, from which pendingReturnURL() builds the address that
 * handlePaymentResult() later accepts. There is one pending slot, so a later control payment
 * replaces an earlier one.
 */
#include "platform/sdk/payment/UnionPayClient.h"

#include "platform/runloop/RunLoop.h"
#include "platform/sdk/StandInLog.h"
#include "platform/sdk/payment/PaymentGateway.h"
#include "platform/sdk/payment/ReturnURL.h"
#include "platform/ui/controllers/ViewController.h"

namespace sdk {

namespace {
constexpr const char* kUnionPayFacility = "payment";
constexpr const char* kResultHost = "uppayresult";
}  // namespace

UnionPayClient& UnionPayClient::shared() {
    static UnionPayClient client;
    return client;
}

// Assigning a fresh client clears the gateway, script, pending payment and transactions, while the
// object stays in place, so references from shared() remain valid.
void UnionPayClient::resetForTesting() { *this = UnionPayClient(); }

std::string UnionPayClient::takeNextResult() {
    // A scripted result serves one payment: after setNextResult("cancel") the first call gives
    // "cancel" and the next "success".
    std::string result = next_.value_or(std::string(kUnionPayResultSuccess));
    next_.reset();
    return result;
}

bool UnionPayClient::accept(const std::string& tn, const std::string& mode, const ui::ViewController* controller,
                            const std::string& fromScheme) {
    const bool valid = !tn.empty() && (mode == "00" || mode == "01") && controller != nullptr;
    // Recorded before the outcome is acted on, so a refused start is logged too, with "accepted"
    // false.
    StandInLog::shared().record(kUnionPayFacility, "unionPayStart",
                                base::Dictionary{{"tn", tn}, {"mode", mode}, {"fromScheme", fromScheme},
                                                 {"accepted", valid}});
    if (valid) transactions_.push_back(tn);
    return valid;
}

bool UnionPayClient::startPay(const std::string& tn, const std::string& mode,
                              const std::shared_ptr<ui::ViewController>& controller,
                              std::weak_ptr<UnionPayDelegate> delegate) {
    if (!accept(tn, mode, controller.get(), {})) return false;
    if (!gateway_.empty()) {
        // The delegate is locked when the reply arrives, not now. If it has gone by then, the
        // result is logged and goes no further.
        payment_gateway::post(gateway_ + "/unionpay/pay", {{"tn", tn}, {"mode", mode}},
                              [delegate = std::move(delegate)](std::optional<base::Dictionary> reply) {
                                  const std::string* answer = reply ? reply->findString("result") : nullptr;
                                  const std::string result = answer ? *answer : std::string(kUnionPayResultFail);
                                  StandInLog::shared().record(kUnionPayFacility, "unionPayResult", result);
                                  if (auto d = delegate.lock()) d->paymentResult(result);
                              });
        return true;
    }
    // takeNextResult() runs here, as the lambda is built, so a setNextResult() made before the
    // loop gets to it affects the next payment, not this one.
    rt::postToMainLoop([delegate = std::move(delegate), result = takeNextResult()] {
        StandInLog::shared().record(kUnionPayFacility, "unionPayResult", result);
        if (auto d = delegate.lock()) d->paymentResult(result);
    });
    return true;
}

bool UnionPayClient::startPay(const std::string& tn, const std::string& fromScheme, const std::string& mode,
                              const std::shared_ptr<ui::ViewController>& controller) {
    // An empty scheme returns before accept() runs, so that refusal leaves no log entry.
    if (fromScheme.empty() || !accept(tn, mode, controller.get(), fromScheme)) return false;
    if (!gateway_.empty()) {
        // The UnionPay application settles with its server first; its answer
        // is what comes back to the application.
        pending_.reset();
        // Until the reply comes pending_ stays empty: isPaymentPending() is false and
        // handlePaymentResult() takes no URL. A scripted result is not consumed on this path.
        payment_gateway::post(gateway_ + "/unionpay/pay", {{"tn", tn}, {"mode", mode}},
                              [this, fromScheme](std::optional<base::Dictionary> reply) {
                                  const std::string* answer = reply ? reply->findString("result") : nullptr;
                                  pending_ = Pending{fromScheme, answer ? *answer : std::string(kUnionPayResultFail)};
                              });
        return true;
    }
    pending_ = Pending{fromScheme, takeNextResult()};
    return true;
}

std::optional<std::string> UnionPayClient::pendingReturnURL() const {
    if (!pending_) return std::nullopt;
    return ReturnURL{pending_->scheme, kResultHost, base::Dictionary{{"code", pending_->result}}}.text();
}

bool UnionPayClient::handlePaymentResult(const std::string& url, UnionPayCompletion completion) {
    const auto parsed = ReturnURL::parse(url);
    const bool matches = parsed && parsed->host == kResultHost && pending_ && parsed->scheme == pending_->scheme;
    StandInLog::shared().record(kUnionPayFacility, "unionPayHandleResult", base::Dictionary{{"url", url}, {"taken", matches}});
    if (!matches) return false;
    // Cleared before the completion is posted, so the same URL passed in again no longer matches
    // and returns false.
    pending_.reset();
    const std::string* code = parsed->items.findString("code");
    std::string result = code ? *code : std::string(kUnionPayResultFail);
    StandInLog::shared().record(kUnionPayFacility, "unionPayResult", result);
    // The payment has ended even without a completion; with one, the call comes from the run loop,
    // after this method has returned.
    if (completion) {
        rt::postToMainLoop([completion = std::move(completion), result = std::move(result)] {
            completion(result, base::Dictionary{});
        });
    }
    return true;
}

}  // namespace sdk
