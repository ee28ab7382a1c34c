#pragma once

// Small pieces the news screens share.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/Value.h"

namespace ui {
class ViewController;
}

namespace news_screens {

// The value's text form, or nothing when the key is missing or holds null.
std::optional<std::string> optionalText(const base::Dictionary& record, std::string_view key);

// Presents `screen` over `presenter` as the root of a new navigation
// controller whose bar is hidden, animated; nothing without either.
void presentInNavigation(const std::shared_ptr<ui::ViewController>& screen,
                         const std::shared_ptr<ui::ViewController>& presenter);

}  // namespace news_screens
