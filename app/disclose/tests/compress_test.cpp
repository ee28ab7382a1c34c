// The tip-off forms' picture reduction: the longer side brought to 960
// points, and the JPEG quality that brings a picture near 50,000 bytes.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>

#include "app/disclose/posting/DiscloseCompress.h"

namespace {

// A picture of noise: its JPEG form stays large at any quality near 1.
ui::ImagePtr noisyPicture(int side) {
    ui::PixelBuffer buffer(side, side);
    // The fixed seed gives the same pixels on every run, and so the same picture to compress.
    std::mt19937 random(7);
    // Only the lower 24 bits vary; the top byte is ff in every pixel.
    for (auto& pixel : buffer.pixels) pixel = 0xff000000u | (random() & 0x00ffffffu);
    return ui::Image::imageWithPixels(std::move(buffer));
}

TEST(DiscloseCompressTest, APictureIsReducedUntilItsLongerSideIs960Points) {
    struct Case {
        int width, height;
        double expectedWidth, expectedHeight;
    };
    // One scale serves both sides: 1920 by 960 is halved, and 600 by 2400 is scaled by 0.4 to 240
    // by 960. A picture without width comes back at its own size although its height is over 960.
    const Case cases[] = {{960, 400, 960, 400}, {1920, 960, 960, 480}, {600, 2400, 240, 960}, {0, 4000, 0, 4000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        auto picture = c.width > 0 ? ui::Image::filled(c.width, c.height, ui::Color::redColor())
                                   : ui::ImagePtr(ui::Image::imageWithPixels(ui::PixelBuffer(0, c.height)));
        auto reduced = disclose_compress::compressedImage(picture);
        ASSERT_TRUE(reduced);
        EXPECT_DOUBLE_EQ(reduced->size().width, c.expectedWidth);
        EXPECT_DOUBLE_EQ(reduced->size().height, c.expectedHeight);
    }
}

TEST(DiscloseCompressTest, TheQualityBringsALargePictureNearFiftyThousandBytesAndKeepsASmallOneWhole) {
    auto small = ui::Image::filled(40, 40, ui::Color::blueColor());
    EXPECT_EQ(disclose_compress::compressionQuality(*small), 1.0);
    EXPECT_EQ(disclose_compress::compressedData(*small), small->jpegRepresentation(1.0));

    auto large = noisyPicture(400);
    const auto whole = large->jpegRepresentation(1.0);
    ASSERT_TRUE(whole);
    ASSERT_GT(whole->size(), 50000u);
    const double quality = disclose_compress::compressionQuality(*large);
    // The quality is one minus the share that 50,000 bytes make of the full size: 200,000 bytes
    // give 0.75, while 62,500 give only 0.2. The nearer the picture is to the limit, the lower its
    // quality.
    EXPECT_DOUBLE_EQ(quality, 1.0 - 50000.0 / static_cast<double>(whole->size()));
    const auto compressed = disclose_compress::compressedData(*large);
    ASSERT_TRUE(compressed);
    EXPECT_EQ(compressed, large->jpegRepresentation(quality));
    EXPECT_LT(compressed->size(), whole->size());
}

TEST(DiscloseCompressTest, AQualityOutsideZeroToOneGivesNoData) {
    auto picture = ui::Image::filled(10, 10, ui::Color::greenColor());
    // Both ends of the range are allowed, as the checks below show; only values beyond them give
    // no data.
    for (double quality : {-0.1, 1.5}) EXPECT_FALSE(disclose_compress::compressedData(*picture, quality)) << quality;
    EXPECT_TRUE(disclose_compress::compressedData(*picture, 0.0));
    EXPECT_TRUE(disclose_compress::compressedData(*picture, 1.0));
}

}  // namespace
