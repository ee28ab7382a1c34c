#pragma once

// The operator's answer to queryOrderStatus.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/base/Value.h"

class bus_tickets_order_status {
public:
    // The integer value of "FIELDS1" (0 when missing); the states of
    // bus_tickets_order_center_orderdetail.
    std::int32_t status = 0;
    std::optional<std::string> notes;  // "FIELDS2"

    static bus_tickets_order_status initWithDictionary(const base::Dictionary& dictionary);
};
