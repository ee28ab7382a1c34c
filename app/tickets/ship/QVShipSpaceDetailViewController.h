#pragma once

// The cabin classes and fares of one sailing, titled "舱位": a header with
// the ship, the route, the departure time and the two ports, then the
// section "客票" with one row per cabin class of the detail reply, in reply
// order. The detail's vehicle fares are read but not offered. A tap on any
// class, sold out or not, opens the berth order form for it with the class,
// the sailing and the two ports. Loads once; a failed request leaves the
// table empty and says nothing. Main thread.

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/tickets/ship/ShipScreen.h"
#include "app/tickets/ship/models/QVShipCustomerModel.h"
#include "app/tickets/ship/models/QVShipInfoModel.h"
#include "platform/sdk/hud/ProgressHUD.h"
#include "platform/ui/table/TableView.h"

class QVShipSpaceDetailViewController : public ShipScreen,
                                        public ui::TableViewDataSource,
                                        public ui::TableViewDelegate {
public:
    static constexpr const char* kTitle = "舱位";
    static constexpr const char* kPassengerSection = "客票";
    static constexpr double kHeaderHeight = 145;
    static constexpr double kSectionHeaderHeight = 30;

    static std::shared_ptr<QVShipSpaceDetailViewController> create();
    std::string className() const override { return "QVShipSpaceDetailViewController"; }

    // Set by the opener before the push.
    const std::shared_ptr<QVShipInfoModel>& model() const { return model_; }
    const std::string& startCityStr() const { return startCityStr_; }
    const std::string& endCityStr() const { return endCityStr_; }
    void setModel(std::shared_ptr<QVShipInfoModel> value) { model_ = std::move(value); }
    void setStartCityStr(std::string value) { startCityStr_ = std::move(value); }
    void setEndCityStr(std::string value) { endCityStr_ = std::move(value); }

    std::optional<std::string> titleNav() override { return std::string(kTitle); }
    void viewDidLoad() override;

    // Asks for the sailing's detail by its PLAN_ID.
    void todayTicketRequest();

    const std::vector<std::shared_ptr<QVShipCustomerModel>>& customeArry() const { return customeArry_; }
    const std::vector<std::shared_ptr<QVShipCarModel>>& carArry() const { return carArry_; }
    const std::shared_ptr<ui::TableView>& shipSpaceT() const { return shipSpaceT_; }
    const std::shared_ptr<sdk::ProgressHUD>& publicProgress() const { return publicProgress_; }

    long numberOfSectionsInTableView(ui::TableView&) override { return 1; }
    long numberOfRowsInSection(ui::TableView&, long) override { return static_cast<long>(customeArry_.size()); }
    ui::TableViewCellPtr cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    std::optional<double> heightForHeaderInSection(ui::TableView&, long) override { return kSectionHeaderHeight; }
    std::optional<double> heightForFooterInSection(ui::TableView&, long) override { return 0; }
    std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView& table, long section) override;
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;

private:
    QVShipSpaceDetailViewController() = default;
    std::shared_ptr<ui::View> createTableHeader(double width);

    std::shared_ptr<ui::TableView> shipSpaceT_;
    std::vector<std::shared_ptr<QVShipCustomerModel>> customeArry_;
    std::vector<std::shared_ptr<QVShipCarModel>> carArry_;
    std::shared_ptr<sdk::ProgressHUD> publicProgress_;
    std::shared_ptr<QVShipInfoModel> model_;
    std::string startCityStr_;
    std::string endCityStr_;
};
