#pragma once

// The trains between two places on a day: asks "/train/yp" once and shows
// one row per train in reply order. A null "result" shows "暂无数据"; an
// empty one an empty list with no text. No paging. Main thread.

#include <memory>
#include <string>
#include <vector>

#include "app/kit/lists/KTBaseRefreshView.h"
#include "app/tickets/train/QVSearchTrainModel.h"
#include "platform/sdk/hud/ProgressHUD.h"

class QVTrainSearchResultV : public KTBaseRefreshView {
public:
    static constexpr const char* kNoDay = "请选择日期为空";
    static constexpr const char* kNoData = "暂无数据";

    // initWithFrame: the refresh list's table and footer, then the progress
    // indicator over the view.
    static std::shared_ptr<QVTrainSearchResultV> initWithFrame(const ui::Rect& frame);
    std::string className() const override { return "QVTrainSearchResultV"; }

    const std::string& startCity() const { return startCity_; }
    const std::string& endCity() const { return endCity_; }
    const std::string& timeStr() const { return timeStr_; }
    const std::string& selectStr() const { return selectStr_; }
    void setStartCity(std::string city) { startCity_ = std::move(city); }
    void setEndCity(std::string city) { endCity_ = std::move(city); }
    void setTimeStr(std::string day) { timeStr_ = std::move(day); }
    void setSelectStr(std::string day) { selectStr_ = std::move(day); }
    // Room for the trains by time and by fare; the list shows reply order
    // and leaves both empty.
    const std::vector<std::shared_ptr<QVSearchTrainModel>>& timeArry() const { return timeArry_; }
    const std::vector<std::shared_ptr<QVSearchTrainModel>>& priceArr() const { return priceArr_; }

    void getTrainSRequest();

    using Trains = std::vector<std::shared_ptr<QVSearchTrainModel>>;
    // The list's rows: the trains of the last reply, in reply order. Typed,
    // they take the place of the list base's untyped row array of the same
    // name, which this list leaves empty.
    Trains& baseListArr() { return baseListArr_; }
    const Trains& baseListArr() const { return baseListArr_; }
    void setBaseListArr(Trains rows) { baseListArr_ = std::move(rows); }
    const std::shared_ptr<sdk::ProgressHUD>& publicProgress() const { return publicProgress_; }

    long numberOfRowsInSection(ui::TableView&, long) override { return static_cast<long>(baseListArr_.size()); }
    ui::TableViewCellPtr cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;

protected:
    using KTBaseRefreshView::KTBaseRefreshView;
    void didCreate() override;

private:
    std::string startCity_, endCity_, timeStr_, selectStr_;
    std::vector<std::shared_ptr<QVSearchTrainModel>> timeArry_, priceArr_;
    void showTrains(const base::Value& reply);

    Trains baseListArr_;
    std::shared_ptr<sdk::ProgressHUD> publicProgress_;
};
