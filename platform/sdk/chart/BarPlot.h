#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/sdk/chart/ChartTypes.h"

namespace sdk::chart {

class BarPlot;

// The numbers a bar plot asks for: a bar's location along the bar axis and
// its tip (the value); the base is the plot's own.
enum class BarPlotField { BarLocation, BarTip };

// Where a bar plot reads its data; held weakly.
class PlotDataSource {
public:
    virtual ~PlotDataSource() = default;
    virtual long numberOfRecordsForPlot(BarPlot& plot) = 0;
    // Nothing for a record the source has no number for (no bar drawn).
    virtual std::optional<double> numberForPlot(BarPlot& plot, BarPlotField field, long index) = 0;
};

// Vertical bars from `baseValue` to each record's tip, `barWidth` data units
// wide, each centred `barOffset` units after its location. The numbers are
// read from the data source on first demand after creation, a new data
// source or reloadData(). Main thread only.
class BarPlot {
public:
    struct Bar {
        double location = 0;
        double tip = 0;
    };

    static std::shared_ptr<BarPlot> create() { return std::shared_ptr<BarPlot>(new BarPlot()); }
    // A plot whose bars are tube-shaded in `color`; vertical bars only.
    static std::shared_ptr<BarPlot> tubularBarPlotWithColor(const ui::Color& color);

    Fill fill = Fill::solid(ui::Color::blackColor());
    double baseValue = 0;
    double barWidth = 0.5;
    double barOffset = 0;
    std::optional<LineStyle> lineStyle;
    // The style of the value written over each bar; none writes no values.
    std::optional<TextStyle> labelTextStyle;

    const std::string& identifier() const { return identifier_; }
    void setIdentifier(std::string identifier) { identifier_ = std::move(identifier); }
    std::shared_ptr<PlotDataSource> dataSource() const { return dataSource_.lock(); }
    void setDataSource(std::weak_ptr<PlotDataSource> source);

    void reloadData() { loaded_ = false; }
    // The bars, read from the data source when needed.
    const std::vector<Bar>& bars();

private:
    BarPlot() = default;

    std::string identifier_;
    std::weak_ptr<PlotDataSource> dataSource_;
    std::vector<Bar> bars_;
    bool loaded_ = false;
};

}  // namespace sdk::chart
