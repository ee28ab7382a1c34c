#include "app/network/QueryString.h"

#include <cctype>

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

bool isUnreserved(unsigned char c) {
    return std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~';
}

// Characters the platform's whole-address escaping leaves in place.
bool mayStandInAddress(unsigned char c) {
    if (std::isalnum(c)) return true;
    switch (c) {
        case '!': case '#': case '$': case '&': case '\'': case '(': case ')': case '*': case '+':
        case ',': case '-': case '.': case '/': case ':': case ';': case '=': case '?': case '@':
        case '_': case '~':
            return true;
        default:
            return false;
    }
}

bool isHexDigit(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

void appendEscaped(std::string& out, unsigned char c) {
    out += '%';
    out += kHexDigits[c >> 4];
    out += kHexDigits[c & 0x0F];
}

}  // namespace

std::string QueryString::encodeComponent(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        auto c = static_cast<unsigned char>(ch);
        if (isUnreserved(c)) out += ch;
        else appendEscaped(out, c);
    }
    return out;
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
    std::string out;
    out.reserve(address.size());
    for (std::size_t i = 0; i < address.size(); ++i) {
        auto c = static_cast<unsigned char>(address[i]);
        bool validEscape =
            c == '%' && i + 2 < address.size() && isHexDigit(address[i + 1]) && isHexDigit(address[i + 2]);
        if (mayStandInAddress(c) || validEscape) out += address[i];
        else appendEscaped(out, c);
    }
    return out;
}

std::string QueryString::appendPairs(std::string_view address, const base::Dictionary& parameters) {
    std::string out(address);
    if (parameters.empty()) return out;
    if (out.find('?') == std::string::npos) out += '?';
    else if (out.back() != '?' && out.back() != '&') out += '&';
    out += pairs(parameters);
    return out;
}
