#include "platform/render/Fonts.h"

#include <vector>

#include "platform/render/ScreenRegistry.h"
#include "platform/render/tests/RenderFixture.h"
#include "platform/ui/textinput/TextField.h"
#include "platform/ui/views/Label.h"

namespace render::testing {
namespace {

using TextRenderTest = RenderTest;

// The ink's horizontal extent in points, or {-1, -1} when there is none.
std::pair<double, double> inkSpan(const ui::Image& image, const ui::Rect& points) {
    double s = image.scale();
    int first = -1, last = -1;
    for (int x = static_cast<int>(points.minX() * s); x < static_cast<int>(points.maxX() * s); ++x) {
        for (int y = static_cast<int>(points.minY() * s); y < static_cast<int>(points.maxY() * s); ++y) {
            if (!near(image.pixelAt(x, y), kWhite, 8)) {
                if (first < 0) first = x;
                last = x;
                break;
            }
        }
    }
    return {first / s, (last + 1) / s};
}

TEST_F(TextRenderTest, TheTextFamilyIsTheInstalledChineseFontAndChineseTextGetsInk) {
    EXPECT_TRUE(installPinnedFonts());
    EXPECT_NE(pinnedFontFile().find("wqy-microhei"), std::string::npos) << pinnedFontFile();
    auto window = makeWindow();
    auto label = ui::Label::create(ui::Rect(20, 40, 200, 21));
    label->setText("市民服务");
    label->setTextColor(ui::Color::blackColor());
    window->addSubview(label);
    ui::ImagePtr image = renderScreen({2, StatusBar::Hidden});
    EXPECT_GT(inkPixels(*image, label->frame(), kWhite), 400);
}

// Each line is drawn inside the width the metric model gave it, whatever
// the real font's width: squeezed when wider, aligned when narrower.
TEST_F(TextRenderTest, EveryLineStaysInsideTheBoxTheMetricModelGaveIt) {
    struct Case {
        const char* text;
        ui::TextAlignment alignment;
    };
    const Case cases[] = {
        {"WWWWWWMMMM", ui::TextAlignment::Left},  {"iiiiijjjjllll", ui::TextAlignment::Left},
        {"中文测试文字", ui::TextAlignment::Left},      {"Mixed 中文 text 123", ui::TextAlignment::Center},
        {"Right 右对齐", ui::TextAlignment::Right},
    };
    for (const Case& c : cases) {
        auto window = makeWindow();
        auto label = ui::Label::create(ui::Rect(20, 100, 280, 30));
        label->setText(c.text);
        label->setFont(ui::Font::systemFontOfSize(20));
        label->setTextAlignment(c.alignment);
        window->addSubview(label);
        ui::ImagePtr image = renderScreen({2, StatusBar::Hidden});
        ui::TextLayout layout = label->textLayout();
        ASSERT_EQ(layout.lines.size(), 1u);
        double modelLeft = 20 + layout.lines[0].origin.x;
        double modelRight = modelLeft + layout.lines[0].width;
        auto [left, right] = inkSpan(*image, label->frame());
        ASSERT_GE(left, 0) << c.text;
        EXPECT_GE(left, modelLeft - 1) << c.text;
        EXPECT_LE(right, modelRight + 1) << c.text;
    }
}

TEST_F(TextRenderTest, TextNeverDrawsOutsideItsLabelIntoANeighbour) {
    auto window = makeWindow();
    // One line cut off by clipping, and wrapped lines that the height cuts.
    auto clipped = ui::Label::create(ui::Rect(100, 100, 40, 21));
    clipped->setText("WWWWWWWWWWWWWW");
    clipped->setLineBreakMode(ui::LineBreakMode::Clip);
    window->addSubview(clipped);
    auto wrapped = ui::Label::create(ui::Rect(100, 200, 80, 30));
    wrapped->setText("很长很长很长很长很长很长的中文句子");
    wrapped->setNumberOfLines(0);
    window->addSubview(wrapped);
    ui::ImagePtr image = renderScreen({2, StatusBar::Hidden});
    for (const auto& label : {clipped, wrapped}) {
        ui::Rect f = label->frame();
        EXPECT_GT(inkPixels(*image, f, kWhite), 0);
        ui::Rect around = f.insetBy(-20, -20);
        int outside = inkPixels(*image, around, kWhite) - inkPixels(*image, f, kWhite);
        EXPECT_EQ(outside, 0) << label->text();
    }
}

// A field's text longer than its text rectangle is clipped to it, never
// squeezed and never drawn over the magnifier beside it: its start shows
// until the field is edited, then its end, where the caret is.
TEST_F(TextRenderTest, AFieldsLongTextStaysBesideItsLeftViewAndShowsItsEndWhileEdited) {
    auto window = makeWindow();
    auto field = ui::TextField::create(ui::Rect(20, 100, 200, 30));
    field->setLeftView(ui::View::create(ui::Rect(0, 0, 30, 30)));
    field->setLeftViewMode(ui::TextFieldViewMode::Always);
    field->setFont(ui::Font::systemFontOfSize(16));
    field->setText("上海浦东国际机场一号航站楼出发大厅东侧二号门外");
    window->addSubview(field);
    window->layoutIfNeeded();
    const ui::Rect beside(20, 100, 30, 30);
    const ui::Rect textArea(50, 100, 170, 30);

    ui::ImagePtr resting = renderScreen({2, StatusBar::Hidden});
    EXPECT_EQ(inkPixels(*resting, beside, kWhite), 0);
    ASSERT_TRUE(field->becomeFirstResponder());
    ui::ImagePtr editing = renderScreen({2, StatusBar::Hidden});
    EXPECT_EQ(inkPixels(*editing, beside, kWhite), 0);
    EXPECT_GT(inkPixels(*resting, textArea, kWhite), 0);
    EXPECT_GT(inkPixels(*editing, textArea, kWhite), 0);
    // A squeezed line would look the same in both states (but for a caret).
    int differing = 0;
    for (int x = 2 * 50; x < 2 * 220; ++x) {
        for (int y = 2 * 100; y < 2 * 130; ++y) {
            if (!near(resting->pixelAt(x, y), editing->pixelAt(x, y), 8)) ++differing;
        }
    }
    EXPECT_GT(differing, 1500);
    field->resignFirstResponder();
}

TEST_F(TextRenderTest, TheDegreeSignsTheTextFamilyDrawsEmptyGetInk) {
    auto window = makeWindow();
    // As the weather page sets them: a 12-point sign in a box lower than
    // its line.
    std::vector<std::shared_ptr<ui::Label>> labels;
    double x = 20;
    for (const char* sign : {"℃", "℉", "15℃"}) {
        auto label = ui::Label::create(ui::Rect(x, 100, 40, 10));
        label->setFont(ui::Font::systemFontOfSize(12));
        label->setText(sign);
        window->addSubview(label);
        labels.push_back(label);
        x += 60;
    }
    ui::ImagePtr image = renderScreen({2, StatusBar::Hidden});
    for (const auto& label : labels) EXPECT_GT(inkPixels(*image, label->frame(), kWhite), 10) << label->text();
}

TEST_F(TextRenderTest, RenderingTheSameScreenTwiceGivesTheSamePixels) {
    auto keep = buildDemoScreen();
    ui::ImagePtr first = renderScreen({2});
    ui::ImagePtr second = renderScreen({2});
    ImageDifference difference = compareImages(*first, *second, 0);
    EXPECT_TRUE(difference.sameSize);
    EXPECT_EQ(difference.differentPixels, 0u);
}

}  // namespace
}  // namespace render::testing
