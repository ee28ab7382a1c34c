/*
 * Turns a pan given in points into a touch drag in window coordinates, starting from the plot
 * area's centre, or the view's own when it hosts no graph.
 */
#include "platform/sdk/chart/ChartDriver.h"

#include "platform/sdk/chart/GraphHostingView.h"
#include "platform/ui/drivers/TouchDriver.h"

namespace sdk::chart {

void ChartDriver::pan(GraphHostingView& view, ui::Point translation) {
    const auto& graph = view.hostedGraph();
    const ui::Point middle = graph ? graph->plotAreaRect().center() : view.bounds().center();
    const ui::Point from = view.convertPointToView(middle, nullptr);
    ui::TouchDriver::drag(from, {from.x + translation.x, from.y + translation.y}, 10);
}

}  // namespace sdk::chart
