#pragma once

#include <optional>
#include <string>

#include "platform/ui/geometry/Color.h"
#include "platform/ui/geometry/Geometry.h"

// The chart kit's small values: ranges of data, the two coordinates, text
// and line styles, fills and the anchors that place a title or a legend.
namespace sdk::chart {

// The two coordinates of an XY plot space.
enum class Coordinate { X, Y };

// A stretch of data values: from `location`, `length` long (a negative
// length runs backwards).
struct PlotRange {
    double location = 0;
    double length = 0;

    double end() const { return location + length; }
    double minLimit() const { return length < 0 ? end() : location; }
    double maxLimit() const { return length < 0 ? location : end(); }
    bool contains(double value) const { return value >= minLimit() && value <= maxLimit(); }
    bool operator==(const PlotRange&) const = default;
};

struct TextStyle {
    ui::Color color = ui::Color::blackColor();
    double fontSize = 12;
    bool operator==(const TextStyle&) const = default;
};

struct LineStyle {
    double lineWidth = 1;
    ui::Color lineColor = ui::Color::blackColor();
    bool operator==(const LineStyle&) const = default;
};

// A fill: a plain colour, or a colour shaded as a tube (lighter along the
// middle, darker at both edges, across the bar's thickness).
struct Fill {
    enum class Kind { Solid, Tube };
    ui::Color color = ui::Color::whiteColor();
    Kind kind = Kind::Solid;

    static Fill solid(const ui::Color& color) { return {color, Kind::Solid}; }
    static Fill tube(const ui::Color& color) { return {color, Kind::Tube}; }
    bool operator==(const Fill&) const = default;
};

// Where a title or a legend is pinned to its reference rectangle.
enum class RectAnchor { BottomLeft, Bottom, BottomRight, Left, Right, TopLeft, Top, TopRight, Center };

// Paddings of a graph or of its plot-area frame, in points.
struct Paddings {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
    bool operator==(const Paddings&) const = default;
};

// The point of `rect` that `anchor` names (y grows downwards).
ui::Point anchorPoint(const ui::Rect& rect, RectAnchor anchor);
// A box of `size` placed so that its point named by `anchor` lies at `at`.
ui::Rect boxAnchoredAt(ui::Point at, ui::Size size, RectAnchor anchor);

}  // namespace sdk::chart
