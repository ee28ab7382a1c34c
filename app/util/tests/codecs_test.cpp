#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "app/util/Utility.h"
#include "platform/net/NetworkSettings.h"

namespace {

std::string str(const base::Data& data) { return base::toString(data); }

// Bytes that deflate cannot shrink.
std::string randomBytes(std::size_t count, std::uint64_t seed) {
    std::mt19937 random(static_cast<std::uint32_t>(seed));
    std::string bytes(count, '\0');
    for (auto& byte : bytes) byte = static_cast<char>(random() & 0xFF);
    return bytes;
}

struct Base64DecodeCase {
    std::string text;
    std::optional<std::string> bytes;
};

}  // namespace

TEST(CodecsTest, Base64EncodePadsTheLastGroupAndGivesTheEmptyTextForNoBytes) {
    EXPECT_EQ(Utility::base64Encode(""), "");
    EXPECT_EQ(Utility::base64Encode("a"), "YQ==");
    EXPECT_EQ(Utility::base64Encode("ab"), "YWI=");
    EXPECT_EQ(Utility::base64Encode("abc"), "YWJj");
    EXPECT_EQ(Utility::base64Encode(std::string("\xFB\xFF", 2)), "+/8=");
}

TEST(CodecsTest, Base64DecodeStopsAtPaddingAndRefusesForeignCharacters) {
    const std::vector<Base64DecodeCase> cases = {
        {"YQ==", "a"},
        {"YQ", "a"},              // a final pair without padding: the same byte
        {"YWI", "ab"},
        {"YWJj=ZZZZ", "abc"},     // what follows the first "=" is ignored
        {"Y", ""},                // a lone character gives no byte
        {"", ""},
        {"YWJj\nZA==", std::nullopt},  // a line break anywhere
        {"YW Jj", std::nullopt},
        {"YW-j", std::nullopt},
        {"YWJj中", ""},            // not ASCII: an empty buffer
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto decoded = Utility::base64Decode(c.text);
        ASSERT_EQ(decoded.has_value(), c.bytes.has_value());
        if (decoded) {
            EXPECT_EQ(str(*decoded), *c.bytes);
        }
    }
}

TEST(CodecsTest, Base64StringsRoundTripUtf8AndRefuseWhatIsNotPaddedUtf8) {
    const std::string text = R"({"city":"大连","n":1})";
    const std::string encoded = Utility::encodeBase64String(text);
    EXPECT_EQ(Utility::decodeBase64String(encoded), text);
    EXPECT_EQ(Utility::encodeBase64String("中"), "5Lit");
    // Invalid UTF-8 in the text is dropped before encoding.
    EXPECT_EQ(Utility::encodeBase64String("a\xFF"), "YQ==");

    EXPECT_EQ(Utility::decodeBase64String("YQ"), std::nullopt);     // the platform coder wants padding
    EXPECT_EQ(Utility::decodeBase64String("/w=="), std::nullopt);   // 0xFF is not UTF-8
    EXPECT_EQ(Utility::decodeBase64String("YQ==\n"), std::nullopt);
    EXPECT_EQ(Utility::decodeBase64String(""), "");
}

TEST(CodecsTest, LenientDecodingSkipsBreaksAndPaddingAndDropsALoneTrailingCharacter) {
    const auto padded = Utility::authCode_dataWithBase64EncodedString("YWJjZA==");
    const auto broken = Utility::authCode_dataWithBase64EncodedString("YWJj\r\nZA");
    ASSERT_TRUE(padded && broken);
    EXPECT_EQ(str(*padded), "abcd");
    EXPECT_EQ(*broken, *padded);
    EXPECT_EQ(str(*Utility::authCode_dataWithBase64EncodedString("YW Jj 中 Z")), "abc");
    EXPECT_EQ(Utility::authCode_dataWithBase64EncodedString("===="), std::nullopt);
    EXPECT_EQ(Utility::authCode_dataWithBase64EncodedString("Y"), std::nullopt);

    EXPECT_EQ(Utility::authCode_stringWithBase64EncodedString("5Lit\r\n"), "中");
    EXPECT_EQ(Utility::authCode_stringWithBase64EncodedString("1tA", fnd::StringEncoding::GBK), "中");
    EXPECT_EQ(Utility::authCode_stringWithBase64EncodedString("/w"), std::nullopt);  // not UTF-8
}

TEST(CodecsTest, WrappedEncodingBreaksOnlyAfterFullLinesOfWholeGroups) {
    EXPECT_EQ(Utility::authCode_base64EncodedStringWithWrapWidth("abcdef", 4), "YWJj\r\nZGVm\r\n");
    EXPECT_EQ(Utility::authCode_base64EncodedStringWithWrapWidth("abcd", 4), "YWJj\r\nZA==");
    // 7 rounds down to 4; widths below 4 mean one line.
    EXPECT_EQ(Utility::authCode_base64EncodedStringWithWrapWidth("abcdef", 7), "YWJj\r\nZGVm\r\n");
    EXPECT_EQ(Utility::authCode_base64EncodedStringWithWrapWidth("abcdef", 3), "YWJjZGVm");
    EXPECT_EQ(Utility::authCode_base64EncodedStringWithWrapWidth("abcdefghi", 8), "YWJjZGVm\r\nZ2hp");
    // No bytes give nothing here, where base64Encode gives "".
    EXPECT_EQ(Utility::authCode_base64EncodedString(""), std::nullopt);
    EXPECT_EQ(Utility::authCode_base64EncodedString("ab"), "YWI=");
    EXPECT_EQ(Utility::authCode_base64EncodedString("中", fnd::StringEncoding::GBK), "1tA=");
    // Characters the encoding cannot hold are dropped.
    EXPECT_EQ(Utility::authCode_base64EncodedString("a中", fnd::StringEncoding::ASCII), "YQ==");
}

TEST(CodecsTest, HexWritesEachUtf16UnitWithoutPadding) {
    EXPECT_EQ(Utility::stringToHex(""), "");
    EXPECT_EQ(Utility::stringToHex("\n"), "a");
    EXPECT_EQ(Utility::stringToHex("A"), "41");
    EXPECT_EQ(Utility::stringToHex("A\nz"), "41a7a");
    EXPECT_EQ(Utility::stringToHex("中"), "4e2d");
    EXPECT_EQ(Utility::stringToHex("😀"), "d83dde00");  // a surrogate pair: two units
}

TEST(CodecsTest, GzipDataWritesAGzipStreamThatExpandsBack) {
    const std::string text(5000, 'x');
    const auto zipped = Utility::gzipData(text);
    ASSERT_TRUE(zipped);
    ASSERT_GE(zipped->size(), 18u);
    EXPECT_EQ((*zipped)[0], 0x1F);  // gzip magic
    EXPECT_EQ((*zipped)[1], 0x8B);
    EXPECT_LT(zipped->size(), text.size());
    EXPECT_EQ(str(*Utility::uncompressZippedData(str(*zipped))), text);

    EXPECT_EQ(Utility::gzipData(""), std::nullopt);
}

TEST(CodecsTest, GzipDataNeverLosesAShortOrIncompressibleBody) {
    // These compress to more than input × 1.01 + 21 bytes; the output is
    // sized by the deflate bound so they still arrive whole.
    for (const std::string& input : {std::string("a"), std::string("{}"), randomBytes(64, 1), randomBytes(3000, 2)}) {
        SCOPED_TRACE(input.size());
        const auto zipped = Utility::gzipData(input);
        ASSERT_TRUE(zipped);
        EXPECT_GT(zipped->size(), input.size());
        EXPECT_EQ(str(*Utility::uncompressZippedData(str(*zipped))), input);
    }
}

TEST(CodecsTest, DeflatersWriteTheirOwnHeadersAndInflatersReadThemBack) {
    const std::string big = randomBytes(40000, 3);  // more than two output chunks
    const std::string zeros(1 << 20, '\0');       // expands far beyond 1.5 × its stream
    for (const std::string* input : {&big, &zeros}) {
        const auto gz = Utility::gzipDeflate(*input);
        const auto zl = Utility::zlibDeflate(*input);
        ASSERT_TRUE(gz && zl);
        EXPECT_EQ((*gz)[0], 0x1F);
        EXPECT_EQ((*zl)[0], 0x78);  // zlib header, 32 K window
        EXPECT_EQ(str(*Utility::gzipInflate(str(*gz))), *input);
        EXPECT_EQ(str(*Utility::gzipInflate(str(*zl))), *input);
        EXPECT_EQ(str(*Utility::uncompressZippedData(str(*zl))), *input);
        EXPECT_EQ(str(*Utility::zlibInflate(str(*zl))), *input);
        // zlibInflate reads the zlib wrapper only.
        EXPECT_EQ(Utility::zlibInflate(str(*gz)), std::nullopt);
    }
    // Empty buffers pass through every one of them unchanged.
    for (auto fn : {&Utility::gzipDeflate, &Utility::zlibDeflate, &Utility::gzipInflate, &Utility::zlibInflate,
                    &Utility::uncompressZippedData}) {
        const auto out = fn("");
        ASSERT_TRUE(out);
        EXPECT_TRUE(out->empty());
    }
}

// A stream of a few bytes starts with a buffer of a few bytes and grows by
// a few at a time: it must still reach its end, however far it expands.
TEST(CodecsTest, TinyStreamsInflateWholeHoweverFarTheyExpand) {
    struct Case {
        const char* name;
        std::string payload;
    };
    const Case cases[] = {
        {"one byte", "a"},
        {"hundreds of times its stream", std::string(12000, 'x')},
        {"a short text", "中文 text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string zl = str(*Utility::zlibDeflate(c.payload));
        const std::string gz = str(*Utility::gzipData(c.payload));
        EXPECT_EQ(str(*Utility::zlibInflate(zl)), c.payload);
        EXPECT_EQ(str(*Utility::gzipInflate(zl)), c.payload);
        EXPECT_EQ(str(*Utility::uncompressZippedData(gz)), c.payload);
    }
    // The zlib stream of no bytes (8 bytes long) inflates to an empty buffer.
    const std::string emptyStream("\x78\x9c\x03\x00\x00\x00\x00\x01", 8);
    const auto empty = Utility::zlibInflate(emptyStream);
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->empty());
    // Inputs too short to be a stream end without a result.
    for (const std::string& junk : {std::string("\x78"), std::string("\x78\x9c"), std::string("\x1f\x8b\x08")}) {
        EXPECT_EQ(Utility::uncompressZippedData(junk), std::nullopt) << junk.size();
    }
}

TEST(CodecsTest, InflatingAnIncompleteOrDamagedStreamGivesNothingRatherThanPart) {
    const std::string text(2000, 'q');
    const std::string zipped = str(*Utility::gzipData(text + "tail"));
    EXPECT_EQ(Utility::uncompressZippedData(zipped.substr(0, zipped.size() - 4)), std::nullopt);  // no length
    EXPECT_EQ(Utility::uncompressZippedData(zipped.substr(0, zipped.size() / 2)), std::nullopt);
    EXPECT_EQ(Utility::gzipInflate(zipped.substr(0, zipped.size() - 1)), std::nullopt);
    std::string damaged = zipped;
    damaged[damaged.size() - 6] ^= 0x55;  // the checksum no longer matches
    EXPECT_EQ(Utility::uncompressZippedData(damaged), std::nullopt);
    EXPECT_EQ(Utility::uncompressZippedData("not compressed at all"), std::nullopt);
}

// Zeros compress a thousandfold: before the limit a 65 KB stream inflated to
// whatever it held, growing its buffer by half the input at a time.
TEST(CodecsTest, StreamsInflatingPastTheReplyLimitGiveNothing) {
    struct Case {
        const char* name;
        std::uint64_t limit;
        std::size_t inflatedSize;
        bool accepted;
    };
    constexpr std::uint64_t kSmallLimit = 1 << 20;
    const std::uint64_t kDefault = net::NetworkSettings::kDefaultMaximumReplySize;
    const Case cases[] = {
        {"one byte past the default of 64 MB", kDefault, kDefault + 1, false},
        {"one byte past a limit of 1 MB", kSmallLimit, kSmallLimit + 1, false},
        {"exactly at a limit of 1 MB", kSmallLimit, kSmallLimit, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        net::NetworkSettings::setMaximumReplySize(c.limit);
        const std::string zeros(c.inflatedSize, '\0');
        const std::string gz = str(*Utility::gzipDeflate(zeros));
        const std::string zl = str(*Utility::zlibDeflate(zeros));
        EXPECT_LT(gz.size(), zeros.size() / 500);
        for (const auto& inflated :
             {Utility::uncompressZippedData(gz), Utility::gzipInflate(zl), Utility::zlibInflate(zl)}) {
            EXPECT_EQ(inflated.has_value(), c.accepted);
            EXPECT_EQ(inflated.value_or(base::Data()).size(), c.accepted ? zeros.size() : 0u);
        }
    }
    net::NetworkSettings::setMaximumReplySize(kDefault);
}

TEST(CodecsTest, ObfuscateFlipsOddUnitsOnlyAndUndoesItself) {
    EXPECT_EQ(Utility::obfuscate("", "3"), "");
    EXPECT_EQ(Utility::obfuscate("A", "3"), "A");
    EXPECT_EQ(Utility::obfuscate("ABCD", "1"), "ACCE");
    EXPECT_EQ(Utility::obfuscate("ABCD", "0"), "ABCD");
    // The key's leading integer counts, as the platform's intValue reads it.
    EXPECT_EQ(Utility::obfuscate("ABCD", "1x"), "ACCE");

    const std::string base64 = Utility::encodeBase64String(R"({"lat":"38.9","lon":"121.6"})");
    for (const char* key : {"1", "5", "7", "9"}) {
        const std::string scrambled = Utility::obfuscate(base64, key);
        EXPECT_NE(scrambled, base64);
        EXPECT_EQ(Utility::obfuscate(scrambled, key), base64);
    }
}

TEST(CodecsTest, TheScrambledGzipPipelineRoundTrips) {
    const std::string json = R"({"method":"getInverseGeocoding","cn":"中国"})";
    const auto body = Utility::gzipData(Utility::obfuscate(Utility::encodeBase64String(json), "7"));
    ASSERT_TRUE(body);
    const auto text = Utility::toUTF8String(str(*Utility::uncompressZippedData(str(*body))));
    ASSERT_TRUE(text);
    EXPECT_EQ(Utility::decodeBase64String(Utility::obfuscate(*text, "7")), json);
}

TEST(CodecsTest, BytesReadAsTextOnlyWhenValidInTheEncoding) {
    EXPECT_EQ(Utility::toUTF8String("中文"), "中文");
    EXPECT_EQ(Utility::toUTF8String("\xFF"), std::nullopt);
    EXPECT_EQ(Utility::toASCIIString("plain"), "plain");
    EXPECT_EQ(Utility::toASCIIString("中"), std::nullopt);
    EXPECT_EQ(Utility::toStringWithEncoding("\xD6\xD0", fnd::StringEncoding::GBK), "中");
}
