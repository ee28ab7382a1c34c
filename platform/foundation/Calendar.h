#pragma once

#include <optional>

#include "platform/base/Date.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/TimeZone.h"

namespace fnd {

// Which components a calendar call reads or writes; combine with |.
enum class CalendarUnit : unsigned {
    Era = 1u << 1,
    Year = 1u << 2,
    Month = 1u << 3,
    Day = 1u << 4,
    Hour = 1u << 5,
    Minute = 1u << 6,
    Second = 1u << 7,
    Week = 1u << 8,  // the platform's old name of week of year
    Weekday = 1u << 9,
    WeekdayOrdinal = 1u << 10,
    WeekOfMonth = 1u << 12,
    WeekOfYear = 1u << 13,
    YearForWeekOfYear = 1u << 14,
};

constexpr CalendarUnit operator|(CalendarUnit a, CalendarUnit b) {
    return static_cast<CalendarUnit>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr bool contains(CalendarUnit set, CalendarUnit unit) {
    return (static_cast<unsigned>(set) & static_cast<unsigned>(unit)) != 0;
}

// The year, month, day... of a date; a component not asked for, or not given,
// is nothing. Weekday counts 1 = Sunday ... 7 = Saturday.
struct DateComponents {
    std::optional<int> era{};
    std::optional<int> year{};
    std::optional<int> month{};
    std::optional<int> day{};
    std::optional<int> hour{};
    std::optional<int> minute{};
    std::optional<int> second{};
    std::optional<int> week{};
    std::optional<int> weekday{};
    std::optional<int> weekdayOrdinal{};
    std::optional<int> weekOfMonth{};
    std::optional<int> weekOfYear{};
    std::optional<int> yearForWeekOfYear{};

    bool operator==(const DateComponents&) const = default;
};

// The start of a calendar unit holding a date, and its length in seconds.
struct DateRange {
    base::Date start;
    base::TimeInterval interval = 0;
};

// The Gregorian calendar in a time zone, with the first weekday of a locale
// (or one set explicitly). A plain value; every call is independent, so one
// calendar may be used from several threads.
class Calendar {
public:
    // Gregorian, system time zone, current locale.
    Calendar();
    static Calendar currentCalendar() { return Calendar(); }
    static Calendar gregorian() { return Calendar(); }

    const TimeZone& timeZone() const { return timeZone_; }
    void setTimeZone(TimeZone zone) { timeZone_ = std::move(zone); }
    const Locale& locale() const { return locale_; }
    void setLocale(Locale locale) { locale_ = std::move(locale); }
    // 1 = Sunday ... 7 = Saturday; the locale's unless set.
    int firstWeekday() const;
    void setFirstWeekday(int weekday) { firstWeekday_ = weekday; }

    DateComponents components(CalendarUnit units, base::Date date) const;
    // The date of the given components. Missing components take the start
    // of their range (January, day 1, midnight). Out-of-range values are
    // normalised the way the platform does: month 0 is December of the year
    // before, day 0 the last day of the month before, hour 24 the next day.
    std::optional<base::Date> dateFromComponents(const DateComponents& components) const;
    // Adds each given component in calendar terms (months keep the day of
    // month where it exists, days keep the wall-clock time).
    std::optional<base::Date> dateByAddingComponents(const DateComponents& components, base::Date date) const;
    // The unit (Year, Month, Day, Hour, Minute, Week/WeekOfYear/WeekOfMonth)
    // that holds the date: its start and length.
    std::optional<DateRange> rangeOfUnit(CalendarUnit unit, base::Date date) const;
    base::Date startOfDayForDate(base::Date date) const;

private:
    TimeZone timeZone_;
    Locale locale_;
    std::optional<int> firstWeekday_;
};

}  // namespace fnd
