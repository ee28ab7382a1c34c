#pragma once

// Small pieces the news screens share.

#include <optional>
#include <string>
#include <string_view>

#include "platform/base/Value.h"

namespace news_screens {

// The value's text form, or nothing when the key is missing or holds null.
std::optional<std::string> optionalText(const base::Dictionary& record, std::string_view key);

}  // namespace news_screens
