#pragma once

#include "platform/ui/geometry/Geometry.h"

namespace sdk::chart {

class GraphHostingView;

// The user's side of a chart, for tests.
class ChartDriver {
public:
    // A finger drags across the middle of the plot area by `translation`
    // points (right and down positive) and lifts; the view must be in a
    // window.
    static void pan(GraphHostingView& view, ui::Point translation);
};

}  // namespace sdk::chart
