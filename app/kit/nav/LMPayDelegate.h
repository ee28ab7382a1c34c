#pragma once

// What a screen that hands an order to the cashier ("LMPayViewController"
// in the screen table, opened with the properties "pay_sn", the encoded
// order token, and "delegate", an object of this class) hears back once the
// cashier has gone: 1 success, 2 failure, 3 cancel.
//
// A result of 1 says only that the payment client or the user reported the
// payment done; it marks nothing as paid. The caller asks its own server for
// the order's state and shows that it is checking until that answers.

#include "platform/base/Object.h"

class LMPayDelegate : public base::Object {
public:
    static constexpr long kResultSuccess = 1;
    static constexpr long kResultFailure = 2;
    static constexpr long kResultCancel = 3;

    virtual void lmpayResult(long result) = 0;
};
