#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace ui {

class Image;

// A colour as red, green, blue and alpha components in 0…1, compared exactly
// (UIColor's isEqual: on RGBA). A pattern colour also carries its image.
class Color {
public:
    Color() = default;
    Color(double r, double g, double b, double a = 1.0) : r_(r), g_(g), b_(b), a_(a) {}

    static Color colorWithRed(double r, double g, double b, double a) { return Color(r, g, b, a); }
    static Color colorWithWhite(double w, double a) { return Color(w, w, w, a); }
    // Components given in 0…255, the way the application writes house colours.
    static Color rgb255(double r, double g, double b, double a = 1.0) {
        return Color(r / 255.0, g / 255.0, b / 255.0, a);
    }
    // "Grey N": red = green = blue = N/255, alpha 1.
    static Color grey255(double n) { return Color(n / 255.0, n / 255.0, n / 255.0, 1.0); }
    static Color colorWithHSB(double hue, double saturation, double brightness, double alpha);
    // colorWithPatternImage:. Its RGBA is clear; the image is what shows.
    static Color colorWithPatternImage(std::shared_ptr<const Image> image);

    static Color clearColor() { return Color(0, 0, 0, 0); }
    static Color blackColor() { return Color(0, 0, 0, 1); }
    static Color whiteColor() { return Color(1, 1, 1, 1); }
    static Color darkGrayColor() { return Color(1.0 / 3, 1.0 / 3, 1.0 / 3, 1); }
    static Color grayColor() { return Color(0.5, 0.5, 0.5, 1); }
    static Color lightGrayColor() { return Color(2.0 / 3, 2.0 / 3, 2.0 / 3, 1); }
    static Color redColor() { return Color(1, 0, 0, 1); }
    static Color greenColor() { return Color(0, 1, 0, 1); }
    static Color blueColor() { return Color(0, 0, 1, 1); }
    static Color cyanColor() { return Color(0, 1, 1, 1); }
    static Color yellowColor() { return Color(1, 1, 0, 1); }
    static Color magentaColor() { return Color(1, 0, 1, 1); }
    static Color orangeColor() { return Color(1, 0.5, 0, 1); }
    static Color purpleColor() { return Color(0.5, 0, 0.5, 1); }
    static Color brownColor() { return Color(0.6, 0.4, 0.2, 1); }

    double red() const { return r_; }
    double green() const { return g_; }
    double blue() const { return b_; }
    double alpha() const { return a_; }
    Color colorWithAlphaComponent(double alpha) const;
    const std::shared_ptr<const Image>& patternImage() const { return pattern_; }

    // Components rounded to 0…255, for tests and dumps.
    std::uint8_t red255() const;
    std::uint8_t green255() const;
    std::uint8_t blue255() const;
    std::uint8_t alpha255() const;

    bool operator==(const Color& o) const {
        return r_ == o.r_ && g_ == o.g_ && b_ == o.b_ && a_ == o.a_ && pattern_ == o.pattern_;
    }

    // "UIDeviceRGBColorSpace 0.345098 0.470588 0.788235 1", as the platform
    // describes colours.
    std::string description() const;
    // "#5878C9" or "#5878C980" when not opaque: the short form of dumps.
    std::string hex() const;

private:
    double r_ = 0, g_ = 0, b_ = 0, a_ = 0;
    std::shared_ptr<const Image> pattern_;
};

}  // namespace ui
