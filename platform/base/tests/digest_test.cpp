/*
 * Checks hashing, Base64, UUID and random-number helpers against fixed answers and structural
 * rules. Hash tests compare with published digests, while the Base64 tests go both ways and list
 * the malformed inputs the strict decoder refuses. UUIDs draw on the same generator that the
 * seeding calls control, so the UUID and Random tests rely on a seed to make a sequence repeat.
 */
#include "platform/base/Digest.h"

#include <gtest/gtest.h>

#include <set>

namespace digest = base::digest;
namespace base64 = base::base64;

namespace {

TEST(Digest, md5_known_vectors) {
    EXPECT_EQ(digest::md5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(digest::md5Hex("abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(digest::md5HexUpper("abc"), "900150983CD24FB0D6963F7D28E17F72");
    EXPECT_EQ(digest::md5Hex("The quick brown fox jumps over the lazy dog"), "9e107d9d372bb6826bd81d3542a419d6");
    // Both literals are the same three UTF-8 bytes, so the digest covers raw bytes, not decoded
    // characters.
    EXPECT_EQ(digest::md5Hex("好"), digest::md5Hex("\xE5\xA5\xBD"));
}

TEST(Digest, sha_and_hmac_known_vectors) {
    EXPECT_EQ(digest::sha1Hex("abc"), "a9993e364706816aba3e25717850c26c9cd0d89d");
    EXPECT_EQ(digest::sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // RFC 2202 test case 2.
    EXPECT_EQ(digest::hmacSha1Hex("Jefe", "what do ya want for nothing?"), "effcdf6ae5eb2fa2d27416d5f184df9c259a7c79");
    // Base64 here encodes the raw MAC bytes, not their hex text: EF FC DF from the line above
    // becomes "7/zf".
    EXPECT_EQ(digest::hmacSha1Base64("Jefe", "what do ya want for nothing?"), "7/zfauXrL6LSdBbV8YTfnCWafHk=");
}

TEST(Base64, rfc4648_vectors) {
    const std::pair<const char*, const char*> vectors[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
    };
    for (auto [plain, encoded] : vectors) {
        EXPECT_EQ(base64::encode(plain), encoded);
        EXPECT_EQ(base64::decodeToString(encoded), plain);
    }
    EXPECT_EQ(base64::encode(base::toData("\xFF\xFE")), "//4=");
}

TEST(Base64, strict_decoding_rejects_bad_input) {
    // Each input breaks one rule: length not a multiple of four, data after padding, a lone sextet
    // too short for a byte, a line break, a second padded group, and a character outside the
    // alphabet.
    EXPECT_FALSE(base64::decode("Zg="));
    EXPECT_FALSE(base64::decode("Zg=a"));
    EXPECT_FALSE(base64::decode("Z==="));
    EXPECT_FALSE(base64::decode("Zm9v\nYg=="));
    EXPECT_FALSE(base64::decode("Zg==Zg=="));
    EXPECT_FALSE(base64::decode("Zm9*"));
    // Passing true makes the decoder skip the line breaks that it refuses by default.
    EXPECT_EQ(base64::decodeToString("Zm9v\r\nYg==", true), "foob");
}

TEST(Base64, line_wrapping_and_url_safe) {
    // Sixty bytes encode to 80 characters, so wrapping at 64 puts the first break at index 64.
    std::string long_(60, 'x');
    std::string wrapped = base64::encode(long_, 64);
    EXPECT_EQ(wrapped.find("\r\n"), 64u);
    EXPECT_EQ(base64::decodeToString(wrapped, true), long_);
    // The URL-safe form swaps '/' for '_' and drops the padding: "//4=" becomes "__4".
    EXPECT_EQ(base64::encodeUrlSafe("\xFF\xFE"), "__4");
    EXPECT_EQ(base::toString(*base64::decodeUrlSafe("__4")), "\xFF\xFE");
}

TEST(Uuid, upper_case_v4_and_fixed_by_the_seed) {
    std::string a = base::uuidString();
    ASSERT_EQ(a.size(), 36u);
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            EXPECT_EQ(a[i], '-');
        } else {
            EXPECT_TRUE((a[i] >= '0' && a[i] <= '9') || (a[i] >= 'A' && a[i] <= 'F')) << a;
        }
    }
    // Index 14 holds the version digit; index 19 holds the variant, whose top two bits are 10,
    // leaving 8, 9, A or B.
    EXPECT_EQ(a[14], '4');
    EXPECT_NE(std::string("89AB").find(a[19]), std::string::npos);

    std::string first, second;
    {
        // Each block restarts the generator from 42, so the first UUID drawn in each must match.
        base::Random::ScopedSeed seed(42);
        first = base::uuidString();
    }
    {
        base::Random::ScopedSeed seed(42);
        second = base::uuidString();
    }
    EXPECT_EQ(first, second);
    std::set<std::string> many;
    for (int i = 0; i < 100; ++i) many.insert(base::uuidString());
    EXPECT_EQ(many.size(), 100u);
}

TEST(Random, uniform_stays_in_range_and_seeds_repeat) {
    base::Random::ScopedSeed seed(7);
    for (int i = 0; i < 1000; ++i) EXPECT_LT(base::Random::uniform(10), 10u);
    // No number lies below a bound of zero, so the result is defined as 0.
    EXPECT_EQ(base::Random::uniform(0), 0u);
    double u = base::Random::unit();
    EXPECT_GE(u, 0.0);
    EXPECT_LT(u, 1.0);
    base::Random::seed(9);
    auto x = base::Random::next64();
    base::Random::seed(9);
    EXPECT_EQ(base::Random::next64(), x);
}

}  // namespace
