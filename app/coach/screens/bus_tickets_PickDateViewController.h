#pragma once

// The departure-day calendar of the coach module, on the calendar kit: a
// month calendar with Chinese titles and weekday names
// (bus_tickets_CalendarMonthView) that never pages before the current
// month. A tapped day before today shows "不能选择过去的日期", one 30 days
// or more ahead "只能查询30天内的车票信息"; any other day goes to the
// delegate once (the delegate closes the calendar; a second tap meanwhile
// reports nothing). The screen answers the ticket screens' look hooks
// without the module tab bar. Main thread.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/coach/base/bus_tickets_BaseViewController.h"
#include "platform/sdk/calendar/CalendarMonthViewController.h"

class bus_tickets_PickDateViewController;

class bus_tickets_PickDateViewControllerDelegate {
public:
    virtual ~bus_tickets_PickDateViewControllerDelegate() = default;
    // `day`: the start of the tapped day in the device's zone.
    virtual void bus_tickets_PickDateViewController_didPickDate(bus_tickets_PickDateViewController& picker,
                                                                base::Date day) = 0;
};

// The kit's month view with the module's title ("yyyy年M月") and the
// locale's short weekday names ("周日" …).
class bus_tickets_CalendarMonthView : public sdk::CalendarMonthView {
public:
    static std::shared_ptr<bus_tickets_CalendarMonthView> initWithSundayAsFirst(bool sundayFirst);
    std::string className() const override { return "bus_tickets_CalendarMonthView"; }

protected:
    explicit bus_tickets_CalendarMonthView(sdk::WeekStart start) : sdk::CalendarMonthView(start) {}
    std::string monthTitle(base::Date month) const override;
    std::vector<std::string> weekdayNames() const override;
};

class bus_tickets_PickDateViewController : public sdk::CalendarMonthViewController,
                                           public bus_tickets_BaseViewControllerHooks {
public:
    static constexpr const char* kPastDay = "不能选择过去的日期";
    static constexpr const char* kBeyondThirtyDays = "只能查询30天内的车票信息";

    static std::shared_ptr<bus_tickets_PickDateViewController> initWithSunday(bool sundayFirst);
    std::string className() const override { return "bus_tickets_PickDateViewController"; }

    void setDelegate(std::weak_ptr<bus_tickets_PickDateViewControllerDelegate> delegate) {
        delegate_ = std::move(delegate);
    }
    std::shared_ptr<bus_tickets_PickDateViewControllerDelegate> delegate() const { return delegate_.lock(); }
    bool hasDelegate() const { return !delegate_.expired(); }
    std::shared_ptr<bus_tickets_CalendarMonthView> bus_tickets_monthView() const;

    // ---- hooks: no tab bar, laid out below the bars ----
    std::optional<std::string> titleImageViewName() override { return "bus_tickets_pickdate_title.png"; }
    std::optional<std::string> backImageName() override { return "bus_tickets_navbar_leftarrow_blue.png"; }
    std::string navBarBGImageName() override;
    bool showTabBar() override { return false; }
    bool wantsTabBarTransparent() override { return false; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // ---- the month view's notices ----
    void calendarMonthViewDidSelectDate(sdk::CalendarMonthView&, base::Date day) override;
    bool calendarMonthViewMonthShouldChange(sdk::CalendarMonthView&, base::Date month) override;

protected:
    explicit bus_tickets_PickDateViewController(sdk::WeekStart start) : sdk::CalendarMonthViewController(start) {}
    std::shared_ptr<sdk::CalendarMonthView> makeMonthView() override;

private:
    std::weak_ptr<bus_tickets_PickDateViewControllerDelegate> delegate_;
};
