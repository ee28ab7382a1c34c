#pragma once

// One flight of the day's list, titled "机票详情": a white card with the
// day, the carrier, the two times and terminals, the duration, the
// stop-over, meal, punctuality and aircraft, and under it one row per cabin
// class. Everything comes from the flight record it is given; it sends no
// request. Main thread.

#include <memory>
#include <string>
#include <utility>

#include "app/kit/frame/BaseOfDravinViewController.h"
#include "app/kit/nav/ScreenTable.h"
#include "app/tickets/flight/QVJHCityModel.h"
#include "app/tickets/flight/QVPlaneInfoModel.h"
#include "platform/ui/table/TableView.h"
#include "platform/ui/views/Label.h"

class QVPlaneDetailViewController : public BaseOfDravinViewController,
                                    public ui::TableViewDataSource,
                                    public ui::TableViewDelegate {
public:
    static constexpr const char* kTitle = "机票详情";
    static constexpr double kCardHeight = 115;

    static std::shared_ptr<QVPlaneDetailViewController> create();
    // From the screen table: "model" (the flight as its reply object),
    // "timerStr", "startModel" and "endModel" ({"city", "spell"}).
    static std::shared_ptr<QVPlaneDetailViewController> fromProperties(const ScreenTable::Properties& properties);
    std::string className() const override { return "QVPlaneDetailViewController"; }

    // Set before the screen loads.
    const std::shared_ptr<QVPlaneInfoModel>& model() const { return model_; }
    const std::string& timerStr() const { return timerStr_; }
    const std::shared_ptr<QVJHCityModel>& startModel() const { return startModel_; }
    const std::shared_ptr<QVJHCityModel>& endModel() const { return endModel_; }
    void setModel(std::shared_ptr<QVPlaneInfoModel> value) { model_ = std::move(value); }
    void setTimerStr(std::string value) { timerStr_ = std::move(value); }
    void setStartModel(std::shared_ptr<QVJHCityModel> value) { startModel_ = std::move(value); }
    void setEndModel(std::shared_ptr<QVJHCityModel> value) { endModel_ = std::move(value); }

    void viewDidLoad() override;

    // ui::TableViewDataSource / ui::TableViewDelegate
    long numberOfRowsInSection(ui::TableView&, long section) override;
    ui::TableViewCellPtr cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;

    const std::shared_ptr<ui::TableView>& planDetailT() const { return planDetailT_; }
    // The white card; its labels are named "dayL", "carrierL", "startTime",
    // "endTime", "durationPill", "startTerminal", "stopOverL",
    // "endTerminal", "mealL", "punctualityL" and "planeStyleL".
    const std::shared_ptr<ui::View>& mainV() const { return mainV_; }

protected:
    QVPlaneDetailViewController() = default;

private:
    void createMainV();
    void createPlaneDetail();
    void addTimeRow(ui::View& card, double width);
    void addFactsRow(ui::View& card, double width);

    std::shared_ptr<ui::View> mainV_;
    std::shared_ptr<ui::TableView> planDetailT_;
    std::shared_ptr<QVPlaneInfoModel> model_;
    std::string timerStr_;
    std::shared_ptr<QVJHCityModel> startModel_;
    std::shared_ptr<QVJHCityModel> endModel_;
};

// "无食物" for a meal of exactly "0", "有食物" for anything else ("" too).
std::string mealText(const std::string& meal);
// The stop-over label: empty for no stop ("" or "0"), else "经停" and the
// number of stops.
std::string stopOverText(const std::string& stopNumber);
