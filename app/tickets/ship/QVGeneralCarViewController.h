#pragma once

// "常用车辆": the user's frequent vehicles, one plate row each, with
// "添加车辆" in the bar opening the add screen. No request loads or saves
// vehicles yet, so the list starts empty each time. Main thread.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/tickets/ship/ShipScreen.h"
#include "app/tickets/ship/models/QVShipCarInfoModel.h"
#include "platform/ui/table/TableView.h"

class QVGeneralCarViewController : public ShipScreen, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    static constexpr const char* kTitle = "常用车辆";
    static constexpr const char* kAddTitle = "添加车辆";

    static std::shared_ptr<QVGeneralCarViewController> create();
    std::string className() const override { return "QVGeneralCarViewController"; }

    std::optional<std::string> titleNav() override { return std::string(kTitle); }
    // The module's tab bar stays under the vehicle list.
    bool showTabBar() override { return true; }
    void viewDidLoad() override;

    void addCar();

    const std::vector<std::shared_ptr<QVShipCarInfoModel>>& carListArry() const { return carListArry_; }
    const std::shared_ptr<ui::TableView>& carT() const { return carT_; }

    // ---- table ----
    long numberOfRowsInSection(ui::TableView&, long) override { return static_cast<long>(carListArry_.size()); }
    ui::TableViewCellPtr cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    std::optional<double> heightForHeaderInSection(ui::TableView&, long) override { return 10; }
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;

private:
    QVGeneralCarViewController() = default;

    std::vector<std::shared_ptr<QVShipCarInfoModel>> carListArry_;
    std::shared_ptr<ui::TableView> carT_;
};
