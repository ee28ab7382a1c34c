#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/sdk/chart/ChartTypes.h"

namespace sdk::chart {

class XYAxis;

// How an axis gets its labels: none but the custom ones, or one at every
// major interval from 0.
enum class AxisLabelingPolicy { None, FixedInterval };

// A custom axis label: its text at a data location on the axis, `offset`
// points away from the axis line, turned by `rotation` radians.
struct AxisLabel {
    std::string text;
    TextStyle textStyle;
    double tickLocation = 0;
    double offset = 0;
    double rotation = 0;
};

// Asked before an axis makes its own labels (FixedInterval); false keeps
// the axis's labels as they are.
class AxisDelegate {
public:
    virtual ~AxisDelegate() = default;
    virtual bool shouldUpdateAxisLabelsAtLocations(XYAxis& axis, const std::vector<double>& locations) { return true; }
};

// One axis of an XY graph: the line crossing the other axis at
// `orthogonalCoordinate`, its labels, ticks and title. Major ticks lie at
// the labels' locations; `minorTicksPerInterval` minor ticks divide each
// interval between two major ones. Main thread only.
class XYAxis {
public:
    explicit XYAxis(Coordinate coordinate) : coordinate_(coordinate) {}

    Coordinate coordinate() const { return coordinate_; }
    double majorIntervalLength = 1;
    // The other coordinate's value where this axis lies.
    double orthogonalCoordinate = 0;
    // Turn of the automatic labels (custom labels carry their own).
    double labelRotation = 0;
    AxisLabelingPolicy labelingPolicy = AxisLabelingPolicy::FixedInterval;
    TextStyle labelTextStyle;
    double labelOffset = 2;
    double majorTickLength = 5;
    double minorTickLength = 3;
    int minorTicksPerInterval = 0;
    std::optional<LineStyle> axisLineStyle = LineStyle{};
    std::optional<LineStyle> tickLineStyle = LineStyle{};
    std::string title;
    TextStyle titleTextStyle;
    double titleOffset = 30;
    // The data location of the title's centre along the axis; the middle of
    // the visible range when none.
    std::optional<double> titleLocation;

    void setAxisLabels(std::vector<AxisLabel> labels) { axisLabels_ = std::move(labels); }
    // The custom labels, or under FixedInterval the labels at every major
    // interval of `visible` ("%g" of the location), unless the delegate
    // refuses them.
    std::vector<AxisLabel> labelsFor(const PlotRange& visible);
    const std::vector<AxisLabel>& axisLabels() const { return axisLabels_; }
    // The major tick locations: where the labels are.
    std::vector<double> majorTickLocations(const PlotRange& visible);
    // Minor ticks between consecutive major ticks.
    std::vector<double> minorTickLocations(const PlotRange& visible);

    std::shared_ptr<AxisDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<AxisDelegate> delegate) { delegate_ = std::move(delegate); }

private:
    Coordinate coordinate_;
    std::vector<AxisLabel> axisLabels_;
    std::weak_ptr<AxisDelegate> delegate_;
};

}  // namespace sdk::chart
