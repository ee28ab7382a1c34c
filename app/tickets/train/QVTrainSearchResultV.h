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

    std::string startCity, endCity, timeStr, selectStr;
    // Room for the trains by time and by fare; the list shows reply order
    // and leaves both empty.
    std::vector<std::shared_ptr<QVSearchTrainModel>> timeArry, priceArr;

    void getTrainSRequest();

    const std::vector<std::shared_ptr<QVSearchTrainModel>>& trains() const { return trains_; }
    const std::shared_ptr<sdk::ProgressHUD>& publicProgress() const { return publicProgress_; }

    long numberOfRowsInSection(ui::TableView&, long) override { return static_cast<long>(trains_.size()); }
    ui::TableViewCellPtr cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;

protected:
    using KTBaseRefreshView::KTBaseRefreshView;
    void didCreate() override;

private:
    void showTrains(const base::Value& reply);

    std::vector<std::shared_ptr<QVSearchTrainModel>> trains_;
    std::shared_ptr<sdk::ProgressHUD> publicProgress_;
};
