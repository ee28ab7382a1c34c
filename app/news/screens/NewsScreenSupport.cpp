#include "app/news/screens/NewsScreenSupport.h"

namespace news_screens {

std::optional<std::string> optionalText(const base::Dictionary& record, std::string_view key) {
    const base::Value* value = record.find(key);
    if (!value || value->isNull()) return std::nullopt;
    return value->description();
}

}  // namespace news_screens
