/*
 * Holds the geometry of lines and circles laid over a map, and the views that draw them. The
 * shapes keep map data: a polyline its projected points, a circle its centre and a radius in
 * metres. A view turns its shape into screen geometry in updateScreenPoints, using the conversion
 * the caller passes in, and keeps the result; drawRect reads just that stored result. So
 * updateScreenPoints has to run before the first drawing and again after each change of the map's
 * region or size.
 */
#include "platform/sdk/map/Overlay.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Format.h"
#include "platform/ui/canvas/Canvas.h"

namespace sdk {

std::shared_ptr<Polyline> Polyline::polylineWithCoordinates(const std::vector<LocationCoordinate2D>& coordinates) {
    std::vector<MapPoint> points;
    points.reserve(coordinates.size());
    for (const auto& c : coordinates) points.push_back(mapPointForCoordinate(c));
    return polylineWithPoints(std::move(points));
}

std::shared_ptr<Polyline> Polyline::polylineWithPoints(std::vector<MapPoint> points) {
    return std::shared_ptr<Polyline>(new Polyline(std::move(points)));
}

std::vector<LocationCoordinate2D> Polyline::coordinates() const {
    std::vector<LocationCoordinate2D> coordinates;
    coordinates.reserve(points_.size());
    for (const auto& p : points_) coordinates.push_back(coordinateForMapPoint(p));
    return coordinates;
}

namespace {
// Metres in one degree of latitude (a mean sphere).
constexpr double kMetresPerDegree = 111195.0;
constexpr double kPi = 3.14159265358979323846;
}  // namespace

std::shared_ptr<Circle> Circle::circleWithCenterCoordinate(LocationCoordinate2D center, double radiusMetres) {
    // A negative radius becomes 0, and so does NaN, because std::max returns its first argument
    // when the comparison fails.
    return std::shared_ptr<Circle>(new Circle(center, std::max(0.0, radiusMetres)));
}

// Converts the radius to degrees of latitude: 1111.95 metres move the point 0.01 degrees north.
LocationCoordinate2D Circle::northPoint() const {
    return {center_.latitude + radius_ / kMetresPerDegree, center_.longitude};
}

LocationCoordinate2D Circle::eastPoint() const {
    // A degree of longitude shrinks with the cosine of the latitude. At latitude 60 it is half as
    // long, so 1111.95 metres give 0.02 degrees. A length that is not positive yields no offset,
    // which avoids dividing by zero.
    const double metresPerDegree = kMetresPerDegree * std::cos(center_.latitude * kPi / 180.0);
    return {center_.latitude, center_.longitude + (metresPerDegree > 0 ? radius_ / metresPerDegree : 0)};
}

OverlayView::OverlayView(std::shared_ptr<Overlay> overlay) : ui::View(ui::Rect{}), overlay_(std::move(overlay)) {
    // Overlay views take no touches, so taps and drags over a shape are left to the map.
    setUserInteractionEnabled(false);
}

std::string OverlayView::describeContent() const {
    return base::format("stroke=%s width=%g", strokeColor_ ? "yes" : "no", lineWidth_);
}

void OverlayView::setFillColor(std::optional<ui::Color> color) {
    fillColor_ = std::move(color);
    setNeedsDisplay();
}

void OverlayView::setStrokeColor(std::optional<ui::Color> color) {
    strokeColor_ = std::move(color);
    setNeedsDisplay();
}

void OverlayView::setLineWidth(double width) {
    lineWidth_ = width;
    setNeedsDisplay();
}

std::shared_ptr<PolylineView> PolylineView::create(std::shared_ptr<Polyline> polyline) {
    return adopt(new PolylineView(std::move(polyline)));
}

void PolylineView::updateScreenPoints(const ScreenPoint& toScreen) {
    // Cleared before the cast, so an overlay that is not a polyline leaves nothing to draw; the
    // redraw is requested even then, to remove the old line.
    screenPoints_.clear();
    if (auto line = std::dynamic_pointer_cast<Polyline>(overlay())) {
        for (const auto& p : line->points()) screenPoints_.push_back(toScreen(p));
    }
    setNeedsDisplay();
}

void PolylineView::drawRect(ui::Canvas& canvas, const ui::Rect&) {
    // One point makes no segment, and the optional colour must hold a value before it is
    // dereferenced below.
    if (screenPoints_.size() < 2 || !strokeColor()) return;
    canvas.setStrokeColor(*strokeColor());
    canvas.setLineWidth(lineWidth());
    canvas.setLineJoin(ui::LineJoin::Round);
    canvas.setLineCap(ui::LineCap::Round);
    canvas.beginPath();
    canvas.moveToPoint(screenPoints_[0].x, screenPoints_[0].y);
    for (std::size_t i = 1; i < screenPoints_.size(); ++i) canvas.addLineToPoint(screenPoints_[i].x, screenPoints_[i].y);
    canvas.strokePath();
}

std::shared_ptr<CircleView> CircleView::create(std::shared_ptr<Circle> circle) {
    return adopt(new CircleView(std::move(circle)));
}

// Measures the radii on screen by projecting the centre and the points north and east of it. With
// the centre at (100, 80), north at y = 50 and east at x = 130, both radii are 30 and the
// rectangle is (70, 50, 60, 60). The absolute values make the result independent of the direction
// in which the screen axes run.
void CircleView::updateScreenPoints(const ScreenPoint& toScreen) {
    screenRect_ = {};
    if (auto circle = std::dynamic_pointer_cast<Circle>(overlay())) {
        const ui::Point centre = toScreen(mapPointForCoordinate(circle->coordinate()));
        const double ry = std::abs(centre.y - toScreen(mapPointForCoordinate(circle->northPoint())).y);
        const double rx = std::abs(toScreen(mapPointForCoordinate(circle->eastPoint())).x - centre.x);
        screenRect_ = {centre.x - rx, centre.y - ry, 2 * rx, 2 * ry};
    }
    setNeedsDisplay();
}

void CircleView::drawRect(ui::Canvas& canvas, const ui::Rect&) {
    if (screenRect_.size.width <= 0 || screenRect_.size.height <= 0) return;
    // The fill comes first, so that it does not cover the inner half of the rim.
    if (fillColor()) {
        canvas.setFillColor(*fillColor());
        canvas.fillEllipseInRect(screenRect_);
    }
    if (strokeColor()) {
        canvas.setStrokeColor(*strokeColor());
        canvas.setLineWidth(lineWidth());
        canvas.strokeEllipseInRect(screenRect_);
    }
}

}  // namespace sdk
