#pragma once

// The one interface through which text is measured and laid out. The metric
// model is fixed and independent of installed fonts, so that row heights and
// cell layouts computed from it are the same on every machine; the renderer
// draws each line where this layout puts it.
//
// The model:
// - Advances, in thousandths of the point size:
//   * printable ASCII: a per-character table (Helvetica's widths: space 278,
//     digits 556, "a" 556, "i" 222, "m" 833, "W" 944 …);
//   * CJK ideographs, kana, Hangul, CJK and full-width punctuation, and
//     characters outside the BMP (emoji): 1000 (one em);
//   * half-width katakana: 500; combining marks, zero-width spaces and
//     joiners, variation selectors: 0; "…" and "—": 1000;
//   * everything else (Latin-1, Greek, Cyrillic …): 556.
//   A bold font widens every non-CJK advance by 5 %; CJK stays one em.
// - Line height: ceil(1.2 × point size) (14 → 17, 17 → 21, 20 → 24).
// - Measured sizes: width = ceil(widest line), height = lines × line height;
//   empty text measures (0, 0).
// - Wrapping (word wrap): lines break after spaces, between any two CJK
//   characters and between CJK and other text; closing CJK punctuation
//   ("，。、；：？！）」』】》" and full-width closers) stays with the character
//   before it; spaces at the end of a line hang (do not count); a word wider
//   than the line breaks between characters; "\n" always breaks. Character
//   wrap breaks between any two characters.
// - Limits: a height limit keeps floor(height / line height) lines (at least
//   one); a line count keeps that many. With a truncating mode the last kept
//   line ends in "…" when text was cut; clip, word and character wrap just
//   drop what does not fit.
// - Single-line measuring (sizeWithFont:) treats "\n" as a space.
// - Truncation (one line, a width): tail keeps the longest start that fits
//   with "…" after it; head keeps the longest end after "…"; middle keeps
//   both ends, taking from the start first. Trailing spaces before "…" are
//   dropped.
// - Shrinking (minimum font size): the size is scaled by width / natural
//   width (widths are linear in size), not below the minimum; text that still
//   does not fit at the minimum is truncated.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/geometry/Geometry.h"
#include "platform/ui/text/Font.h"

namespace ui {

enum class LineBreakMode {
    WordWrap = 0,
    CharWrap = 1,
    Clip = 2,
    TruncateHead = 3,
    TruncateTail = 4,
    TruncateMiddle = 5,
};

enum class TextAlignment { Left = 0, Center = 1, Right = 2, Justified = 3, Natural = 4 };

// One laid-out line: its text (with "…" where truncated) and its unrounded
// width; `origin` is the top-left of the line in the layout's box.
struct TextLine {
    std::string text;
    double width = 0;
    Point origin;
};

struct TextLayout {
    std::vector<TextLine> lines;
    double lineHeight = 0;
    // Rounded as measured sizes are: ceil(widest line) × lines × line height.
    Size size;
    // True when text was dropped or cut to fit.
    bool truncated = false;
};

// Per-character font lookup for attributed text: the font of the character
// at a byte offset of the text.
using FontAt = std::function<const Font&(std::size_t byteOffset)>;

class TextMetrics {
public:
    // Advance of one code point, in points.
    static double advance(char32_t c, const Font& font);
    // Unrounded width of the text on one line ("\n" as a space).
    static double lineWidth(std::string_view text, const Font& font);

    // sizeWithFont: — one line, no limit.
    static Size sizeWithFont(std::string_view text, const Font& font);
    // sizeWithFont:forWidth:lineBreakMode: — one line cut to the width.
    static Size sizeWithFont(std::string_view text, const Font& font, double width, LineBreakMode mode);
    // sizeWithFont:constrainedToSize:lineBreakMode: — wrapped to the width,
    // lines limited by the height.
    static Size sizeWithFont(std::string_view text, const Font& font, Size constraint, LineBreakMode mode);
    // sizeWithFont:minFontSize:actualFontSize:forWidth:lineBreakMode:.
    static Size sizeWithFont(std::string_view text, const Font& font, double minFontSize, double* actualFontSize,
                             double width, LineBreakMode mode);

    // The whole layout, for labels and the renderer. maxLines 0 = no limit.
    // With maxLines 1 the text stays on one line ("\n" as a space) and is cut
    // to the width by `mode`.
    static TextLayout layout(std::string_view text, const Font& font, Size constraint, LineBreakMode mode,
                             int maxLines = 0);
    // The same with a font per character (attributed text); line height is
    // that of the largest font used.
    static TextLayout layout(std::string_view text, const FontAt& fontAt, double lineHeight, Size constraint,
                             LineBreakMode mode, int maxLines = 0);

    // The font size that makes one line of text fit the width, scaled
    // linearly and not below minSize.
    static double fittingFontSize(std::string_view text, const Font& font, double width, double minSize);

    // Text cut to the width with "…" by the mode (truncating modes only;
    // other modes return the text unchanged).
    static std::string truncate(std::string_view text, const Font& font, double width, LineBreakMode mode);
};

}  // namespace ui
