#pragma once

#include <memory>

#include "platform/sdk/chart/ChartTypes.h"

namespace sdk::chart {

class XYPlotSpace;

// Asked before every change of a visible range, by code or by the user's
// panning (a range set to what it already is changes nothing and is not
// asked about); the range it returns is the one the plot space takes.
class PlotSpaceDelegate {
public:
    virtual ~PlotSpaceDelegate() = default;
    virtual PlotRange willChangePlotRangeTo(XYPlotSpace& space, const PlotRange& proposed, Coordinate coordinate) {
        return proposed;
    }
};

// The window onto the data of an XY graph: the x and y ranges shown. With
// user interaction allowed, a drag across the graph's hosting view moves the
// window (scrollBy). The delegate is held weakly. Main thread only.
class XYPlotSpace {
public:
    static std::shared_ptr<XYPlotSpace> create() { return std::shared_ptr<XYPlotSpace>(new XYPlotSpace()); }

    bool allowsUserInteraction() const { return allowsUserInteraction_; }
    void setAllowsUserInteraction(bool allows) { allowsUserInteraction_ = allows; }
    std::shared_ptr<PlotSpaceDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<PlotSpaceDelegate> delegate) { delegate_ = std::move(delegate); }

    const PlotRange& xRange() const { return xRange_; }
    const PlotRange& yRange() const { return yRange_; }
    // Each setter proposes the range to the delegate first.
    void setXRange(const PlotRange& range) { setPlotRange(range, Coordinate::X); }
    void setYRange(const PlotRange& range) { setPlotRange(range, Coordinate::Y); }
    void setPlotRange(const PlotRange& range, Coordinate coordinate);
    const PlotRange& plotRange(Coordinate coordinate) const {
        return coordinate == Coordinate::X ? xRange_ : yRange_;
    }

    // The user moves the window by (dx, dy) data units, or to start at
    // (x, y): each moved range is proposed to the delegate. Nothing happens
    // without user interaction.
    void scrollBy(double dx, double dy);
    void scrollTo(double x, double y);

private:
    XYPlotSpace() = default;

    bool allowsUserInteraction_ = false;
    std::weak_ptr<PlotSpaceDelegate> delegate_;
    PlotRange xRange_{0, 1};
    PlotRange yRange_{0, 1};
};

}  // namespace sdk::chart
