/*
 * Builds the bodies of the cashier's two requests and passes them with the callbacks to the shared
 * engine. The token of the first is only escaped, while the second is written as JSON and then
 * encoded. Unusable input ends differently too: a missing token is dropped silently, a failed
 * encoding reaches the failure callback.
 */
#include "app/payment/cashier/LMPayHTTPRequest.h"

#include "app/network/ServerSettings.h"
#include "app/util/AuthBase64.h"
#include "app/util/AuthcodeKeys.h"
#include "app/util/TextURLConversions.h"
#include "platform/base/Json.h"
#include "platform/foundation/Error.h"
#include "platform/runloop/RunLoop.h"

std::string LMPayHTTPRequest::addressOf(const std::string& path) {
    return ServerSettings::value(ServerSettings::kPayHost) + path;
}

void LMPayHTTPRequest::getPaySourceList(const std::optional<std::string>& token, QVHTTPRequestEngine::Success success,
                                        QVHTTPRequestEngine::Failure failure) {
    if (!token) return;
    const auto escaped = VekEncodingAdditon::URLEncodedString001(*token);
    // If escaping gives no result, the token is sent as it came.
    base::Dictionary body{{"data", escaped.value_or(*token)}, {"platform", kPlatform}};
    QVHTTPRequestEngine::getInstance()->POST(addressOf(kPaySourcesPath), body, std::move(success), std::move(failure));
}

void LMPayHTTPRequest::getPurchaseInfo(const base::Value& paySn, const std::string& paySource,
                                       QVHTTPRequestEngine::Success success, QVHTTPRequestEngine::Failure failure) {
    const base::Value order(base::Dictionary{{"pay_sn", paySn}, {"pay_source", paySource}});
    const auto json = base::json::write(order);
    // A failed JSON write skips the encoding, so both failures meet in the one check below.
    const auto encoded = json ? AuthBase64::authCodeEncoded(*json, AuthcodeKeys::cashierTokenKey()) : std::nullopt;
    if (!encoded) {
        // Posting lets a caller on the main thread return from this method before its failure
        // callback runs. The callback has been moved into the closure, so the return below must
        // stay ahead of the POST.
        rt::RunLoop::main().post([failure = std::move(failure)] {
            if (failure) failure(nullptr, fnd::Error("LMPayErrorDomain", 1));
        });
        return;
    }
    QVHTTPRequestEngine::getInstance()->POST(addressOf(kPurchasePath), base::Dictionary{{"data", *encoded}},
                                             std::move(success), std::move(failure));
}
