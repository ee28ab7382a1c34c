/*
 * Wraps one ICU calendar whose calls share a single error status. A failure stays in it, and ICU
 * calls that receive a failed status do nothing, so a caller can run several steps and check ok()
 * once at the end.
 */
#include "platform/foundation/internal/IcuCalendar.h"

#include "platform/foundation/internal/Icu.h"

namespace fnd::icu {

CalendarHandle::CalendarHandle(const std::string& zoneName, const std::string& localeId, int firstWeekday) {
    std::u16string zone = toUtf16(zoneName);
    calendar_ = ucal_open(zone.data(), static_cast<int32_t>(zone.size()), localeId.c_str(), UCAL_GREGORIAN, &status_);
    if (U_FAILURE(status_)) {
        // Null makes ok() false and keeps the destructor from closing anything.
        calendar_ = nullptr;
        return;
    }
    ucal_setAttribute(calendar_, UCAL_LENIENT, 1);
    if (firstWeekday >= 1 && firstWeekday <= 7) {
        ucal_setAttribute(calendar_, UCAL_FIRST_DAY_OF_WEEK, firstWeekday);
    }
}

CalendarHandle::~CalendarHandle() {
    if (calendar_ != nullptr) {
        ucal_close(calendar_);
    }
}

void CalendarHandle::setDate(base::Date date) { ucal_setMillis(calendar_, toUDate(date.timeIntervalSince1970()), &status_); }

base::Date CalendarHandle::date() {
    UDate millis = ucal_getMillis(calendar_, &status_);
    return base::Date::fromTimeIntervalSince1970(fromUDate(millis));
}

int CalendarHandle::get(UCalendarDateFields field) { return ucal_get(calendar_, field, &status_); }

void CalendarHandle::add(UCalendarDateFields field, int amount) { ucal_add(calendar_, field, amount, &status_); }

// These calls only store fields; ICU works out the new instant at the next read, such as date().
void CalendarHandle::clearTimeOfDay() {
    ucal_set(calendar_, UCAL_HOUR_OF_DAY, 0);
    ucal_set(calendar_, UCAL_MINUTE, 0);
    ucal_set(calendar_, UCAL_SECOND, 0);
    ucal_set(calendar_, UCAL_MILLISECOND, 0);
}

}  // namespace fnd::icu
