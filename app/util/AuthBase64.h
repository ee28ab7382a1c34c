#pragma once

// The authcode scheme: a keyed, reversible text encoding shared with the web
// pages of the maker's platform (the single-sign-on query of the mall and
// web modules, the cashier's order token). MD5-derived keys, a four-character
// time key, RC4, a ten-digit expiry field, a sixteen-character check field
// and Base64 without "=".
//
// AuthBase64 is the extension set of the platform's text type that carries
// the scheme: its operations take the text to encode or decode as their
// first argument. The keys are settings (AuthcodeKeys.h).

#include <optional>
#include <string>
#include <string_view>

#include "platform/base/Value.h"
#include "platform/foundation/StringEncoding.h"

class AuthBase64 {
public:
    // The operation codes of authCode: 1 decodes, any other value encodes.
    static constexpr int kEncode = 0;
    static constexpr int kDecode = 1;

    // The encoded text, or the decoded text read in the encoding; nothing
    // when a text does not decode: too short, an expiry set, a check field
    // that does not match the body (a wrong key or a changed text), or bytes
    // not valid in the encoding. The encoding plays no part in encoding (the
    // body is the text's UTF-8 bytes).
    static std::optional<std::string> authCode(std::string_view text, std::string_view key, int operation,
                                               fnd::StringEncoding encoding);
    static std::optional<std::string> authCodeEncoded(std::string_view text, std::string_view key,
                                                      fnd::StringEncoding encoding = fnd::StringEncoding::UTF8);
    static std::optional<std::string> authCodeDecoded(std::string_view text, std::string_view key,
                                                      fnd::StringEncoding encoding = fnd::StringEncoding::UTF8);

    // Base64 of the bytes with "=" padding and no line breaks; nothing for
    // no bytes.
    static std::optional<std::string> authCode_base64EncodedString(std::string_view bytes);
    // Lenient Base64 decoding: characters outside the alphabet (non-ASCII
    // ones included) are skipped, padding is not needed; 4 characters give 3
    // bytes, a trailing 3 give 2, a trailing 2 give 1, a trailing 1 nothing.
    // Nothing when no byte results.
    static std::optional<base::Data> authCode_base64DecodedData(std::string_view text);

    // 32 lower-case hex digits of the MD5 of the text's UTF-8 bytes up to
    // (not including) its first zero byte.
    static std::string md5(std::string_view text);
};
