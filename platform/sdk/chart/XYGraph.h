#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/sdk/chart/Axis.h"
#include "platform/sdk/chart/BarPlot.h"
#include "platform/sdk/chart/ChartTypes.h"
#include "platform/sdk/chart/PlotSpace.h"

namespace sdk::chart {

class XYGraph;

// The frame around the plot area: its fill and border, and the paddings
// between it and the plot area where the data is drawn.
struct PlotAreaFrame {
    std::optional<Fill> fill;
    std::optional<LineStyle> borderLineStyle;
    double cornerRadius = 0;
    Paddings paddings;
};

// A box of one swatch and name per plot of the graph (the plot's fill and
// identifier), in `numberOfRows` rows.
class Legend {
public:
    // Between a swatch and its name.
    static constexpr double kSwatchGap = 5;
    static std::shared_ptr<Legend> legendWithGraph(const std::shared_ptr<XYGraph>& graph);

    std::optional<Fill> fill;
    std::optional<LineStyle> borderLineStyle;
    double cornerRadius = 0;
    ui::Size swatchSize{15, 15};
    TextStyle textStyle;
    double rowMargin = 5;
    double columnMargin = 10;
    int numberOfRows = 1;
    Paddings paddings{5, 5, 5, 5};

    // The entries: each plot's fill and identifier, in the graph's order.
    struct Entry {
        Fill fill;
        std::string title;
    };
    std::vector<Entry> entries() const;
    // One entry's box: the swatch, the gap and the widest name.
    ui::Size entrySize() const;
    // The box the entries need, paddings included.
    ui::Size size() const;

private:
    std::weak_ptr<XYGraph> graph_;
};

// A ready-made look for a graph, by name.
class Theme {
public:
    static constexpr const char* kPlainWhite = "Plain White";
    // The theme of that name; nothing for a name the kit does not know.
    static std::optional<Theme> themeNamed(const std::string& name);
    const std::string& name() const { return name_; }
    void applyToGraph(XYGraph& graph) const;

private:
    explicit Theme(std::string name) : name_(std::move(name)) {}
    std::string name_;
};

// An XY graph: a plot space with its x and y axes, bar plots, a title and a
// legend, laid out in `bounds` (what its hosting view gives it). Graph
// paddings inset the plot-area frame; the frame's paddings inset the plot
// area, where data values map to points (y upwards). Main thread only.
class XYGraph {
public:
    static std::shared_ptr<XYGraph> create(const ui::Rect& frame = {});

    void applyTheme(const Theme& theme) { theme.applyToGraph(*this); }
    const std::optional<std::string>& themeName() const { return themeName_; }

    const ui::Rect& bounds() const { return bounds_; }
    void setBounds(const ui::Rect& bounds) { bounds_ = bounds; }
    std::optional<Fill> fill;
    Paddings paddings{20, 20, 20, 20};
    PlotAreaFrame plotAreaFrame;

    std::string title;
    TextStyle titleTextStyle;
    // Moves the title from its anchor: x to the right, y upwards.
    ui::Point titleDisplacement;
    RectAnchor titlePlotAreaFrameAnchor = RectAnchor::Top;

    const std::shared_ptr<XYPlotSpace>& defaultPlotSpace() const { return plotSpace_; }
    XYAxis& xAxis() { return xAxis_; }
    XYAxis& yAxis() { return yAxis_; }

    // Adds a plot drawn in the default plot space, after the ones before.
    void addPlot(std::shared_ptr<BarPlot> plot) { plots_.push_back(std::move(plot)); }
    const std::vector<std::shared_ptr<BarPlot>>& plots() const { return plots_; }
    // Asks every plot's data source again.
    void reloadData();

    const std::shared_ptr<Legend>& legend() const { return legend_; }
    void setLegend(std::shared_ptr<Legend> legend) { legend_ = std::move(legend); }
    RectAnchor legendAnchor = RectAnchor::Bottom;
    // Moves the legend from its anchor: x to the right, y upwards.
    ui::Point legendDisplacement;

    // --- geometry --------------------------------------------------------
    ui::Rect plotAreaFrameRect() const;
    ui::Rect plotAreaRect() const;
    // The point of a data value (y grows downwards in points).
    ui::Point pointForData(double x, double y) const;
    // Points per data unit along a coordinate (0 for an empty range).
    double pointsPerUnit(Coordinate coordinate) const;
    ui::Rect titleRect() const;
    ui::Rect legendRect() const;

private:
    friend class Theme;
    explicit XYGraph(const ui::Rect& frame);

    ui::Rect bounds_;
    std::optional<std::string> themeName_;
    std::shared_ptr<XYPlotSpace> plotSpace_ = XYPlotSpace::create();
    XYAxis xAxis_{Coordinate::X};
    XYAxis yAxis_{Coordinate::Y};
    std::vector<std::shared_ptr<BarPlot>> plots_;
    std::shared_ptr<Legend> legend_;
};

}  // namespace sdk::chart
