/*
 * Checks text helpers that store UTF-8 but count positions in UTF-16 units. An index or Range is
 * therefore not a byte offset: a Chinese character takes three bytes and one unit, an emoji four
 * bytes and two units. The tests cover converting between the two, slicing, searching, comparing,
 * lenient and strict number reading, and percent or hex escaping. Functions that can fail return
 * an optional, while the lossy ones drop or replace what they cannot represent.
 */
#include "platform/base/Text.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace text = base::text;
using base::Range;

namespace {

const std::string kEmoji = "\xF0\x9F\x98\x80";  // U+1F600, 2 UTF-16 units, 4 bytes

TEST(Text, utf16_lengths) {
    EXPECT_EQ(text::utf16Length(""), 0u);
    EXPECT_EQ(text::utf16Length("abc"), 3u);
    EXPECT_EQ(text::utf16Length("好"), 1u);
    EXPECT_EQ(std::string("好").size(), 3u);
    EXPECT_EQ(text::utf16Length(kEmoji), 2u);
    // Units add up as 1 for 'a', 2 for the emoji, 1 for the Chinese character and 1 for 'b'.
    EXPECT_EQ(text::utf16Length("a" + kEmoji + "好b"), 5u);
    EXPECT_EQ(text::utf16Length("\xFF"), 1u);  // an invalid byte counts as one unit
}

TEST(Text, characters_and_surrogates) {
    std::string s = "a" + kEmoji + "好";
    EXPECT_EQ(text::characterAtIndex(s, 0), u'a');
    EXPECT_EQ(text::characterAtIndex(s, 1), char16_t(0xD83D));
    EXPECT_EQ(text::characterAtIndex(s, 2), char16_t(0xDE00));
    EXPECT_EQ(text::characterAtIndex(s, 3), u'好');
    // The string has four units, so index 4 is past the end and gives 0 instead of raising.
    EXPECT_EQ(text::characterAtIndex(s, 4), 0);
    EXPECT_TRUE(text::isHighSurrogate(0xD83D));
    EXPECT_TRUE(text::isLowSurrogate(0xDE00));
    EXPECT_TRUE(text::containsSurrogatePair(s));
    EXPECT_FALSE(text::containsSurrogatePair("好abc"));
}

TEST(Text, substrings_by_utf16_units) {
    // Units: a 0, b 1, emoji 2-3, the Chinese characters 4 and 5, c 6, d 7. Bytes: the emoji
    // starts at 2, the Chinese characters at 6 and 9, and c at 12. The expectations below follow
    // from this layout.
    std::string s = "ab" + kEmoji + "中文cd";
    EXPECT_EQ(text::substring(s, Range{0, 2}), "ab");
    EXPECT_EQ(text::substring(s, Range{2, 2}), kEmoji);
    EXPECT_EQ(text::substring(s, Range{4, 2}), "中文");
    EXPECT_EQ(text::substringFromIndex(s, 4), "中文cd");
    EXPECT_EQ(text::substringToIndex(s, 4), "ab" + kEmoji);
    EXPECT_EQ(text::substring(s, Range{6, 100}), "cd");  // clamped
    EXPECT_EQ(text::substring(s, Range{100, 2}), "");
    // A cut through the pair leaves U+FFFD for the half.
    EXPECT_EQ(text::substring(s, Range{0, 3}), "ab\xEF\xBF\xBD");
    // Starting at unit 3 takes the second half of the emoji, which becomes U+FFFD, and then the
    // whole character at unit 4.
    EXPECT_EQ(text::substring(s, Range{3, 2}), "\xEF\xBF\xBD中");
    EXPECT_EQ(text::utf8Offset(s, 4), 6u);
    EXPECT_EQ(text::utf16Index(s, 6), 4u);
    // Inside a character's bytes: that character ("中" at bytes 6–8, the
    // emoji's pair at bytes 2–5).
    EXPECT_EQ(text::utf16Index(s, 7), 4u);
    EXPECT_EQ(text::utf16Index(s, 8), 4u);
    EXPECT_EQ(text::utf16Index(s, 9), 5u);
    EXPECT_EQ(text::utf16Index(s, 3), 2u);
    EXPECT_EQ(text::substringToIndex("yyyyMMddHHmm", 8), "yyyyMMdd");
}

TEST(Text, composed_character_ranges) {
    std::string s = "a" + kEmoji + "e\xCC\x81" + "x";  // a, 😀, e + combining acute, x
    EXPECT_EQ(text::rangeOfComposedCharacterSequenceAtIndex(s, 0), (Range{0, 1}));
    EXPECT_EQ(text::rangeOfComposedCharacterSequenceAtIndex(s, 1), (Range{1, 2}));
    EXPECT_EQ(text::rangeOfComposedCharacterSequenceAtIndex(s, 2), (Range{1, 2}));
    // The letter is at unit 3 and its combining accent at unit 4; asking for either returns both.
    EXPECT_EQ(text::rangeOfComposedCharacterSequenceAtIndex(s, 3), (Range{3, 2}));
    EXPECT_EQ(text::rangeOfComposedCharacterSequenceAtIndex(s, 4), (Range{3, 2}));
    EXPECT_EQ(text::rangeOfComposedCharacterSequenceAtIndex(s, 5), (Range{5, 1}));
    // Flag: two regional indicators.
    std::string flag = "\xF0\x9F\x87\xA8\xF0\x9F\x87\xB3";
    // Each indicator takes two units, so index 3 is the last unit of the second one, and the range
    // must reach back to 0 to cover the whole flag.
    EXPECT_EQ(text::rangeOfComposedCharacterSequenceAtIndex(flag, 3), (Range{0, 4}));
}

TEST(Text, conversions_and_validity) {
    std::string s = "a好" + kEmoji;
    std::u16string u = text::toUtf16(s);
    ASSERT_EQ(u.size(), 4u);
    EXPECT_EQ(u[1], u'好');
    EXPECT_EQ(text::toUtf8(u), s);
    std::u16string lone = u"a";
    lone.push_back(char16_t(0xD800));
    // An unpaired surrogate has no UTF-8 form: the strict conversion returns nothing, and the
    // other one puts U+FFFD in its place.
    EXPECT_FALSE(text::toUtf8Strict(lone));
    EXPECT_EQ(text::toUtf8(lone), "a\xEF\xBF\xBD");
    EXPECT_TRUE(text::isValidUtf8(s));
    // C3 opens a two-byte sequence, but the text ends before the second byte.
    EXPECT_FALSE(text::isValidUtf8("a\xC3"));
    EXPECT_FALSE(text::isValidUtf8("\xC0\x80"));      // overlong
    EXPECT_FALSE(text::isValidUtf8("\xED\xA0\x80"));  // surrogate
    EXPECT_FALSE(text::decodeUtf8("\xFF"));
    EXPECT_EQ(text::dropInvalidUtf8("a\xFF好\xC3"), "a好");
    // Latin-1 byte E9 is U+00E9, which takes two bytes in UTF-8. The reverse works only for
    // characters up to U+00FF, so the Chinese one below fails.
    EXPECT_EQ(text::latin1ToUtf8("caf\xE9"), "café");
    EXPECT_EQ(text::utf8ToLatin1("café"), "caf\xE9");
    EXPECT_FALSE(text::utf8ToLatin1("好"));
    EXPECT_EQ(text::utf8ToAsciiLossy("a好b"), "ab");
}

TEST(Text, search_split_replace_trim) {
    EXPECT_TRUE(text::hasPrefix("http://x", "http"));
    // An empty prefix does not match, unlike with std::string_view::starts_with.
    EXPECT_FALSE(text::hasPrefix("http://x", ""));
    EXPECT_TRUE(text::hasSuffix("a.png", ".png"));
    // The location is 2 because it counts units; the byte offset would be 6.
    EXPECT_EQ(text::rangeOfString("中文abc", "abc"), (Range{2, 3}));
    // The third argument searches from the end, so the match at 4 wins over the one at 1.
    EXPECT_EQ(text::rangeOfString("abcabc", "bc", true), (Range{4, 2}));
    EXPECT_FALSE(text::rangeOfString("abc", "x").found());
    EXPECT_EQ(text::rangeOfString("abc", "x").location, base::kNotFound);
    EXPECT_EQ(text::rangeOfStringCaseInsensitive("HeLLo", "ll"), (Range{2, 2}));
    EXPECT_EQ(text::componentsSeparatedByString("a,,b", ","), (std::vector<std::string>{"a", "", "b"}));
    // Splitting empty text gives one empty piece, not an empty list, so callers can count on a
    // first element.
    EXPECT_EQ(text::componentsSeparatedByString("", ","), (std::vector<std::string>{""}));
    EXPECT_EQ(text::componentsSeparatedByString("a=1&b=2", "&"), (std::vector<std::string>{"a=1", "b=2"}));
    EXPECT_EQ(text::join({"a", "b"}, "&"), "a&b");
    EXPECT_EQ(text::replaceOccurrences("a-b-c", "-", "+"), "a+b+c");
    // An empty search text would match at every position, so the input comes back unchanged.
    EXPECT_EQ(text::replaceOccurrences("aaa", "", "x"), "aaa");
    EXPECT_EQ(text::trimWhitespace("  a b \t"), "a b");
    EXPECT_EQ(text::trimWhitespace("\na\n"), "\na\n");  // newlines are not whitespace
    EXPECT_EQ(text::trimWhitespaceAndNewlines("\n a \r\n"), "a");
    EXPECT_EQ(text::trimWhitespace("\xE3\x80\x80好\xE3\x80\x80"), "好");  // ideographic space
    EXPECT_EQ(text::trimCharacters("12ab34", text::isDecimalDigit), "ab");
    // U+FF11 is the full-width digit one, so the test for digits is wider than '0' to '9'.
    EXPECT_TRUE(text::isDecimalDigit(U'\uFF11'));
    EXPECT_EQ(text::toLower("AbC好"), "abc好");
    EXPECT_EQ(text::toUpper("abc"), "ABC");
}

TEST(Text, comparing) {
    EXPECT_LT(text::compare("a", "b"), 0);
    EXPECT_EQ(text::compare("abc", "abc"), 0);
    EXPECT_GT(text::compare("abc", "ab"), 0);
    EXPECT_LT(text::compare("B", "a"), 0);  // literal: upper case first
    // UTF-16 unit order: an emoji (D83D…) sorts before U+FF01.
    EXPECT_LT(text::compare(kEmoji, "\xEF\xBC\x81"), 0);
    // Comparing bytes would reverse this, because the emoji starts with F0 and U+FF01 with EF.
    EXPECT_GT(text::compare("\xEF\xBC\x81", kEmoji), 0);
    EXPECT_EQ(text::caseInsensitiveCompare("HTTP", "http"), 0);
    // The order depends on folding to lower case: '_' (5F) is below 'b' (62) but above 'B' (42).
    EXPECT_LT(text::caseInsensitiveCompare("a_b", "aB"), 0);  // '_' < 'b'
    EXPECT_LT(text::numericCompare("a2", "a10"), 0);
    EXPECT_GT(text::compare("a2", "a10"), 0);
    // Runs of digits compare as numbers, so 9 comes before 10; leading zeros make no difference in
    // the next check.
    EXPECT_LT(text::numericCompare("1.9.2", "1.10.0"), 0);
    EXPECT_EQ(text::numericCompare("v007", "v7"), 0);
    std::vector<std::string> keys = {"key10", "key2", "appid", "Key1"};
    // Case still counts in numericCompare, which puts "Key1" before "appid". The "< 0" gives
    // std::sort the strict ordering it requires.
    std::sort(keys.begin(), keys.end(), [](auto& a, auto& b) { return text::numericCompare(a, b) < 0; });
    EXPECT_EQ(keys, (std::vector<std::string>{"Key1", "appid", "key2", "key10"}));
}

TEST(Text, numbers_in_text) {
    EXPECT_EQ(text::intValue("12abc"), 12);
    EXPECT_EQ(text::intValue("99999999999"), 2147483647);
    // Out-of-range text stops at the nearest 32-bit limit. The minimum is written as a subtraction
    // because 2147483648 does not fit an int literal.
    EXPECT_EQ(text::intValue("-99999999999"), -2147483647 - 1);
    EXPECT_DOUBLE_EQ(text::doubleValue("7.1.2"), 7.1);
    // The number read is -0.5 times 10, and the trailing 'x' is ignored.
    EXPECT_DOUBLE_EQ(text::doubleValue("-.5e1x"), -5.0);
    EXPECT_DOUBLE_EQ(text::doubleValue("inf"), 0.0);
    // Hexadecimal is not recognised: reading stops at 'x' after the leading 0.
    EXPECT_DOUBLE_EQ(text::doubleValue("0x10"), 0.0);
    EXPECT_EQ(text::scanWholeInteger(" 42 "), 42);
    // Unlike intValue, the whole-number scanners refuse trailing text; surrounding spaces are
    // allowed.
    EXPECT_FALSE(text::scanWholeInteger("42a"));
    EXPECT_FALSE(text::scanWholeInteger(""));
    EXPECT_EQ(text::scanWholeInteger("-3"), -3);
    EXPECT_EQ(text::scanWholeDouble("2.5"), 2.5);
    EXPECT_TRUE(text::boolValue("  Yes"));
    // Leading zeros are skipped until a digit from 1 to 9 decides.
    EXPECT_TRUE(text::boolValue("00010"));
    EXPECT_FALSE(text::boolValue("0.5"));  // stops at '.', as the platform does
    EXPECT_FALSE(text::boolValue("no"));
}

TEST(Text, percent_escaping) {
    EXPECT_EQ(text::addingPercentEscapes("http://h/a b?x=好&y=1#f"), "http://h/a%20b?x=%E5%A5%BD&y=1#f");
    EXPECT_EQ(text::addingPercentEscapes("100%"), "100%25");
    // The second argument lists further characters to escape, needed for a query value where '&'
    // or '=' would otherwise act as a separator.
    EXPECT_EQ(text::addingPercentEscapes("a+b=c&d", "!*'();:@&=+$,/?%#[]"), "a%2Bb%3Dc%26d");
    EXPECT_EQ(text::replacingPercentEscapes("a%20b%E5%A5%BD"), "a b好");
    // The escape itself is well formed, but byte FF cannot occur in UTF-8, so decoding fails as a
    // whole.
    EXPECT_FALSE(text::replacingPercentEscapes("%FF"));
    EXPECT_FALSE(text::replacingPercentEscapes("%2"));
    EXPECT_EQ(text::replacingPercentEscapesAndPlus("a+b"), "a b");
    EXPECT_EQ(text::toHex("\x01\xAB"), "01ab");
    // toHex writes lower-case digits, while fromHex takes upper-case ones as well.
    EXPECT_EQ(text::fromHex("01AB"), "\x01\xAB");
}

}  // namespace
