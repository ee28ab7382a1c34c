#include "app/util/TextURLConversions.h"

#include "app/util/Util.h"
#include "app/util/Utility.h"

#include "platform/base/Text.h"

namespace {

bool isAlphanumeric(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// Percent-encodes every byte except ASCII letters, digits and `keep`.
std::string percentEncode(std::string_view bytes, std::string_view keep) {
    return base::text::percentEncode(
        bytes, [keep](char c) { return isAlphanumeric(c) || keep.find(c) != std::string_view::npos; });
}

// What each variant leaves as it is: the URL-legal characters minus its
// reserved set.
constexpr std::string_view kKeepEncodeString = "!#'()*-._~";
constexpr std::string_view kKeepURLEncoded001 = "-._~";
constexpr std::string_view kKeepEncodeURL = "-._";

// Percent-encodes the text for the given encoding: an ASCII character stays
// or becomes its own escape, a non-ASCII one becomes the escapes of all its
// bytes in the encoding, so a byte of a multi-byte character is never left
// as a letter or digit and an encoding of two-byte units adds nothing to
// ASCII. Nothing when a character cannot be held in the encoding.
std::optional<std::string> percentEncodeIn(std::string_view text, fnd::StringEncoding encoding, std::string_view keep) {
    if (!base::text::isValidUtf8(text)) return std::nullopt;
    std::string out;
    bool held = true;
    base::text::forEachCodePoint(text, [&](char32_t c, std::size_t offset, std::size_t length) {
        if (!held) return;
        const std::string_view character = text.substr(offset, length);
        if (c < 0x80) {
            out += percentEncode(character, keep);
            return;
        }
        auto bytes = fnd::dataUsingEncoding(character, encoding);
        if (!bytes) {
            held = false;
            return;
        }
        out += base::text::percentEncode(base::toString(*bytes), [](char) { return false; });
    });
    if (!held) return std::nullopt;
    return out;
}

}  // namespace

std::optional<std::string> Utility::encodeString(std::string_view text) {
    if (!base::text::isValidUtf8(text)) return std::nullopt;
    return percentEncode(text, kKeepEncodeString);
}

std::optional<std::string> Utility::decodeString(std::string_view text) {
    return base::text::replacingPercentEscapes(text);
}

base::Value Util::encodeURL(const base::Value& value, fnd::StringEncoding encoding) {
    const std::string* text = value.asString();
    if (!text) return value;
    auto encoded = percentEncodeIn(*text, encoding, kKeepEncodeURL);
    return base::Value(encoded.value_or(""));
}

std::optional<std::string> VekEncodingAdditon::URLEncodedString001(std::string_view text) {
    if (!base::text::isValidUtf8(text)) return std::nullopt;
    return percentEncode(text, kKeepURLEncoded001);
}

std::optional<std::string> VekEncodingAdditon::URLDecodedString001(std::string_view text) {
    return base::text::replacingPercentEscapes(text);
}

base::Dictionary VekURLAdditions::parseURLQueryString(std::string_view query) {
    base::Dictionary pairs;
    for (const auto& piece : base::text::componentsSeparatedByString(query, "&")) {
        auto parts = base::text::componentsSeparatedByString(piece, "=");
        if (parts.size() != 2) continue;
        if (auto value = base::text::replacingPercentEscapes(parts[1])) pairs.set(parts[0], base::Value(std::move(*value)));
    }
    return pairs;
}

std::optional<net::URL> VekURLAdditions::smartURLForString(std::string_view text) {
    const std::string trimmed = base::text::trimWhitespace(text);
    if (trimmed.empty()) return std::nullopt;
    const auto separator = trimmed.find("://");
    if (separator == std::string::npos) return net::URL::withString("http://" + trimmed);
    const std::string scheme = base::text::toLower(trimmed.substr(0, separator));
    if (scheme != "http" && scheme != "https") return std::nullopt;
    return net::URL::withString(trimmed);
}

std::string ToNSURLRequest::encodedURLByEncoding(std::string_view text, fnd::StringEncoding encoding) {
    return percentEncodeIn(text, encoding, kKeepEncodeURL).value_or(std::string(text));
}

std::optional<net::URL> ToNSURLRequest::toURL(std::string_view text) {
    return net::URL::withString(text);
}

net::URLRequest ToNSURLRequest::toURLRequest(const std::optional<net::URL>& url) {
    return net::URLRequest(url, net::URLRequestCachePolicy::UseProtocolCachePolicy, 60.0);
}

std::optional<std::string> UTF8_Addion::stringWithUTF8CString(const char* bytes) {
    if (!bytes) return std::nullopt;
    std::string_view text(bytes);
    if (!base::text::isValidUtf8(text)) return std::nullopt;
    return std::string(text);
}

std::string Trim::trim(std::string_view text) {
    return base::text::trimWhitespace(text);
}

std::uint64_t UnsignedInteger::unsignedIntValue(std::string_view text) {
    return static_cast<std::uint64_t>(static_cast<std::int64_t>(base::Value(text).intValue()));
}
