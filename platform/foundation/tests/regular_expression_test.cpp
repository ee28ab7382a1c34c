/*
 * Pins the regular-expression behaviour that the application's patterns need: possessive
 * quantifiers, optional groups, word characters beyond ASCII, set intersection, and ranges counted
 * in UTF-16 units. A pattern is compiled first and then matched; a malformed one compiles to
 * nothing, and the one-call helper then reports no match.
 */
#include <gtest/gtest.h>

#include "platform/foundation/RegularExpression.h"

namespace {

using fnd::RegexOption;
using fnd::RegularExpression;
using fnd::textMatchesPattern;

// The .NET JSON date form and the mobile-number forms the application checks.
constexpr const char* kDotNetDate = R"(^\/date\((-?\d++)(?:([+-])(\d{2})(\d{2}))?\)\/$)";
constexpr const char* kPhonePatterns[] = {
    R"(^1(3[0-9]|5[0-35-9]|8[025-9])\d{8}$)",
    R"(^1(34[0-9]|(3[5-9]|4|[7]|5[0127-9]|8[278])\d)\d{7}$)",
    R"(^1(3[0-2]|4[5]|5[256]|8[56])\d{8}$)",
    R"(^1((33|53|8[019])[0-9])\d{7}$)",
};

// One matching pattern is enough. For example, 13812345678 fits the first as 1, then 38, then the
// eight digits 12345678.
bool isPhone(std::string_view text) {
    for (const char* pattern : kPhonePatterns) {
        if (textMatchesPattern(text, pattern)) return true;
    }
    return false;
}

TEST(RegularExpressionTest, DotNetDatePatternWithPossessiveQuantifierCaseInsensitive) {
    // The pattern spells "date" in lower case, so "/Date" and "/DATE" match only through this
    // option.
    auto regex = RegularExpression::regularExpressionWithPattern(kDotNetDate, RegexOption::CaseInsensitive);
    ASSERT_TRUE(regex);

    auto plain = regex->firstMatchInString("/Date(0)/");
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->group(1), "0");
    EXPECT_FALSE(plain->group(2));  // the offset took no part
    EXPECT_FALSE(plain->rangeAtIndex(2).found());

    auto offset = regex->firstMatchInString("/DATE(-1234567+0800)/");
    ASSERT_TRUE(offset);
    EXPECT_EQ(offset->group(1), "-1234567");
    EXPECT_EQ(offset->group(2), "+");
    EXPECT_EQ(offset->group(3), "08");
    EXPECT_EQ(offset->group(4), "00");

    // The anchors reject extra characters around the form, empty parentheses lack the required
    // digit, and "+08" fails because an offset needs two pairs of digits.
    for (const char* bad : {" /Date(0)/", "/Date(0)/ ", "x/date(0)/", "/Date()/", "/Date(12+08)/"}) {
        EXPECT_FALSE(regex->firstMatchInString(bad)) << bad;
    }
}

TEST(RegularExpressionTest, PossessiveQuantifierGivesNothingBack) {
    // "\d++" keeps every digit, so a following "\d" can never match.
    EXPECT_FALSE(textMatchesPattern("12345", R"(\d++\d)"));
    // The plain quantifier first takes all five digits, then gives back the 5 for the last "\d".
    EXPECT_TRUE(textMatchesPattern("12345", R"(\d+\d)"));
}

TEST(RegularExpressionTest, PhonePatternsAcceptElevenDigitsOnly) {
    EXPECT_TRUE(isPhone("13812345678"));
    EXPECT_TRUE(isPhone("18912345678"));
    EXPECT_TRUE(isPhone("13512345678"));
    EXPECT_TRUE(isPhone("15612345678"));
    // Among these, 12012345678 has the right length but fails because no pattern allows a 2 after
    // the leading 1.
    for (const char* bad : {"138123456789", "+8613812345678", "138 1234 5678", "1381234567", "12012345678", ""}) {
        EXPECT_FALSE(isPhone(bad)) << bad;
    }
}

TEST(RegularExpressionTest, UnicodeClassesRangesAndSetOperations) {
    EXPECT_TRUE(textMatchesPattern("城市服务", "[\u4e00-\u9fa5]+"));
    EXPECT_FALSE(textMatchesPattern("city", "[\u4e00-\u9fa5]+"));
    auto bus = RegularExpression::regularExpressionWithPattern(R"(乘坐(\w+)经过)");
    ASSERT_TRUE(bus);
    // The class "\w" has to accept Chinese characters as well as the digit between them.
    EXPECT_EQ(bus->firstMatchInString("请乘坐快线1路经过人民广场")->group(1), "快线1路");
    // Ranges count UTF-16 units: "请" is one unit.
    EXPECT_EQ(bus->firstMatchInString("请乘坐快线1路经过")->range(), (base::Range{1, 8}));

    // "&&" intersects two sets: characters that are not white space, and characters other than a
    // comma, a semicolon or the range 一 to 龥. The match therefore ends at the comma before 其他.
    auto url = RegularExpression::regularExpressionWithPattern(R"(http://[\S&&[^,;一-龥]]+)");
    ASSERT_TRUE(url);
    EXPECT_EQ(url->firstMatchInString("看 http://a.cn/x?y=1,其他")->group(0), "http://a.cn/x?y=1");
    EXPECT_TRUE(textMatchesPattern("Ab12cd34", "(^[A-Za-z0-9]{8,20}$)"));
    EXPECT_TRUE(textMatchesPattern("a.b+c@d-e.com", R"([A-Z0-9a-z._%+-]+@[A-Za-z0-9.-]+\.[A-Za-z]{2,4})"));
}

TEST(RegularExpressionTest, AllMatchesReplacementAndBadPatterns) {
    auto digits = RegularExpression::regularExpressionWithPattern(R"(\d+)");
    ASSERT_TRUE(digits);
    auto matches = digits->matchesInString("a1bb22ccc333");
    ASSERT_EQ(matches.size(), 3u);
    EXPECT_EQ(matches[2].group(0), "333");
    // The text before the last number fills units 0 to 8, so "333" starts at 9.
    EXPECT_EQ(matches[2].range(), (base::Range{9, 3}));
    EXPECT_EQ(digits->numberOfMatchesInString("none"), 0u);
    // "$0" stands for the whole match, so each number is put back inside the brackets.
    EXPECT_EQ(digits->stringByReplacingMatchesInString("a1b22", "<$0>"), "a<1>b<22>");
    // The digit alone matches, but the leading letter stays outside the match, so the entire
    // string does not.
    EXPECT_FALSE(digits->matchesEntireString("a1"));

    EXPECT_FALSE(RegularExpression::regularExpressionWithPattern("(unclosed"));
    // A pattern that does not compile counts as no match in the helper, so callers get false and
    // not an error.
    EXPECT_FALSE(textMatchesPattern("x", "[bad"));
    EXPECT_TRUE(textMatchesPattern("ABC", "abc", RegexOption::CaseInsensitive));
}

}  // namespace
