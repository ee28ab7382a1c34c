#pragma once

// The railway ticket outlets of one district, titled "火车票代售点": the
// chosen area in a band under the bar and one section of four rows per
// outlet (name, address, telephone, opening hours), each followed by a
// grey band. Asks "/train/dsd" once when it loads; a null result or a
// failure leaves the list empty without a message. Main thread.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/kit/frame/BaseOfDravinViewController.h"
#include "app/tickets/train/QVTrainStationModel.h"
#include "platform/sdk/hud/ProgressHUD.h"
#include "platform/ui/table/TableView.h"

class QVTrainOnSaleStationViewController : public BaseOfDravinViewController,
                                           public ui::TableViewDataSource,
                                           public ui::TableViewDelegate {
public:
    static constexpr double kBandHeight = 45;
    static constexpr double kSectionGap = 10;

    static std::shared_ptr<QVTrainOnSaleStationViewController> create();
    std::string className() const override { return "QVTrainOnSaleStationViewController"; }

    // Set before the screen loads: the chosen names as the chooser shows them.
    const std::string& provinceStr() const { return provinceStr_; }
    const std::string& cityStr() const { return cityStr_; }
    const std::string& areaStr() const { return areaStr_; }
    void setProvinceStr(std::string value) { provinceStr_ = std::move(value); }
    void setCityStr(std::string value) { cityStr_ = std::move(value); }
    void setAreaStr(std::string value) { areaStr_ = std::move(value); }

    void viewDidLoad() override;

    // The query values: "省" and then "市" taken out of the province, "市"
    // out of the city, the district as it is.
    static base::Dictionary outletQuery(const std::string& province, const std::string& city, const std::string& county);
    // A four-digit time with a colon after the hour ("0830" reads 08:30);
    // the opening hours of each outlet are written with it.
    static std::string fegeTime(const std::string& time);

    // ui::TableViewDataSource / ui::TableViewDelegate
    long numberOfSectionsInTableView(ui::TableView&) override { return static_cast<long>(dataArry_.size()); }
    long numberOfRowsInSection(ui::TableView&, long) override { return 4; }
    ui::TableViewCellPtr cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    std::optional<double> heightForHeaderInSection(ui::TableView&, long) override { return 0; }
    std::optional<double> heightForFooterInSection(ui::TableView&, long) override { return kSectionGap; }
    std::shared_ptr<ui::View> viewForFooterInSection(ui::TableView&, long section) override;
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;

    const std::vector<std::shared_ptr<QVTrainStationModel>>& dataArry() const { return dataArry_; }
    const std::shared_ptr<ui::TableView>& onSaleT() const { return onSaleT_; }
    const std::shared_ptr<sdk::ProgressHUD>& publicProgress() const { return publicProgress_; }

protected:
    QVTrainOnSaleStationViewController() = default;

private:
    void createViews();
    void getTrainSRequest();

    std::vector<std::shared_ptr<QVTrainStationModel>> dataArry_;
    std::shared_ptr<ui::TableView> onSaleT_;
    std::shared_ptr<sdk::ProgressHUD> publicProgress_;
    std::string provinceStr_;
    std::string cityStr_;
    std::string areaStr_;
};
