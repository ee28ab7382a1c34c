#pragma once

// The weather of one flight city, titled "机票天气": the airport weather
// search pushes it with the city name as typed ("planeCityStr") and the
// flight city list ("cityS"). Only a city whose name equals the text
// exactly is asked for ("/flight/wf" with its code); any other text gives
// "未开通城市" and no request. Three segments, "今天" and the next two days,
// choose which day of the reply the eight rows show; segment i shows day i
// of the reply, and a segment without a day leaves the rows as they were.
// Main thread.

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/kit/frame/BaseOfDravinViewController.h"
#include "app/kit/nav/ScreenTable.h"
#include "app/tickets/flight/QVJHCityModel.h"
#include "app/tickets/flight/QVWeatherModel.h"
#include "platform/base/Date.h"
#include "platform/sdk/hud/ProgressHUD.h"
#include "platform/sdk/segment/StripeSegmentedControl.h"
#include "platform/ui/table/TableView.h"

class QVAirWeatherDetailViewController : public BaseOfDravinViewController,
                                         public ui::TableViewDataSource,
                                         public ui::TableViewDelegate {
public:
    static constexpr const char* kTitle = "机票天气";
    static constexpr const char* kNoSuchCity = "未开通城市";
    static constexpr double kChooserHeight = 40;
    static constexpr double kRowHeight = 45;

    static std::shared_ptr<QVAirWeatherDetailViewController> create();
    // From the screen table: "planeCityStr" and "cityS" (an array of
    // {"city", "spell"}).
    static std::shared_ptr<QVAirWeatherDetailViewController> fromProperties(const ScreenTable::Properties& properties);
    std::string className() const override { return "QVAirWeatherDetailViewController"; }

    // Set before the screen loads.
    const QVJHCityList& cityS() const { return cityS_; }
    const std::string& planeCityStr() const { return planeCityStr_; }
    void setPlaneCityStr(std::string name) { planeCityStr_ = std::move(name); }
    void setCityS(QVJHCityList cities) { cityS_ = std::move(cities); }

    void viewDidLoad() override;

    // The code of the first city of `cityS` whose name equals `cityName`
    // exactly (no trimming, case kept); none without such a city.
    std::optional<std::string> getCitySpell(const std::string& cityName) const;
    // What choosing segment i does.
    void chooseDay(long index);

    // ui::TableViewDataSource / ui::TableViewDelegate
    long numberOfSectionsInTableView(ui::TableView&) override { return 2; }
    long numberOfRowsInSection(ui::TableView&, long) override { return 4; }
    ui::TableViewCellPtr cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return kRowHeight; }
    std::optional<double> heightForHeaderInSection(ui::TableView&, long) override { return 0; }
    std::optional<double> heightForFooterInSection(ui::TableView&, long) override { return 10; }
    std::shared_ptr<ui::View> viewForFooterInSection(ui::TableView&, long section) override;
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;

    const std::shared_ptr<sdk::StripeSegmentedControl>& segmentedCtr() const { return segmentedCtr_; }
    // Replaces the stored pointer only.
    void setSegmentedCtr(std::shared_ptr<sdk::StripeSegmentedControl> value) { segmentedCtr_ = std::move(value); }
    base::Date currentDate() const { return currentDate_; }
    void setCurrentDate(base::Date date) { currentDate_ = date; }
    const std::vector<std::shared_ptr<QVWeatherModel>>& weatherArry() const { return weatherArry_; }
    // None until a reply with at least one day.
    const std::shared_ptr<QVWeatherModel>& currentModel() const { return currentModel_; }
    const std::shared_ptr<ui::TableView>& airWeatherT() const { return airWeatherT_; }
    const std::shared_ptr<sdk::ProgressHUD>& publicProgress() const { return publicProgress_; }

protected:
    QVAirWeatherDetailViewController() = default;

private:
    QVJHCityList cityS_;
    void createChooser(double top, double width);
    void createTable(double top, const ui::Size& size);
    void getPlaneNumberRequest();
    void showDays(const base::Value& reply);

    std::shared_ptr<sdk::StripeSegmentedControl> segmentedCtr_;
    base::Date currentDate_;
    std::vector<std::shared_ptr<QVWeatherModel>> weatherArry_;
    std::shared_ptr<QVWeatherModel> currentModel_;
    std::shared_ptr<ui::TableView> airWeatherT_;
    std::shared_ptr<sdk::ProgressHUD> publicProgress_;
    std::string planeCityStr_;
};
