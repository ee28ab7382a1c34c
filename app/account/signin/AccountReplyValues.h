#pragma once

#include <optional>
#include <string>

#include "platform/base/Value.h"

namespace account_reply {

// A user-centre reply value as the account screens read it: texts as they
// are, numbers as their text; anything else (missing, null, containers) is
// no text.
inline std::optional<std::string> textOf(const base::Value* value) {
    if (value == nullptr) return std::nullopt;
    if (const std::string* text = value->asString()) return *text;
    if (value->isNumber()) return value->description();
    return std::nullopt;
}

// The "errorMsg" of a reply as text; nothing without a reply or a text.
inline std::optional<std::string> messageOf(const std::optional<base::Dictionary>& reply) {
    return reply ? textOf(reply->find("errorMsg")) : std::nullopt;
}

// A user-centre reply counts as a success when its "errorMsg" is the empty
// text; no reply at all is a failure.
inline bool succeeded(const std::optional<base::Dictionary>& reply) {
    const std::optional<std::string> message = messageOf(reply);
    return message && message->empty();
}

// The stricter success some operations ask for: "errorCode", read as
// text, is "0" and "errorMsg" is the empty text.
inline bool succeededWithZeroCode(const std::optional<base::Dictionary>& reply) {
    return succeeded(reply) && textOf(reply->find("errorCode")) == "0";
}

}  // namespace account_reply
