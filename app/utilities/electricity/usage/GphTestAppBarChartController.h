#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/sdk/chart/GraphHostingView.h"
#include "platform/ui/controllers/ViewController.h"

namespace ui {
class Button;
class Label;
}  // namespace ui

// The usage bar chart ("用电趋势图"): one tube-shaded bar plot per series
// (yellow, green, blue), three bars a month, under the month labels
// "yy年MM月"; a window three months wide that the user pans month by month,
// never past either end of the data and never up or down (the y range stays
// 0 to 300 kWh, a larger value is cut at the top). The y axis stays at the
// window's left edge. The opener sets the series names, their values (one
// list per name, each as long as the month list) and the months before the
// screen is shown; the graph is built afresh every time the screen appears.
// Portrait only; main thread only.
class GphTestAppBarChartController : public ui::ViewController,
                                     public sdk::chart::PlotDataSource,
                                     public sdk::chart::PlotSpaceDelegate,
                                     public sdk::chart::AxisDelegate {
public:
    static constexpr const char* kClassName = "GphTestAppBarChartController";
    static constexpr const char* kTitle = "用电趋势图";
    static constexpr const char* kYAxisTitle = "用电量（千瓦时）";
    // The window: three months wide, 0 to 300 kWh high.
    static constexpr double kMonthsShown = 3;
    static constexpr double kEnergyShown = 300;
    static constexpr double kBarWidth = 0.25;

    static std::shared_ptr<GphTestAppBarChartController> create();
    std::string className() const override { return kClassName; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    bool shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation o) override {
        return o == ui::InterfaceOrientation::Portrait;
    }
    bool shouldAutorotate() override { return true; }
    unsigned supportedInterfaceOrientations() override { return ui::kOrientationMaskPortrait; }

    const std::vector<std::string>& nameArray() const { return nameArray_; }
    void setNameArray(std::vector<std::string> names) { nameArray_ = std::move(names); }
    const std::vector<std::vector<double>>& valueArray() const { return valueArray_; }
    void setValueArray(std::vector<std::vector<double>> values) { valueArray_ = std::move(values); }
    const std::vector<std::string>& xAxisList() const { return xAxisList_; }
    void setXAxisList(std::vector<std::string> months) { xAxisList_ = std::move(months); }

    const std::shared_ptr<sdk::chart::XYGraph>& barChart() const { return barChart_; }
    const std::shared_ptr<sdk::chart::GraphHostingView>& hostingView() const { return hostingView_; }

    // Builds the graph: the plot-area frame, title, plot space, axes, bars
    // and legend.
    void timerFired();
    void backBtnSelect();

    // sdk::chart::PlotDataSource
    long numberOfRecordsForPlot(sdk::chart::BarPlot& plot) override;
    std::optional<double> numberForPlot(sdk::chart::BarPlot& plot, sdk::chart::BarPlotField field,
                                        long index) override;
    // sdk::chart::PlotSpaceDelegate: keeps the window inside the months and
    // the y axis at its left edge; the y range never moves.
    sdk::chart::PlotRange willChangePlotRangeTo(sdk::chart::XYPlotSpace& space,
                                                const sdk::chart::PlotRange& proposed,
                                                sdk::chart::Coordinate coordinate) override;

protected:
    GphTestAppBarChartController() = default;

private:
    void layOutGraph();
    void addAxes();
    void addBars();
    void addLegend();

    std::shared_ptr<sdk::chart::XYGraph> barChart_;
    std::shared_ptr<sdk::chart::GraphHostingView> hostingView_;
    std::vector<std::string> xAxisList_;
    std::vector<std::string> nameArray_;
    std::vector<std::vector<double>> valueArray_;
};
