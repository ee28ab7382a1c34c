/*
 * Derives a reply's metadata from its header lines and answers questions about it. When an
 * HTTPURLResponse is built, contentTypeOf() and contentLengthOf() read the headers once and the
 * results go to the URLResponse base, so later getters don't parse again. The header list itself
 * is kept as received, and allHeaderFields() builds its merged view from it on each call.
 */
#include "platform/net/URLResponse.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <utility>

namespace net {

namespace {

// The result is a view into the caller's text and must not outlive it. The casts to unsigned char
// matter because std::isspace is undefined for negative char values, which bytes above 127 can be.
std::string_view trimSpace(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

std::string lowercase(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// Gives -1 for a missing header and for text that is not wholly a non-negative number that fits: "
// 42 " gives 42, while "42, 42", "-5" and an empty value give -1.
std::int64_t contentLengthOf(const HTTPHeaderFields& headers) {
    const auto text = headerValue(headers, "Content-Length");
    if (!text) return -1;
    const std::string_view digits = trimSpace(*text);
    std::int64_t length = -1;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), length);
    // from_chars stops without an error at the first character it can't use, so "12abc" would pass
    // as 12 if the end position were not checked too.
    if (error != std::errc() || end != digits.data() + digits.size() || length < 0) return -1;
    return length;
}

}  // namespace

// Splits at semicolons and trims each piece. For "Text/Plain; q=1; Charset=Big5" the type becomes
// "text/plain", q is skipped, and the charset is "Big5" with its case kept.
ContentType parseContentType(std::string_view value) {
    ContentType result;
    const auto semicolon = value.find(';');
    result.mimeType = lowercase(trimSpace(value.substr(0, semicolon)));
    std::string_view params = semicolon == std::string_view::npos ? std::string_view{} : value.substr(semicolon + 1);
    while (!params.empty()) {
        const auto next = params.find(';');
        const std::string_view param = trimSpace(params.substr(0, next));
        // Step past this parameter before the test below, whose continue would otherwise loop on
        // the same text for ever.
        params = next == std::string_view::npos ? std::string_view{} : params.substr(next + 1);
        const auto equals = param.find('=');
        if (equals == std::string_view::npos || lowercase(trimSpace(param.substr(0, equals))) != "charset") continue;
        std::string_view charset = trimSpace(param.substr(equals + 1));
        // The size check keeps a lone quotation mark from counting as both the opening and the
        // closing one.
        if (charset.size() >= 2 && charset.front() == '"' && charset.back() == '"') {
            charset = charset.substr(1, charset.size() - 2);
        }
        if (!charset.empty()) result.charset = std::string(charset);
        // The first charset parameter decides, even when it is empty and leaves the result unset.
        break;
    }
    return result;
}

URLResponse::URLResponse(URL url, std::string mimeType, std::int64_t expectedContentLength,
                         std::optional<std::string> textEncodingName)
    : url_(std::move(url)),
      mimeType_(std::move(mimeType)),
      expectedContentLength_(expectedContentLength),
      textEncodingName_(std::move(textEncodingName)) {}

std::optional<fnd::StringEncoding> URLResponse::textEncoding() const {
    if (!textEncodingName_) return std::nullopt;
    return fnd::encodingForIANACharsetName(*textEncodingName_);
}

namespace {
ContentType contentTypeOf(const HTTPHeaderFields& headers) {
    const auto value = headerValue(headers, "Content-Type");
    // Without a Content-Type the bytes are of no known kind.
    if (!value) return ContentType{"application/octet-stream", std::nullopt};
    // A header that is present but empty gives an empty media type, not the fallback above.
    return parseContentType(*value);
}
}  // namespace

// C++ leaves the order of argument evaluation open. std::move(headers) only binds a reference
// here, so both reads see the full list; a by-value parameter could empty it first.
HTTPURLResponse::HTTPURLResponse(URL url, int statusCode, HTTPHeaderFields headers)
    : HTTPURLResponse(std::move(url), statusCode, contentTypeOf(headers), contentLengthOf(headers), std::move(headers)) {}

HTTPURLResponse::HTTPURLResponse(URL url, int statusCode, ContentType type, std::int64_t length,
                                 HTTPHeaderFields&& headers)
    : URLResponse(std::move(url), std::move(type.mimeType), length, std::move(type.charset)),
      statusCode_(statusCode),
      headers_(std::move(headers)) {}

// Merges repeated names: "Set-Cookie: a" followed by "set-cookie: b" gives one entry, "Set-Cookie"
// with "a, b".
base::Dictionary HTTPURLResponse::allHeaderFields() const {
    base::Dictionary fields;
    for (const auto& [name, value] : headers_) {
        std::string existingKey;
        for (const auto& key : fields.keys()) {
            // Keys in the result already differ by more than case, so at most one can match and
            // the loop needs no early exit.
            if (headerNameEquals(key, name)) existingKey = key;
        }
        if (existingKey.empty()) {
            fields.set(name, value);
        } else {
            // The dereference relies on this loop having stored every entry as a string.
            fields.set(existingKey, *fields.findString(existingKey) + ", " + value);
        }
    }
    return fields;
}

// Gives the first matching line only, where allHeaderFields() would join the repeated ones.
std::optional<std::string> HTTPURLResponse::valueForHTTPHeaderField(std::string_view field) const {
    return headerValue(headers_, field);
}

std::string HTTPURLResponse::localizedStringForStatusCode(int statusCode) {
    switch (statusCode) {
        case 100: return "continue";
        case 101: return "switching protocols";
        case 200: return "no error";
        case 201: return "created";
        case 202: return "accepted";
        case 203: return "non-authoritative information";
        case 204: return "no content";
        case 205: return "reset content";
        case 206: return "partial content";
        case 300: return "multiple choices";
        case 301: return "moved permanently";
        case 302: return "found";
        case 303: return "see other";
        case 304: return "not modified";
        case 305: return "needs proxy";
        case 307: return "temporarily redirected";
        case 400: return "bad request";
        case 401: return "unauthorized";
        case 402: return "payment required";
        case 403: return "forbidden";
        case 404: return "not found";
        case 405: return "method not allowed";
        case 406: return "unacceptable";
        case 407: return "proxy authentication required";
        case 408: return "request timed out";
        case 409: return "conflict";
        case 410: return "no longer exists";
        case 411: return "length required";
        case 412: return "precondition failed";
        case 413: return "request too large";
        case 414: return "requested URL too long";
        case 415: return "unsupported media type";
        case 416: return "requested range not satisfiable";
        case 417: return "expectation failed";
        case 500: return "internal server error";
        case 501: return "unimplemented";
        case 502: return "bad gateway";
        case 503: return "service unavailable";
        case 504: return "gateway timed out";
        case 505: return "unsupported version";
        default: break;
    }
    // Codes without a phrase of their own fall back to their hundred: 299 gives "success" and 306
    // "redirected". Anything outside 100 to 599, such as 0 or 600, gives "server error".
    if (statusCode >= 100 && statusCode < 200) return "informational";
    if (statusCode >= 200 && statusCode < 300) return "success";
    if (statusCode >= 300 && statusCode < 400) return "redirected";
    if (statusCode >= 400 && statusCode < 500) return "client error";
    if (statusCode >= 500 && statusCode < 600) return "server error";
    return "server error";
}

int statusCodeOf(const URLResponse* response) {
    // The cast yields null for a null pointer as well as for another kind of response, so one test
    // covers both.
    const auto* http = dynamic_cast<const HTTPURLResponse*>(response);
    return http != nullptr ? http->statusCode() : 0;
}

}  // namespace net
