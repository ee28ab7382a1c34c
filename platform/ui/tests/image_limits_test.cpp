#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/ui/image/Image.h"

namespace ui {
namespace {

void appendBigEndian(std::string& bytes, std::uint32_t value, int width) {
    for (int i = width - 1; i >= 0; --i) bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

void appendLittleEndian16(std::string& bytes, std::uint32_t value) {
    bytes.push_back(static_cast<char>(value & 0xFF));
    bytes.push_back(static_cast<char>((value >> 8) & 0xFF));
}

std::uint32_t crc32(std::string_view bytes) {
    std::uint32_t crc = 0xFFFFFFFF;
    for (unsigned char byte : bytes) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320 & (0 - (crc & 1)));
    }
    return ~crc;
}

void appendPngChunk(std::string& png, std::string_view type, std::string_view data) {
    appendBigEndian(png, static_cast<std::uint32_t>(data.size()), 4);
    const std::string typed = std::string(type) + std::string(data);
    png += typed;
    appendBigEndian(png, crc32(typed), 4);
}

// An RGBA PNG whose header declares width × height and whose data is
// `rows` (filter bytes and pixels) in one stored deflate block: 69 bytes
// for a single byte of rows.
std::string pngDeclaring(std::uint32_t width, std::uint32_t height, std::string_view rows) {
    std::string png = "\x89PNG\r\n\x1a\n";
    std::string header;
    appendBigEndian(header, width, 4);
    appendBigEndian(header, height, 4);
    header += std::string("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA, no interlace
    appendPngChunk(png, "IHDR", header);
    std::string zlib = "\x78\x01\x01";  // zlib header, one final stored block
    appendLittleEndian16(zlib, static_cast<std::uint32_t>(rows.size()));
    appendLittleEndian16(zlib, ~static_cast<std::uint32_t>(rows.size()) & 0xFFFF);
    zlib += rows;
    std::uint32_t a = 1, b = 0;  // Adler-32
    for (unsigned char byte : rows) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    appendBigEndian(zlib, (b << 16) | a, 4);
    appendPngChunk(png, "IDAT", zlib);
    appendPngChunk(png, "IEND", "");
    return png;
}

// A grey baseline JPEG of 141 bytes whose frame header declares width ×
// height: one quantisation table, one-code Huffman tables (a zero DC step,
// then end of block) and one byte of scan data, enough for 16 × 16.
std::string jpegDeclaring(std::uint32_t width, std::uint32_t height) {
    std::string jpeg("\xFF\xD8", 2);
    jpeg += std::string("\xFF\xDB\x00\x43\x00", 5) + std::string(64, '\x01');
    jpeg += std::string("\xFF\xC0\x00\x0B\x08", 5);
    appendBigEndian(jpeg, height, 2);
    appendBigEndian(jpeg, width, 2);
    jpeg += std::string("\x01\x01\x11\x00", 4);
    for (char tableClass : {'\x00', '\x10'}) {
        jpeg += std::string("\xFF\xC4\x00\x14", 4) + tableClass;
        jpeg += '\x01' + std::string(15, '\x00') + '\x00';
    }
    jpeg += std::string("\xFF\xDA\x00\x08\x01\x01\x00\x00\x3F\x00", 10);
    jpeg += std::string("\x00\xFF\xD9", 3);
    return jpeg;
}

// A 35-byte GIF: a logical screen of screenWidth × screenHeight with a
// two-colour table, and one frame of frameWidth × frameHeight whose data is
// a single black pixel.
std::string gifDeclaring(std::uint32_t screenWidth, std::uint32_t screenHeight, std::uint32_t frameWidth,
                         std::uint32_t frameHeight) {
    std::string gif = "GIF89a";
    appendLittleEndian16(gif, screenWidth);
    appendLittleEndian16(gif, screenHeight);
    gif += std::string("\x80\x00\x00", 3);
    gif += std::string("\x00\x00\x00\xFF\xFF\xFF", 6);
    gif += std::string("\x2C\x00\x00\x00\x00", 5);
    appendLittleEndian16(gif, frameWidth);
    appendLittleEndian16(gif, frameHeight);
    gif += std::string("\x00\x02\x02\x44\x01\x00\x3B", 7);
    return gif;
}

// Before the decoders checked the declared size, the JPEG asked for 12.7 GB
// and wrote through the null pointer it got, the GIFs died of bad_alloc and
// the PNG cost 1.6 GB and seconds before it failed on its missing rows. Now
// each is refused from its header, and the same bytes at a small size
// decode.
TEST(ImageLimitsTest, ImagesDeclaringMoreThanTheLimitFailFromTheirHeaderWhileTheSameBytesSmallDecode) {
    struct Case {
        const char* name;
        std::string bytes;
        ImageFormat format;
        const char* refusal;  // nullptr: decodes
    };
    const Case cases[] = {
        {"JPEG of 65000 × 65000", jpegDeclaring(65000, 65000), ImageFormat::Jpeg,
         "JPEG: 65000 × 65000 pixels, more than the 8192 × 8192 allowed"},
        {"JPEG of 16 × 16", jpegDeclaring(16, 16), ImageFormat::Jpeg, nullptr},
        {"GIF screen of 65535 × 65535", gifDeclaring(65535, 65535, 1, 1), ImageFormat::Gif,
         "GIF: 65535 × 65535 pixels, more than the 8192 × 8192 allowed"},
        {"GIF frame of 65535 × 65535", gifDeclaring(1, 1, 65535, 65535), ImageFormat::Gif,
         "GIF: 65535 × 65535 pixels, more than the 8192 × 8192 allowed"},
        {"GIF of 1 × 1", gifDeclaring(1, 1, 1, 1), ImageFormat::Gif, nullptr},
        {"PNG of 20000 × 20000", pngDeclaring(20000, 20000, std::string(1, '\0')), ImageFormat::Png,
         "PNG: 20000 × 20000 pixels, more than the 8192 × 8192 allowed"},
        {"PNG of 1 × 1", pngDeclaring(1, 1, std::string("\x00\x10\x20\x30\xFF", 5)), ImageFormat::Png, nullptr},
    };
    EXPECT_EQ(cases[0].bytes.size(), 141u);
    EXPECT_EQ(cases[2].bytes.size(), 35u);
    EXPECT_EQ(cases[5].bytes.size(), 69u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ImageDecodeResult result = Image::decode(c.bytes);
        if (c.refusal == nullptr) {
            ASSERT_TRUE(result.image) << (result.error ? result.error->message : "");
            EXPECT_EQ(result.image->sourceFormat(), c.format);
            continue;
        }
        EXPECT_FALSE(result.image);
        ASSERT_TRUE(result.error);
        EXPECT_EQ(result.error->format, c.format);
        EXPECT_EQ(result.error->message, c.refusal);
    }
}

}  // namespace
}  // namespace ui
