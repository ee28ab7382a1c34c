#pragma once

// How the coach records read reply dictionaries and write their own.

#include <optional>
#include <string>
#include <string_view>

#include "platform/base/Value.h"

namespace record_fields {

// The text under the key: a text as it is, a number as its decimal text;
// none when the key is missing or holds anything else (null, a list).
inline std::optional<std::string> text(const base::Dictionary& dictionary, std::string_view key) {
    const base::Value* value = dictionary.find(key);
    if (!value) return std::nullopt;
    if (const std::string* string = value->asString()) return *string;
    if (value->isNumber()) return value->description();
    return std::nullopt;
}

// Sets the key when there is a value; a missing value leaves only its own
// key out.
inline void put(base::Dictionary& dictionary, std::string key, const std::optional<std::string>& value) {
    if (value) dictionary.set(std::move(key), *value);
}

}  // namespace record_fields
