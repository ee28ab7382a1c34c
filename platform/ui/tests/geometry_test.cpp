/*
 * Pins down the rectangle, transform and colour types with small numbers worked by hand, without a
 * window or fixture. Results are compared exactly where the arithmetic allows it, and with a
 * tolerance where sine and cosine leave a rounding error.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/ui/geometry/Color.h"
#include "platform/ui/geometry/Geometry.h"

namespace ui {
namespace {

TEST(Geometry, RectangleOperationsFollowThePlatform) {
    Rect r(10, 20, 100, 50);
    // An inset applies to both sides: 100 - 2 × 5 = 90 wide and 50 - 2 × 10 = 30 high.
    EXPECT_EQ(r.insetBy(5, 10), Rect(15, 30, 90, 30));
    EXPECT_TRUE(r.insetBy(60, 0).isNull());  // inset past the middle
    EXPECT_EQ(r.intersection(Rect(50, 40, 100, 100)), Rect(50, 40, 60, 30));
    EXPECT_TRUE(r.intersection(Rect(500, 500, 1, 1)).isNull());
    EXPECT_TRUE(r.intersection(Rect(500, 500, 1, 1)).isEmpty());
    EXPECT_FALSE(r.intersects(Rect(110, 20, 10, 10)));  // touching edges only
    // Edges move outwards to whole numbers: the right one from 0.5 + 10.1 = 10.6 to 11, the bottom
    // one from 0.2 + 9.9 = 10.1 to 11.
    EXPECT_EQ(Rect(0.5, 0.2, 10.1, 9.9).integral(), Rect(0, 0, 11, 11));
    EXPECT_EQ(Rect(10, 10, -5, -5).standardized(), Rect(5, 5, 5, 5));
    EXPECT_TRUE(r.contains(Point(10, 20)));
    EXPECT_FALSE(r.contains(Point(110, 20)));  // half-open
    EXPECT_EQ(r.unionWith(Rect::null()), r);
    // The insets come as top, left, bottom, right: x is 10 + 2, y is 20 + 1, the width 100 - 2 - 4
    // = 94 and the height 50 - 1 - 3 = 46.
    EXPECT_EQ(insetRect(r, EdgeInsets(1, 2, 3, 4)), Rect(12, 21, 94, 46));
    EXPECT_TRUE(Rect::zero().isEmpty());
    EXPECT_FALSE(Rect::zero().isNull());
    EXPECT_EQ(toString(Rect(0, 0, 320, 568)), "{{0, 0}, {320, 568}}");
}

TEST(Geometry, AffineTransformsComposeAndInvert) {
    AffineTransform t = AffineTransform::makeTranslation(10, 0).scaled(2, 2);
    EXPECT_EQ(t.apply(Point(1, 1)), Point(12, 2));  // scale first, then translate
    EXPECT_EQ(t.inverted().apply(Point(12, 2)), Point(1, 1));
    AffineTransform quarter = AffineTransform::makeRotation(M_PI / 2);
    Point p = quarter.apply(Point(1, 0));
    EXPECT_NEAR(p.x, 0, 1e-12);
    EXPECT_NEAR(p.y, 1, 1e-12);
    // A rectangle maps to the box around its turned corners, here x from -10 to 0 and y from 0 to
    // 20, so width and height change places.
    Rect box = quarter.apply(Rect(0, 0, 20, 10));
    EXPECT_NEAR(box.size.width, 10, 1e-9);
    EXPECT_NEAR(box.size.height, 20, 1e-9);
    Transform3D z = Transform3D::makeRotation(M_PI / 2, 0, 0, 1);
    EXPECT_NEAR(z.affine().apply(Point(1, 0)).y, 1, 1e-12);
    EXPECT_TRUE(Transform3D::fromAffine(t).isAffine());
}

TEST(Geometry, ColoursCompareByComponents) {
    EXPECT_EQ(Color::rgb255(88, 120, 201), Color(88 / 255.0, 120 / 255.0, 201 / 255.0, 1));
    EXPECT_EQ(Color::rgb255(88, 120, 201).hex(), "#5878C9");
    EXPECT_EQ(Color::grey255(248), Color::colorWithWhite(248 / 255.0, 1));
    EXPECT_NE(Color::clearColor(), Color::blackColor());
    EXPECT_EQ(Color::blackColor().colorWithAlphaComponent(0.4).alpha255(), 102);
}

}  // namespace
}  // namespace ui
