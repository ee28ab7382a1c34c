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

    std::shared_ptr<QVJHCityModel> startModel, endModel;
    std::string timeStr, selectStr;
    std::function<void(const std::shared_ptr<QVPlaneInfoModel>&)> planeDetail;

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

    Flights planeArry_, timeArry_, priceArr_;
    std::shared_ptr<sdk::ProgressHUD> publicProgress_;
};
