/*
 * Places boxes by anchor points and moves a plot space's visible ranges. anchorPoint reads a
 * rectangle whose y grows downwards, and boxAnchoredAt uses it to line a box up by its own
 * matching anchor. scrollBy turns an offset into a new start for scrollTo, which goes through
 * setPlotRange, the one place here where ranges are stored.
 */
#include "platform/sdk/chart/PlotSpace.h"

namespace sdk::chart {

ui::Point anchorPoint(const ui::Rect& rect, RectAnchor anchor) {
    const double left = rect.origin.x;
    const double right = rect.origin.x + rect.size.width;
    const double midX = rect.origin.x + rect.size.width / 2;
    const double top = rect.origin.y;
    const double bottom = rect.origin.y + rect.size.height;
    const double midY = rect.origin.y + rect.size.height / 2;
    switch (anchor) {
        case RectAnchor::BottomLeft: return {left, bottom};
        case RectAnchor::Bottom: return {midX, bottom};
        case RectAnchor::BottomRight: return {right, bottom};
        case RectAnchor::Left: return {left, midY};
        case RectAnchor::Right: return {right, midY};
        case RectAnchor::TopLeft: return {left, top};
        case RectAnchor::Top: return {midX, top};
        case RectAnchor::TopRight: return {right, top};
        case RectAnchor::Center: return {midX, midY};
    }
    return {midX, midY};
}

ui::Rect boxAnchoredAt(ui::Point at, ui::Size size, RectAnchor anchor) {
    // Where `anchor` lies in a box of `size` at the origin, then moved.
    const ui::Point inBox = anchorPoint({0, 0, size.width, size.height}, anchor);
    // A 40 by 20 box anchored Bottom at (100, 200) has inBox (20, 20), so its origin becomes (80,
    // 180).
    return {at.x - inBox.x, at.y - inBox.y, size.width, size.height};
}

void XYPlotSpace::setPlotRange(const PlotRange& range, Coordinate coordinate) {
    PlotRange& current = coordinate == Coordinate::X ? xRange_ : yRange_;
    // Only a change is proposed: a drag along one axis leaves the other
    // range, and its delegate, alone.
    if (range == current) return;
    PlotRange accepted = range;
    // Locking keeps the delegate alive during the call; once it has gone, the proposal is stored
    // unchanged.
    if (auto listener = delegate_.lock()) accepted = listener->willChangePlotRangeTo(*this, range, coordinate);
    current = accepted;
}

void XYPlotSpace::scrollBy(double dx, double dy) { scrollTo(xRange_.location + dx, yRange_.location + dy); }

void XYPlotSpace::scrollTo(double x, double y) {
    if (!allowsUserInteraction_) return;
    // Lengths are kept, so scrolling proposes no zoom. X is stored before y is proposed, so the
    // delegate sees the new x range.
    setPlotRange({x, xRange_.length}, Coordinate::X);
    setPlotRange({y, yRange_.length}, Coordinate::Y);
}

}  // namespace sdk::chart
