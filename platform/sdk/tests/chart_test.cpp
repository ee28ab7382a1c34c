/*
 * Drives the chart kit from its plot space up to drawn pixels. Numbers flow from a data source
 * into a bar plot, through the graph's mapping from data to points, and out of the hosting view as
 * pixels. Range changes take another path: a setter or a drag proposes a range, and the plot
 * space's delegate answers with the one to use. Tests that draw or pan must call hostGraph first,
 * since it creates the view they share.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/sdk/chart/ChartDriver.h"
#include "platform/sdk/chart/GraphHostingView.h"
#include "platform/sdk/chart/XYGraph.h"
#include "platform/testing/MainLoop.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/app/DeviceProfile.h"
#include "platform/ui/canvas/Canvas.h"
#include "platform/ui/views/Window.h"

namespace {

using sdk::chart::AxisDelegate;
using sdk::chart::AxisLabel;
using sdk::chart::AxisLabelingPolicy;
using sdk::chart::BarPlot;
using sdk::chart::BarPlotField;
using sdk::chart::ChartDriver;
using sdk::chart::Coordinate;
using sdk::chart::GraphHostingView;
using sdk::chart::Legend;
using sdk::chart::PlotDataSource;
using sdk::chart::PlotRange;
using sdk::chart::PlotSpaceDelegate;
using sdk::chart::RectAnchor;
using sdk::chart::Theme;
using sdk::chart::XYAxis;
using sdk::chart::XYGraph;
using sdk::chart::XYPlotSpace;

// Values per plot identifier; records every question.
class Values : public PlotDataSource {
public:
    // An empty optional means the record has no number, which differs from 0: the plot makes no
    // bar for it.
    std::map<std::string, std::vector<std::optional<double>>> series;
    int questions = 0;

    // Looking up an identifier without a series inserts an empty one, so an unknown plot gets 0
    // records.
    long numberOfRecordsForPlot(BarPlot& plot) override {
        ++questions;
        return static_cast<long>(series[plot.identifier()].size());
    }
    // The index is not checked here, so it must lie between 0 and the record count less one.
    std::optional<double> numberForPlot(BarPlot& plot, BarPlotField field, long index) override {
        ++questions;
        if (field == BarPlotField::BarLocation) return static_cast<double>(index);
        return series[plot.identifier()][static_cast<std::size_t>(index)];
    }
};

// Keeps the x window inside [0, 10] and records what it was asked.
class Clamp : public PlotSpaceDelegate {
public:
    std::vector<std::pair<Coordinate, PlotRange>> asked;
    PlotRange willChangePlotRangeTo(XYPlotSpace&, const PlotRange& proposed, Coordinate coordinate) override {
        asked.emplace_back(coordinate, proposed);
        if (coordinate == Coordinate::Y) return {0, 100};
        // The window keeps its length and only its start moves: with length 3 it may start from 0
        // to 7. Lengths must not exceed 10, since std::clamp needs a lower bound no greater than
        // the upper one.
        const double most = 10 - proposed.length;
        return {std::clamp(proposed.location, 0.0, most), proposed.length};
    }
};

// Members are built before the constructor body runs, so the main loop and device profile are in
// place when the window is made. The application state is shared by the process, hence the reset
// on both sides of a test.
class ChartKitTest : public ::testing::Test {
protected:
    ChartKitTest() {
        ui::Application::resetForTesting();
        window = ui::Window::createFullScreen();
        window->makeKeyAndVisible();
    }
    ~ChartKitTest() override { ui::Application::resetForTesting(); }

    // A 300 × 300 graph in a hosting view at (10, 100): paddings 0, the
    // plot area inset 50 on each side (200 × 200), showing x 0…4, y 0…100.
    std::shared_ptr<XYGraph> hostGraph() {
        view = GraphHostingView::create({10, 100, 300, 300});
        window->addSubview(view);
        auto graph = XYGraph::create();
        graph->applyTheme(*Theme::themeNamed(Theme::kPlainWhite));
        graph->paddings = {};
        graph->plotAreaFrame.paddings = {50, 50, 50, 50};
        graph->plotAreaFrame.borderLineStyle.reset();
        view->setHostedGraph(graph);
        // Over 200 points, 4 units of x give 50 points a unit and 100 units of y give 2.
        graph->defaultPlotSpace()->setXRange({0, 4});
        graph->defaultPlotSpace()->setYRange({0, 100});
        return graph;
    }

    // Width and offset are in data units: record 0 is centred on 0 + 0.5 and spans 0.25 to 0.75.
    std::shared_ptr<BarPlot> addBars(XYGraph& graph, const std::string& id, const ui::Color& color) {
        auto plot = BarPlot::tubularBarPlotWithColor(color);
        plot->setIdentifier(id);
        plot->barWidth = 0.5;
        plot->barOffset = 0.5;
        plot->lineStyle.reset();
        plot->setDataSource(values);
        graph.addPlot(plot);
        return plot;
    }

    // Redraws the whole view on a new canvas at each call. Coordinates count from the view's own
    // corner, not the window's, and lose their fraction.
    ui::Rgba pixelAt(double x, double y) {
        auto canvas = ui::Canvas::create({300, 300});
        view->drawRect(*canvas, view->bounds());
        return canvas->pixelAt(static_cast<int>(x), static_cast<int>(y));
    }

    testkit::MainLoop loop;
    ui::ScopedDeviceProfile profile{ui::DeviceProfile::iPhone4Inch()};
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<GraphHostingView> view;
    std::shared_ptr<Values> values = std::make_shared<Values>();
};

TEST_F(ChartKitTest, ThePlotSpaceProposesEveryChangeToItsDelegateAndTakesTheAnswer) {
    auto space = XYPlotSpace::create();
    auto clamp = std::make_shared<Clamp>();
    space->setDelegate(clamp);

    // The delegate moves the start from -2 to 0, and answers the y proposal below with its fixed
    // range.
    space->setXRange({-2, 3});
    space->setYRange({5, 50});
    EXPECT_EQ(space->xRange(), (PlotRange{0, 3}));
    EXPECT_EQ(space->yRange(), (PlotRange{0, 100}));
    space->setXRange({0, 3});  // no change: not asked
    EXPECT_EQ(clamp->asked.size(), 2u);

    space->scrollBy(20, 0);  // without user interaction nothing moves
    EXPECT_EQ(space->xRange(), (PlotRange{0, 3}));
    space->setAllowsUserInteraction(true);
    // Proposes 0 + 20 = 20, cut to 10 - 3 = 7; the next scroll gives 7 - 2.5 = 4.5, which is
    // within bounds and stands.
    space->scrollBy(20, 0);
    EXPECT_EQ(space->xRange(), (PlotRange{7, 3}));
    space->scrollBy(-2.5, 0);
    EXPECT_EQ(space->xRange(), (PlotRange{4.5, 3}));
    // Only the x range changed, so only x was proposed.
    EXPECT_EQ(clamp->asked.back().first, Coordinate::X);
    EXPECT_EQ(clamp->asked.size(), 4u);
}

TEST_F(ChartKitTest, ABarPlotReadsItsNumbersOnceUntilReloadedAndSkipsRecordsWithoutOne) {
    auto graph = hostGraph();
    values->series["a"] = {10, std::nullopt, 30};
    auto plot = addBars(*graph, "a", ui::Color::blueColor());

    // Record 1 has no number, so the second bar is record 2 and keeps location 2: positions in
    // bars() are not record indexes.
    ASSERT_EQ(plot->bars().size(), 2u);
    EXPECT_EQ(plot->bars()[1].location, 2);
    EXPECT_EQ(plot->bars()[1].tip, 30);
    const int asked = values->questions;
    plot->bars();
    EXPECT_EQ(values->questions, asked);

    values->series["a"] = {40};
    graph->reloadData();
    ASSERT_EQ(plot->bars().size(), 1u);
    EXPECT_EQ(plot->bars()[0].tip, 40);

    // The fixture's pointer is the only owner, as the plot does not keep its source alive.
    values.reset();  // the source has gone: no bars, no crash
    plot->reloadData();
    EXPECT_TRUE(plot->bars().empty());
}

TEST_F(ChartKitTest, AxesLabelEveryIntervalUnlessToldOtherwiseAndDivideIntervalsWithMinorTicks) {
    XYAxis axis(Coordinate::Y);
    axis.majorIntervalLength = 50;
    axis.minorTicksPerInterval = 4;
    const auto texts = [&](const PlotRange& range) {
        std::vector<std::string> out;
        for (const AxisLabel& label : axis.labelsFor(range)) out.push_back(label.text);
        return out;
    };
    EXPECT_EQ(texts({0, 120}), (std::vector<std::string>{"0", "50", "100"}));
    // Four ticks cut an interval of 50 into five steps of 10. The list ends at 40: 50 is a major
    // tick, and 60 is not expected although the range reaches it.
    EXPECT_EQ(axis.minorTickLocations({0, 60}), (std::vector<double>{10, 20, 30, 40}));

    class Refuse : public AxisDelegate {
        bool shouldUpdateAxisLabelsAtLocations(XYAxis&, const std::vector<double>&) override { return false; }
    };
    auto refuse = std::make_shared<Refuse>();
    axis.setDelegate(refuse);
    // The labels kept are those of the minor tick query for {0, 60}, not of the earlier {0, 120},
    // hence no "100". Reordering these calls would change the result.
    EXPECT_EQ(texts({0, 300}), (std::vector<std::string>{"0", "50"}));  // the labels it had

    axis.labelingPolicy = AxisLabelingPolicy::None;
    // Labels set by hand come back whatever the range: 7 lies outside {0, 3} and is still listed.
    axis.setAxisLabels({{"一", {}, 1, 0, 0}, {"二", {}, 7, 0, 0}});
    EXPECT_EQ(texts({0, 3}), (std::vector<std::string>{"一", "二"}));
    EXPECT_EQ(axis.majorTickLocations({0, 3}), (std::vector<double>{1, 7}));
}

TEST_F(ChartKitTest, OnlyThePlainWhiteThemeIsKnown) {
    EXPECT_FALSE(Theme::themeNamed("Dark Gradient"));
    auto graph = XYGraph::create({0, 0, 100, 100});
    graph->applyTheme(*Theme::themeNamed("Plain White"));
    EXPECT_EQ(graph->themeName(), "Plain White");
    ASSERT_TRUE(graph->fill);
    EXPECT_EQ(graph->fill->color, ui::Color::whiteColor());
}

TEST_F(ChartKitTest, DataMapsIntoThePlotAreaAndTitleAndLegendSitAtTheirAnchors) {
    auto graph = hostGraph();
    EXPECT_EQ(graph->plotAreaRect(), (ui::Rect{50, 50, 200, 200}));
    // Data y grows upwards but view y downwards, so the data origin lands at the bottom left.
    EXPECT_EQ(graph->pointForData(0, 0), (ui::Point{50, 250}));
    EXPECT_EQ(graph->pointForData(4, 100), (ui::Point{250, 50}));

    graph->title = "用电";
    graph->titlePlotAreaFrameAnchor = RectAnchor::TopLeft;
    graph->titleDisplacement = {60, 0};
    EXPECT_EQ(graph->titleRect().origin, (ui::Point{60, 0}));

    addBars(*graph, "峰", ui::Color::yellowColor());
    addBars(*graph, "谷", ui::Color::greenColor());
    auto legend = Legend::legendWithGraph(graph);
    legend->numberOfRows = 1;
    graph->setLegend(legend);
    graph->legendAnchor = RectAnchor::Bottom;
    // A positive vertical displacement lifts the legend here, putting its lower edge at 300 - 5 =
    // 295.
    graph->legendDisplacement = {0, 5};
    ASSERT_EQ(legend->entries().size(), 2u);
    EXPECT_EQ(legend->entries()[1].title, "谷");
    const ui::Rect box = graph->legendRect();
    EXPECT_DOUBLE_EQ(box.maxY(), 295);
    EXPECT_DOUBLE_EQ(box.midX(), 150);
    EXPECT_GT(box.size.width, 2 * legend->swatchSize.width);
}

TEST_F(ChartKitTest, BarsAreDrawnInTheirColourAndCutAtTheTopOfTheVisibleRange) {
    auto graph = hostGraph();
    values->series["v"] = {50, 250};
    addBars(*graph, "v", ui::Color::blueColor());

    // Record 0: x 0.25…0.75 (62.5…87.5 pt), y 0…50 (250…150 pt).
    const ui::Rgba inside = pixelAt(75, 200);
    // White has full blue too, so it is the low red that tells the bar from the background.
    EXPECT_GT(inside.b, 100);
    EXPECT_LT(inside.r, 100);
    EXPECT_EQ(pixelAt(75, 140).b, 255);  // white above the bar
    EXPECT_EQ(pixelAt(75, 140).r, 255);
    // Record 1 reaches 250 but the range ends at 100: cut at the plot area.
    EXPECT_LT(pixelAt(125, 55).r, 100);
    // Uncut, the bar would reach 250 - 250 × 2 = -250; the samples at 55 and 45 lie on either side
    // of the plot area's edge at 50.
    EXPECT_EQ(pixelAt(125, 45).r, 255);
}

TEST_F(ChartKitTest, ADragAcrossTheHostingViewPansThePlotSpaceThroughItsDelegate) {
    auto graph = hostGraph();
    auto clamp = std::make_shared<Clamp>();
    auto space = graph->defaultPlotSpace();
    space->setDelegate(clamp);
    space->setAllowsUserInteraction(true);

    ChartDriver::pan(*view, {-100, 0});  // 50 pt a unit: two units on
    EXPECT_EQ(space->xRange(), (PlotRange{2, 4}));
    // 1000 points are 20 units: 2 + 20 = 22 is cut to 10 - 4 = 6, and on the way back 6 - 20 = -14
    // is raised to 0.
    ChartDriver::pan(*view, {-1000, 0});
    EXPECT_EQ(space->xRange(), (PlotRange{6, 4}));
    ChartDriver::pan(*view, {1000, 0});
    EXPECT_EQ(space->xRange(), (PlotRange{0, 4}));
    EXPECT_EQ(view->describeContent(), "x=(0,4) y=(0,100) xAxisAt=0 yAxisAt=0 plots=");

    space->setAllowsUserInteraction(false);
    ChartDriver::pan(*view, {-100, 0});
    EXPECT_EQ(space->xRange(), (PlotRange{0, 4}));
}

}  // namespace
