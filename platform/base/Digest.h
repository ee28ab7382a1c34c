#pragma once

// Digests, HMAC and Base64 over OpenSSL (EVP). Inputs are bytes: any
// std::string_view (a UTF-8 text is hashed as its UTF-8 bytes) or Data.
// UUIDs come from Random.h (included here for convenience).

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/Random.h"
#include "platform/base/Value.h"

namespace base {

inline std::string_view bytesOf(const Data& d) {
    return std::string_view(reinterpret_cast<const char*>(d.data()), d.size());
}

namespace digest {

using Md5 = std::array<std::uint8_t, 16>;
using Sha1 = std::array<std::uint8_t, 20>;
using Sha256 = std::array<std::uint8_t, 32>;

Md5 md5(std::string_view bytes);
Sha1 sha1(std::string_view bytes);
Sha256 sha256(std::string_view bytes);
Sha1 hmacSha1(std::string_view key, std::string_view bytes);
Sha256 hmacSha256(std::string_view key, std::string_view bytes);

// Hex of a digest: lower-case by default ("%02x" per byte), upper-case
// ("%02X") on request.
std::string hex(const std::uint8_t* bytes, std::size_t count, bool upperCase = false);
template <std::size_t N>
std::string hex(const std::array<std::uint8_t, N>& d, bool upperCase = false) {
    return hex(d.data(), N, upperCase);
}

// "d41d8cd98f00b204e9800998ecf8427e" for "".
std::string md5Hex(std::string_view bytes);
std::string md5HexUpper(std::string_view bytes);
std::string sha1Hex(std::string_view bytes);
std::string sha256Hex(std::string_view bytes);
std::string hmacSha1Hex(std::string_view key, std::string_view bytes);
// Base64 of the raw HMAC-SHA1 (OAuth 1 signatures).
std::string hmacSha1Base64(std::string_view key, std::string_view bytes);

}  // namespace digest

namespace base64 {

// The value of a character of the standard alphabet (A–Z a–z 0–9 + /), -1
// for anything else.
int valueOf(char c);

// RFC 4648 with padding. lineLength 64 or 76 wraps lines with "\r\n" as
// base64EncodedStringWithOptions: does; 0 = one line.
std::string encode(std::string_view bytes, std::size_t lineLength = 0);
inline std::string encode(const Data& bytes, std::size_t lineLength = 0) { return encode(bytesOf(bytes), lineLength); }
// Strict RFC 4648: alphabet A–Z a–z 0–9 + /, length a multiple of 4,
// correct '=' padding, zero pad bits not required; nothing on any other
// input. ignoreUnknown (NSDataBase64DecodingIgnoreUnknownCharacters) skips
// characters outside the alphabet (line breaks) first.
std::optional<Data> decode(std::string_view text, bool ignoreUnknown = false);
// The decoded bytes as a std::string.
std::optional<std::string> decodeToString(std::string_view text, bool ignoreUnknown = false);
// The URL-safe alphabet (- _), no padding, for tokens.
std::string encodeUrlSafe(std::string_view bytes);
std::optional<Data> decodeUrlSafe(std::string_view text);

}  // namespace base64
}  // namespace base
