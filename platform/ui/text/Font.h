#pragma once

#include <string>
#include <string_view>

namespace ui {

enum class FontWeight { Regular, Bold };
enum class FontStyle { Upright, Italic };

// A font: a name, a point size and the traits the metric model reads. Fonts
// are plain values (the platform's fonts are immutable and compared by name
// and size). Any name is accepted: the text metrics do not depend on the
// installed fonts, only on the weight, so "Arial", "Helvetica Neue" and the
// system font measure alike at the same size. Names that contain "Bold"
// (in any case) are bold; "Oblique" or "Italic" make them italic.
class Font {
public:
    static constexpr std::string_view kSystemFontName = ".HelveticaNeueInterface-Regular";
    static constexpr std::string_view kBoldSystemFontName = ".HelveticaNeueInterface-MediumP4";
    // The size a label or button title takes when nothing is set.
    static constexpr double kDefaultLabelSize = 17;
    static constexpr double kDefaultButtonSize = 15;

    Font() : Font(std::string(kSystemFontName), kDefaultLabelSize) {}

    static Font systemFontOfSize(double size);
    static Font boldSystemFontOfSize(double size);
    static Font italicSystemFontOfSize(double size);
    static Font fontWithName(std::string_view name, double size);
    Font fontWithSize(double size) const;

    const std::string& fontName() const { return name_; }
    // The family as the platform would report it ("Helvetica Neue" for
    // "HelveticaNeue-Bold"): the name up to the first '-', spaces kept.
    std::string familyName() const;
    double pointSize() const { return size_; }
    FontWeight weight() const { return weight_; }
    FontStyle style() const { return style_; }
    bool isBold() const { return weight_ == FontWeight::Bold; }
    bool isSystemFont() const { return system_; }

    // Line height of the metric model: ceil(1.2 × point size).
    double lineHeight() const;
    // Ascender and descender of the model: 0.8 and 0.2 of the point size
    // (unrounded); the rest of the line height is leading below the text.
    double ascender() const { return size_ * 0.8; }
    double descender() const { return -size_ * 0.2; }

    bool operator==(const Font&) const = default;

    // "Helvetica Neue 15" / "system-bold 20": the short form of dumps.
    std::string description() const;

private:
    Font(std::string name, double size);

    std::string name_;
    double size_ = kDefaultLabelSize;
    FontWeight weight_ = FontWeight::Regular;
    FontStyle style_ = FontStyle::Upright;
    bool system_ = true;
};

}  // namespace ui
