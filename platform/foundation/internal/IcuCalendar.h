#pragma once

// A UCalendar owned for the length of one call (private to this layer).

#include <string>

#include <unicode/ucal.h>

#include "platform/base/Date.h"

namespace fnd::icu {

class CalendarHandle {
public:
    // Gregorian, lenient (so out-of-range fields normalise), in that zone and
    // locale; firstWeekday 1..7 overrides the locale's when given (0 = keep).
    CalendarHandle(const std::string& zoneName, const std::string& localeId, int firstWeekday);
    ~CalendarHandle();
    CalendarHandle(const CalendarHandle&) = delete;
    CalendarHandle& operator=(const CalendarHandle&) = delete;

    bool ok() const { return calendar_ != nullptr && U_SUCCESS(status_); }
    UCalendar* get() const { return calendar_; }

    void setDate(base::Date date);
    base::Date date();
    int get(UCalendarDateFields field);
    void set(UCalendarDateFields field, int value) { ucal_set(calendar_, field, value); }
    void add(UCalendarDateFields field, int amount);
    void clear() { ucal_clear(calendar_); }
    // Midnight of the current day.
    void clearTimeOfDay();

private:
    UCalendar* calendar_ = nullptr;
    UErrorCode status_ = U_ZERO_ERROR;
};

}  // namespace fnd::icu
