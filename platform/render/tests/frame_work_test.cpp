// What a kept screen renderer leaves out of a frame (views that later opaque
// views cover, pictures resampled the frame before) must never change a
// pixel: every frame here is compared with the same screen drawn whole.
#include <algorithm>
#include <cstdlib>
#include <memory>

#include "platform/render/Renderer.h"
#include "platform/render/tests/RenderFixture.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace render::testing {
namespace {

using FrameWorkTest = RenderTest;

// A view whose drawRect() counts how often it was drawn: what the renderer
// leaves out is never drawn.
class CountingView : public ui::View {
public:
    static std::shared_ptr<CountingView> create(const ui::Rect& frame) { return adopt(new CountingView(frame)); }
    bool drawsContent() const override { return true; }
    void drawRect(ui::Canvas& canvas, const ui::Rect& rect) override {
        ++draws;
        canvas.setFillColor(ui::Color::greenColor());
        canvas.fillRect(rect.insetBy(4, 4));
    }
    int draws = 0;

private:
    explicit CountingView(const ui::Rect& frame) : View(frame) {}
};

// A picture with detail in every pixel, so any resampling difference shows.
ui::ImagePtr detailedPicture(int width, int height, int seed) {
    ui::PixelBuffer pixels(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const auto r = static_cast<std::uint32_t>((x * 255 / width + seed * 37) & 0xFF);
            const auto g = static_cast<std::uint32_t>((y * 255 / height + seed * 91) & 0xFF);
            const auto b = static_cast<std::uint32_t>(((x ^ y) * 7 + seed) & 0xFF);
            pixels.pixels[static_cast<std::size_t>(y) * width + x] = 0xFF000000u | (r << 16) | (g << 8) | b;
        }
    }
    return ui::Image::imageWithPixels(std::move(pixels));
}

// The window drawn whole, through a one-off painter that leaves nothing out.
std::vector<std::uint32_t> drawnWhole(ui::Window& window) { return renderView(window, 2)->pixels().pixels; }

std::vector<std::uint32_t> pixelsOf(ui::Canvas& canvas) { return canvas.makeImage()->pixels().pixels; }

// Equal, or how many pixels differ, by how much at most, and the first (at
// scale 2 on the 640-pixel-wide screen).
::testing::AssertionResult samePixels(const std::vector<std::uint32_t>& frame,
                                      const std::vector<std::uint32_t>& whole) {
    if (frame.size() != whole.size()) return ::testing::AssertionFailure() << "sizes differ";
    std::size_t differing = 0, first = 0;
    int most = 0;
    for (std::size_t i = 0; i < frame.size(); ++i) {
        if (frame[i] == whole[i]) continue;
        if (differing++ == 0) first = i;
        for (int shift : {0, 8, 16, 24}) {
            const int a = static_cast<int>((frame[i] >> shift) & 0xFF), b = static_cast<int>((whole[i] >> shift) & 0xFF);
            most = std::max(most, std::abs(a - b));
        }
    }
    if (differing == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << differing << " pixels differ, by up to " << most << ", the first at ("
                                         << first % 640 << ", " << first / 640 << ")";
}

TEST_F(FrameWorkTest, CoveredViewsAreLeftOutWhileEverythingThatShowsThroughStays) {
    auto window = makeWindow();
    // A page under the page on top: its label, picture and drawn view.
    auto under = coloured(ui::Rect(0, 0, 320, 568), ui::Color::rgb255(240, 240, 240));
    auto label = ui::Label::create(ui::Rect(10, 300, 300, 30));
    label->setText("城市服务 under the page");
    under->addSubview(label);
    auto counted = CountingView::create(ui::Rect(20, 400, 100, 100));
    under->addSubview(counted);
    auto picture = ui::ImageView::create(ui::Rect(150, 400, 120, 80));
    picture->setImage(detailedPicture(90, 60, 1));
    under->addSubview(picture);
    // A translucent view whose subview reaches past its bounds.
    auto faded = coloured(ui::Rect(30, 120, 100, 40), ui::Color::redColor());
    faded->setAlpha(0.5);
    faded->addSubview(coloured(ui::Rect(60, 20, 100, 60), ui::Color::blueColor()));
    under->addSubview(faded);
    window->addSubview(under);
    // Over it: a half-transparent fill, a rounded card, a turned card and a
    // clipping view; none of them hides what lies under it.
    window->addSubview(coloured(ui::Rect(0, 100, 160, 100), ui::Color::blueColor().colorWithAlphaComponent(0.5)));
    auto rounded = coloured(ui::Rect(180, 100, 120, 100), ui::Color::whiteColor());
    rounded->layer().setCornerRadius(30);
    window->addSubview(rounded);
    auto turned = coloured(ui::Rect(200, 230, 80, 50), ui::Color::whiteColor());
    turned->setTransform(ui::AffineTransform::makeRotation(0.3));
    window->addSubview(turned);
    auto clipping = coloured(ui::Rect(10.25, 230.5, 100, 50), ui::Color::whiteColor());
    clipping->setClipsToBounds(true);
    clipping->addSubview(coloured(ui::Rect(50, 25, 100, 100), ui::Color::greenColor()));
    window->addSubview(clipping);
    // And an opaque top strip on fractional points: only its whole pixels hide.
    auto top = coloured(ui::Rect(0, 0, 320, 60.25), ui::Color::blackColor());
    window->addSubview(top);

    ScreenRenderer renderer({2, StatusBar::Hidden});
    EXPECT_TRUE(samePixels(pixelsOf(renderer.renderFrame()), drawnWhole(*window)));
    EXPECT_EQ(counted->draws, 2) << "drawn in both frames";

    // An opaque page over all of it: nothing under it is drawn; its
    // translucent child still shows the page, not the old pixels.
    auto cover = coloured(ui::Rect(0, 0, 320, 568), ui::Color::whiteColor());
    cover->addSubview(coloured(ui::Rect(0, 0, 320, 100), ui::Color::blackColor().colorWithAlphaComponent(0.3)));
    window->addSubview(cover);
    const int before = counted->draws;
    EXPECT_TRUE(samePixels(pixelsOf(renderer.renderFrame()), drawnWhole(*window)));
    EXPECT_EQ(counted->draws, before + 1) << "drawn whole once, never by the kept renderer";

    // Taken away again: the kept pixels of the last frame must not show.
    cover->removeFromSuperview();
    top->setFrame(ui::Rect(0, 0, 320, 20));
    EXPECT_TRUE(samePixels(pixelsOf(renderer.renderFrame()), drawnWhole(*window)));
    // With no window background and only part of the screen covered, the
    // black ground shows where nothing is drawn.
    window->setBackgroundColor(std::nullopt);
    under->setFrame(ui::Rect(0, 200, 320, 200));
    std::vector<std::uint32_t> frame = pixelsOf(renderer.renderFrame());
    EXPECT_EQ(frame, renderScreen({2, StatusBar::Hidden})->pixels().pixels);
    EXPECT_EQ(frame[static_cast<std::size_t>(150) * 640 + 600], 0xFF000000u);
}

// A picture drawn at another size than its pixels is kept resampled; drawn
// again (a row scrolled by whole pixels) it must come out as resampling it
// afresh would, and a new picture or a new size must not reuse the old one.
TEST_F(FrameWorkTest, AKeptResampledPictureDrawsAsAFreshOneAndFollowsItsImageAndSize) {
    auto window = makeWindow();
    struct Case {
        int pixelWidth, pixelHeight;  // of the picture
        ui::Rect frame;               // of its view, in points at scale 2
    };
    const Case cases[] = {
        {240, 160, ui::Rect(8, 3, 80, 64)},        // the news row's thumbnail
        {480, 320, ui::Rect(8, 73.5, 80, 64)},     // shrunk unevenly, on a half point
        {192, 128, ui::Rect(100, 3, 80, 64)},      // just below its size
        {100, 70, ui::Rect(100, 80, 150, 90)},     // enlarged
        {1920, 1280, ui::Rect(0, 200, 320, 213)},  // a large photo
    };
    std::vector<std::shared_ptr<ui::ImageView>> views;
    int seed = 0;
    for (const Case& c : cases) {
        auto view = ui::ImageView::create(c.frame);
        view->setImage(detailedPicture(c.pixelWidth, c.pixelHeight, ++seed));
        window->addSubview(view);
        views.push_back(view);
    }
    ScreenRenderer renderer({2, StatusBar::Hidden});
    EXPECT_TRUE(samePixels(pixelsOf(renderer.renderFrame()), drawnWhole(*window)));
    EXPECT_GT(renderer.renderFrame().keptScaledPictureBytes(), 0u);

    for (double by : {0.5, 1.0, 7.5, -3.0}) {
        for (auto& view : views) view->setFrame(view->frame().offsetBy(0, by));
        EXPECT_TRUE(samePixels(pixelsOf(renderer.renderFrame()), drawnWhole(*window))) << "moved by " << by;
    }
    views[0]->setImage(detailedPicture(240, 160, 99));
    EXPECT_TRUE(samePixels(pixelsOf(renderer.renderFrame()), drawnWhole(*window))) << "another picture of the same size";
    views[1]->setFrame(ui::Rect(8, 73.5, 90, 60));
    EXPECT_TRUE(samePixels(pixelsOf(renderer.renderFrame()), drawnWhole(*window))) << "the same picture at another size";
    views[2]->setAlpha(0.5);
    EXPECT_TRUE(samePixels(pixelsOf(renderer.renderFrame()), drawnWhole(*window))) << "faded";
}

// A picture's decoding job resamples it for its drawn size ahead; the kept
// renderer copies that and must show what resampling it itself would.
TEST_F(FrameWorkTest, APicturePreparedForItsDrawnSizeDrawsAsOneResampledByTheRenderer) {
    auto window = makeWindow();
    const ui::ImagePtr picture = detailedPicture(240, 160, 5);
    const ui::ImagePtr prepared = ui::Image::preparedForDrawing(picture, 160, 128);
    ASSERT_NE(prepared->preparedDrawing(160, 128), nullptr);
    EXPECT_EQ(prepared->preparedDrawing(160, 120), nullptr) << "only for the size it was made for";
    EXPECT_EQ(ui::Image::preparedForDrawing(picture, 150, 128), picture) << "a step pixman does not hold exactly";
    auto row = ui::ImageView::create(ui::Rect(8, 3, 80, 64));
    row->setImage(prepared);
    window->addSubview(row);
    ScreenRenderer renderer({2, StatusBar::Hidden});
    EXPECT_TRUE(samePixels(pixelsOf(renderer.renderFrame()), drawnWhole(*window)));
    row->setImage(picture);
    EXPECT_TRUE(samePixels(pixelsOf(renderer.renderFrame()), drawnWhole(*window)));
}

}  // namespace
}  // namespace render::testing
