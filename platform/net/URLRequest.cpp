/*
 * Looks up and edits a request's header list, matching names without regard to case. Both writers
 * go through findHeader() before they append, so a request never holds two entries whose names
 * differ only in case.
 */
#include "platform/net/URLRequest.h"

#include <algorithm>

#include "platform/base/Text.h"

namespace net {

bool headerNameEquals(std::string_view a, std::string_view b) { return base::text::equalsIgnoringCase(a, b); }

std::optional<std::string> headerValue(const HTTPHeaderFields& headers, std::string_view field) {
    for (const auto& [name, value] : headers) {
        if (headerNameEquals(name, field)) return value;
    }
    return std::nullopt;
}

namespace {
auto findHeader(HTTPHeaderFields& headers, std::string_view field) {
    return std::find_if(headers.begin(), headers.end(),
                        [&](const auto& header) { return headerNameEquals(header.first, field); });
}
}  // namespace

std::optional<std::string> URLRequest::valueForHTTPHeaderField(std::string_view field) const {
    return headerValue(headers_, field);
}

void URLRequest::setValue(std::optional<std::string> value, std::string_view field) {
    auto it = findHeader(headers_, field);
    if (!value) {
        // Erasing one entry is enough, since the list holds at most one of that name; removing an
        // absent header does nothing.
        if (it != headers_.end()) headers_.erase(it);
        return;
    }
    if (it != headers_.end()) {
        it->second = std::move(*value);
    } else {
        headers_.emplace_back(std::string(field), std::move(*value));
    }
}

void URLRequest::addValue(std::string_view value, std::string_view field) {
    auto it = findHeader(headers_, field);
    if (it == headers_.end()) {
        headers_.emplace_back(std::string(field), std::string(value));
    } else {
        // The list stays on one line: "a" followed by an added "b" becomes "a, b", under the
        // name's first spelling.
        it->second += ", ";
        it->second += value;
    }
}

}  // namespace net
