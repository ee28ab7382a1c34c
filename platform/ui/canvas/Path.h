#pragma once

#include <vector>

#include "platform/ui/geometry/Geometry.h"

namespace ui {

class Canvas;

// A recorded path (CGPath / UIBezierPath): the elements in order, replayed
// into a canvas when drawn. Shape layers and masks hold one.
class Path {
public:
    enum class Kind { Move, Line, Quad, Curve, Arc, Rect, Ellipse, Close };
    // Arcs as the platform takes them: centre, radius, angles in radians and
    // the direction in the platform's (flipped) drawing space: clockwise = 1
    // draws with decreasing angle on screen.
    struct Element {
        Kind kind = Kind::Move;
        Point p1, p2, p3;
        double radius = 0, startAngle = 0, endAngle = 0;
        bool clockwise = false;
        ui::Rect rect;
    };

    static Path withRect(const ui::Rect& r);
    static Path withOvalInRect(const ui::Rect& r);
    static Path withRoundedRect(const ui::Rect& r, double cornerRadius);

    void moveTo(Point p);
    void lineTo(Point p);
    void quadTo(Point control, Point end);
    void curveTo(Point c1, Point c2, Point end);
    void addArc(Point center, double radius, double startAngle, double endAngle, bool clockwise);
    void addRect(const ui::Rect& r);
    void addEllipse(const ui::Rect& r);
    void close();

    const std::vector<Element>& elements() const { return elements_; }
    bool isEmpty() const { return elements_.empty(); }
    // Bounding box of the points and shapes (control points included).
    ui::Rect bounds() const;
    // Replays the elements as the canvas's current path.
    void addTo(Canvas& canvas) const;

    bool operator==(const Path&) const = default;

private:
    std::vector<Element> elements_;
};

inline bool operator==(const Path::Element& a, const Path::Element& b) {
    return a.kind == b.kind && a.p1 == b.p1 && a.p2 == b.p2 && a.p3 == b.p3 && a.radius == b.radius &&
           a.startAngle == b.startAngle && a.endAngle == b.endAngle && a.clockwise == b.clockwise && a.rect == b.rect;
}

}  // namespace ui
