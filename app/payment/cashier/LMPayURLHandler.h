#pragma once

// The cashier's part of the application's open-URL handling: the payment
// clients' return addresses reach the Alipay client. It runs after the
// shell's own handler (the application calls the delegate first, then the
// handlers the executable installed at start-up), so the shell names no
// payment class.
//
// What it does with an incoming address:
//  - the WeChat Pay return mark ("<WeChat Pay application id>://pay",
//    ServerSettings kWechatPayAppId): nothing, that is the shell's;
//  - "<the application's Alipay scheme>://" (the URL type "AliPay"), host
//    "safepay": the Alipay client's payment-result processing; host
//    "platformapi": its authorisation-result processing; other hosts:
//    nothing.
// The Alipay client ends a waiting payment once, so an address the shell's
// handler already gave it is ignored the second time. Main thread only.

#include <string>

#include "platform/base/Value.h"

class LMPayURLHandler {
public:
    // Always false: what the application answers is its own handler's
    // answer, whatever this part handed on.
    static bool lmpay_application(const std::string& url, const std::string& sourceApplication,
                                  const base::Value& annotation);
    // Adds the handler to the application's chain; the executable calls it
    // once at start-up, before the application launches.
    static void load();
};
