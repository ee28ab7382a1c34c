#pragma once

// "换乘方案": the line detail's layout with fixed sample contents (a header
// and three stops). Nothing in the application opens it; it is reachable
// only by name through the screen table.

#include <memory>
#include <string>

#include "app/transit/bus/TransitDetailLayout.h"

class QVStationDetailViewController : public transit::StopListScreen {
public:
    static constexpr long kSampleRows = 3;
    static std::shared_ptr<QVStationDetailViewController> create();
    std::string className() const override { return "QVStationDetailViewController"; }

    const std::shared_ptr<ui::TableView>& stationDetailT() const { return stationDetailT_; }

    void viewDidLoad() override;

    long numberOfRowsInSection(ui::TableView&, long section) override { return kSampleRows; }
    ui::TableViewCellPtr cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;

protected:
    QVStationDetailViewController() = default;

private:
    void initNav();
    void createBusStationDetailT();
    std::shared_ptr<ui::View> createTableHeader() const;
    std::shared_ptr<ui::TableView> stationDetailT_;
};
