#pragma once

// Text frames (CoreText's framesetter, frame, line and run): an attributed
// string laid into a rectangle line by line, with the lines, their origins
// and their runs for the caller to inspect, and a renderer that draws them.
//
// The model, over the text metrics of TextMetrics.h:
// - Coordinates are the frame's own, y up: a line's origin is its baseline's
//   left end, measured from the rectangle's bottom-left corner.
// - Advances are TextMetrics::advance() in the character's font (Helvetica
//   12 where none is set; a tab measures as a space); a character with a run
//   delegate takes the delegate's width instead.
// - A line's ascent and descent are the largest of its runs' (a font's are
//   0.8 and 0.2 of its size, a delegate's its own), its leading the largest
//   of its fonts' line height minus point size; a line holding only a
//   delegate has no leading.
// - Paragraphs end after each "\n" (the "\n" belongs to the paragraph's last
//   line); text after the last "\n" is a paragraph of its own, none when
//   empty. The paragraph style at a paragraph's first character applies to
//   all its lines.
// - Lines run from the head indent (the first-line head indent on a
//   paragraph's first line) to the tail indent (positive: from the left
//   edge; zero or less: back from the right edge); centred and right
//   alignment place the line's width inside that span, every other
//   alignment starts it at the indent.
// - Wrapping follows the text metrics' word wrap: breaks after spaces,
//   before and after CJK characters (closing CJK punctuation stays with the
//   character before it) and around delegate characters; spaces at a line's
//   end hang; a piece wider than the line breaks between characters.
// - Vertically, from the rectangle's top: spacing before at a paragraph's
//   first line, then the line's ascent to its baseline, then its descent
//   and leading, then the line spacing between lines of a paragraph or the
//   paragraph spacing after its last one. A line whose descent would fall
//   below the rectangle's bottom is not set: the frame ends with the lines
//   that fit.
// - Runs split a line where the attributes change and around each delegate
//   character. Ranges and offsets count UTF-16 units, as the string's do.

#include <cstddef>
#include <string>
#include <vector>

#include "platform/ui/geometry/Geometry.h"
#include "platform/ui/text/AttributedString.h"

namespace ui {

class Canvas;

// One run of a line (CTRun): characters with the same attributes.
struct TextRun {
    std::size_t location = 0;  // UTF-16 range in the string
    std::size_t length = 0;
    TextAttributes attributes;
    std::string text;        // the run's characters (UTF-8)
    double offset = 0;       // x of its first character from the line's origin
    double width = 0;        // typographic bounds
    double ascent = 0;
    double descent = 0;
};

// One line of a frame (CTLine).
struct TextFrameLine {
    std::size_t location = 0;  // UTF-16 range in the string, "\n" included
    std::size_t length = 0;
    std::vector<TextRun> runs;
    Point origin;  // baseline start, frame coordinates (y up)
    double width = 0;  // typographic width without hanging spaces
    double ascent = 0;
    double descent = 0;
    double leading = 0;

    // CTLineGetOffsetForStringIndex: the x of a character from the origin;
    // the line's end for an index past it.
    double offsetForStringIndex(std::size_t index) const;
};

// A laid-out frame (CTFrame).
class TextFrame {
public:
    using Lines = std::vector<TextFrameLine>;
    const Rect& rect() const { return rect_; }
    const std::vector<TextFrameLine>& lines() const { return lines_; }
    // The UTF-16 range of the string that the frame's lines hold.
    std::size_t visibleLength() const { return visibleLength_; }

    // CTFrameDraw: draws the lines in the frame's y-up coordinates, so a
    // caller drawing into a view flips the canvas first (translate by the
    // height, scale y by -1). Glyphs come out upright; delegate characters
    // draw nothing; a positive stroke width draws the text in the stroke
    // colour (its outline), otherwise in the foreground colour (black by
    // default); an underline style with a line kind draws a line of the
    // foreground colour under the run.
    void draw(Canvas& canvas) const;

private:
    friend class Framesetter;
    Rect rect_;
    std::vector<TextFrameLine> lines_;
    std::size_t visibleLength_ = 0;
};

// CTFramesetter: lays an attributed string into rectangles.
class Framesetter {
public:
    explicit Framesetter(AttributedString string);
    const AttributedString& string() const { return string_; }
    // The frame of the whole string in `rect` (as many lines as fit).
    TextFrame createFrame(const Rect& rect) const;

    // The font a character without one is set in.
    static Font defaultFont() { return Font::fontWithName("Helvetica", 12); }

private:
    AttributedString string_;
};

}  // namespace ui
