#pragma once

// The ship search form, root of the ship module's first tab "在线订单":
// the departure port, the arrival port and the day, and the search that
// pushes the sailings of that day and the two after it. The ports are
// fixed in the form (one departure port, four arrival ports, the first the
// default); the day starts as now, and the ports and day chosen stay as
// long as the form does, a view loaded again included. Each wheel opens in
// a panel in the key window and writes its value at once, so "取消" keeps
// the value turned to. The day wheel starts at 1 January 1980 and has no end: the
// three-day limit is stated in a note only. Sends nothing and keeps nothing
// between launches. Its back button closes the whole module. Main thread.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/tickets/ship/ShipPickerPanel.h"
#include "app/tickets/ship/ShipScreen.h"
#include "platform/base/Date.h"
#include "platform/ui/controls/PickerView.h"
#include "platform/ui/controls/SmallControls.h"
#include "platform/ui/views/Label.h"

class QVShipViewController : public ShipScreen, public ui::PickerViewDataSource, public ui::PickerViewDelegate {
public:
    static constexpr const char* kTitle = "在线订单";
    static constexpr const char* kDayFormat = "yyyy年MM月dd日";
    static constexpr const char* kPresaleNote = "只提供未来三天船票预售哦。";
    static constexpr const char* kClosingNote = "·温馨提示：该售票系统在出航前40分钟停止售票";
    static constexpr const char* kReadingNote = "·购票前请阅读购票须知，使用本APP购票即默认您已阅读改购票条款";
    static constexpr const char* kSearchTitle = "查询";
    static constexpr const char* kNoDay = "选择日期";
    static constexpr const char* kEarliestDay = "1980-01-01 13:08:08";

    static std::shared_ptr<QVShipViewController> create();
    ~QVShipViewController() override;
    std::string className() const override { return "QVShipViewController"; }

    std::optional<std::string> titleNav() override { return std::string(kTitle); }
    // The module tab bar stays under the form.
    bool showTabBar() override { return true; }
    // A tab's root: back closes the whole ship module, animated.
    void onBackButtonClicked() override { dismissViewControllerAnimated(ui::Animated::Yes); }
    void viewDidLoad() override;

    // ---- operations ----
    void startCity();
    void endCity();
    void showCityView();
    void hidenCityBackView();
    void sureCityBtnClick() { hidenCityBackView(); }
    void cancelCityBtnClick() { hidenCityBackView(); }
    void selectStartTime();
    void showView();
    void hidenView();
    void sureBtnClick() { hidenView(); }
    void cancelBtnClick() { hidenView(); }
    // The day wheel's value change.
    void changeDate();
    // "yyyy-MM-dd HH:mm:ss" in the device's time zone.
    static std::optional<base::Date> dateFromString(const std::string& text);
    void queryShipTicket();
    void hideKeyBoard() {}

    // ---- state ----
    const std::vector<std::string>& startCityA() const { return startCityA_; }
    const std::vector<std::string>& endCityA() const { return endCityA_; }
    const std::optional<base::Date>& selectDate() const { return selectDate_; }
    void setSelectDate(std::optional<base::Date> date) { selectDate_ = date; }
    bool selectFlag() const { return selectFlag_; }

    // ---- views ----
    const std::shared_ptr<ui::Label>& startCityL() const { return startCityL_; }
    const std::shared_ptr<ui::Label>& endCityL() const { return endCityL_; }
    const std::shared_ptr<ui::Label>& startTimeContentL() const { return startTimeContentL_; }
    const std::shared_ptr<ui::Button>& startCityButton() const { return startCityButton_; }
    const std::shared_ptr<ui::Button>& endCityButton() const { return endCityButton_; }
    const std::shared_ptr<ui::Button>& searchButton() const { return searchButton_; }
    const std::shared_ptr<ui::DatePicker>& datePicker() const { return datePicker_; }
    const std::shared_ptr<ui::PickerView>& cityPickerView() const { return cityPickerView_; }
    const std::shared_ptr<ShipPickerPanel>& backView() const { return backView_; }
    const std::shared_ptr<ShipPickerPanel>& cityBackView() const { return cityBackView_; }
    // The dimming layers of the day and the port panels; a tap closes them.
    std::shared_ptr<ui::Button> alphaView() const { return backView_ ? backView_->alphaView() : nullptr; }
    std::shared_ptr<ui::Button> cityAlphaView() const { return cityBackView_ ? cityBackView_->alphaView() : nullptr; }

    // ---- the port wheel ----
    long numberOfComponentsInPickerView(ui::PickerView&) override { return 1; }
    long numberOfRowsInComponent(ui::PickerView&, long) override;
    std::optional<std::string> titleForRow(ui::PickerView&, long row, long) override;
    void didSelectRow(ui::PickerView&, long row, long) override;

private:
    QVShipViewController() = default;
    void createPortBlock(double width);
    void createNotes(double width);
    void createPanels();
    void buildPanels();
    const std::vector<std::string>& shownPorts() const { return selectFlag_ ? startCityA_ : endCityA_; }

    std::vector<std::string> startCityA_;
    std::vector<std::string> endCityA_;
    std::optional<base::Date> selectDate_;
    bool selectFlag_ = true;
    std::shared_ptr<ui::Label> startCityL_, endCityL_, startTimeContentL_;
    std::shared_ptr<ui::Button> startCityButton_, endCityButton_, searchButton_;
    std::shared_ptr<ui::DatePicker> datePicker_;
    std::shared_ptr<ui::PickerView> cityPickerView_;
    std::shared_ptr<ShipPickerPanel> backView_, cityBackView_;
};
