/*
 * Records drawing elements in a list and plays them back into a Canvas in the same order. The
 * factories and append methods only store parameters, and curves are left to the canvas. addTo()
 * makes one canvas call per element and does not call beginPath(), so the elements join whatever
 * path the canvas already holds.
 */
#include "platform/ui/canvas/Path.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/canvas/Canvas.h"

namespace ui {

Path Path::withRect(const ui::Rect& r) {
    Path p;
    p.addRect(r);
    return p;
}

Path Path::withOvalInRect(const ui::Rect& r) {
    Path p;
    p.addEllipse(r);
    return p;
}

Path Path::withRoundedRect(const ui::Rect& r, double radius) {
    // Limits the radius to half the shorter side so that neighbouring corners cannot overlap: a
    // 100 by 30 rect asked for radius 20 gets 15, which leaves its vertical edges with zero
    // length.
    radius = std::min({radius, r.width() / 2, r.height() / 2});
    Path p;
    p.moveTo({r.minX() + radius, r.minY()});
    p.lineTo({r.maxX() - radius, r.minY()});
    // With y down, -π/2 points up and 0 points right, so the growing angle carries the outline
    // from the end of the top edge to the start of the right one. The other three corners continue
    // in quarter turns, each starting where the line before it ends.
    p.addArc({r.maxX() - radius, r.minY() + radius}, radius, -M_PI / 2, 0, false);
    p.lineTo({r.maxX(), r.maxY() - radius});
    p.addArc({r.maxX() - radius, r.maxY() - radius}, radius, 0, M_PI / 2, false);
    p.lineTo({r.minX() + radius, r.maxY()});
    p.addArc({r.minX() + radius, r.maxY() - radius}, radius, M_PI / 2, M_PI, false);
    p.lineTo({r.minX(), r.minY() + radius});
    p.addArc({r.minX() + radius, r.minY() + radius}, radius, M_PI, 3 * M_PI / 2, false);
    p.close();
    return p;
}

void Path::moveTo(Point p) { elements_.push_back({Kind::Move, p, {}, {}, 0, 0, 0, false, {}}); }
void Path::lineTo(Point p) { elements_.push_back({Kind::Line, p, {}, {}, 0, 0, 0, false, {}}); }
// Points fill the slots in drawing order, so a quad ends at p2 and a cubic at p3; addTo() reads
// them back by the same rule.
void Path::quadTo(Point c, Point e) { elements_.push_back({Kind::Quad, c, e, {}, 0, 0, 0, false, {}}); }
void Path::curveTo(Point c1, Point c2, Point e) { elements_.push_back({Kind::Curve, c1, c2, e, 0, 0, 0, false, {}}); }
void Path::addArc(Point center, double radius, double start, double end, bool clockwise) {
    elements_.push_back({Kind::Arc, center, {}, {}, radius, start, end, clockwise, {}});
}
void Path::addRect(const ui::Rect& r) { elements_.push_back({Kind::Rect, {}, {}, {}, 0, 0, 0, false, r}); }
void Path::addEllipse(const ui::Rect& r) { elements_.push_back({Kind::Ellipse, {}, {}, {}, 0, 0, 0, false, r}); }
void Path::close() { elements_.push_back({Kind::Close, {}, {}, {}, 0, 0, 0, false, {}}); }

ui::Rect Path::bounds() const {
    // Starts from the null rect, since starting from the zero rect would count the origin as part
    // of the box.
    ui::Rect box = ui::Rect::null();
    auto addPoint = [&](Point p) { box = box.unionWith(ui::Rect(p, Size())); };
    for (const Element& e : elements_) {
        switch (e.kind) {
            case Kind::Move:
            case Kind::Line: addPoint(e.p1); break;
            case Kind::Quad:
                addPoint(e.p1);
                addPoint(e.p2);
                break;
            case Kind::Curve:
                addPoint(e.p1);
                addPoint(e.p2);
                addPoint(e.p3);
                break;
            case Kind::Arc:
                // Takes the full circle whatever the angles are: a quarter arc of radius 10 around
                // (50, 50) still adds the 20 by 20 square at (40, 40).
                box = box.unionWith(ui::Rect(e.p1.x - e.radius, e.p1.y - e.radius, 2 * e.radius, 2 * e.radius));
                break;
            case Kind::Rect:
            case Kind::Ellipse: box = box.unionWith(e.rect); break;
            case Kind::Close: break;
        }
    }
    // A path that is empty or holds only Close elements reports the zero rect, so callers don't
    // receive the null one.
    return box.isNull() ? ui::Rect::zero() : box;
}

void Path::addTo(Canvas& canvas) const {
    for (const Element& e : elements_) {
        switch (e.kind) {
            case Kind::Move: canvas.moveToPoint(e.p1.x, e.p1.y); break;
            case Kind::Line: canvas.addLineToPoint(e.p1.x, e.p1.y); break;
            case Kind::Quad: canvas.addQuadCurveToPoint(e.p1.x, e.p1.y, e.p2.x, e.p2.y); break;
            case Kind::Curve: canvas.addCurveToPoint(e.p1.x, e.p1.y, e.p2.x, e.p2.y, e.p3.x, e.p3.y); break;
            case Kind::Arc: canvas.addArc(e.p1.x, e.p1.y, e.radius, e.startAngle, e.endAngle, e.clockwise ? 1 : 0); break;
            case Kind::Rect: canvas.addRect(e.rect); break;
            case Kind::Ellipse: canvas.addEllipseInRect(e.rect); break;
            case Kind::Close: canvas.closePath(); break;
        }
    }
}

}  // namespace ui
