/*
 * Turns a text into a keyed, printable token and back. Encoding puts an expiry field and a check
 * field in front of the text, runs RC4 over the whole, and writes the result as Base64 behind a
 * short time key. Decoding takes the time key from the front, rebuilds the same RC4 key, and
 * returns the text only if both fields are as expected. The two directions share the key
 * derivation and the field lengths, so a change to either must suit both.
 */
#include "backend/Authcode.h"

#include <array>
#include <chrono>
#include <cstdint>

#include <openssl/evp.h>

namespace backend::authcode {

namespace {

constexpr std::size_t kTimeKeyLength = 4;
constexpr std::size_t kExpiryLength = 10;
constexpr std::size_t kCheckLength = 16;

struct Keys {
    std::string cipherKey;
    std::string checkSalt;
};

// The 32 hex digits of the key's MD5 are split in half and each half is hashed again: the first
// gives the cipher key, the second the salt of the check field.
Keys keysOf(std::string_view key) {
    const std::string digest = md5Hex(key);
    return {md5Hex(digest.substr(0, 16)), md5Hex(digest.substr(16))};
}

// Encrypts and decrypts alike, since the same key stream is XORed in both times. The key must not
// be empty, because its length is a divisor below; cryptKey supplies 64 characters.
std::string rc4(std::string_view key, std::string_view body) {
    std::array<std::uint8_t, 256> box{};
    for (std::size_t i = 0; i < box.size(); ++i) box[i] = static_cast<std::uint8_t>(i);
    std::size_t j = 0;
    for (std::size_t i = 0; i < box.size(); ++i) {
        j = (j + box[i] + static_cast<std::uint8_t>(key[i % key.size()])) % 256;
        std::swap(box[i], box[j]);
    }
    std::string out(body.size(), '\0');
    std::size_t a = 0;
    j = 0;
    for (std::size_t n = 0; n < body.size(); ++n) {
        a = (a + 1) % 256;
        j = (j + box[a]) % 256;
        std::swap(box[a], box[j]);
        out[n] = static_cast<char>(static_cast<std::uint8_t>(body[n]) ^ box[(box[a] + box[j]) % 256]);
    }
    return out;
}

// The time key enters only the second 32 characters, so the same text under the same key encodes
// differently when the time key differs.
std::string cryptKey(const Keys& keys, std::string_view timeKey) {
    return keys.cipherKey + md5Hex(keys.cipherKey + std::string(timeKey));
}

std::string checkField(std::string_view body, const Keys& keys) {
    return md5Hex(std::string(body) + keys.checkSalt).substr(0, kCheckLength);
}

std::string base64(std::string_view bytes) {
    // Four characters for each started group of three bytes, plus one for the NUL that
    // EVP_EncodeBlock appends. For 26 bytes that is 36 + 1; the resize below drops the NUL.
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int length =
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                        reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    out.resize(static_cast<std::size_t>(length));
    return out;
}

// Lenient: characters outside the alphabet are skipped, padding not needed.
std::string unbase64(std::string_view text) {
    static constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    std::uint32_t buffer = 0;
    int bits = 0;
    for (const char c : text) {
        const auto at = kAlphabet.find(c);
        if (at == std::string_view::npos) continue;
        // Old bits run off the top of the 32-bit buffer unharmed: at most 14 are ever pending, and
        // the mask below picks out the wanted eight. Fewer than eight bits left at the end are
        // dropped.
        buffer = (buffer << 6) | static_cast<std::uint32_t>(at);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>((buffer >> bits) & 0xFF);
        }
    }
    return out;
}

}  // namespace

std::string md5Hex(std::string_view bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_md5(), nullptr);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    for (unsigned int i = 0; i < length; ++i) {
        hex += kHex[digest[i] >> 4];
        hex += kHex[digest[i] & 0xF];
    }
    return hex;
}

std::string encode(std::string_view text, std::string_view key) {
    const Keys keys = keysOf(key);
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    // The last four hex digits of the MD5 of the current second. They go out unencrypted in front,
    // as decode needs them to build the RC4 key.
    const std::string timeKey = md5Hex(std::to_string(static_cast<std::int32_t>(seconds))).substr(32 - kTimeKeyLength);
    const std::string body = std::string(kExpiryLength, '0') + checkField(text, keys) + std::string(text);
    std::string encoded = base64(rc4(cryptKey(keys, timeKey), body));
    while (!encoded.empty() && encoded.back() == '=') encoded.pop_back();
    return timeKey + encoded;
}

std::optional<std::string> decode(std::string_view text, std::string_view key) {
    if (text.size() < kTimeKeyLength) return std::nullopt;
    const Keys keys = keysOf(key);
    const std::string plain =
        rc4(cryptKey(keys, text.substr(0, kTimeKeyLength)), unbase64(text.substr(kTimeKeyLength)));
    // Ten expiry digits and sixteen check digits make 26 characters at least. Exactly 26 is valid
    // and yields an empty text, which differs from the empty optional of a failure. The check also
    // keeps the substr calls below within range.
    if (plain.size() < kExpiryLength + kCheckLength) return std::nullopt;
    if (plain.substr(0, kExpiryLength) != std::string(kExpiryLength, '0')) return std::nullopt;
    const std::string body = plain.substr(kExpiryLength + kCheckLength);
    // The check field is computed again from the decrypted text, so a wrong key or a changed text
    // shows up as a mismatch here.
    if (plain.substr(kExpiryLength, kCheckLength) != checkField(body, keys)) return std::nullopt;
    return body;
}

}  // namespace backend::authcode
