/*
 * Builds the calendar's month views and decides what a tapped day or a page turn leads to. The
 * week start given at creation is kept by the base controller and handed on to the month view it
 * asks makeMonthView for. A tap passes through the day checks to a delegate held weakly, and
 * reporting a day drops that delegate, so setDelegate must be called again before the same screen
 * can report another.
 */
#include "app/coach/screens/bus_tickets_PickDateViewController.h"

#include "app/coach/base/ViewControllerBusTickets.h"
#include "app/coach/core/bus_tickets_Additions.h"
#include "app/coach/screens/CoachTravelDay.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/TimeZone.h"
#include "platform/ui/app/DeviceProfile.h"

namespace {

// 5 December 2010, a Sunday, at midnight GMT.
constexpr base::Date kSundayInGMT = base::Date::fromTimeIntervalSince1970(1291507200.0);

}  // namespace

// ---- month view ----

std::shared_ptr<bus_tickets_CalendarMonthView> bus_tickets_CalendarMonthView::initWithSundayAsFirst(bool sundayFirst) {
    auto view = adopt(new bus_tickets_CalendarMonthView(sundayFirst ? sdk::WeekStart::Sunday : sdk::WeekStart::Monday));
    view->setBackgroundColor(ui::Color::grey255(221));
    return view;
}

// The month is written without a leading zero: March 2015 gives "2015年3月". No zone is set here,
// unlike in weekdayNames, because the date stands for a month in the device's own zone.
std::string bus_tickets_CalendarMonthView::monthTitle(base::Date month) const {
    fnd::DateFormatter formatter("yyyy年M月");
    formatter.setLocale(fnd::Locale("zh-CN"));
    return formatter.stringFromDate(month);
}

// Names seven real days in a row: day 0 is Sunday 5 December 2010, day 6 Saturday 11 December. The
// list starts with Sunday whatever the week start is. The GMT zone must match the constant, since
// west of GMT that instant still falls on Saturday and the names would shift by one.
std::vector<std::string> bus_tickets_CalendarMonthView::weekdayNames() const {
    fnd::DateFormatter formatter("eee");
    formatter.setLocale(fnd::Locale("zh-CN"));
    formatter.setTimeZone(fnd::TimeZone::GMT());
    std::vector<std::string> names;
    for (int day = 0; day < 7; ++day) names.push_back(formatter.stringFromDate(kSundayInGMT + day * 86400.0));
    return names;
}

// ---- calendar screen ----

std::shared_ptr<bus_tickets_PickDateViewController> bus_tickets_PickDateViewController::initWithSunday(
    bool sundayFirst) {
    return std::shared_ptr<bus_tickets_PickDateViewController>(
        new bus_tickets_PickDateViewController(sundayFirst ? sdk::WeekStart::Sunday : sdk::WeekStart::Monday));
}

std::shared_ptr<sdk::CalendarMonthView> bus_tickets_PickDateViewController::makeMonthView() {
    return bus_tickets_CalendarMonthView::initWithSundayAsFirst(weekStart() == sdk::WeekStart::Sunday);
}

// The cast is unchecked and relies on makeMonthView building this type; change both together.
std::shared_ptr<bus_tickets_CalendarMonthView> bus_tickets_PickDateViewController::bus_tickets_monthView() const {
    return std::static_pointer_cast<bus_tickets_CalendarMonthView>(monthView());
}

std::string bus_tickets_PickDateViewController::navBarBGImageName() {
    return ui::DeviceProfile::current().systemVersionFloat() >= 7 ? "bus_tickets_navbar_bg_alt_transparentIOS7.png"
                                                                   : "bus_tickets_navbar_bg_alt.png";
}

void bus_tickets_PickDateViewController::viewDidLoad() {
    sdk::CalendarMonthViewController::viewDidLoad();
    // Laid out below the bars from the first layout on.
    ViewControllerBusTickets::disableFullScreen(*this);
}

void bus_tickets_PickDateViewController::viewWillAppear(bool animated) {
    sdk::CalendarMonthViewController::viewWillAppear(animated);
    ViewControllerBusTickets::disableFullScreen(*this);
    ViewControllerBusTickets::customizeView(*this);
    view()->setBackgroundColor(ui::Color::grey255(248));
}

// Without a living delegate a tap does nothing, not even an alert. Today counts as 0, so with 30
// bookable days 29 passes and 30 is refused. A refused day leaves the delegate in place for
// another try.
void bus_tickets_PickDateViewController::calendarMonthViewDidSelectDate(sdk::CalendarMonthView&, base::Date day) {
    auto delegate = delegate_.lock();
    if (!delegate) return;
    const int ahead = coach::daysFromToday(day);
    if (ahead < 0) {
        ViewControllerBusTickets::showAlert(kPastDay);
        return;
    }
    if (ahead >= coach::kBookableDays) {
        ViewControllerBusTickets::showAlert(kBeyondThirtyDays);
        return;
    }
    // One report per calendar: the receiver closes it.
    delegate_.reset();
    // The local shared pointer still holds the receiver here, although the member was just reset.
    delegate->bus_tickets_PickDateViewController_didPickDate(*this, day);
}

// Bounds paging on the early side alone; later months open, and their days are judged when tapped.
bool bus_tickets_PickDateViewController::calendarMonthViewMonthShouldChange(sdk::CalendarMonthView&,
                                                                           base::Date month) {
    return month >= bus_tickets_Date::firstOfCurrentMonth();
}
