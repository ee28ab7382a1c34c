#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/geometry/Color.h"
#include "platform/ui/text/Font.h"

namespace ui {

// The attributes the application sets on ranges of text.
struct TextAttributes {
    std::optional<Color> foregroundColor;  // NSForegroundColorAttributeName
    std::optional<Font> font;              // NSFontAttributeName
    bool operator==(const TextAttributes&) const = default;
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
