/*
 * Checks text encoding in both directions: strings to bytes, bytes back to strings, and charset
 * names to encodings. Strict conversion has to give nothing when a character or byte does not fit,
 * while the lossy form leaves out the misfit and keeps the rest.
 */
#include <gtest/gtest.h>

#include "platform/foundation/StringEncoding.h"

namespace {

using fnd::Lossy;
using fnd::StringEncoding;

// Takes ints so that literals such as 0xD6 can stand in the list without a cast; each is cut to
// eight bits, so keep values within 0 to 255.
base::Data bytes(std::initializer_list<int> values) {
    base::Data data;
    for (int v : values) data.push_back(static_cast<std::uint8_t>(v));
    return data;
}

TEST(StringEncodingTest, ChineseAndJapaneseEncodingsRoundTrip) {
    struct Case {
        StringEncoding encoding;
        const char* text;
        base::Data expected;
    };
    const Case cases[] = {
        {StringEncoding::GB18030, "中文", bytes({0xD6, 0xD0, 0xCE, 0xC4})},
        {StringEncoding::GBK, "中文", bytes({0xD6, 0xD0, 0xCE, 0xC4})},
        {StringEncoding::ShiftJIS, "日本", bytes({0x93, 0xFA, 0x96, 0x7B})},
        {StringEncoding::ISOLatin1, "é", bytes({0xE9})},
        {StringEncoding::UTF8, "好", bytes({0xE5, 0xA5, 0xBD})},
    };
    for (const auto& c : cases) {
        auto data = fnd::dataUsingEncoding(c.text, c.encoding);
        // An assertion and not an expectation, because the next lines dereference the result.
        ASSERT_TRUE(data) << c.text;
        EXPECT_EQ(*data, c.expected) << c.text;
        EXPECT_EQ(fnd::stringWithData(*data, c.encoding), c.text);
    }
    // GB18030 holds every character, GBK does not.
    std::string emoji = "笑😀";
    // The emoji lies outside the Basic Multilingual Plane, which GB18030 reaches with four-byte
    // sequences.
    auto gb18030 = fnd::dataUsingEncoding(emoji, StringEncoding::GB18030);
    ASSERT_TRUE(gb18030);
    EXPECT_EQ(fnd::stringWithData(*gb18030, StringEncoding::GB18030), emoji);
    // One character without a GBK form is enough to refuse the whole string, although the first
    // one could be encoded.
    EXPECT_FALSE(fnd::dataUsingEncoding(emoji, StringEncoding::GBK));
}

TEST(StringEncodingTest, LossyConversionDropsWhatCannotBeEncoded) {
    EXPECT_FALSE(fnd::dataUsingEncoding("a中b", StringEncoding::ASCII));
    EXPECT_EQ(fnd::dataUsingEncoding("a中b", StringEncoding::ASCII, Lossy::Yes), base::toData("ab"));
    EXPECT_EQ(fnd::dataUsingEncoding("é中", StringEncoding::ISOLatin1, Lossy::Yes), bytes({0xE9}));
    // The bytes FF and FE never occur in UTF-8. The escape ends at the exclamation mark because
    // that is not a hex digit.
    std::string broken = "ok\xff\xfe!";
    // Source and target are both UTF-8 here, yet the input is still checked and not passed
    // through.
    EXPECT_FALSE(fnd::dataUsingEncoding(broken, StringEncoding::UTF8));
    EXPECT_EQ(fnd::dataUsingEncoding(broken, StringEncoding::UTF8, Lossy::Yes), base::toData("ok!"));
}

TEST(StringEncodingTest, InvalidBytesDecodeToNothing) {
    EXPECT_FALSE(fnd::stringWithData(bytes({0x61, 0xFF}), StringEncoding::UTF8));
    EXPECT_FALSE(fnd::stringWithData(bytes({0x61, 0x80}), StringEncoding::ASCII));
    EXPECT_FALSE(fnd::stringWithData(bytes({0xD6}), StringEncoding::GB18030));  // cut short
    // Empty input is valid and gives an empty string, which differs from the missing result of the
    // cases above.
    EXPECT_EQ(fnd::stringWithData(base::Data{}, StringEncoding::UTF8), "");
}

TEST(StringEncodingTest, IanaCharsetNamesInAnyCase) {
    EXPECT_EQ(fnd::encodingForIANACharsetName("UTF-8"), StringEncoding::UTF8);
    // GBK extends GB2312, so text labelled with the older name decodes with the wider table.
    EXPECT_EQ(fnd::encodingForIANACharsetName("gb2312"), StringEncoding::GBK);
    EXPECT_EQ(fnd::encodingForIANACharsetName("GB18030"), StringEncoding::GB18030);
    EXPECT_EQ(fnd::encodingForIANACharsetName("Shift_JIS"), StringEncoding::ShiftJIS);
    EXPECT_FALSE(fnd::encodingForIANACharsetName("klingon"));
    EXPECT_EQ(fnd::ianaCharsetName(StringEncoding::GB18030), "GB18030");
}

}  // namespace
