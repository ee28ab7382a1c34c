/*
 * Recognises an Alipay return by its scheme, then picks the client call by the address's host.
 * load puts the static handler into the application's chain.
 */
#include "app/payment/cashier/LMPayURLHandler.h"

#include "app/network/ServerSettings.h"
#include "app/payment/cashier/LMPayUtil.h"
#include "platform/net/URL.h"
#include "platform/sdk/payment/AlipayClient.h"
#include "platform/ui/app/Application.h"

namespace {

void ignoreResult(const base::Dictionary&) {}

}  // namespace

bool LMPayURLHandler::lmpay_application(const std::string& url, const std::string&, const base::Value&) {
    const std::string wechatAppId = ServerSettings::value(ServerSettings::kWechatPayAppId);
    // With an empty id the mark would shrink to "://pay" and match other schemes' addresses too,
    // hence the first test.
    if (!wechatAppId.empty() && url.find(wechatAppId + "://pay") != std::string::npos) return false;
    const auto scheme = LMPayUtil::readURLSchemePlist("AliPay");
    if (!scheme || url.find(*scheme + "://") == std::string::npos) return false;
    const auto parsed = net::URL::withString(url);
    // An address that does not parse or has no host gives an empty text, which matches neither
    // branch below.
    const std::string host = parsed && parsed->host() ? *parsed->host() : std::string();
    auto& alipay = sdk::AlipayClient::defaultService();
    if (host == "safepay") {
        alipay.processOrderWithPaymentResult(url, ignoreResult);
    } else if (host == "platformapi") {
        alipay.processAuthResult(url, ignoreResult);
    }
    return false;
}

void LMPayURLHandler::load() {
    ui::Application::shared().addOpenURLHandler(&LMPayURLHandler::lmpay_application);
}
