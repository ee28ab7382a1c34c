/*
 * Checks AES-128 ECB encryption with PKCS#7 padding through its results alone. Known keys and
 * plaintexts are decoded from hex, encrypted, and compared as hex again, where one 16-byte block
 * is 32 digits. The padding is checked by encrypting hand-padded input and comparing single
 * blocks, which works because ECB encrypts equal blocks equally under one key.
 */
#include "platform/base/Cipher.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/base/Digest.h"

namespace cipher = base::cipher;

namespace {

std::string hexOf(const base::Data& data) { return base::digest::hex(data.data(), data.size()); }

std::string fromHex(std::string_view hex) {
    std::string bytes;
    // Two digits make one byte, so "0a1" yields just 0x0a; std::stoi throws when a pair does not
    // start with a hex digit.
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes.push_back(static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    }
    return bytes;
}

TEST(Cipher, aes128_ecb_matches_the_published_vectors_in_its_first_block) {
    // FIPS-197 appendix C.1 and SP 800-38A F.1.1.
    struct Vector {
        const char* key;
        const char* plain;
        const char* cipher;
    };
    const Vector vectors[] = {
        {"000102030405060708090a0b0c0d0e0f", "00112233445566778899aabbccddeeff", "69c4e0d86a7b0430d8cdb78070b4c55a"},
        {"2b7e151628aed2a6abf7158809cf4f3c", "6bc1bee22e409f96e93d7e117393172a", "3ad77bb40d7a3660a89ecaf32466ef97"},
    };
    for (const auto& v : vectors) {
        const auto out = cipher::aes128EcbEncrypt(fromHex(v.key), fromHex(v.plain));
        ASSERT_TRUE(out);
        ASSERT_EQ(out->size(), 32u) << "a whole block of input gets a whole block of padding";
        // The published vectors cover one block without padding, so the second block is left out.
        EXPECT_EQ(hexOf(*out).substr(0, 32), v.cipher);
    }
}

TEST(Cipher, pkcs7_padding_fills_the_last_block_with_its_own_length) {
    const std::string key = "0123456789abcdef";
    const std::string fifteen = "fifteen bytes!!";
    ASSERT_EQ(fifteen.size(), 15u);
    // Fifteen bytes are padded with one 0x01; a full block gets sixteen 0x10.
    const auto padded = cipher::aes128EcbEncrypt(key, fifteen);
    // This input already fills a block and gains a padding block of its own, hence the cut to 32
    // digits.
    const auto byHand = cipher::aes128EcbEncrypt(key, fifteen + "\x01");
    ASSERT_TRUE(padded && byHand);
    EXPECT_EQ(hexOf(*padded), hexOf(*byHand).substr(0, 32));

    const auto full = cipher::aes128EcbEncrypt(key, fifteen + "!");
    const auto padBlock = cipher::aes128EcbEncrypt(key, std::string(16, '\x10'));
    ASSERT_TRUE(full && padBlock);
    EXPECT_EQ(hexOf(*full).substr(32), hexOf(*padBlock).substr(0, 32));
}

TEST(Cipher, output_sizes_and_refused_keys) {
    const std::string key(16, 'k');
    // Output is (in / 16 + 1) * 16 bytes: 15 gives 16, 16 gives 32, 40 gives 48.
    const std::pair<std::size_t, std::size_t> sizes[] = {{0, 16}, {1, 16}, {15, 16}, {16, 32}, {17, 32}, {40, 48}};
    for (auto [in, out] : sizes) {
        const auto encrypted = cipher::aes128EcbEncrypt(key, std::string(in, 'x'));
        ASSERT_TRUE(encrypted) << in;
        EXPECT_EQ(encrypted->size(), out) << in;
    }
    EXPECT_FALSE(cipher::aes128EcbEncrypt("", "x"));
    EXPECT_FALSE(cipher::aes128EcbEncrypt(std::string(15, 'k'), "x"));
    EXPECT_FALSE(cipher::aes128EcbEncrypt(std::string(32, 'k'), "x")) << "AES-128 only";
}

}  // namespace
