/*
 * Checks the helpers of Util and Utility that build or change images, labels, buttons, separators
 * and alerts, together with their geometry functions. Image tests draw a picture that is red on
 * the left and blue on the right, pass it through a helper and read single pixels back, so that
 * position, direction and alpha all show in the result. View tests compare properties, and the
 * separator is also drawn onto a canvas. The fixture resets the shared application and modal state
 * around every test, so an alert left by one cannot reach the next.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "app/util/Util.h"
#include "app/util/Utility.h"
#include "platform/testing/MainLoop.h"
#include "platform/ui/alerts/AlertView.h"
#include "platform/ui/alerts/ModalStack.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/app/DeviceProfile.h"
#include "platform/ui/canvas/Canvas.h"
#include "platform/ui/controllers/BarButtonItem.h"
#include "platform/ui/drivers/AlertDriver.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/text/AttributedString.h"
#include "platform/ui/text/TextMetrics.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"
#include "platform/ui/views/Layer.h"
#include "platform/ui/views/View.h"

namespace {

using ui::Color;
using ui::Rgba;

constexpr double kPi = std::numbers::pi;

// The loop and the device profile are members, so they exist before the constructor body runs and
// are destroyed after the destructor body. Both resets therefore happen while the loop is alive.
class BuildersTest : public ::testing::Test {
protected:
    BuildersTest() {
        ui::Application::resetForTesting();
        ui::ModalStack::shared().reset();
    }
    ~BuildersTest() override {
        ui::ModalStack::shared().reset();
        ui::Application::resetForTesting();
    }

    // A w × h image, red on its left half and blue on its right half,
    // drawn with the given alpha.
    static Util::ImagePtr halves(int width, int height, double alpha = 1.0) {
        // At scale 1 a point is a pixel, so tests can use the same numbers for sizes and for
        // pixelAt.
        auto canvas = ui::Canvas::create(ui::Size(width, height), 1.0);
        canvas->setFillColor(Color(1, 0, 0, alpha));
        canvas->fillRect(ui::Rect(0, 0, width / 2.0, height));
        canvas->setFillColor(Color(0, 0, 1, alpha));
        canvas->fillRect(ui::Rect(width / 2.0, 0, width / 2.0, height));
        return canvas->makeImage();
    }
    // The wide margins accept pixels slightly mixed by resampling but not an even blend of the two
    // halves. Alpha is not looked at, so tests that care about it check it separately.
    static bool isRed(Rgba p) { return p.r > 200 && p.g < 50 && p.b < 50; }
    static bool isBlue(Rgba p) { return p.b > 200 && p.r < 50 && p.g < 50; }

    testkit::MainLoop loop;
    ui::ScopedDeviceProfile profile{ui::DeviceProfile::iPhone4Inch()};
};

TEST_F(BuildersTest, ColourImagesAreOnePixelWithTheColoursAlpha) {
    for (const auto& image : {Utility::createImageWithColor(Color(1, 0, 0, 0.5)),
                              Util::createImageWithColor(Color(1, 0, 0, 0.5))}) {
        ASSERT_TRUE(image);
        EXPECT_EQ(image->size(), ui::Size(1, 1));
        EXPECT_EQ(image->scale(), 1);
        EXPECT_TRUE(image->hasAlpha());
        const Rgba pixel = image->pixelAt(0, 0);
        EXPECT_NEAR(pixel.a, 128, 1);
        // Red stays near 255 although alpha is about 128, so pixelAt reports the colour without
        // alpha multiplied in; a multiplied value would be near 128.
        EXPECT_GT(pixel.r, 250);
    }
    EXPECT_EQ(Utility::createImageWithColor(Color::rgb255(88, 120, 201))->pixelAt(0, 0), (Rgba{88, 120, 201, 255}));
}

TEST_F(BuildersTest, CroppingKeepsTheRectanglesSizeAndContent) {
    auto image = halves(100, 50);
    auto crop = cropImageToRect(image, ui::Rect(40, 10, 20, 20));
    ASSERT_TRUE(crop);
    EXPECT_EQ(crop->size(), ui::Size(20, 20));
    // The colours meet at x 50 in the image, which is x 10 in a crop starting at 40. Pixel 5 comes
    // from 45 and is red, pixel 15 comes from 55 and is blue.
    EXPECT_TRUE(isRed(crop->pixelAt(5, 5)));
    EXPECT_TRUE(isBlue(crop->pixelAt(15, 5)));
    // Beyond the image the crop is transparent.
    auto over = cropImageToRect(image, ui::Rect(90, 40, 20, 20));
    EXPECT_EQ(over->size(), ui::Size(20, 20));
    // Crop pixel (2, 2) is image pixel (92, 42), still inside, while (15, 15) would be (105, 55),
    // past both edges of the 100 × 50 image.
    EXPECT_TRUE(isBlue(over->pixelAt(2, 2)));
    EXPECT_EQ(over->pixelAt(15, 15).a, 0);
    EXPECT_FALSE(cropImageToRect(nullptr, ui::Rect(0, 0, 1, 1)));
}

TEST_F(BuildersTest, ScalingStretchesToTheSizeAndKeepsAlpha) {
    // The target is 3:1 and the source 2:1, so keeping the proportions would fail here. The
    // colours now meet at x 15, between the two sampled columns.
    auto scaled = Util::scaleImage(halves(100, 50, 0.5), ui::Size(30, 10));
    ASSERT_TRUE(scaled);
    EXPECT_EQ(scaled->size(), ui::Size(30, 10));
    EXPECT_EQ(scaled->scale(), 1);
    EXPECT_NEAR(scaled->pixelAt(5, 5).a, 128, 2);
    EXPECT_TRUE(scaled->pixelAt(5, 5).r > 200);
    EXPECT_TRUE(scaled->pixelAt(25, 5).b > 200);
    EXPECT_FALSE(Util::scaleImage(nullptr, ui::Size(1, 1)));
}

TEST_F(BuildersTest, RotatingAQuarterTurnSwapsTheSidesClockwise) {
    auto turned = Util::rotateImage(halves(100, 50), Util::Radians{kPi / 2});
    ASSERT_TRUE(turned);
    EXPECT_EQ(turned->size(), ui::Size(50, 100));
    // Clockwise on screen: the left (red) half comes to the top.
    EXPECT_TRUE(isRed(turned->pixelAt(25, 10)));
    EXPECT_TRUE(isBlue(turned->pixelAt(25, 90)));

    auto half = Util::rotateImage(halves(100, 50), Util::Radians{kPi});
    EXPECT_EQ(half->size(), ui::Size(100, 50));
    // After half a turn the red half is on the right, so a pixel near the left edge is blue.
    EXPECT_TRUE(isBlue(half->pixelAt(10, 25)));
}

TEST_F(BuildersTest, RotatingAtAnAngleLeavesTheCornersTransparent) {
    auto turned = Util::rotateImage(halves(40, 40, 0.5), Util::Radians{kPi / 4});
    ASSERT_TRUE(turned);
    // The diagonal of a 40-pixel square is about 56.6, and the tolerance of 1 leaves room for
    // rounding to whole pixels. Pixel (1, 1) lies in a corner of the enlarged image that the
    // turned square does not reach.
    EXPECT_NEAR(turned->size().width, 40 * std::sqrt(2.0), 1);
    EXPECT_EQ(turned->pixelAt(1, 1).a, 0);
    const int middle = turned->pixelWidth() / 2;
    EXPECT_NEAR(turned->pixelAt(middle, middle - 5).a, 128, 2);
    EXPECT_FALSE(Util::rotateImage(halves(10, 10), Util::Degrees{90}));
    EXPECT_FALSE(Util::rotateImage(nullptr, Util::Radians{1}));
}

TEST_F(BuildersTest, RotatedBitmapsAreOpaque) {
    auto bitmap = Util::newRotatedCGImage(halves(4, 2, 0.5), kPi / 2);
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(bitmap->pixelWidth(), 2);
    EXPECT_EQ(bitmap->pixelHeight(), 4);
    // A bitmap counts y upwards, so a positive angle turns counter-clockwise
    // as seen: the left (red) half ends at the bottom, the right at the top.
    auto turned = Util::newRotatedCGImage(halves(4, 2), kPi / 2);
    // The 4 × 2 image becomes 2 wide and 4 high, so each colour fills two whole rows: blue in rows
    // 0 and 1, red in rows 2 and 3.
    EXPECT_TRUE(isRed(turned->pixelAt(0, 3)) && isRed(turned->pixelAt(1, 2)));
    EXPECT_TRUE(isBlue(turned->pixelAt(0, 0)) && isBlue(turned->pixelAt(1, 1)));
    auto tilted = Util::newRotatedCGImage(halves(40, 40), kPi / 4);
    // The two images cover both ways transparency could get in: the first has a half-transparent
    // source, the second has corners outside the turned square.
    for (const auto& image : {bitmap, tilted}) {
        for (int y = 0; y < image->pixelHeight(); ++y) {
            for (int x = 0; x < image->pixelWidth(); ++x) {
                // ASSERT ends the test at the first bad pixel instead of reporting each one.
                ASSERT_EQ(image->pixelAt(x, y).a, 255) << x << "," << y;
            }
        }
    }
    // Outside the turned image the bitmap is black.
    EXPECT_EQ(tilted->pixelAt(0, 0), (Rgba{0, 0, 0, 255}));
    EXPECT_FALSE(Util::newRotatedCGImage(nullptr, 1));
}

TEST_F(BuildersTest, DashedSeparatorAcrossTheScreen) {
    auto view = ui::View::create(ui::Rect(0, 100, 320, 44));
    Util::drawDasherLine(*view, 43);
    ASSERT_EQ(view->layer().sublayers().size(), 1u);
    auto* line = dynamic_cast<ui::ShapeLayer*>(view->layer().sublayers()[0].get());
    ASSERT_TRUE(line);
    EXPECT_EQ(line->bounds(), view->bounds());
    EXPECT_EQ(line->position(), view->center());
    EXPECT_EQ(line->strokeColor(), Color(0.8, 0.8, 0.8, 1));
    EXPECT_EQ(line->fillColor(), Color::clearColor());
    EXPECT_EQ(line->lineWidth(), 0.5);
    EXPECT_EQ(line->lineJoin(), "round");
    ASSERT_EQ(line->lineDashPattern().size(), 2u);
    EXPECT_EQ(line->lineDashPattern()[1], 3);
    ASSERT_TRUE(line->path());
    // The path is a level line from x 15 to x 320 at y 43, so its bounds are 305 wide and have no
    // height.
    EXPECT_EQ(line->path()->bounds(), ui::Rect(15, 43, 320 - 15, 0));

    // Drawn, the line alternates painted dashes and empty gaps.
    auto canvas = ui::Canvas::create(ui::Size(320, 44), 2.0);
    line->drawInContext(*canvas);
    int painted = 0, empty = 0;
    // Pixels 40 to 599 are points 20 to just under 300, well inside the line, so an empty pixel
    // here is a gap and not the end of the line.
    for (int x = 40; x < 600; ++x) {
        (canvas->pixelAt(x, 86).a > 0 ? painted : empty)++;
    }
    EXPECT_GT(painted, 100);
    EXPECT_GT(empty, 100);
    EXPECT_EQ(canvas->pixelAt(10, 86).a, 0);  // before x 15
}

// A minimal target that counts the taps reaching it.
struct Screen {
    int taps = 0;
    void search() { ++taps; }
};

TEST_F(BuildersTest, RightBarButtonTapsItsTargetWhileItLives) {
    auto screen = std::make_shared<Screen>();
    auto item = Utility::navRightButton(screen, "搜索", &Screen::search);
    ASSERT_TRUE(item);
    auto button = std::dynamic_pointer_cast<ui::Button>(item->customView());
    ASSERT_TRUE(button);
    EXPECT_EQ(button->buttonType(), ui::ButtonType::Custom);
    EXPECT_EQ(button->frame(), ui::Rect(0, 0, 75, 44));
    EXPECT_EQ(button->titleForState(ui::ControlState::Normal), "搜索");
    EXPECT_EQ(button->titleLabel()->font().pointSize(), 16);
    EXPECT_EQ(button->contentHorizontalAlignment(), ui::ContentHorizontalAlignment::Right);
    EXPECT_EQ(button->titleEdgeInsets(), ui::EdgeInsets(0, 0, 0, -20));
    EXPECT_EQ(button->backgroundColor(), Color::clearColor());
    EXPECT_EQ(button->titleColorForState(ui::ControlState::Normal), Color(0.4, 0.4, 0.4, 1));
    EXPECT_EQ(button->titleLabel()->textColor(), Color::rgb255(88, 120, 201));

    // Only the touch-up event may call the target, so the two events together count as one tap.
    button->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    button->sendActionsForControlEvents(ui::ControlEvent::TouchDown);
    EXPECT_EQ(screen->taps, 1);
    // The item does not keep its target: once the screen has gone a tap does
    // nothing.
    std::weak_ptr<Screen> gone = screen;
    screen.reset();
    // The weak pointer expires only if neither the item nor the button holds a strong reference.
    // The tap after it has no value to check; the test passes if it returns without touching the
    // destroyed screen.
    EXPECT_TRUE(gone.expired());
    button->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
}

TEST_F(BuildersTest, LabelsForTitlesAndText) {
    auto title = Utility::navTitleView("公交查询");
    EXPECT_EQ(title->frame(), ui::Rect(0, 0, 100, 40));
    EXPECT_EQ(title->text(), "公交查询");
    EXPECT_EQ(title->font().familyName(), "Helvetica Neue");
    EXPECT_EQ(title->font().pointSize(), 19);
    EXPECT_EQ(title->textColor(), Color::whiteColor());
    EXPECT_EQ(title->textAlignment(), ui::TextAlignment::Center);
    EXPECT_EQ(title->backgroundColor(), Color::clearColor());

    auto label = Util::clearLabel(ui::Rect(10, 20, 200, 60));
    EXPECT_EQ(label->frame(), ui::Rect(10, 20, 200, 60));
    EXPECT_EQ(label->numberOfLines(), 0);
    EXPECT_EQ(label->lineBreakMode(), ui::LineBreakMode::CharWrap);
    EXPECT_TRUE(label->adjustsFontSizeToFitWidth());
    EXPECT_EQ(label->backgroundColor(), Color::clearColor());

    auto line = Util::verticalLine(ui::Point(10, 20), 200);
    // The line runs horizontally from the given point: 200 is its width, and its height of 2 is
    // centred on y 20, which puts the top at 19.
    EXPECT_EQ(line->frame(), ui::Rect(10, 19, 200, 2));
}

TEST_F(BuildersTest, TextSizeForAWidth) {
    auto label = Util::clearLabel(ui::Rect(0, 0, 100, 20));
    label->setFont(ui::Font::systemFontOfSize(15));
    label->setText("");
    // An empty text measures zero in both directions, not the height of one blank line.
    EXPECT_EQ(Util::sizeByLable(*label, 100), ui::Size(0, 0));

    label->setText("短");
    const ui::Size oneLine = ui::TextMetrics::sizeWithFont("短", label->font());
    EXPECT_EQ(Util::sizeByLable(*label, 100), oneLine);

    // The text has 32 characters of roughly 15 points each, so about six fit into 100 points and
    // some six lines result. Asking for four leaves room for differences in font metrics, and 1e-6
    // absorbs rounding.
    label->setText("一段需要换行的比较长的文字，用来检查多行的高度是否按宽度计算出来");
    const ui::Size wrapped = Util::sizeByLable(*label, 100);
    EXPECT_LE(wrapped.width, 100);
    EXPECT_GE(wrapped.height, 4 * oneLine.height - 1e-6);
    // No width: the bound falls back to 2000 points and nothing breaks.
    const ui::Size noWidth = Util::sizeByLable(*label, 0);
    EXPECT_LE(noWidth.height, 2000);
}

TEST_F(BuildersTest, OnePartOfATextInAnotherColour) {
    const Color red = Color::redColor();
    auto text = Utility::setStringdiffrentColor("12", red, "共12条，第12条");
    EXPECT_EQ(text.string(), "共12条，第12条");
    EXPECT_FALSE(text.attributesAt(0).foregroundColor);
    // Positions count characters and not UTF-8 bytes: the first character takes three bytes, yet
    // "12" starts at 1. The second "12" starts at 6 and must keep its colour.
    EXPECT_EQ(text.attributesAt(1).foregroundColor, red);
    EXPECT_EQ(text.attributesAt(2).foregroundColor, red);
    EXPECT_FALSE(text.attributesAt(3).foregroundColor);
    EXPECT_FALSE(text.attributesAt(6).foregroundColor);  // only the first occurrence

    auto absent = Utility::setStringdiffrentColor("99", red, "共12条");
    EXPECT_EQ(absent.string(), "共12条");
    for (std::size_t i = 0; i < absent.length(); ++i) {
        EXPECT_FALSE(absent.attributesAt(i).foregroundColor);
    }
}

TEST_F(BuildersTest, ViewsTurnForOrientationCodes) {
    auto view = ui::View::create(ui::Rect(0, 0, 100, 50));
    // The order of the rows matters, because one view goes through them all. Code 4 straight after
    // 3 must give −90 degrees; a turn added to the earlier one would give 0. The last row brings
    // the view back to the identity checked below.
    const struct {
        int code;
        double angle;
    } cases[] = {{3, kPi / 2}, {4, -kPi / 2}, {2, kPi}, {0, 0}, {3, kPi / 2}, {1, 0}};
    for (const auto& c : cases) {
        Util::rotationView(*view, c.code);
        EXPECT_EQ(view->transform(), ui::AffineTransform::makeRotation(c.angle)) << c.code;
    }
    EXPECT_TRUE(view->transform().isIdentity());
    Util::rotationView(*view, 3);
    Util::rotationView(*view, 7);  // not a code: left as it is
    EXPECT_EQ(view->transform(), ui::AffineTransform::makeRotation(kPi / 2));
}

TEST_F(BuildersTest, DirectionOfAVector) {
    // Most rows agree with atan2(dy, dx), but a level vector gives 0 in both directions and a
    // zero-length one gives −π/2. Plain atan2 would return π for (−1, 0) and 0 for (0, 0).
    const struct {
        ui::Point end;
        double radians;
    } cases[] = {
        {{-1, 1}, 3 * kPi / 4}, {{1, 1}, kPi / 4},     {{1, -1}, -kPi / 4}, {{-1, -1}, -3 * kPi / 4},
        {{0, 1}, kPi / 2},      {{0, -1}, -kPi / 2},   {{0, 0}, -kPi / 2},  {{-1, 0}, 0},
        {{1, 0}, 0},            {{-2, 3.5}, std::atan2(3.5, -2)},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(Util::radianInStart(ui::Point(0, 0), c.end), c.radians, 1e-12) << c.end.x << "," << c.end.y;
        // The same vector from another start must give the same angle, so only the difference of
        // the points may count.
        EXPECT_NEAR(Util::radianInStart(ui::Point(5, 5), ui::Point(5 + c.end.x, 5 + c.end.y)), c.radians, 1e-12);
    }
    EXPECT_EQ(Util::degreeInStart(ui::Point(0, 0), ui::Point(1, 1)), 0);
}

TEST_F(BuildersTest, AlertsWithOneButton) {
    auto alert = Util::alertWithTitle("提示", "网络不给力");
    EXPECT_EQ(alert->title(), "提示");
    EXPECT_EQ(alert->message(), "网络不给力");
    EXPECT_EQ(alert->buttonTitles(), (std::vector<std::string>{"OK"}));
    EXPECT_FALSE(alert->delegate());
    // alertWithTitle only builds the alert; nothing is on screen until it is shown, whereas
    // showAlertMessage below does both.
    EXPECT_TRUE(ui::AlertDriver::visible().empty());

    Util::showAlertMessage("已保存");
    auto shown = ui::AlertDriver::top();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->title, "");
    EXPECT_EQ(shown->message, "已保存");
    EXPECT_EQ(shown->buttons, (std::vector<std::string>{"确定"}));
    EXPECT_TRUE(ui::AlertDriver::tapButton("确定"));
    // The loop runs before the last check so that work queued by the tap is finished when the
    // visible alerts are read.
    loop.runUntilIdle();
    EXPECT_TRUE(ui::AlertDriver::visible().empty());
}

}  // namespace
