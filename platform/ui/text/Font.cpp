/*
 * Builds fonts as plain values whose weight, slant and system flag are worked out from the name
 * once, in the constructor. The factories go through that constructor, while `fontWithSize` copies
 * an existing font and changes just the size, so the traits carry over. Family, line height and
 * description are computed on demand from these fields.
 */
#include "platform/ui/text/Font.h"

#include <cmath>
#include <cstdio>

#include "platform/base/Text.h"

namespace ui {

namespace {
bool containsNoCase(std::string_view haystack, std::string_view needle) {
    return base::text::rangeOfStringCaseInsensitive(haystack, needle).found();
}
}  // namespace

Font::Font(std::string name, double size) : name_(std::move(name)), size_(size) {
    // The bold system font's name has no "bold" in it, so "MediumP4" is matched as well.
    if (containsNoCase(name_, "bold") || containsNoCase(name_, "MediumP4")) {
        weight_ = FontWeight::Bold;
    }
    if (containsNoCase(name_, "oblique") || containsNoCase(name_, "italic")) {
        style_ = FontStyle::Italic;
    }
    system_ = !name_.empty() && name_[0] == '.';
}

Font Font::systemFontOfSize(double size) { return Font(std::string(kSystemFontName), size); }
Font Font::boldSystemFontOfSize(double size) { return Font(std::string(kBoldSystemFontName), size); }
Font Font::italicSystemFontOfSize(double size) { return Font(".HelveticaNeueInterface-Italic", size); }
Font Font::fontWithName(std::string_view name, double size) { return Font(std::string(name), size); }
Font Font::fontWithSize(double size) const {
    Font f = *this;
    f.size_ = size;
    return f;
}

std::string Font::familyName() const {
    if (system_) {
        return ".Helvetica Neue Interface";
    }
    // Without a '-' `find` returns npos and `substr` keeps the whole name.
    std::string family = name_.substr(0, name_.find('-'));
    if (family == "HelveticaNeue") {
        return "Helvetica Neue";
    }
    if (family == "ArialMT") {
        return "Arial";
    }
    return family;
}

// For 12 points: 1.2 × 12 = 14.4, so 15.
double Font::lineHeight() const {
    // The epsilon keeps 1.2 × 5 = 6.000000000000001 at 6.
    return std::ceil(1.2 * size_ - 1e-9);
}

std::string Font::description() const {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", size_);
    if (system_) {
        return std::string(isBold() ? "system-bold " : "system ") + buf;
    }
    return name_ + " " + buf;
}

}  // namespace ui
