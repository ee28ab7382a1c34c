#pragma once

// Points, sizes, rectangles, edge insets and affine transforms, as the
// platform's core geometry. All values are doubles (the platform's CGFloat on
// 64-bit devices); nothing is rounded behind the caller's back.

#include <cmath>
#include <limits>
#include <string>

namespace ui {

struct Point {
    double x = 0;
    double y = 0;

    constexpr Point() = default;
    constexpr Point(double x_, double y_) : x(x_), y(y_) {}
    static constexpr Point zero() { return {}; }

    constexpr Point operator+(Point o) const { return {x + o.x, y + o.y}; }
    constexpr Point operator-(Point o) const { return {x - o.x, y - o.y}; }
    constexpr bool operator==(const Point&) const = default;
};

struct Size {
    double width = 0;
    double height = 0;

    constexpr Size() = default;
    constexpr Size(double w, double h) : width(w), height(h) {}
    static constexpr Size zero() { return {}; }
    constexpr bool operator==(const Size&) const = default;
};

// The largest float the platform uses as "unbounded" in size constraints
// (FLT_MAX, and the CGFLOAT_MAX of 64-bit devices).
inline constexpr double kFloatMax = 3.4028234663852886e+38;
inline constexpr double kCGFloatMax = std::numeric_limits<double>::max();

struct Rect {
    Point origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(Point o, Size s) : origin(o), size(s) {}
    constexpr Rect(double x, double y, double w, double h) : origin(x, y), size(w, h) {}

    static constexpr Rect zero() { return {}; }
    // The null rectangle: what an intersection of disjoint rectangles gives.
    static constexpr Rect null() {
        return Rect(std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity(), 0, 0);
    }
    static constexpr Rect infinite() {
        return Rect(-kCGFloatMax / 2, -kCGFloatMax / 2, kCGFloatMax, kCGFloatMax);
    }

    // The accessors work on the standardized rectangle (negative sizes flip).
    double minX() const { return std::fmin(origin.x, origin.x + size.width); }
    double maxX() const { return std::fmax(origin.x, origin.x + size.width); }
    double midX() const { return origin.x + size.width / 2; }
    double minY() const { return std::fmin(origin.y, origin.y + size.height); }
    double maxY() const { return std::fmax(origin.y, origin.y + size.height); }
    double midY() const { return origin.y + size.height / 2; }
    double width() const { return std::fabs(size.width); }
    double height() const { return std::fabs(size.height); }
    Point center() const { return {midX(), midY()}; }

    bool isNull() const { return std::isinf(origin.x) || std::isinf(origin.y); }
    // Null, or zero width or height.
    bool isEmpty() const { return isNull() || size.width == 0 || size.height == 0; }

    Rect standardized() const;
    Rect insetBy(double dx, double dy) const;
    Rect offsetBy(double dx, double dy) const;
    // Smallest rectangle with integral coordinates that contains this one.
    Rect integral() const;
    Rect intersection(const Rect& other) const;
    Rect unionWith(const Rect& other) const;
    bool intersects(const Rect& other) const;
    // Half-open containment, as the platform's CGRectContainsPoint.
    bool contains(Point p) const;
    bool contains(const Rect& other) const;

    constexpr bool operator==(const Rect&) const = default;
};

// CGRectMake and friends, for code that reads like the platform's.
constexpr Rect makeRect(double x, double y, double w, double h) { return Rect(x, y, w, h); }
inline Rect rectInset(const Rect& r, double dx, double dy) { return r.insetBy(dx, dy); }
inline bool rectIntersectsRect(const Rect& a, const Rect& b) { return a.intersects(b); }

struct EdgeInsets {
    double top = 0;
    double left = 0;
    double bottom = 0;
    double right = 0;

    constexpr EdgeInsets() = default;
    constexpr EdgeInsets(double t, double l, double b, double r) : top(t), left(l), bottom(b), right(r) {}
    static constexpr EdgeInsets zero() { return {}; }
    constexpr bool operator==(const EdgeInsets&) const = default;
};

// UIEdgeInsetsInsetRect: moves each edge inwards by its inset.
Rect insetRect(const Rect& r, const EdgeInsets& insets);

// A 2-D affine transform [a b 0; c d 0; tx ty 1], applied to row vectors as
// the platform does: x' = a·x + c·y + tx, y' = b·x + d·y + ty.
struct AffineTransform {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static constexpr AffineTransform identity() { return {}; }
    static AffineTransform makeRotation(double radians);
    static constexpr AffineTransform makeScale(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
    static constexpr AffineTransform makeTranslation(double x, double y) { return {1, 0, 0, 1, x, y}; }

    // `this` then `other` (CGAffineTransformConcat(this, other)).
    AffineTransform concat(const AffineTransform& other) const;
    // Prepends the operation, as CGAffineTransformRotate/Scale/Translate do.
    AffineTransform rotated(double radians) const { return makeRotation(radians).concat(*this); }
    AffineTransform scaled(double sx, double sy) const { return makeScale(sx, sy).concat(*this); }
    AffineTransform translated(double x, double y) const { return makeTranslation(x, y).concat(*this); }
    // The inverse; a singular transform is returned unchanged, as the platform does.
    AffineTransform inverted() const;
    bool isIdentity() const { return *this == identity(); }

    Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Size apply(Size s) const { return {a * s.width + c * s.height, b * s.width + d * s.height}; }
    // The bounding box of the transformed rectangle.
    Rect apply(const Rect& r) const;

    constexpr bool operator==(const AffineTransform&) const = default;
};

// A 4x4 layer transform (CATransform3D). Screens only rotate about z, scale
// and translate; the full matrix is kept so that a perspective entry (m34) can
// be set and read.
struct Transform3D {
    double m11 = 1, m12 = 0, m13 = 0, m14 = 0;
    double m21 = 0, m22 = 1, m23 = 0, m24 = 0;
    double m31 = 0, m32 = 0, m33 = 1, m34 = 0;
    double m41 = 0, m42 = 0, m43 = 0, m44 = 1;

    static constexpr Transform3D identity() { return {}; }
    static Transform3D makeRotation(double radians, double x, double y, double z);
    static Transform3D makeScale(double sx, double sy, double sz);
    static Transform3D makeTranslation(double tx, double ty, double tz);
    static Transform3D fromAffine(const AffineTransform& t);

    Transform3D concat(const Transform3D& other) const;
    bool isIdentity() const { return *this == identity(); }
    bool isAffine() const;
    // The 2-D part (CATransform3DGetAffineTransform).
    AffineTransform affine() const { return {m11, m12, m21, m22, m41, m42}; }

    constexpr bool operator==(const Transform3D&) const = default;
};

// Text forms as the platform prints them: "{1, 2}", "{{0, 0}, {320, 568}}".
std::string toString(Point p);
std::string toString(Size s);
std::string toString(const Rect& r);
std::string toString(const EdgeInsets& e);

}  // namespace ui
