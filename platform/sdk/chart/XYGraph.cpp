/*
 * Computes the layout of a graph and its legend from the graph's bounds, and applies the named
 * theme. Rectangles nest: bounds are inset to the plot-area frame, then to the plot area, and
 * pointForData maps data values into that last one through the plot space's ranges. Nothing is
 * cached, so a change to bounds, paddings, ranges or plots shows in the next call. The legend
 * reads its entries back from the graph it was made for.
 */
#include "platform/sdk/chart/XYGraph.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/text/TextMetrics.h"

namespace sdk::chart {

namespace {

ui::Rect inset(const ui::Rect& rect, const Paddings& paddings) {
    // Paddings larger than the rectangle give a zero size, never a negative one, though the origin
    // still moves by the full left and top paddings.
    return {rect.origin.x + paddings.left, rect.origin.y + paddings.top,
            std::max(0.0, rect.size.width - paddings.left - paddings.right),
            std::max(0.0, rect.size.height - paddings.top - paddings.bottom)};
}

ui::Size textSize(const std::string& text, const TextStyle& style) {
    return ui::TextMetrics::sizeWithFont(text, ui::Font::systemFontOfSize(style.fontSize));
}

}  // namespace

// ---- theme ----

std::optional<Theme> Theme::themeNamed(const std::string& name) {
    if (name == kPlainWhite) return Theme(name);
    return std::nullopt;
}

void Theme::applyToGraph(XYGraph& graph) const {
    // Plain White: white everywhere, black lines and text.
    const LineStyle black{1, ui::Color::blackColor()};
    graph.themeName_ = name_;
    graph.fill = Fill::solid(ui::Color::whiteColor());
    graph.paddings = {60, 60, 60, 60};
    graph.plotAreaFrame.fill = Fill::solid(ui::Color::whiteColor());
    graph.plotAreaFrame.borderLineStyle = black;
    graph.plotAreaFrame.cornerRadius = 0;
    graph.plotAreaFrame.paddings = {20, 20, 20, 20};
    // The loop takes pointers so that the assignments reach the graph's own axes and not copies.
    for (XYAxis* axis : {&graph.xAxis_, &graph.yAxis_}) {
        axis->axisLineStyle = black;
        axis->tickLineStyle = black;
        axis->labelTextStyle = {ui::Color::blackColor(), 10};
        axis->titleTextStyle = {ui::Color::blackColor(), 12};
        axis->labelOffset = 2;
        axis->majorTickLength = 5;
        axis->minorTickLength = 3;
    }
    graph.titleTextStyle = {ui::Color::blackColor(), 16};
}

// ---- graph ----

std::shared_ptr<XYGraph> XYGraph::create(const ui::Rect& frame) {
    return std::shared_ptr<XYGraph>(new XYGraph(frame));
}

// The frame's origin is dropped: the graph lays itself out from (0, 0).
XYGraph::XYGraph(const ui::Rect& frame) : bounds_{0, 0, frame.size.width, frame.size.height} {}

void XYGraph::reloadData() {
    for (const auto& plot : plots_) plot->reloadData();
}

ui::Rect XYGraph::plotAreaFrameRect() const { return inset(bounds_, paddings); }

ui::Rect XYGraph::plotAreaRect() const { return inset(plotAreaFrameRect(), plotAreaFrame.paddings); }

double XYGraph::pointsPerUnit(Coordinate coordinate) const {
    const ui::Rect area = plotAreaRect();
    const PlotRange& range = plotSpace_->plotRange(coordinate);
    // Avoids dividing by zero. With a scale of 0, pointForData puts every value on the left or
    // bottom edge of the plot area.
    if (range.length == 0) return 0;
    return (coordinate == Coordinate::X ? area.size.width : area.size.height) / range.length;
}

ui::Point XYGraph::pointForData(double x, double y) const {
    const ui::Rect area = plotAreaRect();
    const double px = area.origin.x + (x - plotSpace_->xRange().location) * pointsPerUnit(Coordinate::X);
    // Data y grows upwards and points grow downwards, so the distance is taken off the bottom
    // edge. With the area's top at 80, a height of 200 and a y range of 0 to 10, the scale is 20
    // and y = 2.5 lands at 80 + 200 - 50 = 230.
    const double py =
        area.origin.y + area.size.height - (y - plotSpace_->yRange().location) * pointsPerUnit(Coordinate::Y);
    return {px, py};
}

ui::Rect XYGraph::titleRect() const {
    const ui::Point anchor = anchorPoint(plotAreaFrameRect(), titlePlotAreaFrameAnchor);
    // The same anchor is used on the frame and on the title's box: with Top, the title's top edge
    // starts on the frame's top edge, and a displacement y of 20 lifts it by 20 points.
    return boxAnchoredAt({anchor.x + titleDisplacement.x, anchor.y - titleDisplacement.y},
                         textSize(title, titleTextStyle), titlePlotAreaFrameAnchor);
}

ui::Rect XYGraph::legendRect() const {
    if (!legend_) return {};
    const ui::Point anchor = anchorPoint(bounds_, legendAnchor);
    return boxAnchoredAt({anchor.x + legendDisplacement.x, anchor.y - legendDisplacement.y}, legend_->size(),
                         legendAnchor);
}

// ---- legend ----

std::shared_ptr<Legend> Legend::legendWithGraph(const std::shared_ptr<XYGraph>& graph) {
    auto legend = std::make_shared<Legend>();
    // Held weakly because the graph owns its legend through a shared pointer; a strong one back
    // would keep both alive forever. The caller still has to pass the legend to setLegend.
    legend->graph_ = graph;
    return legend;
}

std::vector<Legend::Entry> Legend::entries() const {
    std::vector<Entry> entries;
    auto graph = graph_.lock();
    if (!graph) return entries;
    for (const auto& plot : graph->plots()) entries.push_back({plot->fill, plot->identifier()});
    return entries;
}

ui::Size Legend::entrySize() const {
    // Every entry as wide as the widest, so the columns line up.
    ui::Size size = swatchSize;
    double widest = 0;
    for (const Entry& entry : entries()) {
        const ui::Size text = textSize(entry.title, textStyle);
        widest = std::max(widest, text.width);
        size.height = std::max(size.height, text.height);
    }
    size.width = swatchSize.width + kSwatchGap + widest;
    return size;
}

ui::Size Legend::size() const {
    const auto count = static_cast<int>(entries().size());
    const int rows = std::max(1, numberOfRows);
    // Rounds up, so 5 entries in 2 rows need (5 + 1) / 2 = 3 columns. No entries give 0 columns,
    // and the width is then the paddings alone.
    const int columns = (count + rows - 1) / rows;
    const ui::Size entry = entrySize();
    const double width = columns * entry.width + std::max(0, columns - 1) * columnMargin;
    // Rows count even when they hold no entry. With entries 15 high and the default margins and
    // paddings, 2 rows give 2 * 15 + 5 = 35, and 45 with paddings.
    const double height = rows * entry.height + (rows - 1) * rowMargin;
    return {width + paddings.left + paddings.right, height + paddings.top + paddings.bottom};
}

}  // namespace sdk::chart
