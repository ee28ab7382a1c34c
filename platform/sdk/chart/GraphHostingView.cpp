/*
 * Draws an XY graph onto a canvas and lets a finger scroll it. The view hands its bounds to the
 * hosted graph, and drawGraph then paints from back to front, turning data values into points
 * through the graph's pointForData. A pan moves the ranges of the graph's plot space and asks for
 * a redraw, so the next drawing shows the new stretch of data. Nothing drawn is cached between
 * drawings here; labels, ticks and legend places are worked out each time.
 */
#include "platform/sdk/chart/GraphHostingView.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Format.h"
#include "platform/ui/canvas/Canvas.h"
#include "platform/ui/gestures/GestureRecognizer.h"
#include "platform/ui/text/TextMetrics.h"

namespace sdk::chart {

namespace {

ui::Font fontOf(const TextStyle& style) { return ui::Font::systemFontOfSize(style.fontSize); }

// Measures with the same font that the drawing code uses, so boxes computed from this size fit the
// drawn text.
ui::Size measure(const std::string& text, const TextStyle& style) {
    return ui::TextMetrics::sizeWithFont(text, fontOf(style));
}

// A colour moved towards white (amount > 0) or black (amount < 0).
ui::Color shaded(const ui::Color& color, double amount) {
    // A component of 0.2 becomes 0.2 + 0.8 * 0.55 = 0.64 for amount 0.55, and 0.2 * 0.55 = 0.11
    // for amount -0.45. Amounts from -1 to 1 keep components within 0 to 1; alpha stays as it was.
    const auto mix = [amount](double c) { return amount >= 0 ? c + (1 - c) * amount : c * (1 + amount); };
    return {mix(color.red()), mix(color.green()), mix(color.blue()), color.alpha()};
}

// Only builds the path; the caller then clips to it or strokes it.
void addRoundedRect(ui::Canvas& canvas, const ui::Rect& r, double radius) {
    canvas.beginPath();
    if (radius <= 0) {
        canvas.addRect(r);
        return;
    }
    // The radius is held to half the shorter side so that opposite corners cannot overlap: a 100
    // by 10 box asked for radius 8 gets 5.
    const double rad = std::min({radius, r.size.width / 2, r.size.height / 2});
    const double x0 = r.minX(), x1 = r.maxX(), y0 = r.minY(), y1 = r.maxY();
    // The arcs follow at top right, bottom right, bottom left and top left. No call here adds the
    // straight sides, so they rest on addArc joining each arc to the current point.
    canvas.moveToPoint(x0 + rad, y0);
    canvas.addArc(x1 - rad, y0 + rad, rad, -M_PI / 2, 0, 0);
    canvas.addArc(x1 - rad, y1 - rad, rad, 0, M_PI / 2, 0);
    canvas.addArc(x0 + rad, y1 - rad, rad, M_PI / 2, M_PI, 0);
    canvas.addArc(x0 + rad, y0 + rad, rad, M_PI, 3 * M_PI / 2, 0);
    canvas.closePath();
}

void fillRect(ui::Canvas& canvas, const ui::Rect& r, const Fill& fill) {
    if (fill.kind == Fill::Kind::Solid) {
        canvas.setFillColor(fill.color);
        canvas.fillRect(r);
        return;
    }
    // A tube lit from the front: dark edges, a highlight left of the middle.
    canvas.saveGState();
    // The gradient gets only a start and an end point, so this clip is what gives it the shape of
    // r.
    canvas.clipToRect(r);
    // The colours run from left to right: on a bar 100 points wide the highlight lies at 35 and
    // the plain colour at 60.
    const ui::Gradient tube{{shaded(fill.color, -0.45), shaded(fill.color, 0.55), fill.color, shaded(fill.color, -0.45)},
                            {0, 0.35, 0.6, 1}};
    canvas.drawLinearGradient(tube, {r.minX(), r.midY()}, {r.maxX(), r.midY()});
    canvas.restoreGState();
}

// Paints the fill first and the border over it; either may be absent, and a border of zero width
// is not drawn.
void paintBox(ui::Canvas& canvas, const ui::Rect& r, const std::optional<Fill>& fill,
              const std::optional<LineStyle>& border, double radius) {
    if (fill) {
        // The saved state confines the clip to the fill. A stroke straddles its path, so a clip
        // still in force would cut off the outer half of the border.
        canvas.saveGState();
        addRoundedRect(canvas, r, radius);
        canvas.clip();
        fillRect(canvas, r, *fill);
        canvas.restoreGState();
    }
    if (border && border->lineWidth > 0) {
        canvas.setStrokeColor(border->lineColor);
        canvas.setLineWidth(border->lineWidth);
        addRoundedRect(canvas, r, radius);
        canvas.strokePath();
    }
}

void strokeLine(ui::Canvas& canvas, const LineStyle& style, ui::Point from, ui::Point to) {
    canvas.setStrokeColor(style.lineColor);
    canvas.setLineWidth(style.lineWidth);
    canvas.strokeLineSegments({from, to});
}

// Text turned by `rotation` radians (counter-clockwise on screen) about
// `at`; `inBox` is where `at` lies in the text's own box (0…1 each way).
void drawTurnedText(ui::Canvas& canvas, const std::string& text, const TextStyle& style, ui::Point at,
                    double rotation, ui::Point inBox) {
    // The origin moves to `at` and the text is drawn back from there, so the turn is about the
    // point named by `inBox`. A 40 by 10 text with {1, 0.5} starts at (-40, -5), which puts the
    // middle of its right edge on `at`.
    const ui::Size size = measure(text, style);
    canvas.saveGState();
    canvas.translateCTM(at.x, at.y);
    // Negated because y grows downwards, where a positive angle turns clockwise on screen.
    canvas.rotateCTM(-rotation);
    canvas.drawTextLine(text, {-size.width * inBox.x, -size.height * inBox.y}, fontOf(style), style.color);
    canvas.restoreGState();
}

void drawBars(ui::Canvas& canvas, XYGraph& graph) {
    const ui::Rect area = graph.plotAreaRect();
    canvas.saveGState();
    // Keeps bars that are partly or wholly scrolled out of view from painting over the margins.
    canvas.clipToRect(area);
    for (const auto& plot : graph.plots()) {
        for (const BarPlot::Bar& bar : plot->bars()) {
            // Location 2, offset 0.25 and width 0.5 put the centre at 2.25 and the bar from 2 to
            // 2.5.
            const double centre = bar.location + plot->barOffset;
            const ui::Point topLeft = graph.pointForData(centre - plot->barWidth / 2, bar.tip);
            const ui::Point bottomRight = graph.pointForData(centre + plot->barWidth / 2, plot->baseValue);
            // A tip below the base swaps the upper and lower corners, so the smaller coordinate
            // and the absolute difference keep the rectangle's size from going negative.
            const ui::Rect r{std::min(topLeft.x, bottomRight.x), std::min(topLeft.y, bottomRight.y),
                             std::fabs(bottomRight.x - topLeft.x), std::fabs(bottomRight.y - topLeft.y)};
            fillRect(canvas, r, plot->fill);
            if (plot->lineStyle) {
                canvas.setStrokeColor(plot->lineStyle->lineColor);
                canvas.setLineWidth(plot->lineStyle->lineWidth);
                canvas.strokeRect(r);
            }
        }
    }
    canvas.restoreGState();
    // The values over the bars whose middle is in view.
    const PlotRange& visible = graph.defaultPlotSpace()->xRange();
    // A second pass after the clip is lifted, so values can stand above the plot area and later
    // bars do not cover them.
    for (const auto& plot : graph.plots()) {
        if (!plot->labelTextStyle) continue;
        for (const BarPlot::Bar& bar : plot->bars()) {
            const double centre = bar.location + plot->barOffset;
            if (!visible.contains(centre)) continue;
            // The value's bottom centre sits 2 points above the tip, with the tip held at the top
            // edge of the plot area. A tip at y = 10 over an area starting at 30 puts the value's
            // bottom at 28.
            const ui::Point tip = graph.pointForData(centre, bar.tip);
            drawTurnedText(canvas, base::format("%g", bar.tip), *plot->labelTextStyle,
                           {tip.x, std::max(tip.y, area.minY()) - 2}, 0, {0.5, 1});
        }
    }
}

void drawXAxis(ui::Canvas& canvas, XYGraph& graph) {
    XYAxis& axis = graph.xAxis();
    const ui::Rect area = graph.plotAreaRect();
    const PlotRange visible = graph.defaultPlotSpace()->xRange();
    // Only y is used from this point, so the 0 given for the data x is a filler; the calls below
    // that take only x do the same.
    const double y = graph.pointForData(0, axis.orthogonalCoordinate).y;
    if (axis.axisLineStyle) strokeLine(canvas, *axis.axisLineStyle, {area.minX(), y}, {area.maxX(), y});
    for (const AxisLabel& label : axis.labelsFor(visible)) {
        // Custom labels may lie anywhere on the axis, so those outside the visible range are
        // skipped with their ticks.
        if (!visible.contains(label.tickLocation)) continue;
        const double x = graph.pointForData(label.tickLocation, 0).x;
        if (axis.tickLineStyle) strokeLine(canvas, *axis.tickLineStyle, {x, y}, {x, y + axis.majorTickLength});
        // Turned labels end at their tick; upright ones hang centred below it.
        const ui::Point inBox = label.rotation != 0 ? ui::Point{1, 0.5} : ui::Point{0.5, 0};
        drawTurnedText(canvas, label.text, label.textStyle, {x, y + label.offset}, label.rotation, inBox);
    }
    // Goes through labelsFor again, so under FixedInterval the delegate is asked a second time in
    // the same drawing.
    for (double minor : axis.minorTickLocations(visible)) {
        if (!visible.contains(minor) || !axis.tickLineStyle) continue;
        const double x = graph.pointForData(minor, 0).x;
        strokeLine(canvas, *axis.tickLineStyle, {x, y}, {x, y + axis.minorTickLength});
    }
    if (!axis.title.empty()) {
        // Without a set location the title is centred on the visible range and stays in the middle
        // while scrolling: a range from 10 with length 20 puts it at 20.
        const double x = graph.pointForData(axis.titleLocation.value_or(visible.location + visible.length / 2), 0).x;
        drawTurnedText(canvas, axis.title, axis.titleTextStyle, {x, y + axis.titleOffset}, 0, {0.5, 0.5});
    }
}

// The counterpart of drawXAxis with the coordinates exchanged: ticks, labels and title go to the
// left of the line instead of below it.
void drawYAxis(ui::Canvas& canvas, XYGraph& graph) {
    XYAxis& axis = graph.yAxis();
    const ui::Rect area = graph.plotAreaRect();
    const PlotRange visible = graph.defaultPlotSpace()->yRange();
    const double x = graph.pointForData(axis.orthogonalCoordinate, 0).x;
    if (axis.axisLineStyle) strokeLine(canvas, *axis.axisLineStyle, {x, area.minY()}, {x, area.maxY()});
    for (const AxisLabel& label : axis.labelsFor(visible)) {
        if (!visible.contains(label.tickLocation)) continue;
        const double y = graph.pointForData(0, label.tickLocation).y;
        if (axis.tickLineStyle) strokeLine(canvas, *axis.tickLineStyle, {x - axis.majorTickLength, y}, {x, y});
        // The middle of the text's right edge is pinned, so labels of different widths line up on
        // the side facing the axis.
        drawTurnedText(canvas, label.text, label.textStyle, {x - label.offset, y}, label.rotation, {1, 0.5});
    }
    for (double minor : axis.minorTickLocations(visible)) {
        if (!visible.contains(minor) || !axis.tickLineStyle) continue;
        const double y = graph.pointForData(0, minor).y;
        strokeLine(canvas, *axis.tickLineStyle, {x - axis.minorTickLength, y}, {x, y});
    }
    if (!axis.title.empty()) {
        const double y = graph.pointForData(0, axis.titleLocation.value_or(visible.location + visible.length / 2)).y;
        // A quarter turn counter-clockwise makes the title read from bottom to top.
        drawTurnedText(canvas, axis.title, axis.titleTextStyle, {x - axis.titleOffset, y}, M_PI / 2, {0.5, 0.5});
    }
}

void drawLegend(ui::Canvas& canvas, XYGraph& graph) {
    const auto& legend = graph.legend();
    if (!legend) return;
    const ui::Rect box = graph.legendRect();
    paintBox(canvas, box, legend->fill, legend->borderLineStyle, legend->cornerRadius);
    const auto entries = legend->entries();
    // At least one row, because the row count divides the entry index below.
    const int rows = std::max(1, legend->numberOfRows);
    const ui::Size entry = legend->entrySize();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // Entries fill a column from top to bottom before the next begins: with two rows, entry 2
        // lands in column 1, row 0.
        const auto column = static_cast<double>(i / static_cast<std::size_t>(rows));
        const auto row = static_cast<double>(i % static_cast<std::size_t>(rows));
        const double left = box.minX() + legend->paddings.left + column * (entry.width + legend->columnMargin);
        const double top = box.minY() + legend->paddings.top + row * (entry.height + legend->rowMargin);
        // The swatch is centred on the entry's height: a swatch 10 high in an entry 20 high starts
        // 5 below the entry's top. The text is centred the same way.
        const ui::Rect swatch{left, top + (entry.height - legend->swatchSize.height) / 2, legend->swatchSize.width,
                              legend->swatchSize.height};
        fillRect(canvas, swatch, entries[i].fill);
        const ui::Size text = measure(entries[i].title, legend->textStyle);
        canvas.drawTextLine(entries[i].title,
                            {swatch.maxX() + Legend::kSwatchGap, top + (entry.height - text.height) / 2},
                            fontOf(legend->textStyle), legend->textStyle.color);
    }
}

}  // namespace

// Later parts cover earlier ones, so the order of the calls matters: bars are painted over the
// legend, both axes over the bars, and the title last.
void drawGraph(ui::Canvas& canvas, XYGraph& graph) {
    if (graph.fill) fillRect(canvas, graph.bounds(), *graph.fill);
    paintBox(canvas, graph.plotAreaFrameRect(), graph.plotAreaFrame.fill, graph.plotAreaFrame.borderLineStyle,
             graph.plotAreaFrame.cornerRadius);
    // The legend's box goes under the axes: turned labels that reach into
    // it stay whole.
    drawLegend(canvas, graph);
    drawBars(canvas, graph);
    drawXAxis(canvas, graph);
    drawYAxis(canvas, graph);
    if (!graph.title.empty()) {
        canvas.drawTextLine(graph.title, graph.titleRect().origin, fontOf(graph.titleTextStyle),
                            graph.titleTextStyle.color);
    }
}

std::shared_ptr<GraphHostingView> GraphHostingView::create(const ui::Rect& frame) {
    return adopt(new GraphHostingView(frame));
}

void GraphHostingView::didCreate() {
    ui::View::didCreate();
    // The recognizer is given a shared pointer to this view, which needs an owner already in
    // place, so this cannot move into the constructor.
    addGestureRecognizer(ui::PanGestureRecognizer::create(sharedFromThis<GraphHostingView>(), &GraphHostingView::pan));
}

void GraphHostingView::setHostedGraph(std::shared_ptr<XYGraph> graph) {
    hostedGraph_ = std::move(graph);
    // The graph gets its size at once, so its rectangles can be asked for before the next layout.
    // A null graph is accepted and leaves the view with nothing to draw.
    if (hostedGraph_) hostedGraph_->setBounds(bounds());
    setNeedsDisplay();
}

void GraphHostingView::layoutSubviews() {
    ui::View::layoutSubviews();
    if (hostedGraph_) hostedGraph_->setBounds(bounds());
}

void GraphHostingView::pan(ui::PanGestureRecognizer& recognizer) {
    if (!hostedGraph_) return;
    auto space = hostedGraph_->defaultPlotSpace();
    // The start of both ranges is remembered once per gesture. Each later call scrolls from there
    // by the whole translation so far, so steps do not add up twice.
    if (recognizer.state() == ui::GestureState::Began) panStart_ = {space->xRange().location, space->yRange().location};
    const ui::Point translation = recognizer.translationInView(this);
    // Converts points to data units: at 20 points per unit, from a start of 5, dragging 40 points
    // right gives x = 3 and 40 down gives y = 7. A scale of 0 leaves that coordinate at its start
    // instead of dividing by zero.
    const double perX = hostedGraph_->pointsPerUnit(Coordinate::X);
    const double perY = hostedGraph_->pointsPerUnit(Coordinate::Y);
    // Dragging right shows earlier data; dragging down shows higher values.
    space->scrollTo(panStart_.x - (perX != 0 ? translation.x / perX : 0),
                    panStart_.y + (perY != 0 ? translation.y / perY : 0));
    setNeedsDisplay();
}

void GraphHostingView::drawRect(ui::Canvas& canvas, const ui::Rect&) {
    if (!hostedGraph_) return;
    // Repeated before drawing so that the graph is laid out for the view's present bounds.
    hostedGraph_->setBounds(bounds());
    drawGraph(canvas, *hostedGraph_);
}

// Sums up the visible ranges, the axis positions and the plots in one line, such as "x=(0,10)
// y=(0,5) xAxisAt=0 yAxisAt=0 plots=a,b"; each pair is a location and a length, not two ends.
std::string GraphHostingView::describeContent() const {
    if (!hostedGraph_) return "graph=none";
    const auto& space = *hostedGraph_->defaultPlotSpace();
    std::string plots;
    for (const auto& plot : hostedGraph_->plots()) plots += (plots.empty() ? "" : ",") + plot->identifier();
    return base::format("x=(%g,%g) y=(%g,%g) xAxisAt=%g yAxisAt=%g plots=%@", space.xRange().location,
                        space.xRange().length, space.yRange().location, space.yRange().length,
                        hostedGraph_->xAxis().orthogonalCoordinate, hostedGraph_->yAxis().orthogonalCoordinate,
                        plots);
}

}  // namespace sdk::chart
