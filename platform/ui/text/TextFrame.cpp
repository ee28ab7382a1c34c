/*
 * Lays an attributed string into a rectangle and draws the result. `createFrame` builds a
 * temporary `Layout`, whose constructor turns the text into glyphs with advances and attribute-set
 * numbers; `run` then takes paragraph after paragraph, asks `lineEnd` where each line stops, has
 * `makeLine` gather its runs and places it, until a line no longer fits. The finished `TextFrame`
 * holds copies of text and attributes, so `draw` and `offsetForStringIndex` work without the
 * layout. Heights are summed downwards from the top, while the stored origins are y up.
 */
#include "platform/ui/text/TextFrame.h"

#include <algorithm>

#include "platform/base/Text.h"
#include "platform/ui/canvas/Canvas.h"

namespace ui {

// File-local (a named namespace: unity batches join this file with the text
// metrics, whose helpers have the same names).
namespace text_frame_layout {

// One character of the string, with what the layout needs of it.
struct Glyph {
    char32_t c = 0;
    std::size_t byteOffset = 0;
    std::size_t byteLength = 0;
    std::size_t index = 0;  // UTF-16
    std::size_t units = 1;  // UTF-16 units
    double advance = 0;
    // Equal numbers stand for equal attributes, so `makeLine` can compare integers instead of
    // whole sets.
    std::size_t attributes = 0;  // index into the distinct attribute sets
};

bool isBreakSpace(char32_t c) { return c == ' ' || c == '\t' || c == 0x3000; }

// The same ranges the text metrics treat as CJK (one em, breakable).
bool isCjk(char32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0x303E) || (c >= 0x3041 && c <= 0x33FF) ||
           (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xA000 && c <= 0xA4CF) ||
           (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
           (c >= 0xFF00 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6) || c >= 0x10000;
}

bool isCjkCloser(char32_t c) {
    static constexpr char32_t kClosers[] = {0xFF0C, 0x3002, 0x3001, 0xFF1B, 0xFF1A, 0xFF1F, 0xFF01, 0xFF09, 0x300D,
                                            0x300F, 0x3011, 0x300B, 0x3009, 0xFF3D, 0xFF5D, 0xFF0E, 0x201D, 0x2019};
    return std::find(std::begin(kClosers), std::end(kClosers), c) != std::end(kClosers);
}

// Keeps a reference to the string, which must outlive it. `shape` has to fill `glyphs_` and
// `sets_` before `run` reads them, which is why the constructor calls it.
class Layout {
public:
    Layout(const AttributedString& string, const Rect& rect) : string_(string), rect_(rect) { shape(); }

    TextFrame::Lines run(std::size_t& visibleLength);

private:
    void shape();
    const TextAttributes& attributesOf(const Glyph& g) const { return sets_[g.attributes]; }
    Font fontOf(const Glyph& g) const { return attributesOf(g).font.value_or(Framesetter::defaultFont()); }
    bool isDelegate(const Glyph& g) const { return attributesOf(g).runDelegate.has_value(); }
    // Spaces and the line break hang past a line's end; a delegate never does.
    bool hangs(const Glyph& g) const { return (g.c == '\n' || isBreakSpace(g.c)) && !isDelegate(g); }
    bool canBreakBefore(std::size_t i) const;
    std::size_t lineEnd(std::size_t start, std::size_t paragraphEnd, double available) const;
    TextFrameLine makeLine(std::size_t first, std::size_t end) const;

    const AttributedString& string_;
    Rect rect_;
    std::vector<Glyph> glyphs_;
    std::vector<TextAttributes> sets_;
};

// Each code point becomes one glyph. `index` grows by 2 for code points from U+10000 up, since
// UTF-16 stores them as a surrogate pair, and so stays in step with the string's runs.
void Layout::shape() {
    std::size_t index = 0;
    base::text::forEachCodePoint(string_.string(), [&](char32_t c, std::size_t offset, std::size_t length) {
        Glyph g{c, offset, length, index, c >= 0x10000 ? 2u : 1u};
        const TextAttributes attributes = string_.attributesAt(index);
        auto found = std::find(sets_.begin(), sets_.end(), attributes);
        // The position is taken before `push_back` may move the vector. When nothing was found it
        // equals the old size, which is the slot the new set gets.
        g.attributes = static_cast<std::size_t>(found - sets_.begin());
        if (found == sets_.end()) sets_.push_back(attributes);
        const TextAttributes& set = sets_[g.attributes];
        if (set.runDelegate) {
            g.advance = set.runDelegate->width;
        } else if (c != '\n') {
            g.advance = TextMetrics::advance(c == '\t' ? U' ' : c, set.font.value_or(Framesetter::defaultFont()));
        }
        glyphs_.push_back(g);
        index += g.units;
    });
}

// Needs i ≥ 1. The order of the tests matters: delegates come first so that a space carrying one
// can still be broken around, and spaces come before CJK so that U+3000, which `isCjk` also
// accepts, stays at the end of its line.
bool Layout::canBreakBefore(std::size_t i) const {
    const Glyph& previous = glyphs_[i - 1];
    const Glyph& current = glyphs_[i];
    if (isDelegate(previous) || isDelegate(current)) return true;
    if (isBreakSpace(current.c)) return false;
    if (isBreakSpace(previous.c)) return true;
    if (isCjkCloser(current.c)) return false;
    return isCjk(current.c) || isCjk(previous.c);
}

// Where the line that starts at `start` ends (exclusive): the last break
// that keeps the drawn width within `available`, spaces hanging.
std::size_t Layout::lineEnd(std::size_t start, std::size_t paragraphEnd, double available) const {
    // In 10-point Helvetica with 15 available, "ab cd" reaches 11.12 after "b" and 13.9 after the
    // space; "c" would make it 18.9, so the line ends at index 3 and keeps "ab ".
    double width = 0;
    std::size_t lastBreak = start;
    for (std::size_t i = start; i < paragraphEnd; ++i) {
        const Glyph& g = glyphs_[i];
        if (i > start && canBreakBefore(i)) lastBreak = i;
        // Hanging glyphs add their width without being tested, so they don't end a line themselves
        // but do count once a drawn glyph follows.
        if (hangs(g)) {
            width += g.advance;
            continue;
        }
        // `i > start` lets the first glyph through however wide it is, so a line holds at least
        // one glyph and the loop in `run` moves on. If no break was seen yet, the line ends
        // between characters.
        if (width + g.advance > available + 1e-9 && i > start) {
            return lastBreak > start ? lastBreak : i;
        }
        width += g.advance;
    }
    return paragraphEnd;
}

TextFrameLine Layout::makeLine(std::size_t first, std::size_t end) const {
    TextFrameLine line;
    line.location = glyphs_[first].index;
    line.length = glyphs_[end - 1].index + glyphs_[end - 1].units - line.location;
    double x = 0;
    double drawnEnd = 0;
    bool hasFont = false;
    for (std::size_t i = first; i < end; ++i) {
        const Glyph& g = glyphs_[i];
        // A delegate starts a run and so does the glyph after it; two neighbouring delegates with
        // equal attributes therefore stay two runs.
        const bool startsRun = line.runs.empty() || glyphs_[i - 1].attributes != g.attributes || isDelegate(g) ||
                               isDelegate(glyphs_[i - 1]);
        if (startsRun) {
            TextRun run;
            run.location = g.index;
            run.attributes = attributesOf(g);
            run.offset = x;
            if (run.attributes.runDelegate) {
                run.ascent = run.attributes.runDelegate->ascent;
                run.descent = run.attributes.runDelegate->descent;
            } else {
                const Font font = fontOf(g);
                run.ascent = font.ascender();
                run.descent = -font.descender();
                line.leading = std::max(line.leading, font.lineHeight() - font.pointSize());
                hasFont = true;
            }
            line.runs.push_back(std::move(run));
        }
        TextRun& run = line.runs.back();
        run.length = g.index + g.units - run.location;
        run.width += g.advance;
        // The "\n" counts in `length` but not in `text`, so a run can have a length and no text.
        if (g.c != '\n') run.text.append(string_.string(), g.byteOffset, g.byteLength);
        x += g.advance;
        // `x` runs on over spaces while `drawnEnd` stays at the last glyph that doesn't hang, so
        // trailing spaces don't shift centred or right-aligned lines.
        if (!hangs(g)) drawnEnd = x;
    }
    for (const TextRun& run : line.runs) {
        line.ascent = std::max(line.ascent, run.ascent);
        line.descent = std::max(line.descent, run.descent);
    }
    if (!hasFont) line.leading = 0;
    line.width = drawnEnd;
    return line;
}

}  // namespace text_frame_layout

using text_frame_layout::Layout;

double TextFrameLine::offsetForStringIndex(std::size_t index) const {
    for (const TextRun& run : runs) {
        if (index < run.location) return run.offset;
        if (index < run.location + run.length) {
            // Within a run: the advance of the characters before the index.
            double x = run.offset;
            std::size_t at = run.location;
            base::text::forEachCodePoint(run.text, [&](char32_t c, std::size_t, std::size_t) {
                // An index inside a surrogate pair yields the x after that character, because `at`
                // was still below the index when the character was met.
                if (at >= index) return;
                const Font font = run.attributes.font.value_or(Framesetter::defaultFont());
                x += run.attributes.runDelegate ? run.attributes.runDelegate->width
                                                : TextMetrics::advance(c == '\t' ? U' ' : c, font);
                at += c >= 0x10000 ? 2 : 1;
            });
            return x;
        }
    }
    return runs.empty() ? 0 : runs.back().offset + runs.back().width;
}

TextFrame::Lines text_frame_layout::Layout::run(std::size_t& visibleLength) {
    TextFrame::Lines lines;
    double top = 0;  // from the rectangle's top, downwards
    std::size_t start = 0;
    visibleLength = 0;
    while (start < glyphs_.size()) {
        std::size_t paragraphEnd = start;
        while (paragraphEnd < glyphs_.size() && glyphs_[paragraphEnd].c != '\n') ++paragraphEnd;
        if (paragraphEnd < glyphs_.size()) ++paragraphEnd;  // the "\n" ends its paragraph
        const ParagraphStyle style = attributesOf(glyphs_[start]).paragraphStyle.value_or(ParagraphStyle{});
        // In a rectangle 200 wide, a tail indent of 150 ends lines at 150 and one of -10 at 190.
        const double tail = style.tailIndent > 0 ? style.tailIndent : rect_.size.width + style.tailIndent;
        bool firstLine = true;
        for (std::size_t first = start; first < paragraphEnd;) {
            const double head = firstLine ? style.firstLineHeadIndent : style.headIndent;
            const std::size_t end = lineEnd(first, paragraphEnd, std::max(0.0, tail - head));
            TextFrameLine line = makeLine(first, end);
            if (firstLine) top += style.paragraphSpacingBefore;
            const double baseline = top + line.ascent;
            // Ascent and descent must fit, the leading need not: one 12-point line takes 12
            // points, two take 12 + 3 + 12 = 27. Returning here leaves `visibleLength` at the end
            // of the last line kept.
            if (baseline + line.descent > rect_.size.height + 1e-9) return lines;
            double x = head;
            if (style.alignment == TextAlignment::Center) x = head + (tail - head - line.width) / 2;
            if (style.alignment == TextAlignment::Right) x = tail - line.width;
            // Turns the downward baseline into y up: with a height of 100 and a baseline at 9.6,
            // the origin's y is 90.4.
            line.origin = Point(x, rect_.size.height - baseline);
            top = baseline + line.descent + line.leading + (end < paragraphEnd ? style.lineSpacing : 0);
            visibleLength = line.location + line.length;
            lines.push_back(std::move(line));
            first = end;
            firstLine = false;
        }
        top += style.paragraphSpacing;
        start = paragraphEnd;
    }
    return lines;
}

Framesetter::Framesetter(AttributedString string) : string_(std::move(string)) {}

TextFrame Framesetter::createFrame(const Rect& rect) const {
    TextFrame frame;
    frame.rect_ = rect;
    frame.lines_ = Layout(string_, rect).run(frame.visibleLength_);
    return frame;
}

void TextFrame::draw(Canvas& canvas) const {
    for (const TextFrameLine& line : lines_) {
        for (const TextRun& run : line.runs) {
            if (run.attributes.runDelegate || run.text.empty()) continue;
            const Font font = run.attributes.font.value_or(Framesetter::defaultFont());
            const bool outlined = run.attributes.strokeWidth.value_or(0) > 0;
            const Color colour = outlined ? run.attributes.strokeColor.value_or(Color::blackColor())
                                          : run.attributes.foregroundColor.value_or(Color::blackColor());
            std::string text = run.text;
            // Tabs were measured as spaces, so they are drawn as spaces. Replacing single bytes
            // works in UTF-8, where the bytes of longer sequences are 0x80 and up.
            std::replace(text.begin(), text.end(), '\t', ' ');
            canvas.saveGState();
            // Into the baseline's own upright space: the frame is y up.
            canvas.translateCTM(rect_.origin.x + line.origin.x + run.offset, rect_.origin.y + line.origin.y);
            canvas.scaleCTM(1, -1);
            canvas.drawTextLine(text, Point(0, -font.ascender()), font, colour);
            // The low byte is the line kind: 0x201 draws a line, while 0x200 alone has just
            // pattern bits and draws none.
            if ((run.attributes.underlineStyle.value_or(kUnderlineStyleNone) & 0xFF) != kUnderlineStyleNone) {
                canvas.setFillColor(run.attributes.foregroundColor.value_or(Color::blackColor()));
                canvas.fillRect(Rect(0, 1, run.width, 1));
            }
            canvas.restoreGState();
        }
    }
}

}  // namespace ui
