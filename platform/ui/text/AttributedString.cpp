/*
 * Holds UTF-8 text together with a list of attribute runs whose positions count UTF-16 units. The
 * setters go through `add`, which clamps the range and pushes a run without splitting or merging
 * older ones. Lookups replay the runs in insertion order, so the order of `runs_` decides which
 * value wins where ranges overlap.
 */
#include "platform/ui/text/AttributedString.h"

#include <algorithm>

#include "platform/base/Text.h"

namespace ui {

AttributedString::AttributedString(std::string text, TextAttributes attributes) : text_(std::move(text)) {
    if (!attributes.empty()) {
        runs_.push_back({0, length(), attributes});
    }
}

// The tests ask whether an optional holds a value, not whether that value is non-zero: a
// `strokeWidth` of 0 in `other` still replaces a 2 here.
void TextAttributes::merge(const TextAttributes& other) {
    if (other.foregroundColor) foregroundColor = other.foregroundColor;
    if (other.font) font = other.font;
    if (other.paragraphStyle) paragraphStyle = other.paragraphStyle;
    if (other.strokeColor) strokeColor = other.strokeColor;
    if (other.strokeWidth) strokeWidth = other.strokeWidth;
    if (other.underlineStyle) underlineStyle = other.underlineStyle;
    if (other.runDelegate) runDelegate = other.runDelegate;
}

std::size_t AttributedString::length() const { return base::text::utf16Length(text_); }

void AttributedString::add(std::size_t location, std::size_t len, const TextAttributes& attributes) {
    std::size_t total = length();
    location = std::min(location, total);
    // `location` is clamped first, so this subtraction can't wrap. With 10 units of text, (8, 5)
    // becomes (8, 2), and (12, 3) becomes (10, 0), which adds no run.
    len = std::min(len, total - location);
    if (len > 0) {
        runs_.push_back({location, len, attributes});
    }
}

void AttributedString::addForegroundColor(const Color& color, std::size_t location, std::size_t len) {
    TextAttributes attributes;
    attributes.foregroundColor = color;
    add(location, len, attributes);
}

void AttributedString::addFont(const Font& font, std::size_t location, std::size_t len) {
    TextAttributes attributes;
    attributes.font = font;
    add(location, len, attributes);
}

void AttributedString::addAttributes(const TextAttributes& attributes, std::size_t location, std::size_t len) {
    if (!attributes.empty()) add(location, len, attributes);
}

void AttributedString::append(const AttributedString& other) {
    // Taken before the text grows: the other string's runs count from its own start and must move
    // by the old length.
    std::size_t shift = length();
    text_ += other.text_;
    for (Run run : other.runs_) {
        run.location += shift;
        runs_.push_back(run);
    }
}

TextAttributes AttributedString::attributesAt(std::size_t index) const {
    TextAttributes out;
    for (const Run& run : runs_) {
        if (index >= run.location && index < run.location + run.length) {
            out.merge(run.attributes);
        }
    }
    return out;
}

TextAttributes AttributedString::attributesAtByte(std::size_t byteOffset) const {
    return attributesAt(base::text::utf16Index(text_, byteOffset));
}

// Compares the run lists themselves, so two strings that look alike but were built from different
// runs are unequal.
bool AttributedString::operator==(const AttributedString& o) const {
    if (text_ != o.text_ || runs_.size() != o.runs_.size()) {
        return false;
    }
    for (std::size_t i = 0; i < runs_.size(); ++i) {
        if (runs_[i].location != o.runs_[i].location || runs_[i].length != o.runs_[i].length ||
            !(runs_[i].attributes == o.runs_[i].attributes)) {
            return false;
        }
    }
    return true;
}

}  // namespace ui
