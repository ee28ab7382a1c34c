#include <gtest/gtest.h>

#include "platform/ui/text/AttributedString.h"
#include "platform/ui/text/TextMetrics.h"

namespace ui {
namespace {

const std::string kChinese = "城市服务门户为市民提供便捷的生活服务";  // 18 ideographs
const std::string kEnglish = "City services for everyone, every day";

struct ReferenceCase {
    const std::string* text;
    double size;
    Size oneLine;
    Size wrappedTo100;
};

// The documented reference sizes of the metric model: they must never drift.
TEST(TextMetrics, ReferenceTextsMeasureToTheDocumentedSizes) {
    const ReferenceCase cases[] = {
        {&kChinese, 14, {252, 17}, {98, 51}},
        {&kEnglish, 14, {230, 17}, {100, 51}},
        {&kChinese, 20, {360, 24}, {100, 96}},
        {&kEnglish, 20, {328, 24}, {88, 120}},
    };
    for (const auto& c : cases) {
        Font font = Font::systemFontOfSize(c.size);
        SCOPED_TRACE(*c.text + " at " + std::to_string(c.size));
        EXPECT_EQ(TextMetrics::sizeWithFont(*c.text, font), c.oneLine);
        EXPECT_EQ(TextMetrics::sizeWithFont(*c.text, font, Size(100, kFloatMax), LineBreakMode::WordWrap),
                  c.wrappedTo100);
        // The family does not matter, only the weight.
        EXPECT_EQ(TextMetrics::sizeWithFont(*c.text, Font::fontWithName("Helvetica Neue", c.size)), c.oneLine);
    }
}

TEST(TextMetrics, AdvancesFollowTheCharacterClasses) {
    Font f = Font::systemFontOfSize(10);
    EXPECT_DOUBLE_EQ(TextMetrics::advance(U'好', f), 10);
    EXPECT_DOUBLE_EQ(TextMetrics::advance(U'，', f), 10);
    EXPECT_DOUBLE_EQ(TextMetrics::advance(U'i', f), 2.22);
    EXPECT_DOUBLE_EQ(TextMetrics::advance(U'W', f), 9.44);
    EXPECT_DOUBLE_EQ(TextMetrics::advance(U'0', f), 5.56);
    EXPECT_DOUBLE_EQ(TextMetrics::advance(U'é', f), 5.56);
    EXPECT_DOUBLE_EQ(TextMetrics::advance(0x1F600, f), 10);  // emoji
    EXPECT_DOUBLE_EQ(TextMetrics::advance(0x0301, f), 0);    // combining accent
    Font bold = Font::boldSystemFontOfSize(10);
    EXPECT_DOUBLE_EQ(TextMetrics::advance(U'0', bold), 5.56 * 1.05);
    EXPECT_DOUBLE_EQ(TextMetrics::advance(U'好', bold), 10);
    EXPECT_TRUE(Font::fontWithName("Helvetica-Bold", 12).isBold());
    EXPECT_TRUE(Font::fontWithName("Helvetica Bold Oblique", 12).isBold());
    EXPECT_FALSE(Font::fontWithName("ArialMT", 12).isBold());
}

TEST(TextMetrics, LineHeightIsTheCeilingOfOnePointTwoSizes) {
    const std::pair<double, double> cases[] = {{5, 6}, {13, 16}, {14, 17}, {17, 21}, {20, 24}};
    for (auto [size, height] : cases) {
        EXPECT_EQ(Font::systemFontOfSize(size).lineHeight(), height) << size;
    }
    EXPECT_EQ(TextMetrics::sizeWithFont("", Font::systemFontOfSize(14)), Size());
}

struct WrapCase {
    std::string text;
    double width;
    LineBreakMode mode;
    std::vector<std::string> lines;
};

TEST(TextMetrics, WrapsByTheDocumentedRules) {
    Font f = Font::systemFontOfSize(10);
    const WrapCase cases[] = {
        // Spaces break and hang at the line end; words stay whole.
        {"aaa bbb ccc", 40, LineBreakMode::WordWrap, {"aaa bbb", "ccc"}},
        // CJK breaks between any two characters.
        {"城市服务门户", 30, LineBreakMode::WordWrap, {"城市服", "务门户"}},
        // Closing punctuation stays with the character before it.
        {"城市，服务", 20, LineBreakMode::WordWrap, {"城", "市，", "服务"}},
        // A word wider than the line breaks between characters.
        {"abcdefghij", 20, LineBreakMode::WordWrap, {"abc", "defg", "hij"}},
        // Character wrap fills each line.
        {"aaa bbb", 26, LineBreakMode::CharWrap, {"aaa b", "bb"}},
        // "\n" always breaks; a trailing one keeps an empty last line.
        {"ab\ncd\n", 100, LineBreakMode::WordWrap, {"ab", "cd", ""}},
        // Mixed text breaks between CJK and Latin.
        {"QuviMarsk城市", 50, LineBreakMode::WordWrap, {"QuviMarsk", "城市"}},
    };
    for (const auto& c : cases) {
        TextLayout layout = TextMetrics::layout(c.text, f, Size(c.width, kFloatMax), c.mode);
        std::vector<std::string> lines;
        for (auto& l : layout.lines) lines.push_back(l.text);
        EXPECT_EQ(lines, c.lines) << c.text;
    }
}

TEST(TextMetrics, HeightAndLineLimitsKeepWholeLinesAndTruncateTheLast) {
    Font f = Font::systemFontOfSize(10);  // line height 12
    std::string text = "城市服务门户为市民提供便捷的生活服务";
    Size capped = TextMetrics::sizeWithFont(text, f, Size(50, 30), LineBreakMode::WordWrap);
    EXPECT_EQ(capped, Size(50, 24));  // two whole lines fit in 30
    TextLayout tail = TextMetrics::layout(text, f, Size(50, kFloatMax), LineBreakMode::TruncateTail, 2);
    ASSERT_EQ(tail.lines.size(), 2u);
    EXPECT_EQ(tail.lines[1].text, "户为市民…");
    EXPECT_TRUE(tail.truncated);
    // A height below one line still keeps one line.
    EXPECT_EQ(TextMetrics::sizeWithFont(text, f, Size(50, 5), LineBreakMode::WordWrap).height, 12);
}

TEST(TextMetrics, TruncatesOneLineAtTheTailHeadOrMiddle) {
    Font f = Font::systemFontOfSize(10);
    std::string text = "城市服务门户平台";
    EXPECT_EQ(TextMetrics::truncate(text, f, 50, LineBreakMode::TruncateTail), "城市服务…");
    EXPECT_EQ(TextMetrics::truncate(text, f, 50, LineBreakMode::TruncateHead), "…门户平台");
    EXPECT_EQ(TextMetrics::truncate(text, f, 50, LineBreakMode::TruncateMiddle), "城市…平台");
    EXPECT_EQ(TextMetrics::truncate(text, f, 200, LineBreakMode::TruncateTail), text);
    EXPECT_EQ(TextMetrics::truncate("ab cd", f, 22, LineBreakMode::TruncateTail), "ab…");
    EXPECT_EQ(TextMetrics::truncate(text, f, 5, LineBreakMode::TruncateTail), "");
    EXPECT_EQ(TextMetrics::sizeWithFont(text, f, 50, LineBreakMode::TruncateTail), Size(50, 12));
}

TEST(TextMetrics, ShrinksToTheWidthButNotBelowTheMinimum) {
    Font f = Font::systemFontOfSize(20);
    double actual = 0;
    Size s = TextMetrics::sizeWithFont("城市服务", f, 10, &actual, 60, LineBreakMode::TruncateTail);
    EXPECT_DOUBLE_EQ(actual, 15);
    EXPECT_EQ(s, Size(60, 18));
    TextMetrics::sizeWithFont("城市服务", f, 18, &actual, 60, LineBreakMode::TruncateTail);
    EXPECT_DOUBLE_EQ(actual, 18);
    TextMetrics::sizeWithFont("城市", f, 10, &actual, 60, LineBreakMode::TruncateTail);
    EXPECT_DOUBLE_EQ(actual, 20);
}

TEST(TextMetrics, AttributedRunsMeasureWithTheirOwnFont) {
    AttributedString text("ab城市");
    text.addFont(Font::systemFontOfSize(20), 2, 2);
    text.addForegroundColor(Color::redColor(), 0, 1);
    Font base = Font::systemFontOfSize(10);
    Font scratch;
    FontAt fontAt = [&](std::size_t byte) -> const Font& {
        auto attrs = text.attributesAtByte(byte);
        scratch = attrs.font ? *attrs.font : base;
        return scratch;
    };
    TextLayout layout = TextMetrics::layout(text.string(), fontAt, 24, Size(kFloatMax, kFloatMax), LineBreakMode::WordWrap);
    EXPECT_DOUBLE_EQ(layout.lines.at(0).width, 5.56 + 5.56 + 40);
    EXPECT_EQ(text.attributesAt(0).foregroundColor, Color::redColor());
    EXPECT_FALSE(text.attributesAt(1).foregroundColor.has_value());
    // A range past the end is cut to the text, nothing lost.
    text.addForegroundColor(Color::blueColor(), 3, 10);
    EXPECT_EQ(text.runs().back().length, 1u);
}

// Ranges count UTF-16 units (an emoji is two); every byte of a character
// takes that character's attributes, so a drawn run never starts inside
// one ("价" before a red "¥" stays black).
TEST(TextMetrics, AttributedRangesCountUtf16UnitsAndBytesBelongToTheirCharacter) {
    AttributedString price("价\xF0\x9F\x98\x80¥2");  // 价, an emoji, ¥, 2: 5 units in 10 bytes
    EXPECT_EQ(price.length(), 5u);
    price.addForegroundColor(Color::redColor(), 3, 2);
    const struct {
        std::size_t byte;
        bool red;
    } cases[] = {{0, false}, {2, false}, {3, false}, {4, false}, {6, false}, {7, true}, {8, true}, {9, true}};
    for (const auto& c : cases) {
        EXPECT_EQ(price.attributesAtByte(c.byte).foregroundColor.has_value(), c.red) << "byte " << c.byte;
    }
}

}  // namespace
}  // namespace ui
