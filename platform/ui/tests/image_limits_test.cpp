#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ui/image/Image.h"
#include "platform/ui/internal/ImageCodec.h"
#include "platform/ui/tests/HeapGrowth.h"
#include "platform/ui/tests/PictureFiles.h"

namespace ui {
namespace {

using namespace picture_files;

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

constexpr std::uint64_t kMiB = 1 << 20;

// Files of a few dozen bytes that declare 8192 × 8192 used to cost 256 MiB
// of pixels each (and a progressive JPEG as much again in coefficients),
// and seconds of decoding. Now the baseline JPEG comes at a quarter of its
// size, within the decoded limit; the progressive one, the GIF and the PNG
// are refused before a frame is made; and so are a PNG and a GIF within
// the limit whose bytes cannot hold the pixels they declare.
TEST(ImageLimitsTest, PictureBombsAreRefusedOrDownscaledWithinBoundedMemory) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* refusal;  // nullptr: decodes, within the decoded limit
    };
    const Case cases[] = {
        {"baseline JPEG of 8192 × 8192", jpegDeclaring(8192, 8192), nullptr},
        {"progressive JPEG of 8192 × 8192", progressiveJpegDeclaring(8192, 8192),
         "JPEG: a progressive 8192 × 8192 picture needs 128 MiB to decode, more than the 64 MiB allowed"},
        {"GIF of 8192 × 8192", gifDeclaring(8192, 8192, 8192, 8192),
         "GIF: 8192 × 8192 pixels, more than the 8388608 pixels allowed"},
        {"PNG of 8192 × 8192", pngDeclaring(8192, 8192, std::string(1, '\0')),
         "PNG: 8192 × 8192 pixels, more than the 8388608 pixels allowed"},
        {"PNG of 2000 × 2000 in 69 bytes", pngDeclaring(2000, 2000, std::string(1, '\0')),
         "PNG: 69 bytes cannot hold 2000 × 2000 pixels"},
        {"GIF of 2000 × 2000 with one pixel of data", gifDeclaring(2000, 2000, 2000, 2000), "GIF:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_LT(c.bytes.size(), 200u);
        ImageDecodeResult result;
        const auto growth = heap_growth::during([&] { result = Image::decode(c.bytes); });
        if (c.refusal == nullptr) {
            ASSERT_TRUE(result.image) << (result.error ? result.error->message : "");
            EXPECT_EQ(result.image->pixelWidth(), 2048);
            EXPECT_EQ(result.image->pixelHeight(), 2048);
            if (growth) {
                EXPECT_LE(*growth, kMaxDecodedPixels * 4 + 8 * kMiB);
            }
        } else {
            EXPECT_FALSE(result.image);
            ASSERT_TRUE(result.error);
            EXPECT_EQ(result.error->message.rfind(c.refusal, 0), 0u) << result.error->message;
            if (growth) {
                EXPECT_LT(*growth, 1 * kMiB) << "a frame was made for pixels that are not there";
            }
        }
    }
}

// What an ordinary picture decodes to does not change with the limits: a
// JPEG just within them comes at full size, one just over at half.
TEST(ImageLimitsTest, AJpegOverTheDecodedLimitComesAtTheLargestScaleThatFits) {
    const ImageDecodeResult within = Image::decode(jpegDeclaring(4096, 2048));
    ASSERT_TRUE(within.image) << within.error->message;
    EXPECT_EQ(within.image->pixelWidth(), 4096);
    EXPECT_EQ(within.image->pixelHeight(), 2048);
    const ImageDecodeResult over = Image::decode(jpegDeclaring(4096, 2056));
    ASSERT_TRUE(over.image) << over.error->message;
    EXPECT_EQ(over.image->pixelWidth(), 2048);
    EXPECT_EQ(over.image->pixelHeight(), 1028);
}

// A view that draws a large picture small gets one with just the pixels it
// shows: each the average of those it replaces (premultiplied, so a pixel
// half transparent averages with its neighbour by weight), the proportions
// and the size in points kept.
TEST(ImageScalingTest, ScalingDownAveragesTheCoveredPixelsAndKeepsTheSizeInPoints) {
    PixelBuffer pixels(4, 2);
    const std::uint32_t red = codec::premultiply(255, 0, 0, 255);
    const std::uint32_t blue = codec::premultiply(0, 0, 255, 255);
    const std::uint32_t clear = 0;
    for (int y = 0; y < 2; ++y) {
        pixels.pixels[static_cast<std::size_t>(y) * 4 + 0] = red;
        pixels.pixels[static_cast<std::size_t>(y) * 4 + 1] = red;
        pixels.pixels[static_cast<std::size_t>(y) * 4 + 2] = blue;
        pixels.pixels[static_cast<std::size_t>(y) * 4 + 3] = clear;
    }
    const ImagePtr image = Image::imageWithPixels(std::move(pixels), 2);  // 2 × 1 points

    // To cover 1 × 1 pixels with the proportions kept: 2 × 1.
    const ImagePtr smaller = image->scaledDownToCover(1, 1);
    EXPECT_EQ(smaller->pixelWidth(), 2);
    EXPECT_EQ(smaller->pixelHeight(), 1);
    EXPECT_EQ(smaller->size(), image->size());
    EXPECT_EQ(smaller->pixelAt(0, 0), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(smaller->pixelAt(1, 0), (Rgba{0, 0, 255, 128}));

    // A picture with no more pixels than asked for keeps them.
    EXPECT_EQ(&image->scaledDownToCover(4, 2)->pixels(), &image->pixels());
    EXPECT_EQ(&image->scaledDownToCover(8, 8)->pixels(), &image->pixels());
}

}  // namespace
}  // namespace ui
