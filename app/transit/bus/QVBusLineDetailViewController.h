#pragma once

// One bus line found by the bus search: its number as the title, a header
// with direction, fare and first and last departures, and its stops as a
// chain of numbered dots. It makes no request: everything comes from the
// line record the search reply carried.

#include <memory>
#include <string>

#include "app/transit/bus/QVBusLineModel.h"
#include "app/transit/bus/TransitDetailLayout.h"

class QVBusLineDetailViewController : public transit::StopListScreen {
public:
    static std::shared_ptr<QVBusLineDetailViewController> create();
    std::string className() const override { return "QVBusLineDetailViewController"; }

    // Set by the opener before the screen is shown.
    void setBusLineModel(QVBusLineModel model) { busLineModel_ = std::move(model); }
    const QVBusLineModel& busLineModel() const { return busLineModel_; }
    const std::shared_ptr<ui::TableView>& busLineDetailT() const { return busLineDetailT_; }

    void viewDidLoad() override;

    long numberOfRowsInSection(ui::TableView&, long section) override;
    ui::TableViewCellPtr cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;

protected:
    QVBusLineDetailViewController() = default;

private:
    void initNav();
    void createBusLineDetailT();
    std::shared_ptr<ui::View> createTableHeader() const;
    QVBusLineModel busLineModel_;
    std::shared_ptr<ui::TableView> busLineDetailT_;
};
