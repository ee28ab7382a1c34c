/*
 * Measures, wraps and truncates text from a built-in advance table, without asking a real font.
 * `shape` decodes the UTF-8 into glyphs with advances; `layoutGlyphs` then either treats them as
 * one line or has `wrap` pack the pieces from `splitUnits` into lines, and calls `truncateGlyphs`
 * where the text has to be shortened with an ellipsis. The ranges passed between these steps are
 * half-open glyph indexes, which `bytes` turns back into text. Width comparisons allow `kEpsilon`,
 * so that rounding errors don't break a line that fits exactly.
 */
#include "platform/ui/text/TextMetrics.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

constexpr double kEpsilon = 1e-9;
constexpr char32_t kEllipsis = 0x2026;
constexpr std::string_view kEllipsisUtf8 = "\xE2\x80\xA6";

// Helvetica's advances for U+0020 … U+007E, in thousandths of an em.
constexpr int kAsciiAdvance[95] = {
    278, 278, 355, 556, 556, 889, 667, 191, 333, 333, 389, 584, 278, 333, 278, 278,  // space … /
    556, 556, 556, 556, 556, 556, 556, 556, 556, 556,                                // 0 … 9
    278, 278, 584, 584, 584, 556, 1015,                                              // : … @
    667, 667, 722, 722, 667, 611, 778, 722, 278, 500, 667, 556, 833,                 // A … M
    722, 778, 667, 778, 722, 667, 611, 722, 667, 944, 667, 667, 611,                 // N … Z
    278, 278, 278, 469, 556, 333,                                                    // [ \ ] ^ _ `
    556, 556, 500, 556, 556, 278, 556, 556, 222, 222, 500, 222, 833,                 // a … m
    556, 556, 556, 556, 333, 500, 278, 556, 500, 722, 500, 500, 500,                 // n … z
    334, 260, 334, 584,                                                              // { | } ~
};

// Code points from U+10000 up count as CJK too, so an emoji such as U+1F600 is one em wide and
// lines can break around it.
bool isCjk(char32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0x303E) || (c >= 0x3041 && c <= 0x33FF) ||
           (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xA000 && c <= 0xA4CF) ||
           (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
           (c >= 0xFF00 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6) || c >= 0x10000;
}

bool isZeroWidth(char32_t c) {
    return (c >= 0x0300 && c <= 0x036F) || (c >= 0x200B && c <= 0x200F) || (c >= 0xFE00 && c <= 0xFE0F) ||
           c == 0xFEFF || (c < 0x20 && c != '\t' && c != '\n');
}

// Closing punctuation that must not start a line.
bool isCjkCloser(char32_t c) {
    switch (c) {
        case 0xFF0C: case 0x3002: case 0x3001: case 0xFF1B: case 0xFF1A: case 0xFF1F: case 0xFF01:
        case 0xFF09: case 0x300D: case 0x300F: case 0x3011: case 0x300B: case 0x3009: case 0xFF3D:
        case 0xFF5D: case 0xFF0E: case 0x201D: case 0x2019:
            return true;
        default:
            return false;
    }
}

// Thousandths of an em, before the bold widening.
int advanceUnits(char32_t c) {
    if (c == '\t' || c == '\n') {
        return kAsciiAdvance[0];
    }
    if (c >= 0x20 && c <= 0x7E) {
        // 'A' is 0x41, so its index is 0x21 = 33, which holds 667.
        return kAsciiAdvance[c - 0x20];
    }
    // Must come before the fallback at the end, which would give combining marks a width of their
    // own.
    if (isZeroWidth(c)) {
        return 0;
    }
    if (c == 0x00A0) {
        return kAsciiAdvance[0];
    }
    if (c == kEllipsis || c == 0x2014) {
        return 1000;
    }
    if (c >= 0xFF61 && c <= 0xFFDC) {
        return 500;
    }
    if (isCjk(c)) {
        return 1000;
    }
    return 556;
}

struct Glyph {
    char32_t c = 0;
    std::size_t offset = 0;
    std::size_t length = 0;
    double advance = 0;
};

bool isSpace(char32_t c) { return c == ' ' || c == '\t' || c == 0x3000; }

// Decodes UTF-8; an invalid byte counts as U+FFFD of one byte.
std::vector<Glyph> shape(std::string_view s, const FontAt& fontAt) {
    std::vector<Glyph> glyphs;
    glyphs.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        unsigned char b = static_cast<unsigned char>(s[i]);
        char32_t c = 0xFFFD;
        std::size_t len = 1;
        if (b < 0x80) {
            c = b;
        } else {
            // The leading one bits give the sequence length; a stray continuation byte, or 0xF8
            // and above, gives 0 and stays U+FFFD.
            std::size_t need = (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
            if (need && i + need <= s.size()) {
                // The mask drops the length bits. For E2 80 A6 `need` is 3, the mask is 0x0F, and
                // `v` goes from 0x2 over 0x80 to 0x2026.
                char32_t v = b & (0xFF >> (need + 1));
                bool ok = true;
                for (std::size_t k = 1; k < need; ++k) {
                    unsigned char cb = static_cast<unsigned char>(s[i + k]);
                    if ((cb & 0xC0) != 0x80) {
                        ok = false;
                        break;
                    }
                    v = (v << 6) | (cb & 0x3F);
                }
                // On failure `len` stays 1, so decoding resumes at the very next byte and a good
                // character after a broken one isn't lost.
                if (ok) {
                    c = v;
                    len = need;
                }
            }
        }
        glyphs.push_back({c, i, len, TextMetrics::advance(c, fontAt(i))});
        i += len;
    }
    return glyphs;
}

double sum(const std::vector<Glyph>& g, std::size_t from, std::size_t to) {
    double w = 0;
    for (std::size_t i = from; i < to; ++i) {
        w += g[i].advance;
    }
    return w;
}

// Keeps a width of 50.0000000001 at 50 instead of 51.
double roundUp(double v) { return std::ceil(v - kEpsilon); }

// A "\n" becomes a space, which matters when a text of several paragraphs is put on one line.
std::string bytes(std::string_view s, const std::vector<Glyph>& g, std::size_t from, std::size_t to) {
    std::string out;
    for (std::size_t i = from; i < to; ++i) {
        out += g[i].c == '\n' ? std::string_view(" ") : s.substr(g[i].offset, g[i].length);
    }
    return out;
}

// A piece that wrapping keeps together: [first, contentEnd) is drawn,
// [contentEnd, end) are spaces that may hang at a line's end.
struct Unit {
    std::size_t first = 0;
    std::size_t contentEnd = 0;
    std::size_t end = 0;
    bool breakAfter = false;  // a "\n" follows
};

// Cuts the glyphs into pieces between which a line may break. With word wrap "ab cd" gives [0, 2)
// with its space up to 3, then [3, 5). In `CharWrap` a non-CJK character opens a piece of its own,
// while closing punctuation that `isCjk` accepts still joins the piece directly before it.
std::vector<Unit> splitUnits(const std::vector<Glyph>& g, LineBreakMode mode) {
    std::vector<Unit> units;
    bool open = false;        // the last unit may still grow
    bool afterCjk = false;    // the last glyph was CJK
    bool paragraphStart = true;
    for (std::size_t i = 0; i < g.size(); ++i) {
        char32_t c = g[i].c;
        if (c == '\n') {
            // Gives an empty paragraph a piece, so that `wrap` makes a line for it.
            if (!open) {
                units.push_back({i, i, i, false});
            }
            units.back().breakAfter = true;
            open = false;
            paragraphStart = true;
            continue;
        }
        if (isSpace(c)) {
            if (!open || paragraphStart) {
                // Leading spaces of a paragraph are content, not hanging space.
                if (!open) {
                    units.push_back({i, i + 1, i + 1, false});
                    open = true;
                } else {
                    units.back().contentEnd = units.back().end = i + 1;
                }
                continue;
            }
            // `contentEnd` stays put: the space belongs to the piece but not to its drawn part.
            units.back().end = i + 1;
            afterCjk = false;
            continue;
        }
        paragraphStart = false;
        bool cjk = isCjk(c);
        bool hasTrail = open && units.back().end > units.back().contentEnd;
        bool glue = open && !hasTrail &&
                    ((cjk && isCjkCloser(c)) || (mode != LineBreakMode::CharWrap && !cjk && !afterCjk));
        if (glue) {
            units.back().contentEnd = units.back().end = i + 1;
        } else {
            units.push_back({i, i + 1, i + 1, false});
            open = true;
        }
        afterCjk = cjk;
    }
    return units;
}

struct LineRange {
    std::size_t first = 0;
    std::size_t end = 0;  // drawn glyphs end (hanging spaces excluded)
    double width = 0;
};

// Fills lines greedily. "ab cd" in 10-point regular type and a width of 15: "ab" takes 11.12 and
// leaves 2.78 pending; "cd" would make it 24.46, so the line closes at 11.12 and "cd" starts the
// next one with 10.56.
std::vector<LineRange> wrap(const std::vector<Glyph>& g, LineBreakMode mode, double maxWidth) {
    std::vector<LineRange> lines;
    std::vector<Unit> units = splitUnits(g, mode);
    bool lineOpen = false;
    LineRange line;
    // Width of the spaces after the last piece; it counts only if another piece joins the same
    // line.
    double pendingSpace = 0;
    auto closeLine = [&] {
        lines.push_back(line);
        lineOpen = false;
        pendingSpace = 0;
    };
    auto startLine = [&](std::size_t at) {
        line = {at, at, 0};
        lineOpen = true;
        pendingSpace = 0;
    };
    for (const Unit& u : units) {
        double content = sum(g, u.first, u.contentEnd);
        // A line that is still empty isn't closed here, or an overlong piece would leave an empty
        // line before it.
        if (lineOpen && line.end > line.first && line.width + pendingSpace + content > maxWidth + kEpsilon) {
            closeLine();
        }
        if (!lineOpen) {
            startLine(u.first);
        }
        if (line.end == line.first && content > maxWidth + kEpsilon) {
            // A piece wider than the line: break it between characters.
            for (std::size_t i = u.first; i < u.contentEnd; ++i) {
                // The first glyph of a line is taken even when it is wider than `maxWidth`, so a
                // very narrow width gives one glyph per line rather than empty lines.
                if (line.end > line.first && line.width + g[i].advance > maxWidth + kEpsilon) {
                    closeLine();
                    startLine(i);
                }
                line.width += g[i].advance;
                line.end = i + 1;
            }
        } else {
            line.width += pendingSpace + content;
            line.end = u.contentEnd;
        }
        pendingSpace = sum(g, u.contentEnd, u.end);
        if (u.breakAfter) {
            closeLine();
            // Opens the next line at once, so that consecutive "\n"s each yield a line. `u.end` is
            // the index of the "\n" itself, hence the + 1.
            startLine(u.end + 1);
        }
    }
    // For "a\n" this adds the second, empty line that the last `startLine` opened; for "a" it adds
    // the one line there is.
    if (lineOpen && (line.end > line.first || !lines.empty() || !g.empty())) {
        // A text ending in "\n" keeps its empty last line.
        if (line.end > line.first || (!g.empty() && g.back().c == '\n')) {
            lines.push_back(line);
        }
    }
    return lines;
}

bool isTruncating(LineBreakMode mode) {
    return mode == LineBreakMode::TruncateHead || mode == LineBreakMode::TruncateTail ||
           mode == LineBreakMode::TruncateMiddle;
}

// Glyph indexes kept by a truncation of [from, to) to a width.
struct Cut {
    std::string text;
    double width = 0;
    bool cut = false;
};

Cut truncateGlyphs(std::string_view s, const std::vector<Glyph>& g, std::size_t from, std::size_t to,
                   double maxWidth, LineBreakMode mode, double ellipsis) {
    double full = sum(g, from, to);
    if (full <= maxWidth + kEpsilon) {
        return {bytes(s, g, from, to), full, false};
    }
    // Not even the ellipsis fits: nothing is shown, but the text counts as cut.
    if (ellipsis > maxWidth + kEpsilon) {
        return {"", 0, true};
    }
    // "Hello" in 10-point regular type is 22.78 wide. In a width of 20 the ellipsis takes 10 and
    // leaves 10: from the head "H" fits (7.22) but "e" doesn't (12.78), giving "H…" at 17.22; from
    // the tail "llo" fits exactly, giving "…llo" at 20.
    double room = maxWidth - ellipsis + kEpsilon;
    std::size_t head = from, tail = to;
    double used = 0;
    auto takeHead = [&] {
        if (head < tail && used + g[head].advance <= room) {
            used += g[head].advance;
            ++head;
            return true;
        }
        return false;
    };
    auto takeTail = [&] {
        if (tail > head && used + g[tail - 1].advance <= room) {
            used += g[tail - 1].advance;
            --tail;
            return true;
        }
        return false;
    };
    if (mode == LineBreakMode::TruncateHead) {
        tail = to;
        head = from;
        while (takeTail()) {
        }
        head = tail;  // nothing kept before the ellipsis
        // Spaces next to the ellipsis are dropped and their advances given back, so the width
        // matches the text returned.
        while (tail < to && isSpace(g[tail].c)) {
            used -= g[tail].advance;
            ++tail;
        }
        return {std::string(kEllipsisUtf8) + bytes(s, g, tail, to), used + ellipsis, true};
    }
    if (mode == LineBreakMode::TruncateMiddle) {
        bool progress = true;
        while (progress) {
            progress = takeHead();
            // `takeTail` stands first so that it is called even when the head has just grown; one
            // side may go on after the other is stuck.
            progress = takeTail() || progress;
        }
    } else {
        tail = to;
        while (takeHead()) {
        }
        tail = head;
    }
    while (head > from && isSpace(g[head - 1].c)) {
        --head;
        used -= g[head].advance;
    }
    std::string text = bytes(s, g, from, head) + std::string(kEllipsisUtf8);
    if (mode == LineBreakMode::TruncateMiddle) {
        text += bytes(s, g, tail, to);
    }
    return {text, used + ellipsis, true};
}

// Gives at least one line, even when the height is too small or the line height is 0. A height of
// 50 with lines of 18 gives floor(2.78) = 2. A `maxLines` of 0 or less sets no limit.
int linesThatFit(double height, double lineHeight, int maxLines) {
    // In doubles first: an "unbounded" height (FLT_MAX) overflows an int.
    double fit = lineHeight > 0 ? std::floor((height + kEpsilon) / lineHeight) : 1;
    int byHeight = static_cast<int>(std::clamp(fit, 1.0, 1e9));
    return maxLines > 0 ? std::min(maxLines, byHeight) : byHeight;
}

TextLayout layoutGlyphs(std::string_view s, const std::vector<Glyph>& g, const FontAt& fontAt, double lineHeight,
                        Size constraint, LineBreakMode mode, int maxLines) {
    TextLayout out;
    out.lineHeight = lineHeight;
    if (g.empty()) {
        return out;
    }
    // The index is clamped to the last glyph, which also covers `end - 1` wrapping round when
    // `end` is 0.
    auto ellipsisAt = [&](std::size_t glyph) {
        return TextMetrics::advance(kEllipsis, fontAt(g[std::min(glyph, g.size() - 1)].offset));
    };
    // A single line isn't wrapped and the height isn't read; its "\n"s show as spaces.
    if (maxLines == 1) {
        Cut cut;
        if (isTruncating(mode)) {
            cut = truncateGlyphs(s, g, 0, g.size(), constraint.width, mode, ellipsisAt(g.size() - 1));
        } else {
            double w = sum(g, 0, g.size());
            // Without a truncating mode the text stays whole; just the reported width is capped,
            // and `truncated` tells that it overflows.
            cut = {bytes(s, g, 0, g.size()), std::min(w, constraint.width), w > constraint.width + kEpsilon};
        }
        out.lines.push_back({cut.text, cut.width, {}});
        out.truncated = cut.cut;
    } else {
        std::vector<LineRange> ranges = wrap(g, mode, constraint.width);
        std::size_t keep = std::min<std::size_t>(ranges.size(), linesThatFit(constraint.height, lineHeight, maxLines));
        out.truncated = keep < ranges.size();
        for (std::size_t i = 0; i < keep; ++i) {
            const LineRange& r = ranges[i];
            bool last = i + 1 == keep;
            if (last && out.truncated && isTruncating(mode)) {
                // The last kept line carries the rest of the text, cut with "…".
                std::size_t end = g.size();
                // Trailing blanks would take up room, above all in the modes that keep the end of
                // the text.
                while (end > r.first && (isSpace(g[end - 1].c) || g[end - 1].c == '\n')) {
                    --end;
                }
                Cut cut = truncateGlyphs(s, g, r.first, end, constraint.width, mode, ellipsisAt(end - 1));
                // The rest can fit on one line when it was a "\n" that forced the break. Lines
                // were still dropped, so the ellipsis is added all the same.
                if (!cut.cut) {
                    cut.text += std::string(kEllipsisUtf8);
                    cut.width += ellipsisAt(end - 1);
                }
                out.lines.push_back({cut.text, cut.width, {}});
            } else {
                out.lines.push_back({bytes(s, g, r.first, r.end), r.width, {}});
            }
        }
    }
    double widest = 0;
    for (std::size_t i = 0; i < out.lines.size(); ++i) {
        out.lines[i].origin = Point(0, static_cast<double>(i) * lineHeight);
        widest = std::max(widest, out.lines[i].width);
    }
    double width = roundUp(widest);
    // Rounding up must not exceed the room offered: 99.2 in a width of 99.5 rounds to 100 and goes
    // back to 99.5.
    if (width > constraint.width && widest <= constraint.width + kEpsilon) {
        width = constraint.width;
    }
    out.size = Size(width, static_cast<double>(out.lines.size()) * lineHeight);
    return out;
}

}  // namespace

double TextMetrics::advance(char32_t c, const Font& font) {
    int units = advanceUnits(c);
    double em = units / 1000.0;
    // Bold widens by 5 per cent: 'A' at 20 points goes from 13.34 to 14.007. CJK characters and
    // the ellipsis stay at one em.
    if (font.isBold() && !isCjk(c) && c != kEllipsis) {
        em *= 1.05;
    }
    return em * font.pointSize();
}

double TextMetrics::lineWidth(std::string_view text, const Font& font) {
    auto glyphs = shape(text, [&](std::size_t) -> const Font& { return font; });
    return sum(glyphs, 0, glyphs.size());
}

Size TextMetrics::sizeWithFont(std::string_view text, const Font& font) {
    if (text.empty()) {
        return {};
    }
    return Size(roundUp(lineWidth(text, font)), font.lineHeight());
}

Size TextMetrics::sizeWithFont(std::string_view text, const Font& font, double width, LineBreakMode mode) {
    return layout(text, font, Size(width, kFloatMax), mode, 1).size;
}

Size TextMetrics::sizeWithFont(std::string_view text, const Font& font, Size constraint, LineBreakMode mode) {
    return layout(text, font, constraint, mode, 0).size;
}

Size TextMetrics::sizeWithFont(std::string_view text, const Font& font, double minFontSize, double* actualFontSize,
                               double width, LineBreakMode mode) {
    double size = fittingFontSize(text, font, width, minFontSize);
    if (actualFontSize) {
        *actualFontSize = size;
    }
    // The text can still be too wide when `minFontSize` stopped the shrinking; `mode` then decides
    // what happens to it.
    return sizeWithFont(text, font.fontWithSize(size), width, mode);
}

TextLayout TextMetrics::layout(std::string_view text, const Font& font, Size constraint, LineBreakMode mode,
                               int maxLines) {
    FontAt fontAt = [&](std::size_t) -> const Font& { return font; };
    return layout(text, fontAt, font.lineHeight(), constraint, mode, maxLines);
}

TextLayout TextMetrics::layout(std::string_view text, const FontAt& fontAt, double lineHeight, Size constraint,
                               LineBreakMode mode, int maxLines) {
    auto glyphs = shape(text, fontAt);
    return layoutGlyphs(text, glyphs, fontAt, lineHeight, constraint, mode, maxLines);
}

double TextMetrics::fittingFontSize(std::string_view text, const Font& font, double width, double minSize) {
    double natural = lineWidth(text, font);
    // The test for 0 keeps the division below from dividing by zero when an empty text meets a
    // negative width.
    if (natural <= width + kEpsilon || natural == 0) {
        return font.pointSize();
    }
    // Advances grow in proportion to the size, so one division is enough: 20 points and 200 wide,
    // in a width of 150, gives 15; with a `minSize` of 16 the result is 16.
    return std::max(minSize, font.pointSize() * width / natural);
}

std::string TextMetrics::truncate(std::string_view text, const Font& font, double width, LineBreakMode mode) {
    if (!isTruncating(mode)) {
        return std::string(text);
    }
    FontAt fontAt = [&](std::size_t) -> const Font& { return font; };
    auto glyphs = shape(text, fontAt);
    return truncateGlyphs(text, glyphs, 0, glyphs.size(), width, mode, advance(kEllipsis, font)).text;
}

}  // namespace ui
