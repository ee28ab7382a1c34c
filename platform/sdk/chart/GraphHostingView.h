#pragma once

#include <memory>
#include <string>

#include "platform/sdk/chart/XYGraph.h"
#include "platform/ui/views/View.h"

namespace ui {
class PanGestureRecognizer;
}

namespace sdk::chart {

// The view that shows a graph: the graph is laid out in the view's bounds
// and drawn by drawRect (fill, plot-area frame, legend, bars clipped to the
// plot area, axes with ticks, labels and titles, the title). A drag
// across it pans the graph's plot space when the space allows user
// interaction: the finger's movement in points becomes data units at the
// plot area's scale, and the plot space's delegate has the last word.
// Main thread only.
class GraphHostingView : public ui::View {
public:
    static std::shared_ptr<GraphHostingView> create(const ui::Rect& frame = {});
    std::string className() const override { return "CPTGraphHostingView"; }

    const std::shared_ptr<XYGraph>& hostedGraph() const { return hostedGraph_; }
    void setHostedGraph(std::shared_ptr<XYGraph> graph);

    // The pan action: the window starts where it started when the finger
    // went down, moved by the finger's whole movement (so many small moves
    // add up to exactly one large one).
    void pan(ui::PanGestureRecognizer& recognizer);

    void layoutSubviews() override;
    bool drawsContent() const override { return true; }
    void drawRect(ui::Canvas& canvas, const ui::Rect& rect) override;
    // The visible ranges, the axes' crossings and the plots.
    std::string describeContent() const override;

protected:
    explicit GraphHostingView(const ui::Rect& frame) : ui::View(frame) {}
    void didCreate() override;

private:
    std::shared_ptr<XYGraph> hostedGraph_;
    ui::Point panStart_;
};

// Draws `graph` in its bounds on `canvas`.
void drawGraph(ui::Canvas& canvas, XYGraph& graph);

}  // namespace sdk::chart
