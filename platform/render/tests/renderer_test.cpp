/*
 * Renders small view trees and checks single pixels, counts of ink or whole pixel arrays against
 * the platform's drawing rules. A typical test builds a window, calls renderScreen() or
 * renderView() and reads colours with pixelAtPoint(), which takes points and multiplies by the
 * image's scale, so positions read the same at scale 1 and 2. Two tests keep one ScreenRenderer
 * over several frames and demand that each frame equals a new render exactly. Hooks and
 * application state outlive a render, so a test that sets them either puts them back or relies on
 * the fixture's reset.
 */
#include "platform/render/Renderer.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/render/DrawContext.h"
#include "platform/render/tests/RenderFixture.h"
#include "platform/ui/alerts/AlertView.h"
#include "platform/ui/canvas/ImageContext.h"
#include "platform/ui/controls/PickerView.h"
#include "platform/ui/controls/SmallControls.h"
#include "platform/ui/controllers/Bars.h"
#include "platform/ui/table/TableViewCell.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace render::testing {
namespace {

using ScreenRenderTest = RenderTest;

TEST_F(ScreenRenderTest, AScreenRendersAtItsPointSizeTimesTheScaleAndTheDefaultIsTheScreensScale) {
    auto window = makeWindow();
    struct Case {
        double scale;
        int width, height;
    };
    // A scale of 0 stands for the screen's own, which is 2 on the fixture's device: 320×2 = 640
    // and 568×2 = 1136.
    for (Case c : {Case{1, 320, 568}, Case{2, 640, 1136}, Case{0, 640, 1136}}) {
        ui::ImagePtr image = renderScreen({c.scale, StatusBar::Hidden});
        EXPECT_EQ(image->pixelWidth(), c.width) << "scale " << c.scale;
        EXPECT_EQ(image->pixelHeight(), c.height) << "scale " << c.scale;
    }
}

TEST_F(ScreenRenderTest, ALandscapeStatusBarRunsAlongTheTurnedInterfacesTop) {
    auto window = makeWindow();
    window->setBackgroundColor(ui::Color::whiteColor());
    // The legacy black bar shows where the strip lies.
    ui::ScopedDeviceProfile legacy{ui::DeviceProfile::iPhone4Inch().withSystemVersion("6.1")};
    // The picture keeps its portrait shape, so a turned interface moves the strip to a side edge:
    // the right one for LandscapeRight, the left one for LandscapeLeft. Each outside point lies in
    // the strip of another case, so a bar that stayed where it was fails both checks.
    struct Case {
        ui::InterfaceOrientation orientation;
        ui::Point inStrip, outside;
    };
    for (const Case& c : {Case{ui::InterfaceOrientation::Portrait, {160, 10}, {310, 284}},
                          Case{ui::InterfaceOrientation::LandscapeRight, {310, 284}, {160, 10}},
                          Case{ui::InterfaceOrientation::LandscapeLeft, {10, 284}, {160, 10}}}) {
        ui::Application::shared().setStatusBarOrientation(c.orientation);
        ui::ImagePtr image = renderScreen({1});
        EXPECT_TRUE(near(pixelAtPoint(*image, c.inStrip.x, c.inStrip.y), ui::Rgba{0, 0, 0, 255}))
            << static_cast<int>(c.orientation);
        EXPECT_TRUE(near(pixelAtPoint(*image, c.outside.x, c.outside.y), ui::Rgba{255, 255, 255, 255}))
            << static_cast<int>(c.orientation);
    }
    // The orientation belongs to the shared application and is put back once the last picture is
    // taken.
    ui::Application::shared().setStatusBarOrientation(ui::InterfaceOrientation::Portrait);
}

TEST_F(ScreenRenderTest, AScreenWithoutWindowsIsBlack) {
    // No window means no background colour to fill with, so the renderer's own black ground has to
    // show.
    ui::ImagePtr image = renderScreen({1, StatusBar::Hidden});
    EXPECT_TRUE(near(pixelAtPoint(*image, 160, 300), ui::Rgba{0, 0, 0, 255}));
}

TEST_F(ScreenRenderTest, AlphaHiddenAndTransparentViewsCompositeAsThePlatformDoes) {
    auto window = makeWindow();
    // Here the colour carries the alpha, while the next view has an opaque colour and a view
    // alpha. Over white, both must give the same pink.
    window->addSubview(coloured(ui::Rect(0, 0, 40, 40), ui::Color::redColor().colorWithAlphaComponent(0.5)));
    auto translucent = coloured(ui::Rect(50, 0, 40, 40), ui::Color::redColor());
    translucent->setAlpha(0.5);
    window->addSubview(translucent);
    auto hidden = coloured(ui::Rect(100, 0, 40, 40), ui::Color::blueColor());
    hidden->setHidden(true);
    window->addSubview(hidden);
    // An alpha of 0 must leave no trace, just as hiding the view does.
    auto invisible = coloured(ui::Rect(150, 0, 40, 40), ui::Color::blueColor());
    invisible->setAlpha(0);
    window->addSubview(invisible);
    // A translucent parent fades its subtree as one picture: where its two
    // opaque children overlap the result is the same as where one is.
    auto group = coloured(ui::Rect(200, 0, 100, 40), ui::Color::whiteColor());
    group->setAlpha(0.5);
    group->addSubview(coloured(ui::Rect(0, 0, 60, 40), ui::Color::blueColor()));
    group->addSubview(coloured(ui::Rect(40, 0, 60, 40), ui::Color::blueColor()));
    window->addSubview(group);

    ui::ImagePtr image = renderScreen({1, StatusBar::Hidden});
    // Half of 255 is 127.5, written here as 128; near() allows 2 either way, so rounding up or
    // down passes.
    ui::Rgba halfRed{255, 128, 128, 255}, halfBlue{128, 128, 255, 255};
    EXPECT_TRUE(near(pixelAtPoint(*image, 20, 20), halfRed)) << show(pixelAtPoint(*image, 20, 20));
    EXPECT_TRUE(near(pixelAtPoint(*image, 70, 20), halfRed)) << show(pixelAtPoint(*image, 70, 20));
    EXPECT_TRUE(near(pixelAtPoint(*image, 120, 20), kWhite));
    EXPECT_TRUE(near(pixelAtPoint(*image, 170, 20), kWhite));
    // The group starts at 200 and its children overlap from 240 to 260, so x = 220 lies in one
    // child and x = 250 in both. Fading each child on its own would bring red and green at 250
    // down to about 64 instead of 128.
    EXPECT_TRUE(near(pixelAtPoint(*image, 220, 20), halfBlue)) << show(pixelAtPoint(*image, 220, 20));
    EXPECT_TRUE(near(pixelAtPoint(*image, 250, 20), halfBlue)) << show(pixelAtPoint(*image, 250, 20));
}

TEST_F(ScreenRenderTest, ClippingKeepsSubviewsInsideOnlyWhenTheViewClips) {
    for (bool clips : {true, false}) {
        // Each round makes its own window, whose white background covers the whole screen and
        // anything left from the round before.
        auto window = makeWindow();
        auto parent = coloured(ui::Rect(20, 20, 40, 40), ui::Color::blueColor());
        parent->setClipsToBounds(clips);
        // The parent covers 20 to 60 on the screen and this child 40 to 100, so (50, 50) lies in
        // both, and (90, 90) is red only if the child may reach past its parent.
        parent->addSubview(coloured(ui::Rect(20, 20, 60, 60), ui::Color::redColor()));
        window->addSubview(parent);
        ui::ImagePtr image = renderScreen({1, StatusBar::Hidden});
        EXPECT_TRUE(near(pixelAtPoint(*image, 50, 50), kRed)) << "inside, clips=" << clips;
        EXPECT_TRUE(near(pixelAtPoint(*image, 90, 90), clips ? kWhite : kRed)) << "outside, clips=" << clips;
    }
}

TEST_F(ScreenRenderTest, BoundsOriginAndTransformsMoveTheContent) {
    auto window = makeWindow();
    // A scrolled view: its bounds origin is the content offset.
    auto scrolled = coloured(ui::Rect(0, 100, 100, 100), ui::Color::whiteColor());
    // A child's place on the screen is its own position minus the bounds origin plus the frame's:
    // 50 - 50 + 100 = 100, so the red strip covers 100 to 110. Ignoring the origin would put it at
    // 150 to 160, where the white check at 155 would catch it.
    scrolled->setBounds(ui::Rect(0, 50, 100, 100));
    scrolled->addSubview(coloured(ui::Rect(0, 50, 100, 10), ui::Color::redColor()));
    window->addSubview(scrolled);
    auto scaled = coloured(ui::Rect(200, 100, 20, 20), ui::Color::blueColor());
    // The view's centre is (210, 110). Doubled about it, the width of 20 becomes 190 to 230, so x
    // = 192 is blue; doubled about the top left corner it would begin at 200 and leave 192 white.
    scaled->setTransform(ui::AffineTransform::makeScale(2, 2));
    window->addSubview(scaled);

    ui::ImagePtr image = renderScreen({1, StatusBar::Hidden});
    EXPECT_TRUE(near(pixelAtPoint(*image, 50, 105), kRed));
    EXPECT_TRUE(near(pixelAtPoint(*image, 50, 155), kWhite));
    EXPECT_TRUE(near(pixelAtPoint(*image, 192, 110), kBlue)) << "scaled about its centre";
}

TEST_F(ScreenRenderTest, CornerRadiusRoundsTheBackgroundAndTheBorderLiesInsideAboveSubviews) {
    auto window = makeWindow();
    auto card = coloured(ui::Rect(20, 20, 100, 60), ui::Color::blueColor());
    card->layer().setCornerRadius(12);
    card->layer().setBorderWidth(3);
    card->layer().setBorderColor(ui::Color::redColor());
    // Runs from edge to edge of the card, so it would hide the side borders if they were drawn
    // before the subviews.
    card->addSubview(coloured(ui::Rect(0, 20, 100, 20), ui::Color::greenColor()));
    window->addSubview(card);

    ui::ImagePtr image = renderScreen({2, StatusBar::Hidden});
    // The corner's circle has its centre at (32, 32) and a radius of 12. The point (21, 21) is
    // about 15.6 away from it, so it lies outside the rounded shape and shows the window.
    EXPECT_TRUE(near(pixelAtPoint(*image, 21, 21), kWhite)) << "the corner is cut";
    // The 3-point border covers x from 20 to 23. Both this point and the one at 24.5 lie on the
    // green strip, so they differ only by the border.
    EXPECT_TRUE(near(pixelAtPoint(*image, 21, 50), kRed)) << "border over the subview";
    EXPECT_TRUE(near(pixelAtPoint(*image, 24.5, 50), kGreen)) << "inside the border";
    EXPECT_TRUE(near(pixelAtPoint(*image, 70, 25), kBlue));
}

TEST_F(ScreenRenderTest, ImagesAndLayerContentsDrawTheirPixelsAndMissingArtworkANamedPlaceholder) {
    auto window = makeWindow();
    auto picture = ui::ImageView::create(ui::Rect(10, 10, 40, 40));
    picture->setImage(ui::Image::filled(4, 4, ui::Color::greenColor(), 2));
    window->addSubview(picture);
    auto layered = ui::View::create(ui::Rect(60, 10, 40, 40));
    // Set on the layer of a plain view, which has no image or drawing code of its own.
    layered->layer().setContents(ui::Image::filled(4, 4, ui::Color::blueColor()));
    window->addSubview(layered);
    auto missing = ui::ImageView::create(ui::Rect(110, 10, 120, 40));
    missing->setImage(missingArtwork("home_banner"));
    window->addSubview(missing);

    ui::ImagePtr image = renderScreen({2, StatusBar::Hidden});
    EXPECT_TRUE(near(pixelAtPoint(*image, 30, 30), kGreen));
    EXPECT_TRUE(near(pixelAtPoint(*image, 80, 30), kBlue));
    // The fill is read near the corner, away from the name in the box, and then serves as the
    // background for counting ink. The counted rectangle stays 2 points inside the box, so a line
    // along its edge does not count as writing.
    ui::Rgba fill = pixelAtPoint(*image, 112, 12);
    EXPECT_TRUE(near(fill, ui::Rgba{236, 236, 236, 255})) << show(fill);
    EXPECT_GT(inkPixels(*image, ui::Rect(112, 12, 116, 36), fill), 20) << "the name is written in the box";
}

TEST_F(ScreenRenderTest, CellAccessoriesDrawAtTheRightAboveTheCellsBackgroundView) {
    auto window = makeWindow();
    struct Case {
        ui::CellAccessoryType type;
        ui::Rgba ink;  // the mark's colour
    };
    // The last case has no colour because a cell without an accessory is only checked for having
    // no ink at all.
    const Case cases[] = {{ui::CellAccessoryType::DisclosureIndicator, {199, 199, 204, 255}},
                          {ui::CellAccessoryType::DetailDisclosureButton, {0, 122, 255, 255}},
                          {ui::CellAccessoryType::Checkmark, {0, 122, 255, 255}},
                          {ui::CellAccessoryType::None, {}}};
    double y = 0;
    for (const Case& c : cases) {
        auto cell = ui::TableViewCell::create();
        cell->setFrame(ui::Rect(0, y, 320, 44));
        // Covers the whole cell, so a mark drawn before the cell's subviews would be hidden by it.
        cell->setBackgroundView(coloured(ui::Rect(0, 0, 320, 44), ui::Color::whiteColor()));
        cell->setAccessoryType(c.type);
        // Layout is called by hand so that the cell's parts are in place before it is rendered.
        cell->layoutSubviews();
        window->addSubview(cell);
        y += 44;
    }
    // An accessory view takes the place of the mark.
    auto withView = ui::TableViewCell::create();
    // Four cells of 44 points lie above, so y is 176 here.
    withView->setFrame(ui::Rect(0, y, 320, 44));
    withView->setAccessoryType(ui::CellAccessoryType::Checkmark);
    // The check mark set just before stays set; the view has to win over it.
    withView->setAccessoryView(coloured(ui::Rect(0, 0, 10, 10), ui::Color::redColor()));
    withView->layoutSubviews();
    window->addSubview(withView);

    ui::ImagePtr image = renderScreen({2, StatusBar::Hidden});
    // Walks the cells in the order they were stacked and leaves y at 176 again for the accessory
    // view's cell.
    y = 0;
    for (const Case& c : cases) {
        // The right-hand 40 points of the cell, 4 points clear of its top and bottom, so lines
        // along the cell's edges are not counted as a mark.
        const ui::Rect mark(320 - 40, y + 4, 40, 36);
        const int ink = inkPixels(*image, mark, ui::Rgba{255, 255, 255, 255});
        if (c.type == ui::CellAccessoryType::None) {
            EXPECT_EQ(ink, 0);
        } else {
            EXPECT_GT(ink, 20) << "accessory " << static_cast<int>(c.type);
            bool found = false;
            // Half-point steps visit every pixel at scale 2, and both loops stop at the first
            // match. A thin mark is mostly blended edge pixels, so one pixel close to the full
            // colour is enough, with a wider tolerance of 12.
            for (double px = mark.minX(); px < mark.maxX() && !found; px += 0.5) {
                for (double py = mark.minY(); py < mark.maxY() && !found; py += 0.5) {
                    found = near(pixelAtPoint(*image, px, py), c.ink, 12);
                }
            }
            EXPECT_TRUE(found) << "accessory " << static_cast<int>(c.type) << " in its colour";
        }
        y += 44;
    }
    EXPECT_TRUE(near(pixelAtPoint(*image, 320 - 15, y + 22), kRed));
    // Looks at x from 280 to 300, left of the red view.
    EXPECT_EQ(inkPixels(*image, ui::Rect(320 - 40, y + 4, 20, 10), ui::Rgba{255, 255, 255, 255}), 0)
        << "no check mark beside the accessory view";
}

TEST_F(ScreenRenderTest, ABarsOwnBackgroundImageLiesOverTheApplicationsBarDrawing) {
    auto window = makeWindow();
    // The hook is static and so applies to both bars below, not just to one of them.
    ui::NavigationBar::setDrawHook([](ui::NavigationBar&, ui::Canvas& canvas, const ui::Rect& rect) {
        canvas.setFillColor(ui::Color::blueColor());
        canvas.fillRect(rect);
    });
    auto plain = ui::NavigationBar::create(ui::Rect(0, 0, 320, 44));
    window->addSubview(plain);
    auto own = ui::NavigationBar::create(ui::Rect(0, 100, 320, 44));
    // This bar gets both the hook's blue and its own picture, so green shows only if the picture
    // is drawn later.
    own->setBackgroundImage(ui::Image::filled(4, 4, ui::Color::greenColor(), 2), ui::BarMetrics::Default);
    window->addSubview(own);

    ui::ImagePtr image = renderScreen({2, StatusBar::Hidden});
    // Removed as soon as the picture exists, so that bars in later tests are not painted blue; the
    // checks below need only the picture.
    ui::NavigationBar::setDrawHook({});
    EXPECT_TRUE(near(pixelAtPoint(*image, 5, 5), kBlue));
    EXPECT_TRUE(near(pixelAtPoint(*image, 5, 105), kGreen));
    // A point near the far corner of the bar, which a small picture drawn at its own size would
    // not reach.
    EXPECT_TRUE(near(pixelAtPoint(*image, 300, 140), kGreen)) << "stretched over the whole bar";
}

TEST_F(ScreenRenderTest, ABarRightUnderTheStatusBarCarriesItsBackgroundUpBehindIt) {
    auto window = makeWindow();
    // The bar's top edge touches the lower edge of the status bar, the one position in which its
    // background is carried upwards.
    auto underStatusBar = ui::NavigationBar::create(ui::Rect(0, ui::kStatusBarHeight, 320, 44));
    underStatusBar->setBackgroundImage(ui::Image::filled(4, 4, ui::Color::greenColor(), 2), ui::BarMetrics::Default);
    window->addSubview(underStatusBar);
    auto lower = ui::NavigationBar::create(ui::Rect(0, 200, 320, 44));
    lower->setBarTintColor(ui::Color::blueColor());
    lower->setBackgroundImage(ui::Image::filled(4, 4, ui::Color::greenColor(), 2), ui::BarMetrics::Default);
    window->addSubview(lower);

    ui::ImagePtr image = renderScreen({2});
    EXPECT_TRUE(near(pixelAtPoint(*image, 100, 10), kGreen)) << "behind the status bar";
    // As far above this bar (10 points) as the check at y = 10 is above the first one, so only the
    // bar's position makes the difference.
    EXPECT_TRUE(near(pixelAtPoint(*image, 100, 190), kWhite)) << "a bar lower down reaches no higher than itself";

    // With the status bar hidden there is nothing to reach behind.
    ui::Application::shared().setStatusBarHidden(true);
    // The picture is taken again from the same window; the bar has not moved, so the white above
    // it comes from the hidden status bar alone.
    EXPECT_TRUE(near(pixelAtPoint(*renderScreen({2}), 100, 10), kWhite));
}

// Fills a small red square and records whether the canvas it was handed is also the current
// context, which drawing code that asks for the context depends on.
class SwatchView : public ui::View {
public:
    static std::shared_ptr<SwatchView> create(const ui::Rect& frame) { return adopt(new SwatchView(frame)); }
    bool drawsContent() const override { return true; }
    void drawRect(ui::Canvas& canvas, const ui::Rect&) override {
        drewIntoCurrentContext = ui::currentContext() == &canvas;
        canvas.setFillColor(ui::Color::redColor());
        // In the view's own coordinates. With the frame at (100, 100) the square lands on 110 to
        // 120, so (115, 115) is red and (105, 105) keeps the window's white.
        canvas.fillRect(ui::Rect(10, 10, 10, 10));
    }
    // Starts out false, so the test also fails if drawRect() is never called.
    bool drewIntoCurrentContext = false;

private:
    explicit SwatchView(const ui::Rect& frame) : View(frame) {}
};

TEST_F(ScreenRenderTest, ADrawRectOverrideDrawsThroughTheCurrentCanvasInItsOwnCoordinates) {
    auto window = makeWindow();
    auto swatch = SwatchView::create(ui::Rect(100, 100, 50, 50));
    window->addSubview(swatch);
    ui::ImagePtr image = renderScreen({2, StatusBar::Hidden});
    EXPECT_TRUE(swatch->drewIntoCurrentContext);
    EXPECT_TRUE(near(pixelAtPoint(*image, 115, 115), kRed));
    EXPECT_TRUE(near(pixelAtPoint(*image, 105, 105), kWhite));
    // A context left on the stack would outlive this frame's canvas and be picked up by later
    // drawing.
    EXPECT_EQ(ui::currentContext(), nullptr) << "the context is popped again";
}

// A drawRect() that leaves the canvas as it should not: a state saved and
// never restored, with a transform and a clip.
class UntidyView : public ui::View {
public:
    static std::shared_ptr<UntidyView> create(const ui::Rect& frame) { return adopt(new UntidyView(frame)); }
    bool drawsContent() const override { return true; }
    void drawRect(ui::Canvas& canvas, const ui::Rect&) override {
        // If this state leaked, whatever is drawn next would be moved by 30 points and cut to a
        // 5-point square. The status bar follows this view in the same frame, and the next frame
        // uses the same canvas.
        canvas.saveGState();
        canvas.translateCTM(30, 30);
        canvas.clipToRect(ui::Rect(0, 0, 5, 5));
        canvas.setLineWidth(9);
    }

private:
    explicit UntidyView(const ui::Rect& frame) : View(frame) {}
};

TEST_F(ScreenRenderTest, AScreenRendererDrawsEveryFrameIntoTheSamePixelsAsAFreshRenderWould) {
    auto window = makeWindow();
    auto card = coloured(ui::Rect(20, 80, 280, 120), ui::Color::rgb255(88, 120, 201));
    card->layer().setCornerRadius(8);
    // A translucent card with round corners and text makes the kept renderer go through group
    // fading and rounding as well as plain fills.
    card->setAlpha(0.8);
    window->addSubview(card);
    auto label = ui::Label::create(ui::Rect(10, 10, 200, 24));
    label->setText("城市服务 City services");
    card->addSubview(label);
    auto untidy = UntidyView::create(ui::Rect(0, 300, 100, 100));
    window->addSubview(untidy);

    ScreenRenderer renderer({2});
    ui::Canvas& first = renderer.renderFrame();
    // Remembered so that the second frame can be shown to use the same memory, not just the same
    // canvas object.
    const std::uint8_t* pixels = first.data();
    // The arrays are compared exactly, without the tolerance of near(): one differing pixel is a
    // failure.
    EXPECT_EQ(first.makeImage()->pixels().pixels, renderScreen({2})->pixels().pixels);

    label->setText("交通出行 Transit");
    // Moves the card down by 40 points. The strip it leaves, from 80 to 120, must be painted anew
    // or the old card would still show there.
    card->setFrame(ui::Rect(20, 120, 280, 120));
    // With this view gone, anything odd in the second frame must come from state it left on the
    // kept canvas.
    untidy->removeFromSuperview();
    ui::Canvas& second = renderer.renderFrame();
    EXPECT_EQ(&second, &first);
    EXPECT_EQ(second.data(), pixels) << "the frame went into new pixels";
    EXPECT_EQ(second.makeImage()->pixels().pixels, renderScreen({2})->pixels().pixels)
        << "the second frame differs from a fresh render of the same screen";
}

// The renderer keeps shaped lines from frame to frame; a label whose font,
// coloured runs or device scale changed between two frames of the same text
// must not be drawn with the line shaped for the frame before.
TEST_F(ScreenRenderTest, AKeptRendererRedrawsTheSameTextInItsNewFontRunsAndScaleAsAFreshRenderWould) {
    auto window = makeWindow();
    auto label = ui::Label::create(ui::Rect(10, 100, 300, 30));
    const std::string text = "票价 Fare 12 元";
    label->setText(text);
    window->addSubview(label);
    // Builds the same text each time with only the colour of the run changed, so comparing text
    // and font alone cannot tell two of these lines apart.
    auto colouredRun = [&](const ui::Color& color) {
        ui::AttributedString attributed(text);
        attributed.addForegroundColor(color, 0, 2);
        return attributed;
    };
    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    // The changes build on each other, so their order matters: the italic step keeps size 20, and
    // the blue run follows the red one so that only the colour differs between two frames.
    const std::vector<Change> changes = {
        {"a bold font", [&] { label->setFont(ui::Font::boldSystemFontOfSize(17)); }},
        {"a larger size", [&] { label->setFont(ui::Font::boldSystemFontOfSize(20)); }},
        {"an italic font", [&] { label->setFont(ui::Font::italicSystemFontOfSize(20)); }},
        {"a red run", [&] { label->setAttributedText(colouredRun(ui::Color::redColor())); }},
        {"a blue run", [&] { label->setAttributedText(colouredRun(ui::Color::blueColor())); }},
        {"plain text again", [&] { label->setText(text); }},
        {"a scaled label", [&] { label->setTransform(ui::AffineTransform::makeScale(1.5, 1.5)); }},
        {"its own scale again", [&] { label->setTransform(ui::AffineTransform::identity()); }},
    };
    ScreenRenderer renderer({2});
    // This first frame shapes the line in the label's original font; without it the first change
    // would have no older line to be mixed up with.
    renderer.renderFrame();
    for (const Change& change : changes) {
        // One change per frame, so a failure names the step after which the kept line was wrong.
        change.apply();
        EXPECT_EQ(renderer.renderFrame().makeImage()->pixels().pixels, renderScreen({2})->pixels().pixels)
            << "after " << change.what;
    }
}

TEST_F(ScreenRenderTest, TheStatusBarStripShowsUnlessTheApplicationOrTheOptionsHideIt) {
    auto window = makeWindow();
    ui::Rect strip(0, 0, 320, 20);
    // At scale 1 the strip has 320×20 = 6400 pixels, and more than 100 of them must differ from
    // the window's white.
    EXPECT_GT(inkPixels(*renderScreen({1}), strip, kWhite), 100);
    // Hidden by the options while the application still shows the bar; the last check is the other
    // way round.
    EXPECT_EQ(inkPixels(*renderScreen({1, StatusBar::Hidden}), strip, kWhite), 0);
    ui::Application::shared().setStatusBarHidden(true);
    EXPECT_EQ(inkPixels(*renderScreen({1}), strip, kWhite), 0);
}

TEST_F(ScreenRenderTest, BeforeSystemSevenTheStatusBarIsAnOpaqueBlackStrip) {
    // Lays another profile over the fixture's for this test only; it ends with the scope.
    ui::ScopedDeviceProfile legacy(ui::DeviceProfile::iPhone4Inch().withSystemVersion("6.1"));
    auto window = makeWindow();
    ui::ImagePtr image = renderScreen({1});
    EXPECT_TRUE(near(pixelAtPoint(*image, 100, 2), ui::Rgba{0, 0, 0, 255}));
    // One point below the 20-point strip, so the black must end there and the window begin.
    EXPECT_TRUE(near(pixelAtPoint(*image, 100, 21), kWhite));
}

TEST_F(ScreenRenderTest, AnAlertDrawsAboveTheWindowAndTheStatusBarOverADimmedScreen) {
    // The white window gives a known ground for the dimming: 255 × 0.6 = 153.
    auto window = makeWindow();
    auto alert = ui::AlertView::create("标题", "Message", {}, "OK");
    alert->show();
    ui::ImagePtr image = renderScreen({1});
    // White under 40 % black.
    EXPECT_TRUE(near(pixelAtPoint(*image, 5, 100), ui::Rgba{153, 153, 153, 255})) << show(pixelAtPoint(*image, 5, 100));
    // The alert's own frame is used as screen coordinates, so the checks follow the panel when its
    // text changes its height.
    ui::Rect panel = alert->frame();
    EXPECT_TRUE(near(pixelAtPoint(*image, panel.minX() + 3, panel.minY() + 3), ui::Rgba{247, 247, 247, 255}));
    EXPECT_GT(inkPixels(*image, panel, ui::Rgba{247, 247, 247, 255}), 50) << "title, message and button";
}

TEST_F(ScreenRenderTest, ARegisteredDrawerTakesOverItsClassAndLeavesOthersAlone) {
    class BadgeLabel : public ui::Label {
    public:
        static std::shared_ptr<BadgeLabel> create(const ui::Rect& frame) { return adopt(new BadgeLabel(frame)); }

    private:
        explicit BadgeLabel(const ui::Rect& frame) : Label(frame) {}
    };
    // Goes by the class, so it must be in place before the render. It is never taken back, which
    // does no harm because no other test can name this local class.
    registerDrawer<BadgeLabel>([](BadgeLabel& view, DrawContext& context) {
        context.fillRoundedRect(view.bounds(), 4, ui::Color::magentaColor());
    });
    auto window = makeWindow();
    auto badge = BadgeLabel::create(ui::Rect(10, 40, 40, 20));
    badge->setText("9");
    window->addSubview(badge);
    auto plain = ui::Label::create(ui::Rect(60, 40, 40, 20));
    plain->setText("9");
    window->addSubview(plain);

    ui::ImagePtr image = renderScreen({1, StatusBar::Hidden});
    EXPECT_TRUE(near(pixelAtPoint(*image, 30, 50), ui::Rgba{255, 0, 255, 255}));
    // BadgeLabel derives from Label, so this shows that the entry for the subclass does not spread
    // to its base.
    EXPECT_GT(inkPixels(*image, plain->frame(), kWhite), 5) << "plain labels keep the text drawer";
}

TEST_F(ScreenRenderTest, LayerRenderInContextDrawsThroughTheRendererOnceInstalled) {
    // Has to come before renderInContext() below, which reaches the renderer only through this
    // hook.
    installTreeRenderer();
    auto view = coloured(ui::Rect(0, 0, 20, 20), ui::Color::blueColor());
    auto label = ui::Label::create(ui::Rect(0, 0, 20, 20));
    label->setText("字");
    label->setTextColor(ui::Color::whiteColor());
    view->addSubview(label);
    // 20 points at scale 2 make 40×40 pixels. pixelAt() counts pixels, not points, hence the loops
    // up to 40.
    auto canvas = ui::Canvas::create(ui::Size(20, 20), 2);
    view->layer().renderInContext(*canvas);
    EXPECT_TRUE(near(canvas->pixelAt(2, 2), kBlue));
    int white = 0;
    for (int y = 0; y < 40; ++y) {
        // The strokes of such a small glyph are mostly blended with the blue, so a tolerance of 60
        // counts nearly white pixels too; pure blue stays far off, with 0 against 255 in red and
        // green.
        for (int x = 0; x < 40; ++x) white += near(canvas->pixelAt(x, y), kWhite, 60) ? 1 : 0;
    }
    EXPECT_GT(white, 10) << "the label's glyph";
}

TEST_F(ScreenRenderTest, RenderViewDrawsOneTreeInItsOwnBoundsOverTransparency) {
    // The frame's origin must not matter: the picture covers the view's own 30×10 points, which
    // are 60×20 pixels at scale 2.
    auto view = coloured(ui::Rect(100, 100, 30, 10), ui::Color::redColor());
    view->layer().setCornerRadius(5);
    ui::ImagePtr image = renderView(*view, 2);
    EXPECT_EQ(image->pixelWidth(), 60);
    EXPECT_EQ(image->pixelHeight(), 20);
    EXPECT_TRUE(near(image->pixelAt(30, 10), kRed));
    // The radius is half the height, so the corner pixel lies outside the shape and has to stay
    // fully transparent, with no white or black ground behind it.
    EXPECT_EQ(image->pixelAt(0, 0).a, 0);
}

// Five titled rows in one column.
class FiveRows : public ui::PickerViewDataSource, public ui::PickerViewDelegate {
public:
    long numberOfComponentsInPickerView(ui::PickerView&) override { return 1; }
    long numberOfRowsInComponent(ui::PickerView&, long) override { return 5; }
    std::optional<std::string> titleForRow(ui::PickerView&, long row, long) override {
        return "Row " + std::to_string(row);
    }
};

// The darkest grey in a point rectangle (255 where it is all white).
int darkest(const ui::Image& image, const ui::Rect& points) {
    // Starts at white, so an empty rectangle also gives 255.
    int least = 255;
    const double s = image.scale();
    for (int y = static_cast<int>(points.minY() * s); y < static_cast<int>(points.maxY() * s); ++y) {
        for (int x = static_cast<int>(points.minX() * s); x < static_cast<int>(points.maxX() * s); ++x) {
            // One channel is enough, because red, green and blue are equal in a grey.
            least = std::min(least, static_cast<int>(image.pixelAt(x, y).g));
        }
    }
    return least;
}

TEST_F(ScreenRenderTest, APickerDrawsItsSelectedRowOnTheMiddleLineAndTheRowsAroundItLighter) {
    auto rows = std::make_shared<FiveRows>();
    auto picker = ui::PickerView::create(ui::Rect(0, 0, 320, 216));
    picker->setBackgroundColor(ui::Color::whiteColor());
    picker->setDataSource(rows);
    picker->setDelegate(rows);
    // Row 1 goes to the middle, so row 0 is centred at 108 - 32 = 76, row 2 at 140 and row 3 at
    // 172. The bands below are 26 points high around these centres, which leaves 3 points free on
    // each side, so neither the hairlines nor a neighbour's text falls into them.
    picker->selectRow(1, 0);
    ui::ImagePtr image = renderView(*picker, 2);
    // Rows are 32 points high around the middle line at 108.
    const ui::Rect chosen(0, 95, 320, 26), above(0, 63, 320, 26), below(0, 127, 320, 26), twoBelow(0, 159, 320, 26);
    EXPECT_LT(darkest(*image, chosen), 60) << "the chosen row is black";
    EXPECT_GT(darkest(*image, above), darkest(*image, chosen));
    EXPECT_GT(darkest(*image, twoBelow), darkest(*image, below)) << "further rows are lighter";
    // A second row above would be centred at 44 and reach into this area.
    EXPECT_EQ(inkPixels(*image, ui::Rect(0, 0, 320, 40), kWhite), 0) << "row 1 has only one row above it";
    // The band is two pixel rows of 640, and the line has to cover a good part of its length.
    // Single specks from the text would not reach 300.
    EXPECT_GT(inkPixels(*image, ui::Rect(0, 91.5, 320, 1), kWhite), 300) << "a hairline over the chosen row";
    EXPECT_GT(inkPixels(*image, ui::Rect(0, 123.5, 320, 1), kWhite), 300) << "and one under it";
}

TEST_F(ScreenRenderTest, ADatePickerDrawsTheColumnsOfItsMode) {
    auto picker = ui::DatePicker::create(ui::Rect(0, 0, 320, 216));
    picker->setBackgroundColor(ui::Color::whiteColor());
    // Together the columns are 230 points wide, so in 320 they start at 45, and the next two at
    // 135 and 205. The rectangles below follow these places roughly and need only some ink in
    // each.
    picker->setDatePickerMode(ui::DatePickerMode::Date);
    ui::ImagePtr date = renderView(*picker, 2);
    const ui::Rect middle(0, 95, 320, 26);
    // Year, month and day columns, 90, 70 and 70 points wide, centred.
    EXPECT_GT(inkPixels(*date, ui::Rect(40, 95, 90, 26), kWhite), 0);
    EXPECT_GT(inkPixels(*date, ui::Rect(135, 95, 70, 26), kWhite), 0);
    EXPECT_GT(inkPixels(*date, ui::Rect(210, 95, 70, 26), kWhite), 0);
    EXPECT_LT(darkest(*date, middle), 60);
    // The same picker is switched over, so the year column, which began at 45, has to disappear
    // from the left side.
    picker->setDatePickerMode(ui::DatePickerMode::Time);
    ui::ImagePtr time = renderView(*picker, 2);
    EXPECT_EQ(inkPixels(*time, ui::Rect(0, 95, 90, 26), kWhite), 0) << "two narrow columns in the middle";
    EXPECT_GT(inkPixels(*time, ui::Rect(95, 95, 130, 26), kWhite), 0);
}

TEST_F(ScreenRenderTest, WritePngReportsAFolderThatDoesNotExist) {
    ui::ImagePtr image = ui::Image::filled(2, 2, ui::Color::redColor());
    auto error = writePng(*image, "/nonexistent-folder/x.png");
    // An error text means failure. The test stops if there is none, because the next line reads
    // it.
    ASSERT_TRUE(error.has_value());
    // The message has to name the whole path, so that the reader knows which file could not be
    // written.
    EXPECT_NE(error->find("/nonexistent-folder/x.png"), std::string::npos);
}

}  // namespace
}  // namespace render::testing
