/*
 * Checks the digests that sign requests, the strings built from request parameters, and the
 * settings that supply the salt and payment keys. Most expected values are computed with
 * base::digest over the exact text that should have been hashed, so a failure points at how the
 * input was put together. The salt comes from ServerSettings, which is shared state, so the
 * fixture restores the defaults around each test. The last test stands outside the unnamed
 * namespace but can still use the fixture, because that namespace is visible throughout this
 * source file.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/network/DataDigest.h"
#include "app/util/AuthBase64.h"
#include "app/network/ServerSettings.h"
#include "app/util/Utility.h"
#include "app/network/VekOauthCommon.h"
#include "platform/base/Digest.h"

namespace {

using base::digest::md5Hex;

// One test replaces the salt, so the defaults are restored on both sides of each test; without
// that, later signs would depend on the order in which tests run.
class SignTest : public ::testing::Test {
protected:
    void SetUp() override { ServerSettings::resetToDefaults(); }
    void TearDown() override { ServerSettings::resetToDefaults(); }
    // Reads the setting at each call, so after a change it returns the new salt and not the
    // default.
    static std::string salt() { return ServerSettings::value(ServerSettings::kSignSalt); }
};

TEST_F(SignTest, the_sign_is_the_digest_of_the_first_digest_followed_by_the_salt) {
    // The salt is appended to the hex text of the first digest, not to its raw bytes: 32 digits
    // plus 10 salt letters make a 42-character input for the second digest.
    EXPECT_EQ(Utility::settingSign(base::Value("10086")), md5Hex(md5Hex("10086") + salt()));
    EXPECT_EQ(Utility::settingSign(base::Value("10086")).size(), 32u);
}

TEST_F(SignTest, the_sign_of_nothing_or_a_number_is_the_digest_of_the_salt_alone_and_differs_from_the_sign_of_empty_text) {
    const std::string ofSaltAlone = md5Hex(salt());
    EXPECT_EQ(Utility::settingSign(base::Value()), ofSaltAlone);
    // A number is not converted to text. 42 skips the first digest just as a null value does, so
    // both give the same sign.
    EXPECT_EQ(Utility::settingSign(base::Value(42)), ofSaltAlone);
    const std::string ofEmptyText = Utility::settingSign(base::Value(""));
    // Empty text still counts as text: it goes through the first digest, and the 32 digits of that
    // digest stand before the salt.
    EXPECT_EQ(ofEmptyText, md5Hex("d41d8cd98f00b204e9800998ecf8427e" + salt()));
    EXPECT_NE(ofEmptyText, ofSaltAlone);
}

TEST_F(SignTest, the_salt_is_a_setting_of_ten_lower_case_letters_kept_secret) {
    ASSERT_EQ(salt().size(), 10u);
    for (char c : salt()) EXPECT_TRUE(c >= 'a' && c <= 'z');
    EXPECT_TRUE(ServerSettings::isSecret(ServerSettings::kSignSalt));
    // Taken before the salt changes, to show below that the same input signs differently as soon
    // as the setting is replaced.
    const std::string before = Utility::settingSign(base::Value("7"));
    ASSERT_TRUE(ServerSettings::setValue(ServerSettings::kSignSalt, "abcdefghij"));
    EXPECT_EQ(Utility::settingSign(base::Value("7")), md5Hex(md5Hex("7") + "abcdefghij"));
    EXPECT_NE(Utility::settingSign(base::Value("7")), before);
}

TEST_F(SignTest, text_digests_stop_at_a_zero_character_while_buffer_digests_take_every_byte) {
    // The explicit length keeps all five bytes. Built from the literal alone, the string would end
    // at the zero character and both kinds of digest would agree.
    const std::string withZero("ab\0cd", 5);
    EXPECT_EQ(VekOauthCommon::md5HexDigest(base::Value(withZero)), md5Hex("ab"));
    EXPECT_EQ(Utility::stringWithMD5(withZero), base::digest::md5HexUpper("ab"));
    EXPECT_EQ(AuthBase64::md5(withZero), md5Hex("ab"));
    const base::Data bytes = base::toData(withZero);
    // The buffer variants hash all five bytes, including the zero and the two letters after it, so
    // their results differ from the text variants above.
    EXPECT_EQ(Addition_ENCODE::md5WithlowerCase(bytes, LetterCase::Lower), md5Hex(withZero));
    EXPECT_EQ(Addition_ENCODE::md5(bytes), base::digest::md5HexUpper(withZero));
}

struct DigestCase {
    const char* name;
    std::string actual;
    std::string expected;
};

TEST_F(SignTest, every_digest_variant_gives_its_letter_case_over_the_same_bytes) {
    // Non-ASCII text has more bytes than characters, so the text and buffer variants agree only if
    // they hash the same encoded bytes.
    const std::string text = "好的 sign";
    const std::string lower = md5Hex(text);
    const std::string upper = base::digest::md5HexUpper(text);
    // In md5HexDigest a number or a null value gives an empty string, unlike settingSign, which
    // still returns a digest for them.
    const DigestCase cases[] = {
        {"md5HexDigest", VekOauthCommon::md5HexDigest(base::Value(text)), lower},
        {"md5HexDigest of a non-text", VekOauthCommon::md5HexDigest(base::Value(3)), ""},
        {"md5HexDigest of nothing", VekOauthCommon::md5HexDigest(base::Value()), ""},
        {"stringWithMD5", Utility::stringWithMD5(text), upper},
        {"UpperCaseStringWithMD5", Utility::UpperCaseStringWithMD5(text), upper},
        {"data md5", Addition_ENCODE::md5(base::toData(text)), upper},
        {"data md5 lower", Addition_ENCODE::md5WithlowerCase(base::toData(text), LetterCase::Lower), lower},
        {"data md5 upper", Addition_ENCODE::md5WithlowerCase(base::toData(text), LetterCase::Upper), upper},
        {"text md5", AuthBase64::md5(text), lower},
    };
    for (const auto& c : cases) EXPECT_EQ(c.actual, c.expected) << c.name;
}

TEST_F(SignTest, the_sorted_parameter_digest_joins_secret_keys_values_and_secret_without_separators) {
    // The keys are inserted out of order, so the expected text can only come from sorting. The
    // secret S comes first, then A with x, a with "y z" and b with 2, then S again; the number is
    // written as text and the space is not encoded.
    base::Dictionary parameters{{"b", 2}, {"A", "x"}, {"a", "y z"}};
    // Case-sensitive ascending: "A" < "a" < "b".
    EXPECT_EQ(Utility::dictionaryToMD5String(parameters, "S"), base::digest::md5HexUpper("SAxay zb2S"));
}

TEST_F(SignTest, parameter_strings_encode_each_key_and_value_so_separators_stay_inside_them) {
    base::Dictionary parameters{{"status", "a&b=c d"}, {"n", 5}};
    // The pairs keep their insertion order here, with status before n. Inside the value, & becomes
    // %26, = becomes %3D and the space becomes %20, so the bare & and = in the result are
    // separators only.
    EXPECT_EQ(VekOauthCommon::normalizedURLParameters(parameters), "status=a%26b%3Dc%20d&n=5");
    EXPECT_EQ(VekOauthCommon::normalizedURLParameters(base::Dictionary{}), "");
}

TEST_F(SignTest, the_sorted_query_string_puts_its_pairs_behind_the_base_with_or_without_a_question_mark) {
    base::Dictionary parameters{{"b", "2"}, {"a", "1&x"}};
    EXPECT_EQ(Utility::queryStringWithBase("http://h/p", parameters, Utility::Prefixed::Yes), "http://h/p?a=1%26x&b=2");
    // Without the prefix the first pair is glued straight onto the base, so the caller has to
    // supply whatever belongs between them.
    EXPECT_EQ(Utility::queryStringWithBase("http://h/p", parameters, Utility::Prefixed::No), "http://h/pa=1%26x&b=2");
    // With no parameters the question mark is left out even when it was asked for.
    EXPECT_EQ(Utility::queryStringWithBase("base", std::nullopt, Utility::Prefixed::Yes), "base");
    EXPECT_EQ(Utility::queryStringWithBase(std::nullopt, std::nullopt, Utility::Prefixed::Yes), "");
}

}  // namespace

TEST_F(SignTest, the_wechat_pay_nonce_digest_is_32_lower_case_hex_digits_and_the_merchant_key_is_secret) {
    EXPECT_EQ(Utility::creat32Md5("1234"), "81dc9bdb52d04dc20036dbd8313ed055");
    EXPECT_EQ(Utility::creat32Md5("").size(), 32u);
    // For the two secret settings only the length is checked, which keeps their values out of the
    // test.
    EXPECT_EQ(ServerSettings::value(ServerSettings::kWechatPayAppKey).size(), 128u);
    EXPECT_EQ(ServerSettings::value(ServerSettings::kWechatPayPartnerId).size(), 10u);
    EXPECT_TRUE(ServerSettings::isSecret(ServerSettings::kWechatPayAppKey));
    EXPECT_TRUE(ServerSettings::isSecret(ServerSettings::kWechatPayPartnerId));
    EXPECT_EQ(ServerSettings::value(ServerSettings::kBankPageHost), "http://content.quvimarsk.test:8001");
}
