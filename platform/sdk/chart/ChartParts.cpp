/*
 * Works out an axis's labels and ticks and loads a bar plot's records. Ticks derive from labels:
 * minorTickLocations calls majorTickLocations, which calls labelsFor, so asking for ticks may also
 * consult the delegate and replace the stored labels. Bars are read once and kept until the loaded
 * flag is cleared.
 */
#include <cmath>

#include "platform/base/Format.h"
#include "platform/sdk/chart/Axis.h"
#include "platform/sdk/chart/BarPlot.h"

namespace sdk::chart {

namespace {

// The multiples of `interval` inside `range`.
std::vector<double> multiplesWithin(const PlotRange& range, double interval) {
    std::vector<double> values;
    // Written as a negation so that a NaN interval is refused along with zero and negative ones.
    if (!(interval > 0)) return values;
    // The 1e-9 slack here and in the loop's end test keeps a multiple that rounding has pushed
    // just past a limit. A range from 0.5 to 2 with interval 0.5 gives k = 1 to 4.
    const double first = std::ceil(range.minLimit() / interval - 1e-9);
    // + 0.0 turns a -0 (ceil of a tiny negative) into 0.
    for (double k = first; k * interval <= range.maxLimit() + 1e-9; ++k) values.push_back(k * interval + 0.0);
    return values;
}

}  // namespace

std::vector<AxisLabel> XYAxis::labelsFor(const PlotRange& visible) {
    if (labelingPolicy == AxisLabelingPolicy::None) return axisLabels_;
    const std::vector<double> locations = multiplesWithin(visible, majorIntervalLength);
    if (auto listener = delegate_.lock(); listener && !listener->shouldUpdateAxisLabelsAtLocations(*this, locations)) {
        return axisLabels_;
    }
    std::vector<AxisLabel> labels;
    for (double location : locations) {
        labels.push_back({base::format("%g", location), labelTextStyle, location, labelOffset, labelRotation});
    }
    // Kept so that a later refusal by the delegate returns this set.
    axisLabels_ = labels;
    return labels;
}

std::vector<double> XYAxis::majorTickLocations(const PlotRange& visible) {
    std::vector<double> ticks;
    for (const AxisLabel& label : labelsFor(visible)) ticks.push_back(label.tickLocation);
    return ticks;
}

std::vector<double> XYAxis::minorTickLocations(const PlotRange& visible) {
    std::vector<double> minor;
    const std::vector<double> major = majorTickLocations(visible);
    if (minorTicksPerInterval <= 0 || major.size() < 2) return minor;
    for (std::size_t i = 0; i + 1 < major.size(); ++i) {
        // Two minor ticks between majors at 0 and 3 give a step of 1, so ticks at 1 and 2.
        const double step = (major[i + 1] - major[i]) / (minorTicksPerInterval + 1);
        for (int k = 1; k <= minorTicksPerInterval; ++k) minor.push_back(major[i] + k * step);
    }
    return minor;
}

std::shared_ptr<BarPlot> BarPlot::tubularBarPlotWithColor(const ui::Color& color) {
    auto plot = create();
    plot->fill = Fill::tube(color);
    plot->lineStyle = LineStyle{1, ui::Color::blackColor()};
    return plot;
}

void BarPlot::setDataSource(std::weak_ptr<PlotDataSource> source) {
    dataSource_ = std::move(source);
    loaded_ = false;
}

const std::vector<BarPlot::Bar>& BarPlot::bars() {
    if (loaded_) return bars_;
    // Set before the source is called, so a source that calls bars() meanwhile gets the partial
    // list instead of starting another read.
    loaded_ = true;
    bars_.clear();
    auto source = dataSource_.lock();
    if (!source) return bars_;
    const long count = source->numberOfRecordsForPlot(*this);
    for (long i = 0; i < count; ++i) {
        const auto location = source->numberForPlot(*this, BarPlotField::BarLocation, i);
        const auto tip = source->numberForPlot(*this, BarPlotField::BarTip, i);
        if (location && tip) bars_.push_back({*location, *tip});
    }
    return bars_;
}

}  // namespace sdk::chart
