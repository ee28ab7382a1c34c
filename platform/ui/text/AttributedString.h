#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/geometry/Color.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/text/TextMetrics.h"

namespace ui {

// A paragraph's layout in a text frame (CTParagraphStyle): the style in
// force at a paragraph's first character applies to the whole paragraph.
// Indents are in points from the frame's left edge; a positive tail indent
// is where lines end, measured from the left, zero or less is measured back
// from the right edge.
struct ParagraphStyle {
    TextAlignment alignment = TextAlignment::Left;
    double paragraphSpacingBefore = 0;
    double paragraphSpacing = 0;  // after the paragraph
    double headIndent = 0;        // lines after the first
    double firstLineHeadIndent = 0;
    double tailIndent = 0;
    double lineSpacing = 0;  // added between the lines of the paragraph
    bool operator==(const ParagraphStyle&) const = default;
};

// A run delegate (CTRunDelegate): the character it covers takes the given
// box instead of a glyph, and nothing is drawn for it. The delegate keeps
// its own reference to the object it stands for for as long as it lives.
struct RunDelegate {
    double ascent = 0;
    double descent = 0;
    double width = 0;
    std::shared_ptr<const void> reference;
    bool operator==(const RunDelegate&) const = default;
};

// The underline-style attribute's line kinds (its low byte); the pattern
// bits above (0x100 dot, 0x200 dash …) only shape a line that is drawn.
inline constexpr int kUnderlineStyleNone = 0x00;
inline constexpr int kUnderlineStyleSingle = 0x01;

// The attributes the application sets on ranges of text.
struct TextAttributes {
    std::optional<Color> foregroundColor;  // NSForegroundColorAttributeName
    std::optional<Font> font;              // NSFontAttributeName
    std::optional<ParagraphStyle> paragraphStyle;
    std::optional<Color> strokeColor;
    std::optional<double> strokeWidth;  // per cent of the font size; 0 = fill only
    std::optional<int> underlineStyle;
    std::optional<RunDelegate> runDelegate;
    bool operator==(const TextAttributes&) const = default;
    bool empty() const { return *this == TextAttributes{}; }
    // Each attribute `other` sets replaces this one's.
    void merge(const TextAttributes& other);
};

// Text with attributes on ranges (NSAttributedString and its mutable form).
// Ranges count UTF-16 units, as the platform's do; later settings win where
// ranges overlap.
class AttributedString {
public:
    struct Run {
        std::size_t location = 0;  // UTF-16 units
        std::size_t length = 0;
        TextAttributes attributes;
    };

    AttributedString() = default;
    explicit AttributedString(std::string text, TextAttributes attributes = {});

    const std::string& string() const { return text_; }
    std::size_t length() const;  // UTF-16 units

    // addAttribute:value:range: for the two attributes. A range beyond the
    // end is cut to the text (the platform raises; nothing is lost here).
    void addForegroundColor(const Color& color, std::size_t location, std::size_t length);
    void addFont(const Font& font, std::size_t location, std::size_t length);
    // addAttributes:range: for any set of them.
    void addAttributes(const TextAttributes& attributes, std::size_t location, std::size_t length);
    void append(const AttributedString& other);

    // The attributes in force at a UTF-16 index, and at a byte offset.
    TextAttributes attributesAt(std::size_t utf16Index) const;
    TextAttributes attributesAtByte(std::size_t byteOffset) const;
    const std::vector<Run>& runs() const { return runs_; }

    bool operator==(const AttributedString&) const;

private:
    void add(std::size_t location, std::size_t length, const TextAttributes& attributes);

    std::string text_;
    std::vector<Run> runs_;
};

}  // namespace ui
