#pragma once

// The coach payment's part of the application's open-URL handling. WeChat
// Pay answers a payment by opening "<WeChat Pay application id>://pay/…";
// the cashier's handler leaves such addresses alone, and this one, added
// after it, hands them to the WeChat Pay client, whose answer is posted as
// "HUDDismissNotification" (the coach payment screen then reads the
// order's state from the server: the answer itself proves nothing).
// Main thread only.

#include <string>

#include "platform/base/Value.h"

class CoachWeChatPayReturn {
public:
    // True when the address was WeChat Pay's answer to a waiting payment.
    static bool openURL(const std::string& url, const std::string& sourceApplication, const base::Value& annotation);
    // Registers the WeChat Pay application id with the client and adds the
    // handler to the application's chain; the executable calls it once.
    static void install();
};
