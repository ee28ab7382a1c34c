/*
 * Sorts scanned text by its URL scheme and builds addresses to open or dial from it. schemeOf does
 * the parsing, and webAddress and isRefusedPage both decide on its lower-cased result, where an
 * empty string means no scheme. No state is kept between calls.
 */
#include "app/payment/scan/ScanLinks.h"

#include <cctype>

#include "platform/base/Text.h"

namespace ScanLinks {
namespace {

// The cast matters: std::isalnum is undefined for negative values, which UTF-8 bytes can give as
// plain char.
bool isSchemeCharacter(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
}

std::string lowerCase(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

}  // namespace

std::string schemeOf(std::string_view text) {
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(text[0]))) return {};
    for (std::size_t i = 0; i < colon; ++i) {
        if (!isSchemeCharacter(text[i])) return {};
    }
    // "a.test:8080" and "a.test:8080/path" are a host and its port.
    const bool hostName = text.substr(0, colon).find('.') != std::string_view::npos;
    std::size_t end = colon + 1;
    while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
    // "tel:10086" also has only digits after the colon, but no dot before it, so "tel" is still
    // returned.
    if (hostName && end > colon + 1 && (end == text.size() || text[end] == '/')) return {};
    return lowerCase(text.substr(0, colon));
}

std::optional<std::string> webAddress(std::string_view text) {
    const std::string scheme = schemeOf(text);
    if (scheme.empty()) return "http://" + std::string(text);
    if (scheme == "http" || scheme == "https") return std::string(text);
    return std::nullopt;
}

// Text without a scheme is refused too, so "a.test" passes only after webAddress has prefixed it.
bool isRefusedPage(std::string_view text) {
    if (base::text::hasSuffix(lowerCase(text), ".apk")) return true;
    const std::string scheme = schemeOf(text);
    return scheme != "http" && scheme != "https";
}

// "+86 (10) 55" becomes "tel:+861055"; text with nothing to keep yields a bare "tel:".
std::string telephoneAddress(std::string_view number) {
    std::string kept;
    for (char c : number) {
        if (std::isdigit(static_cast<unsigned char>(c)) || c == '+' || c == '-') kept += c;
    }
    return "tel:" + kept;
}

}  // namespace ScanLinks
