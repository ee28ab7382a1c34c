#pragma once

// The flight query, "航班查询", which the ticket hub pushes for "飞机票".
// On opening it asks the data service for the flight city list; the two
// fields suggest the cities whose name holds what is typed. "查询" matches
// each text to the first city whose name holds it and pushes the day's
// flights for the two cities. The menu behind the right bar button opens
// the air-ticket lookup and the airport weather (handed the city list),
// both by class name. Main thread.

#include <memory>
#include <string>
#include <utility>

#include "app/kit/widgets/DropDownV.h"
#include "app/kit/widgets/KTCustomSiftView.h"
#include "app/tickets/flight/QVJHCityModel.h"
#include "app/tickets/flight/TicketQueryScreen.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/textinput/TextField.h"

class QVPlaneQueryViewController : public TicketQueryScreen,
                                   public ui::TextFieldDelegate,
                                   public KTCustomSiftViewDelegate {
public:
    static constexpr const char* kTitle = "航班查询";
    static constexpr const char* kHistoryKey = "PlanQureyRecord";
    static constexpr const char* kCityListPath = "/plan/city";
    static constexpr const char* kNoDeparture = "请输入出发地点！";
    static constexpr const char* kNoArrival = "请输入到达地点！";
    static constexpr const char* kDepartureNotFound = "未找到匹配的出发地点";
    static constexpr const char* kArrivalNotFound = "未找到匹配的到达地点";
    static constexpr const char* kAirportWeatherScreen = "QVAirWeatherViewController";
    static constexpr double kFieldOpenHeight = 200;

    static std::shared_ptr<QVPlaneQueryViewController> create();
    std::string className() const override { return "QVPlaneQueryViewController"; }

    void viewDidLoad() override;

    void searchPlane() override;
    // The menu: "机票号查询" and "机场天气".
    void showMore();
    void siftView(KTCustomSiftView& view, long didSelectedIndex) override;
    void textFieldDidBeginEditing(ui::TextField& field) override;
    // Any text-field change: the field being edited shows its matches.
    void lianXiangCiShuRu3();

    std::string departureText() const override { return startStationV_->textField()->text(); }
    std::string arrivalText() const override { return endStationV_->textField()->text(); }
    const std::shared_ptr<DropDownV>& startStationV() const { return startStationV_; }
    const std::shared_ptr<DropDownV>& endStationV() const { return endStationV_; }
    // The field setters replace the stored pointer only.
    void setStartStationV(std::shared_ptr<DropDownV> field) { startStationV_ = std::move(field); }
    void setEndStationV(std::shared_ptr<DropDownV> field) { endStationV_ = std::move(field); }
    // The field that last began editing, while it exists.
    std::shared_ptr<ui::TextField> currentT() const { return currentT_.lock(); }
    // Nothing until the first reply.
    const std::optional<QVJHCityList>& planeCityArry() const { return planeCityArry_; }
    const std::shared_ptr<QVJHCityModel>& startCityModel() const { return startCityModel_; }
    const std::shared_ptr<QVJHCityModel>& endCityModel() const { return endCityModel_; }
    // The menu last shown.
    const std::shared_ptr<KTCustomSiftView>& moreMenu() const { return siftView_; }
    // The city list's progress indicator: the base screen's panel, shown
    // only while the history table exists.
    const std::shared_ptr<ProgressPanel>& publicProgress() const { return weatherProgress_; }

protected:
    QVPlaneQueryViewController() = default;

    std::string queryTitle() const override { return kTitle; }
    std::string_view historyKey() const override { return kHistoryKey; }
    std::string_view openingDayFormat() const override { return "yyyy年M月dd日"; }
    void limitDays(ui::DatePicker& picker) const override;
    void createFields(const ui::Rect& departureSlot, const ui::Rect& arrivalSlot) override;
    void setTexts(const std::string& departure, const std::string& arrival) override;
    void resignFields() override;
    std::string rightButtonImage() const override { return "more"; }
    void rightButtonPressed() override { showMore(); }
    // Every text-field change notice while the screen exists.
    void startObserving() override;

private:
    std::shared_ptr<DropDownV> makeField(const ui::Rect& slot, const std::string& name, const std::string& text,
                                         const std::string& placeholder);
    void requestCityList();
    void showCityList(const base::Value& reply);
    void showCityRows();
    // The suggestion rows of `field`: the cities whose name holds its text.
    void fillSuggestions(DropDownV& field);
    // The city the text names, with the toasts for an empty or unmatched text.
    std::shared_ptr<QVJHCityModel> matchCity(const std::string& text, const char* emptyToast,
                                             const char* notFoundToast) const;

    std::shared_ptr<DropDownV> startStationV_;
    std::shared_ptr<DropDownV> endStationV_;
    std::optional<QVJHCityList> planeCityArry_;
    std::shared_ptr<QVJHCityModel> startCityModel_;
    std::shared_ptr<QVJHCityModel> endCityModel_;
    std::weak_ptr<ui::TextField> currentT_;
    std::shared_ptr<KTCustomSiftView> siftView_;
};
