#pragma once

// The day's flights between two cities: asks "/flight/sav" once, lists the
// flights that carry a fare in reply order and re-sorts them by departure
// time or by fare on request. No paging. A tap hands the flight to the
// planeDetail block. Main thread.

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/kit/lists/KTBaseRefreshView.h"
#include "app/tickets/flight/QVJHCityModel.h"
#include "app/tickets/flight/QVPlaneInfoModel.h"
#include "platform/sdk/hud/ProgressHUD.h"

class QVPlaneSearchV : public KTBaseRefreshView {
public:
    static constexpr const char* kNoDay = "请选择日期为空";
    using Flights = std::vector<std::shared_ptr<QVPlaneInfoModel>>;

    // The list over the base's table, with its progress indicator over it.
    static std::shared_ptr<QVPlaneSearchV> initWithFrame(const ui::Rect& frame);
    std::string className() const override { return "QVPlaneSearchV"; }

    using PlaneDetail = std::function<void(const std::shared_ptr<QVPlaneInfoModel>&)>;

    // The query, set by the screen before getPlaneSRequest.
    const std::shared_ptr<QVJHCityModel>& startModel() const { return startModel_; }
    const std::shared_ptr<QVJHCityModel>& endModel() const { return endModel_; }
    const std::string& timeStr() const { return timeStr_; }
    const std::string& selectStr() const { return selectStr_; }
    void setStartModel(std::shared_ptr<QVJHCityModel> model) { startModel_ = std::move(model); }
    void setEndModel(std::shared_ptr<QVJHCityModel> model) { endModel_ = std::move(model); }
    void setTimeStr(std::string text) { timeStr_ = std::move(text); }
    void setSelectStr(std::string text) { selectStr_ = std::move(text); }
    // Called with a tapped row's flight.
    const PlaneDetail& planeDetail() const { return planeDetail_; }
    void setPlaneDetail(PlaneDetail block) { planeDetail_ = std::move(block); }

    void getPlaneSRequest();
    // Ascending when set, else descending; the table reloads.
    void timeFilter(bool ascending);
    void priceFilter(bool ascending);

    const Flights& planeArry() const { return planeArry_; }
    const Flights& timeArry() const { return timeArry_; }
    const Flights& priceArr() const { return priceArr_; }
    // The setters store only; the table shows planeArry at its next reload.
    void setPlaneArry(Flights flights) { planeArry_ = std::move(flights); }
    void setTimeArry(Flights flights) { timeArry_ = std::move(flights); }
    void setPriceArr(Flights flights) { priceArr_ = std::move(flights); }
    const std::shared_ptr<sdk::ProgressHUD>& publicProgress() const { return publicProgress_; }

    long numberOfRowsInSection(ui::TableView&, long) override { return static_cast<long>(planeArry_.size()); }
    ui::TableViewCellPtr cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;

protected:
    using KTBaseRefreshView::KTBaseRefreshView;
    void didCreate() override;

private:
    void showFlights(const base::Value& reply);
    void show(Flights flights);

    std::shared_ptr<QVJHCityModel> startModel_, endModel_;
    std::string timeStr_, selectStr_;
    PlaneDetail planeDetail_;
    Flights planeArry_, timeArry_, priceArr_;
    std::shared_ptr<sdk::ProgressHUD> publicProgress_;
};
