/*
 * Draws series of monthly values as grouped bars and keeps the visible window inside the data.
 * Loading only lays out the hosting view and title bar; each appearance then creates a graph and
 * configures its space, axes, bars and legend in turn. After that the graph calls back into this
 * controller for record counts, bar values and proposed ranges. Names, values and months are read
 * from the controller's arrays both while building and in those callbacks, so they must agree with
 * one another.
 */
#include "app/utilities/electricity/usage/GphTestAppBarChartController.h"

#include <algorithm>
#include <cmath>

#include "app/kit/frame/BaseScreenBuilders.h"
#include "app/utilities/electricity/screens/ElectrictyBaseViewController.h"
#include "platform/base/Format.h"
#include "platform/sdk/analytics/AppAnalytics.h"
#include "platform/ui/views/Button.h"

using sdk::chart::Coordinate;
using sdk::chart::PlotRange;

namespace {

// addBars() takes these in turn and wraps around, so a fourth series would be yellow again.
const std::vector<ui::Color>& seriesColours() {
    static const std::vector<ui::Color> colours = {ui::Color::yellowColor(), ui::Color::greenColor(),
                                                   ui::Color::blueColor()};
    return colours;
}

}  // namespace

std::shared_ptr<GphTestAppBarChartController> GphTestAppBarChartController::create() {
    return std::shared_ptr<GphTestAppBarChartController>(new GphTestAppBarChartController());
}

void GphTestAppBarChartController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    // Sizes the view first, because the hosting view's height is taken from the view's bounds.
    kit::sizeViewToScreen(*this);
    view()->setBackgroundColor(ui::Color::whiteColor());
    const double top = ElectrictyBaseViewController::kTitleBarHeight;
    hostingView_ = sdk::chart::GraphHostingView::create({0, top, 320, view()->bounds().size.height - top});
    hostingView_->setName("hostingView");
    view()->addSubview(hostingView_);
    ElectricityTitleBar bar = addElectricityTitleBar(*view(), {60, 20, 200, 44});
    bar.title->setText(kTitle);
    // Needs a shared_ptr owner for this object, which create() provides; the protected constructor
    // keeps outside callers from making one without it.
    bar.back->addTarget(sharedFromThis<GphTestAppBarChartController>(), &GphTestAppBarChartController::backBtnSelect,
                        ui::ControlEvent::TouchUpInside);
}

void GphTestAppBarChartController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    sdk::AppAnalytics::beginLogPageView(kClassName);
}

// Also runs when the user returns to this screen, so the window then starts again at the first
// month.
void GphTestAppBarChartController::viewDidAppear(bool animated) {
    ui::ViewController::viewDidAppear(animated);
    timerFired();
}

void GphTestAppBarChartController::viewDidDisappear(bool animated) {
    ui::ViewController::viewDidDisappear(animated);
    sdk::AppAnalytics::endLogPageView(kClassName);
}

void GphTestAppBarChartController::backBtnSelect() { closeElectricityScreen(*this); }

void GphTestAppBarChartController::timerFired() {
    // A new graph replaces the old one, so plots from an earlier appearance cannot pile up beside
    // the new ones.
    barChart_ = sdk::chart::XYGraph::create();
    // The theme goes first, so that the borders, paddings and text styles set afterwards override
    // it.
    barChart_->applyTheme(*sdk::chart::Theme::themeNamed(sdk::chart::Theme::kPlainWhite));
    hostingView_->setHostedGraph(barChart_);
    layOutGraph();
    addAxes();
    addBars();
    addLegend();
}

void GphTestAppBarChartController::layOutGraph() {
    barChart_->plotAreaFrame.borderLineStyle.reset();
    barChart_->plotAreaFrame.cornerRadius = 0;
    barChart_->plotAreaFrame.paddings = {60, 20, 20, 80};
    barChart_->paddings = {0, 30, 0, 0};

    barChart_->title = kTitle;
    barChart_->titleTextStyle = {ui::Color::blackColor(), 16};
    barChart_->titleDisplacement = {60, 0};
    barChart_->titlePlotAreaFrameAnchor = sdk::chart::RectAnchor::TopLeft;

    auto space = barChart_->defaultPlotSpace();
    // Panning needs the interaction switched on, and the delegate on the next line to hold the pan
    // within the months.
    space->setAllowsUserInteraction(true);
    space->setDelegate(std::weak_ptr<sdk::chart::PlotSpaceDelegate>(sharedFromThis<GphTestAppBarChartController>()));
    space->setYRange({0, kEnergyShown});
    // A range is a start and a length, so the chart opens on x from 0 to 3, the first three
    // months.
    space->setXRange({0, kMonthsShown});
}

void GphTestAppBarChartController::addAxes() {
    sdk::chart::XYAxis& x = barChart_->xAxis();
    x.majorIntervalLength = 3;
    x.orthogonalCoordinate = 0;
    x.labelRotation = M_PI / 4;
    // Turns automatic labelling off; the axis shows just the month names set below.
    x.labelingPolicy = sdk::chart::AxisLabelingPolicy::None;
    std::vector<sdk::chart::AxisLabel> months;
    for (std::size_t i = 0; i < xAxisList_.size(); ++i) {
        // Month i is labelled at i + 0.4, near the middle of its bars: month 2 has its label at
        // 2.4 and three bars offset to 2.25, 2.5 and 2.75.
        months.push_back({xAxisList_[i], x.labelTextStyle, static_cast<double>(i) + 0.4,
                          x.labelOffset + x.majorTickLength, x.labelRotation});
    }
    x.setAxisLabels(std::move(months));

    sdk::chart::XYAxis& y = barChart_->yAxis();
    y.majorIntervalLength = 50;
    y.orthogonalCoordinate = 0;
    y.minorTicksPerInterval = 5;
    y.setDelegate(std::weak_ptr<sdk::chart::AxisDelegate>(sharedFromThis<GphTestAppBarChartController>()));
    y.labelingPolicy = sdk::chart::AxisLabelingPolicy::None;
    y.title = kYAxisTitle;
    y.titleOffset = 35;
    // Half of the 300 shown, which centres the title along the axis. This value and the bound of
    // the loop below are literals and have to follow any change to kEnergyShown.
    y.titleLocation = 150;
    std::vector<sdk::chart::AxisLabel> energies;
    for (int value = 50; value <= 300; value += 50) {
        energies.push_back({base::format("%d", value), y.labelTextStyle, static_cast<double>(value),
                            y.labelOffset + y.majorTickLength, 0});
    }
    y.setAxisLabels(std::move(energies));
}

void GphTestAppBarChartController::addBars() {
    // Weak, because the controller owns the graph and the graph its plots; a strong pointer back
    // would keep them all alive.
    const auto source = std::weak_ptr<sdk::chart::PlotDataSource>(sharedFromThis<GphTestAppBarChartController>());
    for (std::size_t k = 0; k < nameArray_.size(); ++k) {
        auto plot = sdk::chart::BarPlot::tubularBarPlotWithColor(seriesColours()[k % seriesColours().size()]);
        plot->baseValue = 0;
        plot->barWidth = kBarWidth;
        // Series 0, 1 and 2 are shifted by 0.25, 0.5 and 0.75 and so stand side by side. A fourth
        // would be shifted by 1.0, onto the next month's position.
        plot->barOffset = static_cast<double>(k + 1) * kBarWidth;
        // numberForPlot() finds a plot's values through this name, so names must be unique: two
        // equal ones would both draw the first one's values.
        plot->setIdentifier(nameArray_[k]);
        plot->setDataSource(source);
        plot->labelTextStyle = sdk::chart::TextStyle{ui::Color::redColor(), 12};
        barChart_->addPlot(plot);
    }
}

void GphTestAppBarChartController::addLegend() {
    auto legend = sdk::chart::Legend::legendWithGraph(barChart_);
    legend->fill = sdk::chart::Fill::solid(ui::Color::whiteColor());
    legend->borderLineStyle = sdk::chart::LineStyle{1, ui::Color::whiteColor()};
    legend->cornerRadius = 10;
    legend->swatchSize = {16, 16};
    legend->textStyle = {ui::Color::blackColor(), 12};
    legend->rowMargin = 10;
    legend->numberOfRows = 1;
    legend->paddings = {12, 12, 12, 12};
    barChart_->setLegend(legend);
    barChart_->legendAnchor = sdk::chart::RectAnchor::Bottom;
    barChart_->legendDisplacement = {0, 5};
}

long GphTestAppBarChartController::numberOfRecordsForPlot(sdk::chart::BarPlot&) {
    // The first series sets the count for every plot. A shorter series has no value for the
    // missing months, and the surplus of a longer one is not asked for.
    return valueArray_.empty() ? 0 : static_cast<long>(valueArray_.front().size());
}

std::optional<double> GphTestAppBarChartController::numberForPlot(sdk::chart::BarPlot& plot,
                                                                  sdk::chart::BarPlotField field, long index) {
    // The location is the month's index; the plot's barOffset then moves the bar within that
    // month.
    if (field == sdk::chart::BarPlotField::BarLocation) return static_cast<double>(index);
    const auto named = std::find(nameArray_.begin(), nameArray_.end(), plot.identifier());
    const auto series = static_cast<std::size_t>(named - nameArray_.begin());
    // Covers an unknown name as well as a name without a value list; either way the bar has no
    // value instead of reading past the end.
    if (named == nameArray_.end() || series >= valueArray_.size()) return std::nullopt;
    const auto& values = valueArray_[series];
    // The sign is tested before the cast, which would turn a negative index into a huge one.
    if (index < 0 || static_cast<std::size_t>(index) >= values.size()) return std::nullopt;
    return values[static_cast<std::size_t>(index)];
}

PlotRange GphTestAppBarChartController::willChangePlotRangeTo(sdk::chart::XYPlotSpace&, const PlotRange& proposed,
                                                              Coordinate coordinate) {
    // Whatever is proposed for y is discarded, so a vertical drag has no effect.
    if (coordinate == Coordinate::Y) {
        barChart_->xAxis().orthogonalCoordinate = 0;
        return {0, kEnergyShown};
    }
    // The furthest left edge that still fills the window: with 8 months and a length of 3 it is 5,
    // so a proposed 6.2 becomes 5 and -1 becomes 0. With 2 months the difference is -1 and is
    // raised to 0, since std::clamp requires its upper bound not to lie below the lower.
    const double most = std::max(static_cast<double>(xAxisList_.size()) - proposed.length, 0.0);
    const double location = std::clamp(proposed.location, 0.0, most);
    // Moves the y axis along with the window; otherwise it would scroll out of sight with the
    // first month.
    barChart_->yAxis().orthogonalCoordinate = location;
    return {location, proposed.length};
}
