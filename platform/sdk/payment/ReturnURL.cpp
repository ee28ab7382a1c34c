/*
 * Converts between a return address and its scheme, host and query items. text() escapes keys and
 * values but writes scheme and host as they stand. parse() cuts the text at its separators before
 * it unescapes anything, so an escaped '&' or '=' stays inside its value.
 */
#include "platform/sdk/payment/ReturnURL.h"

#include <cctype>

#include "platform/base/Text.h"

namespace sdk {

namespace {

bool isUnreserved(char c) {
    // The cast matters: std::isalnum is undefined for a negative char.
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.' || c == '_' || c == '~';
}

}  // namespace

std::string ReturnURL::text() const {
    std::string result = scheme + "://" + host;
    char separator = '?';
    for (const auto& entry : items) {
        result += separator;
        result += base::text::percentEncode(entry.key, isUnreserved);
        result += '=';
        result += base::text::percentEncode(entry.value.description(), isUnreserved);
        separator = '&';
    }
    return result;
}

std::optional<ReturnURL> ReturnURL::parse(std::string_view url) {
    const auto schemeEnd = url.find("://");
    if (schemeEnd == std::string_view::npos || schemeEnd == 0) return std::nullopt;
    ReturnURL result;
    result.scheme = std::string(url.substr(0, schemeEnd));
    std::string_view rest = url.substr(schemeEnd + 3);
    const auto queryStart = rest.find('?');
    // Without a '?' the position is npos and substr() takes the whole rest.
    std::string_view authority = rest.substr(0, queryStart);
    // "safepay/" and "safepay" name the same host.
    if (const auto slash = authority.find('/'); slash != std::string_view::npos) authority = authority.substr(0, slash);
    result.host = std::string(authority);
    if (queryStart == std::string_view::npos) return result;
    std::string_view query = rest.substr(queryStart + 1);
    while (!query.empty()) {
        const auto amp = query.find('&');
        const std::string_view pair = query.substr(0, amp);
        // The first '=' splits: "a=b=c" gives key "a" and value "b=c", while a pair without '='
        // gets an empty value.
        const auto eq = pair.find('=');
        auto key = base::text::replacingPercentEscapes(pair.substr(0, eq));
        auto value = base::text::replacingPercentEscapes(eq == std::string_view::npos ? std::string_view{}
                                                                                     : pair.substr(eq + 1));
        // One pair that does not decode rejects the whole address.
        if (!key || !value) return std::nullopt;
        // Empty keys, as from "&&", are skipped without failing.
        if (!key->empty()) result.items.set(std::move(*key), std::move(*value));
        if (amp == std::string_view::npos) break;
        query = query.substr(amp + 1);
    }
    return result;
}

}  // namespace sdk
