/*
 * Lays out attributed strings in a rectangle and checks where lines and runs land, using
 * Helvetica's fixed metrics so that positions can be worked out by hand. Small helpers build the
 * attributes and pass the string through a Framesetter to get a TextFrame. Baselines are measured
 * upward from the bottom of the rectangle, so later lines have smaller y values. The last test
 * draws a frame into a canvas and counts the inked pixels instead.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/ui/canvas/Canvas.h"
#include "platform/ui/text/TextFrame.h"

namespace ui {
namespace {

// Helvetica 10: ascent 8, descent 2, line height 12 (leading 2);
// "a" 5.56, "b" 5.56, space 2.78.
Font ten() { return Font::fontWithName("Helvetica", 10); }

TextAttributes withFont(const Font& font, std::optional<ParagraphStyle> style = std::nullopt) {
    TextAttributes attributes;
    attributes.font = font;
    attributes.paragraphStyle = style;
    return attributes;
}

TextFrame frameOf(const AttributedString& string, Rect rect = Rect(0, 0, 100, 100)) {
    return Framesetter(string).createFrame(rect);
}

TEST(TextFrame, LinesStackDownFromTheTopWithTheirSpacing) {
    struct Case {
        const char* name;
        ParagraphStyle style;
        double firstY;
        double secondY;
    };
    ParagraphStyle after;
    after.paragraphSpacing = 5;
    // Starts as a copy, so this style has 5 points after each paragraph as well as 3 before.
    ParagraphStyle around = after;
    around.paragraphSpacingBefore = 3;
    ParagraphStyle spaced;
    spaced.lineSpacing = 4;  // between lines of one paragraph only
    const Case cases[] = {
        {"plain", ParagraphStyle{}, 100 - 8, 100 - (8 + 2 + 2 + 8)},
        {"spacing after", after, 92, 100 - (8 + 2 + 2 + 5 + 8)},
        {"spacing before and after", around, 89, 100 - (3 + 8 + 2 + 2 + 5 + 3 + 8)},
        {"line spacing", spaced, 92, 80},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The newline makes two paragraphs, so line spacing changes nothing and the second
        // baseline stays at 100 - 20 = 80. With 5 points after, it drops to 75; with 3 more before
        // each paragraph, the baselines are at 89 and 69.
        TextFrame frame = frameOf(AttributedString("ab\nab", withFont(ten(), c.style)));
        ASSERT_EQ(frame.lines().size(), 2u);
        EXPECT_DOUBLE_EQ(frame.lines()[0].origin.y, c.firstY);
        EXPECT_DOUBLE_EQ(frame.lines()[1].origin.y, c.secondY);
        // The "\n" belongs to the first line; the text after it is a line of its own.
        EXPECT_EQ(frame.lines()[0].length, 3u);
        EXPECT_EQ(frame.lines()[1].location, 3u);
        EXPECT_EQ(frame.visibleLength(), 5u);
    }
}

TEST(TextFrame, IndentsAndAlignmentPlaceEachLine) {
    ParagraphStyle indented;
    indented.firstLineHeadIndent = 50;
    indented.headIndent = 14;
    indented.tailIndent = 90;  // lines end 90 points from the left
    // "aaaa " fits 40 points (22.24 + a hanging space); the second word wraps.
    TextFrame frame = frameOf(AttributedString("aaaa aaaa aaaa", withFont(ten(), indented)));
    // The first line runs from 50 to 90, and two words need 47.26 points, so one fits. The second
    // line starts at 14 and has 76 points, enough for the two that remain.
    ASSERT_EQ(frame.lines().size(), 2u);
    EXPECT_DOUBLE_EQ(frame.lines()[0].origin.x, 50);
    EXPECT_EQ(frame.lines()[0].length, 5u);
    EXPECT_NEAR(frame.lines()[0].width, 22.24, 1e-9);  // the hanging space not counted
    EXPECT_DOUBLE_EQ(frame.lines()[1].origin.x, 14);
    EXPECT_EQ(frame.lines()[1].location, 5u);

    ParagraphStyle centred;
    centred.alignment = TextAlignment::Center;
    TextFrame middle = frameOf(AttributedString("ab", withFont(ten(), centred)));
    EXPECT_NEAR(middle.lines()[0].origin.x, (100 - 11.12) / 2, 1e-9);

    ParagraphStyle fromRight;
    fromRight.alignment = TextAlignment::Right;
    // A negative tail indent counts back from the right edge, so the text ends at 90; a positive
    // one counts from the left, as above.
    fromRight.tailIndent = -10;  // ten points in from the right edge
    TextFrame right = frameOf(AttributedString("ab", withFont(ten(), fromRight)));
    EXPECT_NEAR(right.lines()[0].origin.x, 90 - 11.12, 1e-9);
}

TEST(TextFrame, CjkTextBreaksBetweenCharactersButKeepsClosersWithThem) {
    // One em each at 10 points: six fit in 65, but the comma may not start
    // a line, so "户" moves down with it.
    TextFrame frame = frameOf(AttributedString("城市服务门户，好", withFont(ten())), Rect(0, 0, 65, 100));
    ASSERT_EQ(frame.lines().size(), 2u);
    // Six characters take 60 of the 65 points and the comma would reach 70. Moving the comma down
    // alone would start a line with it, so the line is cut to five.
    EXPECT_EQ(frame.lines()[0].length, 5u);
    EXPECT_EQ(frame.lines()[1].location, 5u);
}

TEST(TextFrame, RunDelegatesTakeTheirBoxAndARunOfTheirOwn) {
    auto media = std::make_shared<int>(7);
    AttributedString text("a", withFont(ten()));
    TextAttributes placeholder;
    // The values are ascent, descent, width and an arbitrary reference. They replace the size of
    // the space that carries them, so it is 100 points wide, not 2.78.
    placeholder.runDelegate = RunDelegate{40, 3, 100, media};
    text.append(AttributedString(" ", placeholder));
    text.append(AttributedString("b", withFont(ten())));
    TextFrame frame = frameOf(text, Rect(0, 0, 320, 200));
    ASSERT_EQ(frame.lines().size(), 1u);
    const TextFrameLine& line = frame.lines()[0];
    ASSERT_EQ(line.runs.size(), 3u);
    const TextRun& box = line.runs[1];
    EXPECT_EQ(box.location, 1u);
    EXPECT_EQ(box.length, 1u);
    EXPECT_NEAR(box.offset, 5.56, 1e-9);
    EXPECT_DOUBLE_EQ(box.width, 100);
    EXPECT_DOUBLE_EQ(box.ascent, 40);
    EXPECT_DOUBLE_EQ(box.descent, 3);
    // The shared pointer comes through layout unchanged, so whoever draws the box can find what
    // belongs in it.
    EXPECT_EQ(box.attributes.runDelegate->reference, media);
    // The box starts after the 5.56 points of "a", and its 100 points push "b" to 105.56.
    EXPECT_NEAR(line.runs[2].offset, 105.56, 1e-9);
    EXPECT_NEAR(line.offsetForStringIndex(2), 105.56, 1e-9);
    // The line is as tall as its tallest run.
    EXPECT_DOUBLE_EQ(line.ascent, 40);
    EXPECT_DOUBLE_EQ(line.origin.y, 200 - 40);
}

TEST(TextFrame, TheFrameEndsWithTheLinesThatFit) {
    // Three lines of 12 points: the third's descent would fall below 30.
    TextFrame frame = frameOf(AttributedString("a\nb\nc", withFont(ten())), Rect(0, 0, 100, 30));
    EXPECT_EQ(frame.lines().size(), 2u);
    // Counts the two newlines as well: "a\nb\n" is four characters, which is also the index where
    // the text left out begins.
    EXPECT_EQ(frame.visibleLength(), 4u);
    EXPECT_TRUE(frameOf(AttributedString(""), Rect(0, 0, 100, 30)).lines().empty());
}

// Counts pixels with any opacity in rows from up to, but not including, to.
int inkInRows(const Canvas& canvas, int from, int to) {
    int ink = 0;
    for (int y = from; y < to; ++y) {
        for (int x = 0; x < canvas.pixelWidth(); ++x) ink += canvas.pixelAt(x, y).a > 0 ? 1 : 0;
    }
    return ink;
}

TEST(TextFrame, DrawsUprightAtTheTopOfAFlippedCanvasAndSkipsDelegates) {
    AttributedString text("WWW", withFont(Font::fontWithName("Helvetica", 20)));
    TextAttributes placeholder;
    placeholder.runDelegate = RunDelegate{20, 0, 20, nullptr};
    text.append(AttributedString(" ", placeholder));
    TextFrame frame = frameOf(text);
    auto canvas = Canvas::create(Size(100, 100));
    // Together these map y to 100 - y, so the frame's top edge at 100 lands on canvas row 0.
    canvas->translateCTM(0, 100);
    canvas->scaleCTM(1, -1);
    frame.draw(*canvas);
    // The gap between rows 24 and 30 is left unchecked. Text placed at the wrong end of the canvas
    // would leave ink in the lower rows.
    EXPECT_GT(inkInRows(*canvas, 0, 24), 0);
    EXPECT_EQ(inkInRows(*canvas, 30, 100), 0);
}

}  // namespace
}  // namespace ui
