#pragma once

// The stops of a bus line in running order, one 60-point row each: the
// stop nearest the user with the estimate of the next bus ("暂无发车",
// "即将进站" or how many stops away it is), a stop where a bus is now with
// the bus picture and its arrival time, any other stop with its position
// counted from 0. A tap hands the stop to the delegate.

#include <memory>

#include "platform/base/Value.h"
#include "platform/ui/table/TableView.h"

class RouteDetailListViewDelegate {
public:
    virtual ~RouteDetailListViewDelegate() = default;
    virtual void pushStationDetailWisDic(const base::Dictionary& stop) = 0;
};

class RouteDetailListView : public ui::View, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    static constexpr double kRowHeight = 60;
    static constexpr const char* kCellIdentifier = "RouteDetailCell";

    // initWithFrame:
    static std::shared_ptr<RouteDetailListView> initWithFrame(const ui::Rect& frame);
    static std::shared_ptr<RouteDetailListView> create(const ui::Rect& frame);
    std::string className() const override { return "RouteDetailListView"; }

    // Replaces the stops and reloads.
    void reloadDetailListTableView(base::Array stops);

    std::shared_ptr<RouteDetailListViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<RouteDetailListViewDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::shared_ptr<ui::TableView>& routeTableDetail() const { return routeTableDetail_; }
    const base::Array& myDataArray() const { return myDataArray_; }

    // ui::TableViewDataSource
    long numberOfRowsInSection(ui::TableView&, long) override;
    ui::TableViewCellPtr cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;
    // ui::TableViewDelegate
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return kRowHeight; }
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;

protected:
    explicit RouteDetailListView(const ui::Rect& frame) : ui::View(frame) {}
    void didCreate() override;

private:
    std::shared_ptr<ui::TableView> routeTableDetail_;
    base::Array myDataArray_;
    std::weak_ptr<RouteDetailListViewDelegate> delegate_;
};
