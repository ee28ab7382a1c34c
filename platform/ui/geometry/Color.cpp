/*
 * Builds colours from hue or pattern images and renders them as bytes and text. Components are
 * stored as given; clamping and rounding happen only in to255, which the byte accessors and hex
 * share. description prints the stored values instead.
 */
#include "platform/ui/geometry/Color.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace ui {

namespace {
std::uint8_t to255(double v) {
    // Clamping first keeps the result within a byte: 1.5 gives 255, and 0.5 gives 127.5, rounded
    // to 128.
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0));
}
}  // namespace

Color Color::colorWithHSB(double h, double s, double v, double a) {
    // The fmod wraps hue 1 to 0, so both are red and sector stays within 0 to 5. Hue 0.25 gives
    // 1.5: sector 1, f 0.5, and at full saturation and brightness (0.5, 1, 0).
    h = std::fmod(std::clamp(h, 0.0, 1.0) * 6.0, 6.0);
    int sector = static_cast<int>(std::floor(h));
    double f = h - sector;
    double p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (sector) {
        case 0: return Color(v, t, p, a);
        case 1: return Color(q, v, p, a);
        case 2: return Color(p, v, t, a);
        case 3: return Color(p, q, v, a);
        case 4: return Color(t, p, v, a);
        default: return Color(v, p, q, a);
    }
}

Color Color::colorWithPatternImage(std::shared_ptr<const Image> image) {
    Color c = clearColor();
    c.pattern_ = std::move(image);
    return c;
}

Color Color::colorWithAlphaComponent(double alpha) const {
    Color c = *this;
    c.a_ = alpha;
    return c;
}

std::uint8_t Color::red255() const { return to255(r_); }
std::uint8_t Color::green255() const { return to255(g_); }
std::uint8_t Color::blue255() const { return to255(b_); }
std::uint8_t Color::alpha255() const { return to255(a_); }

std::string Color::description() const {
    char buf[96];
    std::snprintf(buf, sizeof buf, "UIDeviceRGBColorSpace %g %g %g %g", r_, g_, b_, a_);
    return buf;
}

std::string Color::hex() const {
    char buf[16];
    // Tests the rounded alpha, so 0.999 also prints as opaque.
    if (alpha255() == 255) {
        std::snprintf(buf, sizeof buf, "#%02X%02X%02X", red255(), green255(), blue255());
    } else {
        std::snprintf(buf, sizeof buf, "#%02X%02X%02X%02X", red255(), green255(), blue255(), alpha255());
    }
    return pattern_ ? std::string("pattern") : std::string(buf);
}

}  // namespace ui
