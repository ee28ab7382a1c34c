#include "app/util/AuthBase64.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

#include "app/util/internal/Base64Bytes.h"
#include "platform/base/Digest.h"
#include "platform/base/Format.h"
#include "platform/base/Text.h"
#include "platform/runloop/Clock.h"

namespace {

constexpr std::size_t kTimeKeyLength = 4;
constexpr std::size_t kExpiryLength = 10;
constexpr std::size_t kCheckLength = 16;
constexpr std::size_t kHeaderLength = kExpiryLength + kCheckLength;

std::string firstCharacters(std::string_view text, std::size_t count) {
    return std::string(text.substr(0, count));
}

std::string lastCharacters(std::string_view text, std::size_t count) {
    return std::string(text.substr(text.size() >= count ? text.size() - count : 0));
}

// The two halves of the key that the scheme derives from the key text: KA
// keys the cipher, KB salts the check field.
struct DerivedKeys {
    std::string cipherKey;  // KA
    std::string checkSalt;  // KB
};

DerivedKeys deriveKeys(std::string_view key) {
    const std::string digest = AuthBase64::md5(key);
    return {AuthBase64::md5(firstCharacters(digest, 16)), AuthBase64::md5(lastCharacters(digest, 16))};
}

// The time key of an encoding: the last four characters of the MD5 of the
// current second, written as a 32-bit signed number.
std::string encodingTimeKey() {
    const double seconds = std::floor(rt::now().timeIntervalSince1970());
    const auto clamped = static_cast<std::int32_t>(
        std::clamp(seconds, static_cast<double>(std::numeric_limits<std::int32_t>::min()),
                   static_cast<double>(std::numeric_limits<std::int32_t>::max())));
    return lastCharacters(AuthBase64::md5(base::format("%d", clamped)), kTimeKeyLength);
}

// RC4 keyed with the 64 character codes of the crypt key.
std::string rc4(std::string_view cryptKey, std::string_view body) {
    std::array<std::uint8_t, 256> box{};
    for (std::size_t i = 0; i < box.size(); ++i) {
        box[i] = static_cast<std::uint8_t>(i);
    }
    std::size_t j = 0;
    for (std::size_t i = 0; i < box.size(); ++i) {
        const auto keyByte = static_cast<std::uint8_t>(cryptKey[i % cryptKey.size()]);
        j = (j + box[i] + keyByte) % 256;
        std::swap(box[i], box[j]);
    }
    std::string output(body.size(), '\0');
    std::size_t a = 0;
    j = 0;
    for (std::size_t n = 0; n < body.size(); ++n) {
        a = (a + 1) % 256;
        j = (j + box[a]) % 256;
        std::swap(box[a], box[j]);
        output[n] = static_cast<char>(static_cast<std::uint8_t>(body[n]) ^ box[(box[a] + box[j]) % 256]);
    }
    return output;
}

std::string cryptKeyFor(const DerivedKeys& keys, std::string_view timeKey) {
    return keys.cipherKey + AuthBase64::md5(keys.cipherKey + std::string(timeKey));
}

// The check field: the first 16 characters of md5(body + KB).
std::string checkField(std::string_view body, const DerivedKeys& keys) {
    return firstCharacters(AuthBase64::md5(std::string(body) + keys.checkSalt), kCheckLength);
}

std::optional<std::string> encode(std::string_view text, std::string_view key) {
    const DerivedKeys keys = deriveKeys(key);
    const std::string timeKey = encodingTimeKey();
    const std::string body = std::string(kExpiryLength, '0') + checkField(text, keys) + std::string(text);
    const std::string cipherText = rc4(cryptKeyFor(keys, timeKey), body);
    auto encoded = AuthBase64::authCode_base64EncodedString(cipherText);
    if (!encoded) {
        return std::nullopt;
    }
    return timeKey + base::text::replaceOccurrences(*encoded, "=", "");
}

std::optional<std::string> decode(std::string_view text, std::string_view key, fnd::StringEncoding encoding) {
    if (text.size() < kTimeKeyLength) {
        return std::nullopt;
    }
    const DerivedKeys keys = deriveKeys(key);
    auto cipherText = AuthBase64::authCode_base64DecodedData(text.substr(kTimeKeyLength));
    if (!cipherText) {
        return std::nullopt;
    }
    const std::string plain = rc4(cryptKeyFor(keys, text.substr(0, kTimeKeyLength)), base::bytesOf(*cipherText));
    if (plain.size() < kHeaderLength) {
        return std::nullopt;
    }
    // The expiry field: only texts without expiry (0) are taken.
    auto expiry = fnd::stringWithData(std::string_view(plain).substr(0, kExpiryLength), encoding);
    if (!expiry || base::text::integerValue(*expiry) != 0) {
        return std::nullopt;
    }
    // The check field ties the body to the key: a wrong key or a changed
    // text gives nothing instead of unrelated text.
    const std::string_view body = std::string_view(plain).substr(kHeaderLength);
    if (std::string_view(plain).substr(kExpiryLength, kCheckLength) != checkField(body, keys)) {
        return std::nullopt;
    }
    return fnd::stringWithData(body, encoding);
}

}  // namespace

std::optional<std::string> AuthBase64::authCode(std::string_view text, std::string_view key, int operation,
                                                fnd::StringEncoding encoding) {
    if (operation == kDecode) {
        return decode(text, key, encoding);
    }
    return encode(text, key);
}

std::optional<std::string> AuthBase64::authCodeEncoded(std::string_view text, std::string_view key,
                                                       fnd::StringEncoding encoding) {
    return authCode(text, key, kEncode, encoding);
}

std::optional<std::string> AuthBase64::authCodeDecoded(std::string_view text, std::string_view key,
                                                       fnd::StringEncoding encoding) {
    return authCode(text, key, kDecode, encoding);
}

std::optional<std::string> AuthBase64::authCode_base64EncodedString(std::string_view bytes) {
    if (bytes.empty()) {
        return std::nullopt;
    }
    return base::base64::encode(bytes);
}

std::optional<base::Data> AuthBase64::authCode_base64DecodedData(std::string_view text) {
    util_base64::BytePacker packer;
    for (char c : text) {
        // Non-ASCII bytes are dropped, as the ASCII conversion of the text
        // drops characters it cannot hold; so is anything else outside the
        // alphabet.
        const int value = base::base64::valueOf(c);
        if (value >= 0) packer.add(value);
    }
    base::Data bytes = std::move(packer).finish();
    if (bytes.empty()) {
        return std::nullopt;
    }
    return bytes;
}

std::string AuthBase64::md5(std::string_view text) {
    // A text is digested as the platform hands it to C: up to its first zero.
    return base::digest::md5Hex(text.substr(0, text.find('\0')));
}
