#pragma once

// Reading the home page's advert and module records: the dictionaries of
// the replies, read as the screens show them.

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/base/Value.h"

namespace home_records {

// The record's value under the key in its text form ("title", "ftitle",
// "name"); "" when it has none.
inline std::string textOf(const base::Dictionary& record, std::string_view key) {
    const base::Value* value = record.find(key);
    return value && !value->isNull() ? value->description() : std::string();
}

// Element `index` of the record's "img" array in its text form; "" when the
// array is shorter or missing.
inline std::string imageAt(const base::Dictionary& record, std::size_t index) {
    const base::Array* images = record.findArray("img");
    if (!images || index >= images->size()) return {};
    return (*images)[index].description();
}

}  // namespace home_records
