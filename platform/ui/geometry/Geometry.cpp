/*
 * Implements rectangle arithmetic, 2-D and 3-D transforms, and their text forms. Rect methods read
 * edges through minX, maxX and their like, so negative sizes work, and a null operand is handled
 * before any arithmetic. Transforms act on row vectors, which puts translation in the last row and
 * makes concat apply the left operand first. Nothing here changes its operands; results are
 * returned as new values.
 */
#include "platform/ui/geometry/Geometry.h"

#include <algorithm>
#include <cstdio>

namespace ui {

// Moves the origin to the smallest corner: (10, 10, -4, -4) becomes (6, 6, 4, 4).
Rect Rect::standardized() const {
    if (isNull()) {
        return *this;
    }
    return Rect(minX(), minY(), width(), height());
}

Rect Rect::insetBy(double dx, double dy) const {
    if (isNull()) {
        return *this;
    }
    Rect s = standardized();
    Rect r(s.origin.x + dx, s.origin.y + dy, s.size.width - 2 * dx, s.size.height - 2 * dy);
    // Each inset counts twice: a width of 10 inset by 3 leaves 4, by 5 leaves 0, which is kept,
    // and by 6 gives null. Negative insets grow the rectangle.
    if (r.size.width < 0 || r.size.height < 0) {
        return null();
    }
    return r;
}

Rect Rect::offsetBy(double dx, double dy) const {
    if (isNull()) {
        return *this;
    }
    Rect s = standardized();
    return Rect(s.origin.x + dx, s.origin.y + dy, s.size.width, s.size.height);
}

Rect Rect::integral() const {
    if (isNull()) {
        return *this;
    }
    // Rounds the edges outwards rather than the size: x 0.5 with width 1 spans 0.5 to 1.5 and
    // becomes 0 to 2.
    double x0 = std::floor(minX());
    double y0 = std::floor(minY());
    double x1 = std::ceil(maxX());
    double y1 = std::ceil(maxY());
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

Rect Rect::intersection(const Rect& other) const {
    if (isNull() || other.isNull()) {
        return null();
    }
    double x0 = std::max(minX(), other.minX());
    double y0 = std::max(minY(), other.minY());
    double x1 = std::min(maxX(), other.maxX());
    double y1 = std::min(maxY(), other.maxY());
    // Strict comparison, so rectangles that only share an edge give a zero-width or zero-height
    // result, not null. Spans 0 to 10 and 10 to 15 meet at x 10 with width 0.
    if (x1 < x0 || y1 < y0) {
        return null();
    }
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

Rect Rect::unionWith(const Rect& other) const {
    // Null is the neutral element here, but an empty rectangle still counts: a zero rectangle
    // joined with (5, 5, 1, 1) gives (0, 0, 6, 6).
    if (isNull()) {
        return other.standardized();
    }
    if (other.isNull()) {
        return standardized();
    }
    double x0 = std::min(minX(), other.minX());
    double y0 = std::min(minY(), other.minY());
    double x1 = std::max(maxX(), other.maxX());
    double y1 = std::max(maxY(), other.maxY());
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

bool Rect::intersects(const Rect& other) const {
    Rect r = intersection(other);
    // Touching edges don't count, hence the size test on top of the null test.
    return !r.isNull() && r.size.width > 0 && r.size.height > 0;
}

bool Rect::contains(Point p) const {
    if (isNull()) {
        return false;
    }
    // The far edges are excluded, so a point on the border of two adjacent rectangles belongs to
    // just one, and an empty rectangle contains no point.
    return p.x >= minX() && p.x < maxX() && p.y >= minY() && p.y < maxY();
}

bool Rect::contains(const Rect& other) const {
    if (isNull() || other.isNull()) {
        return false;
    }
    // Edges are inclusive here, unlike for points, so a rectangle contains itself.
    return other.minX() >= minX() && other.maxX() <= maxX() && other.minY() >= minY() && other.maxY() <= maxY();
}

Rect insetRect(const Rect& r, const EdgeInsets& e) {
    // Works on the raw fields, unlike insetBy: insets larger than the rectangle leave a negative
    // size instead of null.
    return Rect(r.origin.x + e.left, r.origin.y + e.top, r.size.width - e.left - e.right,
                r.size.height - e.top - e.bottom);
}

AffineTransform AffineTransform::makeRotation(double radians) {
    double cs = std::cos(radians);
    double sn = std::sin(radians);
    // Sends (1, 0) to (cos, sin), which looks clockwise where y points down.
    return {cs, sn, -sn, cs, 0, 0};
}

AffineTransform AffineTransform::concat(const AffineTransform& o) const {
    // Order matters: scaling by 2 and then moving by 10 takes x 1 to 12, while the reverse order
    // takes it to 22.
    return {a * o.a + b * o.c,       a * o.b + b * o.d,       c * o.a + d * o.c,
            c * o.b + d * o.d,       tx * o.a + ty * o.c + o.tx, tx * o.b + ty * o.d + o.ty};
}

AffineTransform AffineTransform::inverted() const {
    double det = a * d - b * c;
    // Only an exact zero counts as singular. For scale 2 with tx 10, the inverse has scale 0.5 and
    // tx -5, taking 12 back to 1.
    if (det == 0) {
        return *this;
    }
    return {d / det, -b / det, -c / det, a / det, (c * ty - d * tx) / det, (b * tx - a * ty) / det};
}

Rect AffineTransform::apply(const Rect& r) const {
    if (r.isNull()) {
        return r;
    }
    // All four corners are needed, since a rotation can make any of them the extreme. A unit
    // square at the origin turned a quarter has its box at about (-1, 0, 1, 1).
    Point corners[4] = {apply(Point(r.minX(), r.minY())), apply(Point(r.maxX(), r.minY())),
                        apply(Point(r.minX(), r.maxY())), apply(Point(r.maxX(), r.maxY()))};
    double x0 = corners[0].x, x1 = corners[0].x, y0 = corners[0].y, y1 = corners[0].y;
    for (const Point& p : corners) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

Transform3D Transform3D::makeRotation(double radians, double x, double y, double z) {
    double len = std::sqrt(x * x + y * y + z * z);
    // A zero axis has no direction and would divide by zero below.
    if (len == 0) {
        return identity();
    }
    x /= len;
    y /= len;
    z /= len;
    // The matrix needs a unit axis. About z it reduces to the cosine and sine layout of the 2-D
    // rotation.
    double c = std::cos(radians), s = std::sin(radians), t = 1 - c;
    Transform3D m;
    m.m11 = t * x * x + c;
    m.m12 = t * x * y + s * z;
    m.m13 = t * x * z - s * y;
    m.m21 = t * x * y - s * z;
    m.m22 = t * y * y + c;
    m.m23 = t * y * z + s * x;
    m.m31 = t * x * z + s * y;
    m.m32 = t * y * z - s * x;
    m.m33 = t * z * z + c;
    return m;
}

Transform3D Transform3D::makeScale(double sx, double sy, double sz) {
    Transform3D m;
    m.m11 = sx;
    m.m22 = sy;
    m.m33 = sz;
    return m;
}

Transform3D Transform3D::makeTranslation(double tx, double ty, double tz) {
    Transform3D m;
    m.m41 = tx;
    m.m42 = ty;
    m.m43 = tz;
    return m;
}

// Fills the same six entries that affine() reads back; the others keep their identity defaults.
Transform3D Transform3D::fromAffine(const AffineTransform& t) {
    Transform3D m;
    m.m11 = t.a;
    m.m12 = t.b;
    m.m21 = t.c;
    m.m22 = t.d;
    m.m41 = t.tx;
    m.m42 = t.ty;
    return m;
}

Transform3D Transform3D::concat(const Transform3D& o) const {
    const double A[4][4] = {{m11, m12, m13, m14}, {m21, m22, m23, m24}, {m31, m32, m33, m34}, {m41, m42, m43, m44}};
    const double B[4][4] = {{o.m11, o.m12, o.m13, o.m14},
                            {o.m21, o.m22, o.m23, o.m24},
                            {o.m31, o.m32, o.m33, o.m34},
                            {o.m41, o.m42, o.m43, o.m44}};
    // Must start at zero, as the loop accumulates into it.
    double R[4][4] = {};
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            for (int k = 0; k < 4; ++k) {
                R[i][j] += A[i][k] * B[k][j];
            }
        }
    }
    // Listed row by row, matching the declaration order of m11 to m44.
    return {R[0][0], R[0][1], R[0][2], R[0][3], R[1][0], R[1][1], R[1][2], R[1][3],
            R[2][0], R[2][1], R[2][2], R[2][3], R[3][0], R[3][1], R[3][2], R[3][3]};
}

bool Transform3D::isAffine() const {
    // Compared exactly, without tolerance; a z scale other than 1 already makes this false.
    return m13 == 0 && m14 == 0 && m23 == 0 && m24 == 0 && m31 == 0 && m32 == 0 && m33 == 1 && m34 == 0 &&
           m43 == 0 && m44 == 1;
}

namespace {
std::string number(double v) {
    char buf[64];
    // Six significant digits at most, so 1234567 prints as 1.23457e+06 and close values can look
    // equal.
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}
}  // namespace

std::string toString(Point p) { return "{" + number(p.x) + ", " + number(p.y) + "}"; }
std::string toString(Size s) { return "{" + number(s.width) + ", " + number(s.height) + "}"; }
std::string toString(const Rect& r) { return "{" + toString(r.origin) + ", " + toString(r.size) + "}"; }
std::string toString(const EdgeInsets& e) {
    return "{" + number(e.top) + ", " + number(e.left) + ", " + number(e.bottom) + ", " + number(e.right) + "}";
}

}  // namespace ui
