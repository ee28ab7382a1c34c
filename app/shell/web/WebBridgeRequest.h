#pragma once

// The page-to-app bridge's request: a navigation whose address contains
// "/action.php?data=" followed by a percent-encoded JSON object
// {"action": "...", "params": {...}}. The web containers decode it and act
// on the actions they know instead of loading the address.

#include <optional>
#include <string>
#include <string_view>

#include "platform/base/Value.h"

struct WebBridgeRequest {
    static constexpr std::string_view kMarker = "/action.php?data=";

    std::string action;
    // The "params" object; empty when the request has none.
    base::Dictionary params;

    // Whether the address is a bridge request at all.
    static bool isBridgeAddress(std::string_view address);
    // The request of a bridge address: the text after the first "data=",
    // percent-decoded as UTF-8, read as a JSON object with a text "action".
    // Nothing for any other address or a text that is not such an object.
    static std::optional<WebBridgeRequest> parse(std::string_view address);
};
