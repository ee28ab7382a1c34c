#pragma once

// "换乘方案": the line detail's layout with fixed sample contents (a header
// and three stops). Nothing in the application opens it; it is reachable
// only by name through the screen table.

#include <memory>
#include <string>

#include "app/kit/frame/BaseOfDravinViewController.h"
#include "platform/ui/table/TableView.h"

class QVStationDetailViewController : public BaseOfDravinViewController,
                                      public ui::TableViewDataSource,
                                      public ui::TableViewDelegate {
public:
    static constexpr long kSampleRows = 3;
    static std::shared_ptr<QVStationDetailViewController> create();
    std::string className() const override { return "QVStationDetailViewController"; }

    const std::shared_ptr<ui::TableView>& stationDetailT() const { return stationDetailT_; }

    void viewDidLoad() override;

    long numberOfRowsInSection(ui::TableView&, long section) override { return kSampleRows; }
    ui::TableViewCellPtr cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    std::optional<double> heightForHeaderInSection(ui::TableView&, long section) override;
    std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView&, long section) override;
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;

protected:
    QVStationDetailViewController() = default;

private:
    std::shared_ptr<ui::TableView> stationDetailT_;
};
