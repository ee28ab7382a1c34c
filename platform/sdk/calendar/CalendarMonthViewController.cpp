/*
 * Hosts one month view and acts as both its delegate and its data source. viewDidLoad connects the
 * two before it asks for the first reload, so that reload already reads this controller's marks.
 * Unloading and destruction share releaseMonthView, which breaks both links before dropping the
 * view.
 */
#include "platform/sdk/calendar/CalendarMonthViewController.h"

namespace sdk {

std::shared_ptr<CalendarMonthViewController> CalendarMonthViewController::create(WeekStart weekStart) {
    return std::shared_ptr<CalendarMonthViewController>(new CalendarMonthViewController(weekStart));
}

CalendarMonthViewController::~CalendarMonthViewController() { releaseMonthView(); }

std::shared_ptr<CalendarMonthView> CalendarMonthViewController::makeMonthView() {
    return CalendarMonthView::create(weekStart_);
}

void CalendarMonthViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    view()->setBackgroundColor(ui::Color::whiteColor());
    monthView_ = makeMonthView();
    auto self = sharedFromThis<CalendarMonthViewController>();
    monthView_->setDelegate(std::static_pointer_cast<CalendarMonthViewDelegate>(self));
    monthView_->setDataSource(std::static_pointer_cast<CalendarMonthViewDataSource>(self));
    view()->addSubview(monthView_);
    monthView_->reload();
}

void CalendarMonthViewController::viewDidUnload() {
    releaseMonthView();
    ui::ViewController::viewDidUnload();
}

void CalendarMonthViewController::releaseMonthView() {
    // Makes a second call harmless: destruction after an unload finds no month view left to
    // release.
    if (!monthView_) return;
    monthView_->setDelegate({});
    monthView_->setDataSource({});
    monthView_.reset();
}

std::vector<bool> CalendarMonthViewController::calendarMonthViewMarksFrom(CalendarMonthView&, base::Date, base::Date) {
    return {};
}

}  // namespace sdk
