/*
 * Hashes, signs and encodes bytes without keeping state between calls. The digest functions pass
 * the whole input to OpenSSL and return fixed-size arrays, which the Hex and Base64 forms turn
 * into text. Base64 is worked out here by hand, and its URL-safe forms translate characters and
 * padding around the standard encode and decode. A failure in OpenSSL throws, while text that does
 * not decode returns nothing.
 */
#include "platform/base/Digest.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <stdexcept>

namespace base {

namespace digest {

namespace {

// N must be the digest length of md, because OpenSSL writes that many bytes into out before the
// length is compared.
template <std::size_t N>
std::array<std::uint8_t, N> evpDigest(const EVP_MD* md, std::string_view bytes) {
    std::array<std::uint8_t, N> out{};
    unsigned int length = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), out.data(), &length, md, nullptr) != 1 || length != N) {
        throw std::runtime_error("base::digest: EVP_Digest failed");
    }
    return out;
}

template <std::size_t N>
std::array<std::uint8_t, N> hmac(const EVP_MD* md, std::string_view key, std::string_view bytes) {
    std::array<std::uint8_t, N> out{};
    unsigned int length = 0;
    // HMAC reports failure with a null pointer, unlike EVP_Digest, which returns 1 for success.
    if (!HMAC(md, key.data(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(bytes.data()),
              bytes.size(), out.data(), &length) ||
        length != N) {
        throw std::runtime_error("base::digest: HMAC failed");
    }
    return out;
}

}  // namespace

Md5 md5(std::string_view bytes) { return evpDigest<16>(EVP_md5(), bytes); }
Sha1 sha1(std::string_view bytes) { return evpDigest<20>(EVP_sha1(), bytes); }
Sha256 sha256(std::string_view bytes) { return evpDigest<32>(EVP_sha256(), bytes); }
Sha1 hmacSha1(std::string_view key, std::string_view bytes) { return hmac<20>(EVP_sha1(), key, bytes); }
Sha256 hmacSha256(std::string_view key, std::string_view bytes) { return hmac<32>(EVP_sha256(), key, bytes); }

std::string hex(const std::uint8_t* bytes, std::size_t count, bool upperCase) {
    const char* digits = upperCase ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string out(count * 2, '0');
    for (std::size_t i = 0; i < count; ++i) {
        // The high half of the byte comes first: 0xAF gives "af".
        out[2 * i] = digits[bytes[i] >> 4];
        out[2 * i + 1] = digits[bytes[i] & 0xF];
    }
    return out;
}

std::string md5Hex(std::string_view bytes) { return hex(md5(bytes)); }
std::string md5HexUpper(std::string_view bytes) { return hex(md5(bytes), true); }
std::string sha1Hex(std::string_view bytes) { return hex(sha1(bytes)); }
std::string sha256Hex(std::string_view bytes) { return hex(sha256(bytes)); }
std::string hmacSha1Hex(std::string_view key, std::string_view bytes) { return hex(hmacSha1(key, bytes)); }
std::string hmacSha1Base64(std::string_view key, std::string_view bytes) {
    auto d = hmacSha1(key, bytes);
    return base64::encode(std::string_view(reinterpret_cast<const char*>(d.data()), d.size()));
}

}  // namespace digest

namespace base64 {

namespace {

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

}  // namespace

// The inverse of kAlphabet, so the two must change together. '=' gives -1 as well, which is how
// decode refuses padding in the wrong place.
int valueOf(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

std::string encode(std::string_view bytes, std::size_t lineLength) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    std::size_t i = 0;
    // Three bytes make 24 bits, read as four indexes of 6 bits: "Man" is 0x4D616E, which gives 19,
    // 22, 5 and 46, or "TWFu".
    for (; i + 3 <= bytes.size(); i += 3) {
        std::uint32_t v = (std::uint32_t(p[i]) << 16) | (std::uint32_t(p[i + 1]) << 8) | p[i + 2];
        out.push_back(kAlphabet[(v >> 18) & 63]);
        out.push_back(kAlphabet[(v >> 12) & 63]);
        out.push_back(kAlphabet[(v >> 6) & 63]);
        out.push_back(kAlphabet[v & 63]);
    }
    std::size_t rest = bytes.size() - i;
    // One byte left gives two characters and "==", two bytes give three and "=": "M" becomes
    // "TQ==" and "Ma" becomes "TWE=".
    if (rest) {
        std::uint32_t v = std::uint32_t(p[i]) << 16;
        if (rest == 2) v |= std::uint32_t(p[i + 1]) << 8;
        out.push_back(kAlphabet[(v >> 18) & 63]);
        out.push_back(kAlphabet[(v >> 12) & 63]);
        out.push_back(rest == 2 ? kAlphabet[(v >> 6) & 63] : '=');
        out.push_back('=');
    }
    // The test for 0 also keeps the division below from dividing by zero.
    if (lineLength == 0 || out.size() <= lineLength) return out;
    std::string wrapped;
    wrapped.reserve(out.size() + out.size() / lineLength * 2);
    for (std::size_t k = 0; k < out.size(); k += lineLength) {
        // The break goes before each line except the first, so the text never ends in one: 100
        // characters at 64 give 64, the break and 36.
        if (k) wrapped.append("\r\n");
        wrapped.append(out, k, lineLength);
    }
    return wrapped;
}

std::optional<Data> decode(std::string_view text, bool ignoreUnknown) {
    // Declared outside the block because text views it for the rest of the function.
    std::string filtered;
    if (ignoreUnknown) {
        filtered.reserve(text.size());
        for (char c : text) {
            if (valueOf(c) >= 0 || c == '=') filtered.push_back(c);
        }
        text = filtered;
    }
    // Empty text passes and decodes to empty Data, not to nothing.
    if (text.size() % 4 != 0) return std::nullopt;
    Data out;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        // Padding counts only in the last group; in an earlier one '=' fails in valueOf.
        bool last = i + 4 == text.size();
        int a = valueOf(text[i]), b = valueOf(text[i + 1]);
        if (a < 0 || b < 0) return std::nullopt;
        char c3 = text[i + 2], c4 = text[i + 3];
        if (last && c3 == '=' && c4 == '=') {
            // In "TQ==", a is 19 and b is 16, which gives 76 + 1 = 77, or 'M'. The low four bits
            // of b are dropped without a check, so "TR==" gives the same byte.
            out.push_back(static_cast<std::uint8_t>((a << 2) | (b >> 4)));
            break;
        }
        int c = valueOf(c3);
        if (c < 0) return std::nullopt;
        if (last && c4 == '=') {
            out.push_back(static_cast<std::uint8_t>((a << 2) | (b >> 4)));
            out.push_back(static_cast<std::uint8_t>(((b & 15) << 4) | (c >> 2)));
            break;
        }
        int d = valueOf(c4);
        if (d < 0) return std::nullopt;
        std::uint32_t v = (std::uint32_t(a) << 18) | (std::uint32_t(b) << 12) | (std::uint32_t(c) << 6) | std::uint32_t(d);
        out.push_back(static_cast<std::uint8_t>(v >> 16));
        out.push_back(static_cast<std::uint8_t>(v >> 8));
        out.push_back(static_cast<std::uint8_t>(v));
    }
    return out;
}

std::optional<std::string> decodeToString(std::string_view text, bool ignoreUnknown) {
    auto d = decode(text, ignoreUnknown);
    if (!d) return std::nullopt;
    return toString(*d);
}

std::string encodeUrlSafe(std::string_view bytes) {
    std::string s = encode(bytes);
    while (!s.empty() && s.back() == '=') s.pop_back();
    for (char& c : s) {
        if (c == '+') c = '-';
        if (c == '/') c = '_';
    }
    return s;
}

std::optional<Data> decodeUrlSafe(std::string_view text) {
    std::string s(text);
    for (char& c : s) {
        if (c == '-') {
            c = '+';
        } else if (c == '_') {
            // The standard characters and '=' are refused next, because decode would otherwise
            // accept them after the translation.
            c = '/';
        } else if (c == '+' || c == '/' || c == '=') {
            return std::nullopt;
        }
    }
    // One character over a full group carries 6 bits, too few for a byte. Two over get "==" and
    // three get "=", as decode needs full groups.
    if (s.size() % 4 == 1) return std::nullopt;
    while (s.size() % 4) s.push_back('=');
    return decode(s);
}

}  // namespace base64
}  // namespace base
