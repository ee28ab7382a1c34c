/*
 * Reads and writes URL-encoded text: it splits a form into ordered name and value pairs, undoes or
 * applies percent escapes, and looks a value up by name. Splitting comes before decoding, so an
 * escaped "&" or "=" stays inside its value. Malformed input is kept as it stands rather than
 * refused.
 */
#include "backend/Forms.h"

#include "backend/Text.h"

namespace backend {

namespace {

// -1 marks a character that is no hex digit, so both digits of an escape are tested before they
// are combined.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string decodeWith(std::string_view text, FormDecoding decoding) {
    return decoding == FormDecoding::Percent ? percentDecode(text) : std::string(text);
}

}  // namespace

std::string percentDecode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 && hexValue(text[i + 2]) >= 0) {
            // "%4A" gives 4 * 16 + 10 = 74, the letter "J".
            out += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

FormPairs parseForm(std::string_view text, FormDecoding decoding) {
    FormPairs pairs;
    while (!text.empty()) {
        const auto amp = text.find('&');
        const auto piece = text.substr(0, amp);
        // Without a further "&" the rest becomes empty, which ends the loop.
        text = amp == std::string_view::npos ? std::string_view{} : text.substr(amp + 1);
        if (piece.empty()) {
            continue;
        }
        // The first "=" splits the piece: "a=b=c" is the key "a" with the value "b=c".
        const auto equals = piece.find('=');
        if (equals == std::string_view::npos) {
            pairs.emplace_back(decodeWith(piece, decoding), std::string());
        } else {
            pairs.emplace_back(decodeWith(piece.substr(0, equals), decoding), decodeWith(piece.substr(equals + 1), decoding));
        }
    }
    return pairs;
}

std::string percentEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    // Unsigned, so that a byte from 0x80 up shifts to a table index between 8 and 15 instead of a
    // negative one.
    for (const unsigned char c : text) {
        const bool unreserved = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '_' || c == '.' || c == '~';
        if (unreserved) {
            encoded += static_cast<char>(c);
        } else {
            encoded += '%';
            encoded += kHex[c >> 4];
            encoded += kHex[c & 0xF];
        }
    }
    return encoded;
}

// A missing name and an empty value look the same to the caller.
std::string formValue(const FormPairs& pairs, std::string_view name) {
    for (const auto& [key, value] : pairs) {
        if (key == name) return value;
    }
    return {};
}

}  // namespace backend
