#pragma once

// The decoders of whole coach replies: an operator payload (the JSON text
// out of a SOAP reply: "success", "other", "msg") and an order-centre reply
// ("status", "msg", "data").

#include <optional>
#include <string>
#include <vector>

#include "platform/base/Value.h"

class bus_tickets_BaseCoreModel {
public:
    // The operation succeeded: "success" reads 0 as an integer (a missing
    // "success" reads 0 too). No payload at all decodes as success without
    // records; a payload that is not JSON (a SOAP fault's code) is a failure.
    bool success = false;
    // "other", the operator's message.
    std::optional<std::string> message;
    // The payload when it is a JSON object.
    std::optional<base::Dictionary> rawDict;

    static bus_tickets_BaseCoreModel initWithRawData(const std::optional<std::string>& payload);

    // The objects of the "msg" list in order; empty when there is none.
    std::vector<base::Dictionary> records() const;
};

class bus_tickets_order_center_generic_model {
public:
    // "status" reads 1 as an integer; a missing "status", or a reply that is
    // not a JSON object, is a failure.
    bool success = false;
    // "msg", the order centre's message.
    std::optional<std::string> message;
    std::optional<base::Dictionary> rawDict;

    static bus_tickets_order_center_generic_model initWithRawData(const std::optional<std::string>& reply);
};
