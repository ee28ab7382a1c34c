/*
 * Follows images from lookup by name through decoding and encoding to stretching, offscreen
 * contexts and drawing on a canvas, mostly by reading single pixels back. The lookup and context
 * tests rely on the fixture's screen having scale 2, so sizes in points are half the pixel counts
 * there. Named images and the names that were not found are kept in state shared by the whole
 * process, which is why the test of missing names clears its list before and after.
 */
#include <cmath>

#include "platform/ui/canvas/Canvas.h"
#include "platform/ui/canvas/ImageContext.h"
#include "platform/ui/canvas/Path.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/tests/UiTest.h"

namespace ui {
namespace {

using ImageTest = test::UiTest;

TEST_F(ImageTest, NamedLookupPrefersTheVariantOfTheScreenScale) {
    auto image = Image::imageNamed("Home_Back_ButImage");
    ASSERT_TRUE(image);
    EXPECT_EQ(image->scale(), 2);
    EXPECT_EQ(image->pixelWidth(), 40);
    EXPECT_EQ(image->size(), Size(20, 10));
    // The 2x file is blue and the 1x file red, so one pixel tells which variant was loaded.
    EXPECT_EQ(image->pixelAt(0, 0), (Rgba{0, 0, 255, 255}));
    EXPECT_EQ(image->name(), "Home_Back_ButImage");
    // Image pointers compare by address, so this holds only if both calls return the same object.
    EXPECT_EQ(Image::imageNamed("Home_Back_ButImage.png"), Image::imageNamed("Home_Back_ButImage.png"));  // cached

    // "%@On" highlighted names exist only at 1x: the 1x file serves a 2x screen.
    auto on = Image::imageNamed("Home_Back_ButImageOn");
    ASSERT_TRUE(on);
    EXPECT_EQ(on->scale(), 1);
    EXPECT_EQ(on->size(), Size(20, 10));

    // Changes the screen scale until the end of the test. The same name was already loaded at 2x,
    // so the lookup must take the scale into account and not hand back that earlier image.
    ScopedDeviceProfile oneX(DeviceProfile::iPhone4Inch().withScale(1));
    auto plain = Image::imageNamed("Home_Back_ButImage");
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->scale(), 1);
    EXPECT_EQ(plain->pixelAt(0, 0), (Rgba{255, 0, 0, 255}));
}

TEST_F(ImageTest, MissingOrDamagedImagesGiveNothingAndAreNoted) {
    // The list is compared as a whole below, so names missed by earlier tests must not be in it.
    Image::clearMissingNames();
    EXPECT_EQ(Image::imageNamed("NoSuchImage"), nullptr);
    EXPECT_EQ(Image::imageNamed(""), nullptr);
    // Captured around the damaged file only: its failure has to be reported on stderr with the
    // file's name.
    testing::internal::CaptureStderr();
    EXPECT_EQ(Image::imageNamed("damaged.png"), nullptr);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("damaged.png"), std::string::npos);
    EXPECT_NE(Image::imageNamed("Home_Back_ButImage"), nullptr);
    EXPECT_EQ(Image::imageNamed("NoSuchImage"), nullptr);  // asked twice, noted once
    // Dropping the cached images must leave the list of missing names as it is.
    Image::clearNamedCache();
    EXPECT_EQ(Image::missingNames(), (std::vector<std::string>{"NoSuchImage", "damaged.png"}));
    Image::clearMissingNames();
    EXPECT_TRUE(Image::missingNames().empty());
    ImageDecodeResult bad = Image::decode("not an image at all");
    EXPECT_EQ(bad.image, nullptr);
    ASSERT_TRUE(bad.error);
    EXPECT_EQ(bad.error->format, ImageFormat::Unknown);
    // The length is given because the data contains a zero byte, where a plain C string would end.
    // The first bytes are enough to recognise a JPEG, so the error names that format although the
    // picture breaks off.
    ImageDecodeResult truncated = Image::decode(std::string("\xFF\xD8\xFF\xE0\x00\x10JFIF", 10));
    ASSERT_TRUE(truncated.error);
    EXPECT_EQ(truncated.error->format, ImageFormat::Jpeg);
}

TEST_F(ImageTest, PngKeepsAlphaAndJpegAndGifDecode) {
    auto translucent = Image::imageNamed("translucent.png");
    ASSERT_TRUE(translucent);
    Rgba p = translucent->pixelAt(0, 0);
    EXPECT_EQ(p.a, 128);
    // Colours are stored multiplied by alpha, which loses precision: 10 × 128 / 255 is kept as 5,
    // and 5 × 255 / 128 comes back close to 10.
    EXPECT_NEAR(p.r, 10, 1);
    auto again = Image::imageWithData(*translucent->pngRepresentation());
    ASSERT_TRUE(again);
    EXPECT_EQ(again->pixelAt(0, 0).a, 128);
    EXPECT_TRUE(again->hasAlpha());

    auto orange = Image::filled(8, 6, Color::rgb255(200, 100, 50));
    auto jpeg = orange->jpegRepresentation(0.5);
    ASSERT_TRUE(jpeg);
    auto decoded = Image::imageWithData(*jpeg);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->sourceFormat(), ImageFormat::Jpeg);
    EXPECT_EQ(decoded->size(), Size(8, 6));
    // JPEG is lossy, so the colour may be a few steps off.
    EXPECT_NEAR(decoded->pixelAt(3, 3).r, 200, 6);
    EXPECT_LT(orange->jpegRepresentation(0.3)->size(), orange->jpegRepresentation(1.0)->size());

    auto gif = Image::imageNamed("loginviewlogo.gif");
    ASSERT_TRUE(gif);
    EXPECT_EQ(gif->sourceFormat(), ImageFormat::Gif);
    EXPECT_EQ(gif->pixelAt(0, 0), (Rgba{255, 0, 0, 255}));
}

TEST_F(ImageTest, StretchableImagesKeepTheirCapsWhenDrawn) {
    // 10×4 pixels: a red left column, blue elsewhere.
    PixelBuffer px(10, 4);
    // Pixels are 32-bit words with alpha in the top byte, then red, green and blue: 0xFFFF0000 is
    // opaque red.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 10; ++x) px.pixels[y * 10 + x] = x == 0 ? 0xFFFF0000u : 0xFF0000FFu;
    auto image = Image::imageWithPixels(px)->stretchableImage(1, 0);
    // One column after the left cap stretches and the rest becomes the right cap: 10 - 1 - 1 = 8.
    // A top cap of 0 means no caps vertically.
    EXPECT_EQ(image->capInsets(), EdgeInsets(0, 1, 0, 8));
    EXPECT_TRUE(image->isResizable());
    auto canvas = Canvas::create(Size(40, 4));
    // At 40 wide the caps keep 1 and 8 columns and the middle one fills the other 31. Plain
    // scaling by four would make the red four columns wide and turn column 2 red.
    canvas->drawImage(*image, Rect(0, 0, 40, 4));
    EXPECT_EQ(canvas->pixelAt(0, 2), (Rgba{255, 0, 0, 255}));  // cap stays one column
    EXPECT_EQ(canvas->pixelAt(2, 2), (Rgba{0, 0, 255, 255}));
    EXPECT_EQ(canvas->pixelAt(39, 2), (Rgba{0, 0, 255, 255}));
}

TEST_F(ImageTest, ImageContextsDrawAtTheirScaleAndReturnImages) {
    // A scale of 0 takes the scale of the screen, so 10 points become 20 pixels.
    beginImageContextWithOptions(Size(10, 10), Opacity::Transparent, 0);
    Canvas* canvas = currentContext();
    ASSERT_NE(canvas, nullptr);
    canvas->setFillColor(Color::redColor());
    canvas->fillRect(Rect(0, 0, 5, 10));
    // Must come before endImageContext(): with no current context the same call gives null, as the
    // last check shows.
    auto image = imageFromCurrentImageContext();
    endImageContext();
    EXPECT_EQ(currentContext(), nullptr);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->scale(), 2);
    EXPECT_EQ(image->pixelWidth(), 20);
    // 5 points at scale 2 fill pixel columns 0 to 9, so column 10 is the first clear one.
    EXPECT_EQ(image->pixelAt(9, 5), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(image->pixelAt(10, 5).a, 0);
    EXPECT_EQ(imageFromCurrentImageContext(), nullptr);
}

TEST_F(ImageTest, CanvasPathsArcsAndFlippedImagesDrawWhereThePlatformDoes) {
    auto canvas = Canvas::createBitmap(20, 20);
    // Even-odd: a ring, the hole stays empty.
    canvas->beginPath();
    canvas->addRect(Rect(0, 0, 20, 20));
    // A point inside both rectangles is enclosed twice, an even number, and stays empty; (1, 1) is
    // enclosed once and is filled.
    canvas->addRect(Rect(5, 5, 10, 10));
    canvas->setFillColor(Color::blackColor());
    canvas->eoFillPath();
    EXPECT_EQ(canvas->pixelAt(1, 1).a, 255);
    EXPECT_EQ(canvas->pixelAt(10, 10).a, 0);

    // Clockwise 0 from 0 to π/2 sweeps downwards on screen (y grows).
    auto arc = Canvas::createBitmap(20, 20);
    arc->setFillColor(Color::redColor());
    // Starting at the centre makes the filled shape a quarter of a pie: out to the start of the
    // arc, along it and back.
    arc->moveToPoint(10, 10);
    arc->addArc(10, 10, 9, 0, M_PI / 2, 0);
    arc->closePath();
    arc->fillPath();
    // 5 right of and 4 below the centre, about 6.4 away and so within the radius of 9. The next
    // point lies above the centre, where a sweep the other way would have painted.
    EXPECT_EQ(arc->pixelAt(15, 14).a, 255);
    EXPECT_EQ(arc->pixelAt(15, 5).a, 0);

    // CGContextDrawImage comes out upside down in the top-left space.
    PixelBuffer px(1, 2);
    px.pixels = {0xFFFF0000u, 0xFF0000FFu};  // red on top, blue below
    auto image = Image::imageWithPixels(px);
    auto flipped = Canvas::createBitmap(1, 2);
    // Without interpolation the two rows cannot blend, so the colours can be compared exactly.
    flipped->setInterpolationQuality(InterpolationQuality::None);
    flipped->drawCGImage(Rect(0, 0, 1, 2), *image);
    EXPECT_EQ(flipped->pixelAt(0, 0), (Rgba{0, 0, 255, 255}));
    // Paints over the same canvas. The opaque pixels replace the flipped ones, and this call keeps
    // the picture upright.
    flipped->drawImage(*image, Rect(0, 0, 1, 2));
    EXPECT_EQ(flipped->pixelAt(0, 0), (Rgba{255, 0, 0, 255}));
}

TEST_F(ImageTest, TextDrawsInsideTheMeasuredBox) {
    auto canvas = Canvas::create(Size(100, 30));
    Size used = canvas->drawText("Quvi", Rect(0, 0, 100, 30), Font::systemFontOfSize(20), Color::blackColor());
    // Drawing and measuring must agree, since layout reserves space from the measured size.
    EXPECT_EQ(used, TextMetrics::sizeWithFont("Quvi", Font::systemFontOfSize(20)));
    int inked = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 100; ++x) inked += canvas->pixelAt(x, y).a > 0;
    // A low bar that shows glyphs were drawn without fixing their exact shapes, which depend on
    // the font.
    EXPECT_GT(inked, 20);
    int outside = 0;
    // The text starts at x = 0 and should end well before column 70, so a pixel with any alpha
    // from there on has left its box.
    for (int y = 0; y < 30; ++y)
        for (int x = 70; x < 100; ++x) outside += canvas->pixelAt(x, y).a > 0;
    EXPECT_EQ(outside, 0);
}

}  // namespace
}  // namespace ui
