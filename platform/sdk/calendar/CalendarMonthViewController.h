#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/sdk/calendar/CalendarMonthView.h"
#include "platform/ui/controllers/ViewController.h"

namespace sdk {

// The screen that hosts a month calendar and hears its notices: it makes
// the month view when its view loads (makeMonthView, which a subclass
// replaces with its own kind of month view), becomes its delegate and data
// source and shows it at the top. The week start is given at creation.
// By default a tap reports nothing further, every month may be shown and no
// day is marked; subclasses override the delegate and data-source members.
// When the screen goes, the month view stops talking to it. Main thread.
class CalendarMonthViewController : public ui::ViewController,
                                    public CalendarMonthViewDelegate,
                                    public CalendarMonthViewDataSource {
public:
    static std::shared_ptr<CalendarMonthViewController> create(WeekStart weekStart);
    std::string className() const override { return "TKCalendarMonthViewController"; }
    ~CalendarMonthViewController() override;

    WeekStart weekStart() const { return weekStart_; }
    const std::shared_ptr<CalendarMonthView>& monthView() const { return monthView_; }

    void viewDidLoad() override;
    void viewDidUnload() override;

    std::vector<bool> calendarMonthViewMarksFrom(CalendarMonthView&, base::Date first, base::Date last) override;

protected:
    explicit CalendarMonthViewController(WeekStart weekStart) : weekStart_(weekStart) {}
    virtual std::shared_ptr<CalendarMonthView> makeMonthView();

private:
    void releaseMonthView();

    WeekStart weekStart_;
    std::shared_ptr<CalendarMonthView> monthView_;
};

}  // namespace sdk
