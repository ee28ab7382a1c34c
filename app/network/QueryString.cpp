/*
 * Turns parameters into query text and escapes addresses without escaping twice. Keys and values
 * are encoded one by one before being joined, so the separators stay unambiguous, while whole
 * addresses take a separate path that leaves existing escapes alone.
 */
#include "app/network/QueryString.h"

#include <cctype>

#include "platform/base/Text.h"

namespace {

bool isUnreserved(char c) {
    // The cast matters because std::isalnum is undefined for negative char values, which bytes of
    // UTF-8 text can be.
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.' || c == '_' || c == '~';
}

bool isEscapeAt(std::string_view text, std::size_t i) {
    // The length test comes before the digits are read, so a trailing "%4" is no escape.
    return text[i] == '%' && i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
           std::isxdigit(static_cast<unsigned char>(text[i + 2]));
}

}  // namespace

std::string QueryString::encodeComponent(std::string_view text) {
    return base::text::percentEncode(text, isUnreserved);
}

std::string QueryString::pairs(const base::Dictionary& parameters) {
    std::string out;
    for (const auto& [key, value] : parameters) {
        if (!out.empty()) out += '&';
        out += encodeComponent(key);
        out += '=';
        out += encodeComponent(value.description());
    }
    return out;
}

std::string QueryString::escapeAddressOnce(std::string_view address) {
    // The platform's whole-address escaping between the escapes already in
    // the address, which are kept as they are.
    std::string out;
    out.reserve(address.size());
    std::size_t start = 0;
    for (std::size_t i = 0; i < address.size(); ++i) {
        if (!isEscapeAt(address, i)) continue;
        out += base::text::addingPercentEscapes(address.substr(start, i - start));
        out += address.substr(i, 3);
        // For "a%20b c" the escape is found at 1, i moves to 3 and start to 4, leaving "b c" as
        // the tail to escape.
        i += 2;
        start = i + 1;
    }
    out += base::text::addingPercentEscapes(address.substr(start));
    return out;
}

std::string QueryString::appendPairs(std::string_view address, const base::Dictionary& parameters) {
    std::string out(address);
    if (parameters.empty()) return out;
    // "p" gains "?", "p?a=1" gains "&", and "p?" needs no separator.
    if (out.find('?') == std::string::npos) out += '?';
    else if (out.back() != '?' && out.back() != '&') out += '&';
    out += pairs(parameters);
    return out;
}
