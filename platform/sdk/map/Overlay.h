#pragma once

// Shapes drawn on a map under its marks (the map SDK's overlays) and the
// views that draw them. A Polyline keeps its points as map points (see
// MapProjection.h), made either from coordinates or from map points as a
// route search returns them. A Circle is a centre and a radius in metres. An overlay view covers the whole map; the map
// tells it where each map point falls on screen whenever the region or the
// size changes.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Object.h"
#include "platform/sdk/map/MapProjection.h"
#include "platform/ui/views/View.h"

namespace sdk {

class Overlay : public base::Object {
public:
    std::string className() const override { return "Overlay"; }
};

class Polyline : public Overlay {
public:
    static std::shared_ptr<Polyline> polylineWithCoordinates(const std::vector<LocationCoordinate2D>& coordinates);
    static std::shared_ptr<Polyline> polylineWithPoints(std::vector<MapPoint> points);
    std::string className() const override { return "Polyline"; }

    const std::vector<MapPoint>& points() const { return points_; }
    std::size_t pointCount() const { return points_.size(); }
    std::vector<LocationCoordinate2D> coordinates() const;

private:
    explicit Polyline(std::vector<MapPoint> points) : points_(std::move(points)) {}
    std::vector<MapPoint> points_;
};

class Circle : public Overlay {
public:
    static std::shared_ptr<Circle> circleWithCenterCoordinate(LocationCoordinate2D center, double radiusMetres);
    std::string className() const override { return "Circle"; }

    LocationCoordinate2D coordinate() const { return center_; }
    double radius() const { return radius_; }
    // The points due north and due east of the centre at the radius: the
    // map projects them to find the circle's size on screen.
    LocationCoordinate2D northPoint() const;
    LocationCoordinate2D eastPoint() const;

private:
    Circle(LocationCoordinate2D center, double radius) : center_(center), radius_(radius) {}
    LocationCoordinate2D center_;
    double radius_ = 0;
};

class OverlayView : public ui::View {
public:
    using ScreenPoint = std::function<ui::Point(MapPoint)>;

    std::string className() const override { return "OverlayView"; }
    std::string describeContent() const override;

    const std::shared_ptr<Overlay>& overlay() const { return overlay_; }
    const std::optional<ui::Color>& fillColor() const { return fillColor_; }
    void setFillColor(std::optional<ui::Color> color);
    const std::optional<ui::Color>& strokeColor() const { return strokeColor_; }
    void setStrokeColor(std::optional<ui::Color> color);
    double lineWidth() const { return lineWidth_; }
    void setLineWidth(double width);

    // The map's projection onto this view, after every move.
    virtual void updateScreenPoints(const ScreenPoint& toScreen) {}

protected:
    explicit OverlayView(std::shared_ptr<Overlay> overlay);

private:
    std::shared_ptr<Overlay> overlay_;
    std::optional<ui::Color> fillColor_;
    std::optional<ui::Color> strokeColor_;
    double lineWidth_ = 1;
};

class PolylineView : public OverlayView {
public:
    static std::shared_ptr<PolylineView> create(std::shared_ptr<Polyline> polyline);
    std::string className() const override { return "PolylineView"; }

    const std::vector<ui::Point>& screenPoints() const { return screenPoints_; }
    void updateScreenPoints(const ScreenPoint& toScreen) override;

    bool drawsContent() const override { return true; }
    void drawRect(ui::Canvas& canvas, const ui::Rect& rect) override;

protected:
    using OverlayView::OverlayView;

private:
    std::vector<ui::Point> screenPoints_;
};

// Draws a Circle: filled in the fill colour, its rim in the stroke colour.
class CircleView : public OverlayView {
public:
    static std::shared_ptr<CircleView> create(std::shared_ptr<Circle> circle);
    std::string className() const override { return "CircleView"; }

    // The circle's box on screen (an ellipse away from the equator's scale).
    const ui::Rect& screenRect() const { return screenRect_; }
    void updateScreenPoints(const ScreenPoint& toScreen) override;

    bool drawsContent() const override { return true; }
    void drawRect(ui::Canvas& canvas, const ui::Rect& rect) override;

protected:
    using OverlayView::OverlayView;

private:
    ui::Rect screenRect_;
};

}  // namespace sdk
