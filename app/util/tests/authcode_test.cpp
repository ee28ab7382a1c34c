/*
 * Checks that texts encoded by AuthBase64 decode to the same text, that they equal those of a
 * second implementation, and that altered, short or wrongly keyed texts decode to nothing.
 * PeerAuthcode builds its texts from a time key, a cipher and a 26-byte header, and lets a test
 * choose the expiry and the check field. The fixture's loop supplies the clock, and both sides
 * must use the same second for their outputs to match. The last two tests need no clock and cover
 * lenient Base64 and the key settings.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "app/util/AuthBase64.h"
#include "app/util/AuthcodeKeys.h"
#include "platform/base/Digest.h"
#include "platform/base/Format.h"
#include "platform/base/Text.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/testing/TempAppRoot.h"
#include "platform/testing/MainLoop.h"

namespace {

// The settings test at the end compares webLoginKey() with this text, so the two have to change
// together.
const std::string kKey = "Qm3Xt8Rv2Lp7Ws4Kb9Nh6Jd1Fg5Zc0Ya8Ue3Io7Py2Tr6Eq4Wn9Mk1Hs5Bx0Vl3Gd7W";

// The published authcode scheme written out once more, independently, as a
// peer (a web page of the platform) would run it. It lets the tests make
// texts the application never makes: an expiry set, a wrong check field.
class PeerAuthcode {
public:
    static std::string encode(const std::string& text, const std::string& key, std::int64_t seconds,
                              const std::string& expiry = "0000000000",
                              std::optional<std::string> check = std::nullopt) {
        const Keys keys = derive(key);
        const std::string timeKey = md5(std::to_string(seconds)).substr(28);
        // The body is ten digits of expiry, sixteen hex digits of check and then the text, which
        // therefore starts at byte 26. The check hashes the text with keys.b, so it depends on
        // both the text and the key.
        const std::string body = expiry + check.value_or(md5(text + keys.b).substr(0, 16)) + text;
        std::string encoded = base::base64::encode(rc4(keys.a + md5(keys.a + timeKey), body));
        return timeKey + base::text::replaceOccurrences(encoded, "=", "");
    }

    static std::optional<std::string> decode(const std::string& text, const std::string& key) {
        const Keys keys = derive(key);
        // Encoding stripped the padding, so it is put back: a 28-byte body has 38 characters and
        // gets two, a 27-byte body has 36 and gets none.
        std::string padded = text.substr(4);
        while (padded.size() % 4 != 0) padded += "=";
        auto bytes = base::base64::decodeToString(padded);
        if (!bytes) return std::nullopt;
        const std::string body = rc4(keys.a + md5(keys.a + text.substr(0, 4)), *bytes);
        if (body.substr(0, 10) != "0000000000" || body.substr(10, 16) != md5(body.substr(26) + keys.b).substr(0, 16)) {
            return std::nullopt;
        }
        return body.substr(26);
    }

private:
    struct Keys {
        std::string a, b;
    };
    static std::string md5(const std::string& s) { return base::digest::md5Hex(s); }
    // The MD5 of the key is split in two and each half is hashed again: a drives the cipher, b
    // goes only into the check field.
    static Keys derive(const std::string& key) {
        const std::string k = md5(key);
        return {md5(k.substr(0, 16)), md5(k.substr(16, 16))};
    }
    // XOR with the same keystream undoes itself, so encode and decode both call this. The key must
    // not be empty, because its size is a divisor; both callers pass 64 characters.
    static std::string rc4(const std::string& key, const std::string& data) {
        std::array<int, 256> s{};
        for (int i = 0; i < 256; ++i) s[i] = i;
        for (int i = 0, j = 0; i < 256; ++i) {
            j = (j + s[i] + static_cast<unsigned char>(key[i % key.size()])) % 256;
            std::swap(s[i], s[j]);
        }
        std::string out = data;
        for (std::size_t n = 0, a = 0, j = 0; n < data.size(); ++n) {
            a = (a + 1) % 256;
            j = (j + s[a]) % 256;
            std::swap(s[a], s[j]);
            out[n] = static_cast<char>(static_cast<unsigned char>(data[n]) ^ s[(s[a] + s[j]) % 256]);
        }
        return out;
    }
};

// AuthBase64 follows this loop's clock, so nowSeconds() gives a peer the second that the encoder
// uses.
class AuthcodeTest : public ::testing::Test {
protected:
    std::int64_t nowSeconds() const { return static_cast<std::int64_t>(loop.now().timeIntervalSince1970()); }

    testkit::MainLoop loop;
};

TEST_F(AuthcodeTest, RoundTripsAsciiAndChineseText) {
    for (const std::string text : {"uid=42&phone=13800138000&cityid=320100&time=1709254800",
                                   "{\"title\":\"水费\",\"money\":\"12.50\"}", "x"}) {
        auto encoded = AuthBase64::authCodeEncoded(text, kKey);
        ASSERT_TRUE(encoded) << text;
        EXPECT_EQ(encoded->find('='), std::string::npos) << *encoded;
        // 4 + the unpadded Base64 length of 26 + n bytes.
        const std::size_t bytes = 26 + text.size();
        // For "x" the body is 27 bytes, so the length is 4 + (108 + 2) / 3 = 40; adding 2 before
        // the division rounds up.
        EXPECT_EQ(encoded->size(), 4 + (bytes * 4 + 2) / 3) << text;
        EXPECT_EQ(AuthBase64::authCodeDecoded(*encoded, kKey), text);
        EXPECT_EQ(AuthBase64::authCode(*encoded, kKey, AuthBase64::kDecode, fnd::StringEncoding::UTF8), text);
        // Any operation other than 1 encodes.
        EXPECT_EQ(AuthBase64::authCode(text, kKey, 7, fnd::StringEncoding::UTF8), encoded);
        EXPECT_EQ(AuthBase64::authCode(text, kKey, -1, fnd::StringEncoding::UTF8), encoded);
    }
}

TEST_F(AuthcodeTest, TheTimeKeyChangesWithTheSecond) {
    const std::string text = "same text";
    const auto first = AuthBase64::authCodeEncoded(text, kKey).value();
    EXPECT_EQ(AuthBase64::authCodeEncoded(text, kKey), first);
    // Half a second more must still fall in the same second, so the clock has to start in the
    // first half of one. The next step, 1.5 seconds in all, then reaches the following second.
    loop.clock().advance(0.5);
    EXPECT_EQ(AuthBase64::authCodeEncoded(text, kKey), first);
    loop.clock().advance(1);
    const auto later = AuthBase64::authCodeEncoded(text, kKey).value();
    EXPECT_NE(later.substr(0, 4), first.substr(0, 4));
    EXPECT_NE(later.substr(4), first.substr(4));
    EXPECT_EQ(AuthBase64::authCodeDecoded(first, kKey), text);
    EXPECT_EQ(AuthBase64::authCodeDecoded(later, kKey), text);
}

TEST_F(AuthcodeTest, TextsAreExchangedWithPeersOfThePublishedScheme) {
    const std::string text = "uid=7&referer=http://mall.example/mobile/index.php";
    EXPECT_EQ(AuthBase64::authCodeEncoded(text, kKey), PeerAuthcode::encode(text, kKey, nowSeconds()));
    EXPECT_EQ(PeerAuthcode::decode(AuthBase64::authCodeEncoded(text, kKey).value(), kKey), text);
    EXPECT_EQ(AuthBase64::authCodeDecoded(PeerAuthcode::encode(text, kKey, 1234567890), kKey), text);
}

TEST_F(AuthcodeTest, AWrongKeyATamperedBodyOrAnExpiryGiveNothing) {
    const std::string text = "{\"order\":\"A-1\",\"money\":\"9.90\"}";
    const std::string encoded = AuthBase64::authCodeEncoded(text, kKey).value();

    EXPECT_FALSE(AuthBase64::authCodeDecoded(encoded, kKey + "x"));
    EXPECT_FALSE(AuthBase64::authCodeDecoded(encoded, ""));

    std::string tampered = encoded;
    // The 56-byte body gives 75 characters, so the third from the end holds the top six bits of
    // the last byte but one. Changing it alters the text itself, whereas the final character also
    // carries unused bits. The header still decrypts correctly, which leaves the check field to
    // catch the change.
    tampered[tampered.size() - 3] = tampered[tampered.size() - 3] == 'A' ? 'B' : 'A';
    EXPECT_FALSE(AuthBase64::authCodeDecoded(tampered, kKey));
    std::string otherTimeKey = encoded;
    otherTimeKey[0] = otherTimeKey[0] == 'a' ? 'b' : 'a';
    EXPECT_FALSE(AuthBase64::authCodeDecoded(otherTimeKey, kKey));

    // A peer's text with an expiry set is refused whatever the time; one
    // whose check field does not belong to its body is refused too.
    EXPECT_FALSE(AuthBase64::authCodeDecoded(PeerAuthcode::encode(text, kKey, nowSeconds(), "9999999999"), kKey));
    EXPECT_FALSE(AuthBase64::authCodeDecoded(
        PeerAuthcode::encode(text, kKey, nowSeconds(), "0000000000", std::string(16, '0')), kKey));
}

TEST_F(AuthcodeTest, ShortOrEmptyTextsGiveNothing) {
    EXPECT_FALSE(AuthBase64::authCodeDecoded("", kKey));
    EXPECT_FALSE(AuthBase64::authCodeDecoded("abc", kKey));
    // Four characters are a time key with no body, and QUJD below is a body of three bytes, short
    // of the 26-byte header.
    EXPECT_FALSE(AuthBase64::authCodeDecoded("abcd", kKey));
    EXPECT_FALSE(AuthBase64::authCodeDecoded("abcdQUJD", kKey));
    // The empty text encodes (its body is the 26-byte header) and decodes.
    auto empty = AuthBase64::authCodeEncoded("", kKey);
    ASSERT_TRUE(empty);
    EXPECT_EQ(AuthBase64::authCodeDecoded(*empty, kKey), "");
}

TEST_F(AuthcodeTest, DecodedBytesMustBeValidInTheEncoding) {
    // The peer's header is valid for these two bytes, so only the encoding decides: they are not
    // UTF-8, while ISO Latin 1 has a character for each.
    const std::string encoded = PeerAuthcode::encode("\xff\xfe", kKey, nowSeconds());
    EXPECT_FALSE(AuthBase64::authCodeDecoded(encoded, kKey));
    EXPECT_EQ(AuthBase64::authCodeDecoded(encoded, kKey, fnd::StringEncoding::ISOLatin1), "ÿþ");
}

TEST(AuthBase64Test, LenientBase64SkipsWhatIsNotInTheAlphabet) {
    // Each character carries six bits, so a lone Q cannot fill a byte and gives nothing, while QQ
    // has twelve bits and gives one byte.
    const struct {
        const char* text;
        std::optional<std::string> bytes;
    } cases[] = {
        {"QUJD", "ABC"},   {"QUI", "AB"},          {"QQ", "A"},        {"QUJDRA==", "ABCD"},
        {"QUJD\r\nRA", "ABCD"}, {"Q U J D", "ABC"}, {"中QUJD", "ABC"}, {"Q", std::nullopt},
        {"", std::nullopt}, {"====", std::nullopt},
    };
    for (const auto& c : cases) {
        auto bytes = AuthBase64::authCode_base64DecodedData(c.text);
        if (c.bytes) {
            ASSERT_TRUE(bytes) << c.text;
            EXPECT_EQ(base::toString(*bytes), *c.bytes) << c.text;
        } else {
            EXPECT_FALSE(bytes) << c.text;
        }
    }
    EXPECT_EQ(AuthBase64::authCode_base64EncodedString("ABCD"), "QUJDRA==");
    EXPECT_FALSE(AuthBase64::authCode_base64EncodedString(""));
}

TEST(AuthcodeKeysTest, KeysAreSettingsWithTheServersValuesAsDefaults) {
    fnd::testing::TempAppRoot root;
    EXPECT_EQ(AuthcodeKeys::webLoginKey(), kKey);
    EXPECT_EQ(AuthcodeKeys::cashierTokenKey().size(), 64u);
    EXPECT_NE(AuthcodeKeys::cashierTokenKey(), AuthcodeKeys::webLoginKey());

    auto defaults = fnd::UserDefaults::standardUserDefaults();
    defaults->registerDefaults(AuthcodeKeys::registrationDefaults());
    EXPECT_EQ(defaults->stringForKey(AuthcodeKeys::kWebLoginKeySetting), kKey);

    // A stored value wins over the registered default, and setting one key must leave the other
    // alone.
    defaults->setObject(base::Value("another-deployment-key"), AuthcodeKeys::kCashierTokenKeySetting);
    EXPECT_EQ(AuthcodeKeys::cashierTokenKey(), "another-deployment-key");
    EXPECT_EQ(AuthcodeKeys::webLoginKey(), kKey);
}

}  // namespace
