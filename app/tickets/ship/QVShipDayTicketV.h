#pragma once

// A day page of the sailings screen: asks the ship service for the
// sailings between the two ports on its day ("yyyy-MM-dd") and lists them
// in reply order, each reply replacing the rows of the one before. A failed
// request keeps the rows it had and says nothing. A tap hands the sailing
// to `result`. The pull-up footer is the list base's and loads nothing
// more (every request asks for the whole day); there is no pull-down.
//
// QVTodyTicketV, QVSecondTicketV and QVThirdTicketV are the three pages of
// one design, the chosen day and the two after it; they differ only in the
// name of their request operation. Main thread.

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/kit/lists/KTBaseRefreshView.h"
#include "app/tickets/ship/models/QVShipInfoModel.h"
#include "platform/sdk/hud/ProgressHUD.h"

class QVShipDayTicketV : public KTBaseRefreshView {
public:
    using Sailings = std::vector<std::shared_ptr<QVShipInfoModel>>;

    using Result = std::function<void(const std::shared_ptr<QVShipInfoModel>&)>;

    const std::string& startCityStr() const { return startCityStr_; }
    const std::string& endCityStr() const { return endCityStr_; }
    const std::string& dateStr() const { return dateStr_; }
    const Result& result() const { return result_; }
    void setStartCityStr(std::string city) { startCityStr_ = std::move(city); }
    void setEndCityStr(std::string city) { endCityStr_ = std::move(city); }
    void setDateStr(std::string day) { dateStr_ = std::move(day); }
    void setResult(Result result) { result_ = std::move(result); }

    // The page's rows: the sailings of the last successful reply. Typed,
    // they take the place of the list base's untyped row array of the same
    // name, which this page leaves empty.
    Sailings& baseListArr() { return baseListArr_; }
    const Sailings& baseListArr() const { return baseListArr_; }
    void setBaseListArr(Sailings rows) { baseListArr_ = std::move(rows); }
    const std::shared_ptr<sdk::ProgressHUD>& publicProgress() const { return publicProgress_; }

    long numberOfRowsInSection(ui::TableView&, long) override { return static_cast<long>(baseListArr_.size()); }
    ui::TableViewCellPtr cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    std::optional<double> heightForHeaderInSection(ui::TableView&, long) override { return 0; }
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;

protected:
    using KTBaseRefreshView::KTBaseRefreshView;
    void didCreate() override;
    // Sends the day's request, the HUD shown until it ends: the one step of
    // the three pages' request operations.
    void requestSailings();

private:
    std::string startCityStr_, endCityStr_, dateStr_;
    Result result_;
    Sailings baseListArr_;
    std::shared_ptr<sdk::ProgressHUD> publicProgress_;
};

class QVTodyTicketV : public QVShipDayTicketV {
public:
    static std::shared_ptr<QVTodyTicketV> initWithFrame(const ui::Rect& frame) {
        return adopt(new QVTodyTicketV(frame));
    }
    std::string className() const override { return "QVTodyTicketV"; }
    void todayTicketRequest() { requestSailings(); }

protected:
    using QVShipDayTicketV::QVShipDayTicketV;
};

class QVSecondTicketV : public QVShipDayTicketV {
public:
    static std::shared_ptr<QVSecondTicketV> initWithFrame(const ui::Rect& frame) {
        return adopt(new QVSecondTicketV(frame));
    }
    std::string className() const override { return "QVSecondTicketV"; }
    void secondTicketRequest() { requestSailings(); }

protected:
    using QVShipDayTicketV::QVShipDayTicketV;
};

class QVThirdTicketV : public QVShipDayTicketV {
public:
    static std::shared_ptr<QVThirdTicketV> initWithFrame(const ui::Rect& frame) {
        return adopt(new QVThirdTicketV(frame));
    }
    std::string className() const override { return "QVThirdTicketV"; }
    void thirdTicketRequest() { requestSailings(); }

protected:
    using QVShipDayTicketV::QVShipDayTicketV;
};
