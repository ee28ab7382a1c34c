#pragma once

// The cashier's entry: presents the cashier for an encoded order token over
// the caller's screen, in a navigation controller of its own with a hidden
// bar. The caller hears back only through the delegate (LMPayDelegate.h),
// which the cashier keeps until it is freed after its dismissal.
// Other features reach it through the screen table as
// "LMPayViewController" (CashierScreens.h).

#include <memory>
#include <string>

#include "platform/base/Object.h"

namespace ui {
class ViewController;
}

class LMPay {
public:
    // Always true.
    static bool startPay(const std::string& token, const std::shared_ptr<ui::ViewController>& viewController,
                         std::shared_ptr<base::Object> delegate);
};
