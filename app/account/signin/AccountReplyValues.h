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

}  // namespace account_reply
