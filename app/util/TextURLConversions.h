#pragma once

// Small conversions of texts and addresses, without state: three
// percent-encoding variants with different reserved sets, percent-decoding,
// splitting a query text, completing a typed web address, plain GET
// requests from texts and addresses, and a few text conversions.
//
// Every encoder escapes what may not appear in a URL at all (space, "%",
// quotes, angle brackets, braces, controls, and each non-ASCII character as
// all the bytes it has in the encoding) plus its own reserved set; ASCII
// letters, digits, "-", "." and "_" are never escaped.
// The classes are named after the extension sets the operations came in.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/Value.h"
#include "platform/foundation/StringEncoding.h"
#include "platform/net/URL.h"
#include "platform/net/URLRequest.h"

// Utility's encodeString/decodeString and Util's encodeURL live in their
// classes (Utility.h, Util.h) and share the coders of this file.

class VekEncodingAdditon {
public:
    // Also ! * ' ( ) ; : & = + $ , / ? % # [ ] @; nothing on failure.
    static std::optional<std::string> URLEncodedString001(std::string_view text);
    static std::optional<std::string> URLDecodedString001(std::string_view text);
};

class VekURLAdditions {
public:
    // Pieces split at "&" and then at "=": only pieces with exactly one "="
    // count; values are percent-decoded; a later key replaces an earlier one.
    static base::Dictionary parseURLQueryString(std::string_view query);
    // The typed address trimmed; without "://" it gets "http://" in front;
    // with one, only the http and https schemes (any case) are accepted.
    static std::optional<net::URL> smartURLForString(std::string_view text);
};

class ToNSURLRequest {
public:
    // The receiver encoded as Util::encodeURL does; the receiver
    // unchanged when that fails.
    static std::string encodedURLByEncoding(std::string_view text, fnd::StringEncoding encoding);
    static std::string encodedURL(std::string_view text) { return encodedURLByEncoding(text, fnd::StringEncoding::UTF8); }
    static std::optional<net::URL> toURL(std::string_view text);
    // A GET with the protocol's cache policy and a time-out of 60 s.
    static net::URLRequest toURLRequest(const std::optional<net::URL>& url);
    static net::URLRequest toURLRequest(std::string_view text) { return toURLRequest(toURL(text)); }
    static net::URLRequest toMutableURLRequest(const std::optional<net::URL>& url) { return toURLRequest(url); }
    static net::URLRequest toMutableURLRequest(std::string_view text) { return toURLRequest(text); }
};

class UTF8_Addion {
public:
    // Nothing for a null pointer or bytes that are not UTF-8.
    static std::optional<std::string> stringWithUTF8CString(const char* bytes);
};

class Trim {
public:
    static std::string trim(std::string_view text);
};

// UnicharArray (text from UTF-16 units, at most maxLength) lives in
// app/util/UnicharArray.h.

class UnsignedInteger {
public:
    // The text's 32-bit integer value, sign-extended to 64 bits.
    static std::uint64_t unsignedIntValue(std::string_view text);
};
