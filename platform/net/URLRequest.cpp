#include "platform/net/URLRequest.h"

#include <algorithm>
#include <cctype>

namespace net {

bool headerNameEquals(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

namespace {
auto findHeader(HTTPHeaderFields& headers, std::string_view field) {
    return std::find_if(headers.begin(), headers.end(),
                        [&](const auto& header) { return headerNameEquals(header.first, field); });
}
}  // namespace

std::optional<std::string> URLRequest::valueForHTTPHeaderField(std::string_view field) const {
    for (const auto& [name, value] : headers_) {
        if (headerNameEquals(name, field)) return value;
    }
    return std::nullopt;
}

void URLRequest::setValue(std::optional<std::string> value, std::string_view field) {
    auto it = findHeader(headers_, field);
    if (!value) {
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
        it->second += ", ";
        it->second += value;
    }
}

}  // namespace net
