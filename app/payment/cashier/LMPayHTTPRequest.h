#pragma once

// The cashier's two requests to the payment host (ServerSettings
// kPayHost), JSON POSTs through the shared request engine with no common
// parameters and no sign; the callbacks arrive on the main queue after the
// engine's reply check.

#include <optional>
#include <string>

#include "app/network/QVHTTPRequestEngine.h"

class LMPayHTTPRequest {
public:
    static constexpr const char* kPaySourcesPath = "/payment_mobile/banks/getBanks";
    static constexpr const char* kPurchasePath = "/payment_mobile/order/purchase";
    // The cashier's platform number in the pay-source request.
    static constexpr const char* kPlatform = "2";

    // The pay sources of an order: {"data": the token percent-escaped with
    // the reserved characters as well, "platform": "2"}. Without a token
    // nothing is sent and neither callback runs.
    static void getPaySourceList(const std::optional<std::string>& token, QVHTTPRequestEngine::Success success,
                                 QVHTTPRequestEngine::Failure failure);
    // Creates the payment of an order for a source: {"data": the authcode
    // text of {"pay_sn", "pay_source"} under the cashier token key}, the
    // payment number as the order token holds it (a text or a number). A
    // request that cannot be encoded fails at once (on the main queue).
    static void getPurchaseInfo(const base::Value& paySn, const std::string& paySource,
                                QVHTTPRequestEngine::Success success, QVHTTPRequestEngine::Failure failure);

    // The payment host's address of a path.
    static std::string addressOf(const std::string& path);
};
