/*
 * Turns instants into calendar fields and back, adds fields to a date and finds the span of the
 * unit around it, with ICU doing the arithmetic. Calls that need ICU open their own calendar
 * handle from the stored time zone, locale and optional first weekday, so no handle is shared
 * between them. Work follows one order: check that the handle opened, load the date or fields,
 * compute, then check ok() again before handing out a result, because ICU errors can surface
 * during the computation.
 */
#include "platform/foundation/Calendar.h"

#include "platform/foundation/internal/IcuCalendar.h"

namespace fnd {
namespace {

// An unset weekday is passed as 0, which is outside the 1 to 7 range of real weekdays.
icu::CalendarHandle openCalendar(const TimeZone& zone, const Locale& locale, std::optional<int> firstWeekday) {
    return icu::CalendarHandle(zone.name(), locale.icuIdentifier(), firstWeekday.value_or(0));
}

// The ICU field behind each unit that maps onto one field.
struct UnitField {
    CalendarUnit unit;
    UCalendarDateFields field;
    std::optional<int> DateComponents::*member;
};

// Week and WeekOfYear share an ICU field, so either one yields the same number; each fills its own
// member.
constexpr UnitField kUnitFields[] = {
    {CalendarUnit::Era, UCAL_ERA, &DateComponents::era},
    {CalendarUnit::Year, UCAL_YEAR, &DateComponents::year},
    {CalendarUnit::Month, UCAL_MONTH, &DateComponents::month},
    {CalendarUnit::Day, UCAL_DATE, &DateComponents::day},
    {CalendarUnit::Hour, UCAL_HOUR_OF_DAY, &DateComponents::hour},
    {CalendarUnit::Minute, UCAL_MINUTE, &DateComponents::minute},
    {CalendarUnit::Second, UCAL_SECOND, &DateComponents::second},
    {CalendarUnit::Week, UCAL_WEEK_OF_YEAR, &DateComponents::week},
    {CalendarUnit::Weekday, UCAL_DAY_OF_WEEK, &DateComponents::weekday},
    {CalendarUnit::WeekdayOrdinal, UCAL_DAY_OF_WEEK_IN_MONTH, &DateComponents::weekdayOrdinal},
    {CalendarUnit::WeekOfMonth, UCAL_WEEK_OF_MONTH, &DateComponents::weekOfMonth},
    {CalendarUnit::WeekOfYear, UCAL_WEEK_OF_YEAR, &DateComponents::weekOfYear},
    {CalendarUnit::YearForWeekOfYear, UCAL_YEAR_WOY, &DateComponents::yearForWeekOfYear},
};

// ICU counts months from 0; the platform from 1.
int toPlatform(UCalendarDateFields field, int value) { return field == UCAL_MONTH ? value + 1 : value; }
int toIcu(UCalendarDateFields field, int value) { return field == UCAL_MONTH ? value - 1 : value; }

void moveToStartOfWeek(icu::CalendarHandle& calendar, int firstWeekday) {
    calendar.clearTimeOfDay();
    // Adding 7 keeps the remainder from going negative. With Monday (2) as first weekday, a Sunday
    // (1) gives (1 - 2 + 7) % 7 = 6 days back, and a Monday gives 0.
    int back = (calendar.get(UCAL_DAY_OF_WEEK) - firstWeekday + 7) % 7;
    calendar.add(UCAL_DATE, -back);
}

}  // namespace

Calendar::Calendar() : timeZone_(TimeZone::systemTimeZone()), locale_(Locale::currentLocale()) {}

int Calendar::firstWeekday() const {
    if (firstWeekday_) {
        return *firstWeekday_;
    }
    auto calendar = openCalendar(timeZone_, locale_, std::nullopt);
    return calendar.ok() ? ucal_getAttribute(calendar.get(), UCAL_FIRST_DAY_OF_WEEK) : 1;
}

DateComponents Calendar::components(CalendarUnit units, base::Date date) const {
    DateComponents result;
    auto calendar = openCalendar(timeZone_, locale_, firstWeekday_);
    if (!calendar.ok()) {
        return result;
    }
    calendar.setDate(date);
    for (const auto& entry : kUnitFields) {
        if (contains(units, entry.unit)) {
            result.*entry.member = toPlatform(entry.field, calendar.get(entry.field));
        }
    }
    // A field read may fail partway through the loop; the caller then gets an empty result rather
    // than a mixture.
    return calendar.ok() ? result : DateComponents{};
}

std::optional<base::Date> Calendar::dateFromComponents(const DateComponents& c) const {
    auto calendar = openCalendar(timeZone_, locale_, firstWeekday_);
    if (!calendar.ok()) {
        return std::nullopt;
    }
    calendar.clear();
    // A missing year is year 1, the start of its range.
    if (!c.year && !c.yearForWeekOfYear) {
        calendar.set(UCAL_YEAR, 1);
    }
    // Week-based fields first, so that a given day of month (set later, hence
    // newer for ICU's field resolution) wins over them.
    if (c.yearForWeekOfYear) calendar.set(UCAL_YEAR_WOY, *c.yearForWeekOfYear);
    // weekOfYear wins when both are given, and the final 1 is never reached because one of the two
    // is present here.
    if (c.weekOfYear || c.week) calendar.set(UCAL_WEEK_OF_YEAR, c.weekOfYear.value_or(c.week.value_or(1)));
    if (c.weekOfMonth) calendar.set(UCAL_WEEK_OF_MONTH, *c.weekOfMonth);
    if (c.weekday) calendar.set(UCAL_DAY_OF_WEEK, *c.weekday);
    if (c.weekdayOrdinal) calendar.set(UCAL_DAY_OF_WEEK_IN_MONTH, *c.weekdayOrdinal);
    if (c.era) calendar.set(UCAL_ERA, *c.era);
    if (c.year) calendar.set(UCAL_YEAR, *c.year);
    if (c.month) calendar.set(UCAL_MONTH, toIcu(UCAL_MONTH, *c.month));
    if (c.day) calendar.set(UCAL_DATE, *c.day);
    calendar.set(UCAL_HOUR_OF_DAY, c.hour.value_or(0));
    calendar.set(UCAL_MINUTE, c.minute.value_or(0));
    calendar.set(UCAL_SECOND, c.second.value_or(0));
    // ICU resolves the fields when the time is read, so the error check has to follow this call.
    base::Date date = calendar.date();
    return calendar.ok() ? std::optional(date) : std::nullopt;
}

std::optional<base::Date> Calendar::dateByAddingComponents(const DateComponents& c, base::Date date) const {
    auto calendar = openCalendar(timeZone_, locale_, firstWeekday_);
    if (!calendar.ok()) {
        return std::nullopt;
    }
    calendar.setDate(date);
    // Largest units first, as the platform adds them.
    if (c.era) calendar.add(UCAL_ERA, *c.era);
    if (c.year) calendar.add(UCAL_YEAR, *c.year);
    // Month before day matters: 30 January 2023 plus one month and one day goes to 28 February,
    // then 1 March; the reverse order would end on 28 February.
    if (c.month) calendar.add(UCAL_MONTH, *c.month);
    if (c.weekOfYear || c.week) calendar.add(UCAL_WEEK_OF_YEAR, c.weekOfYear.value_or(0) + c.week.value_or(0));
    if (c.day) calendar.add(UCAL_DATE, *c.day);
    if (c.weekday) calendar.add(UCAL_DATE, *c.weekday);
    // Hours are elapsed time while days keep the clock time, so over a spring clock change 24
    // hours lands an hour later on the clock than one day.
    if (c.hour) calendar.add(UCAL_HOUR_OF_DAY, *c.hour);
    if (c.minute) calendar.add(UCAL_MINUTE, *c.minute);
    if (c.second) calendar.add(UCAL_SECOND, *c.second);
    base::Date result = calendar.date();
    return calendar.ok() ? std::optional(result) : std::nullopt;
}

// Moves back to the unit's first instant, steps one unit forward and measures the difference, so
// the length is the real one: a day that loses an hour to a clock change has 82800 seconds,
// February 2024 normally has 2505600.
std::optional<DateRange> Calendar::rangeOfUnit(CalendarUnit unit, base::Date date) const {
    auto calendar = openCalendar(timeZone_, locale_, firstWeekday_);
    if (!calendar.ok()) {
        return std::nullopt;
    }
    calendar.setDate(date);
    UCalendarDateFields step = UCAL_DATE;
    switch (unit) {
        case CalendarUnit::Second:
            calendar.set(UCAL_MILLISECOND, 0);
            step = UCAL_SECOND;
            break;
        case CalendarUnit::Minute:
            calendar.set(UCAL_MILLISECOND, 0);
            calendar.set(UCAL_SECOND, 0);
            step = UCAL_MINUTE;
            break;
        case CalendarUnit::Hour:
            calendar.set(UCAL_MILLISECOND, 0);
            calendar.set(UCAL_SECOND, 0);
            calendar.set(UCAL_MINUTE, 0);
            step = UCAL_HOUR_OF_DAY;
            break;
        case CalendarUnit::Day:
            calendar.clearTimeOfDay();
            step = UCAL_DATE;
            break;
        case CalendarUnit::Week:
        case CalendarUnit::WeekOfYear:
        case CalendarUnit::WeekOfMonth:
            moveToStartOfWeek(calendar, ucal_getAttribute(calendar.get(), UCAL_FIRST_DAY_OF_WEEK));
            // Week of month is a full seven-day week as well, even where it crosses into another
            // month.
            step = UCAL_WEEK_OF_YEAR;
            break;
        case CalendarUnit::Month:
            calendar.clearTimeOfDay();
            calendar.set(UCAL_DATE, 1);
            step = UCAL_MONTH;
            break;
        case CalendarUnit::Year:
            calendar.clearTimeOfDay();
            calendar.set(UCAL_DAY_OF_YEAR, 1);
            step = UCAL_YEAR;
            break;
        default:
            // Era, the weekday units and combinations such as Year | Month have no range here.
            return std::nullopt;
    }
    base::Date start = calendar.date();
    calendar.add(step, 1);
    base::Date end = calendar.date();
    if (!calendar.ok()) {
        return std::nullopt;
    }
    return DateRange{start, end - start};
}

// Gives the date back unchanged when the day's range cannot be found, so callers see no failure.
base::Date Calendar::startOfDayForDate(base::Date date) const {
    auto range = rangeOfUnit(CalendarUnit::Day, date);
    return range ? range->start : date;
}

}  // namespace fnd
