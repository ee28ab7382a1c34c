/*
 * Turns dates into texts and back, shifts and compares them, and counts the days between them. Two
 * kinds of day run side by side: calendar days, which follow clock changes, and fixed days of
 * 86400 seconds, so a change must keep to the kind its function uses. One calendar is kept for the
 * whole process, while numeric components and dates built from numbers use a fresh Gregorian one.
 * The relative display text alone goes through a shared formatter and is therefore tied to the
 * main thread.
 */
#include "app/util/VekTaAddition.h"

#include <array>
#include <cmath>
#include <limits>

#include "platform/base/Format.h"
#include "platform/runloop/Clock.h"

namespace {

// Fixed lengths for plain arithmetic, first estimates and fallbacks. A local day can last 23 or 25
// hours when the clocks change, so these do not replace a calendar step.
constexpr base::TimeInterval kSecondsPerDay = 86400;
constexpr base::TimeInterval kSecondsPerHour = 3600;
constexpr base::TimeInterval kSecondsPerMinute = 60;
constexpr base::TimeInterval kSecondsPerWeek = 604800;

// The calendar of the date extension set: the user's calendar as it was when
// first asked for, kept for the life of the process.
const fnd::Calendar& sharedCalendar() {
    static const fnd::Calendar calendar;
    return calendar;
}

// The shared formatter of the display texts, kept for the life of the
// process. Its format is replaced on every call; the display texts are made
// on the main thread, so it takes no lock.
std::string formatWithSharedFormatter(base::Date date, std::string_view format) {
    static fnd::DateFormatter formatter;
    formatter.setDateFormat(format);
    return formatter.stringFromDate(date);
}

// Kept apart from sharedCalendar() so that years and months stay Gregorian even when the user's
// calendar is another one.
fnd::Calendar gregorianCalendar() {
    return fnd::Calendar::gregorian();
}

// Steps by calendar days, which keeps the time of day across a clock change; fixed 86400-second
// days are used only if the calendar gives no date. The count is narrowed to int, so it must fit
// one.
base::Date addDays(const fnd::Calendar& calendar, base::Date date, std::int64_t days) {
    fnd::DateComponents step;
    step.day = static_cast<int>(days);
    return calendar.dateByAddingComponents(step, date).value_or(date + static_cast<double>(days) * kSecondsPerDay);
}

// Whole calendar days from `from` to `to`, truncated toward zero, as the
// platform's components:fromDate:toDate: counts them (a moment late
// yesterday is 0 days ago until 24 hours have passed).
std::int64_t wholeDaysBetween(const fnd::Calendar& calendar, base::Date from, base::Date to) {
    // Swapping the arguments keeps the count below working on a non-negative span, and negating
    // the result truncates toward zero: 36 hours back gives -1, where flooring the negative span
    // would give -2.
    if (to < from) {
        return -wholeDaysBetween(calendar, to, from);
    }
    // A first estimate in fixed days, which the two loops then correct by real calendar steps.
    auto days = static_cast<std::int64_t>(std::floor((to - from) / kSecondsPerDay));
    // Needed after a short day: from noon to noon over a 23-hour day the estimate is 0, but one
    // calendar day still fits, so the count becomes 1.
    while (addDays(calendar, from, days + 1) <= to) {
        ++days;
    }
    // The opposite case: 24 hours after noon over a 25-hour day is only 11:00, so the estimate of
    // 1 drops back to 0.
    while (days > 0 && addDays(calendar, from, days) > to) {
        --days;
    }
    return days;
}

// A double converted to a 32-bit integer, saturating instead of overflowing.
std::int32_t saturatingInt32(double value) {
    // NaN fails both range comparisons below and would reach the cast, which is undefined for it.
    if (std::isnan(value)) return 0;
    // The limits are checked before the cast because converting an out-of-range double to an
    // integer is undefined behaviour.
    if (value >= static_cast<double>(std::numeric_limits<std::int32_t>::max())) {
        return std::numeric_limits<std::int32_t>::max();
    }
    if (value <= static_cast<double>(std::numeric_limits<std::int32_t>::min())) {
        return std::numeric_limits<std::int32_t>::min();
    }
    return static_cast<std::int32_t>(value);
}

// The display format for a date that is not today.
std::string olderDateFormat(base::Date date, base::Date now, VekTaAddition::AlwaysDisplayTime alwaysDisplayTime) {
    const bool withTime = alwaysDisplayTime == VekTaAddition::AlwaysDisplayTime::Yes;
    fnd::DateComponents weekBack;
    weekBack.day = -7;
    const base::Date lastWeek = sharedCalendar().dateByAddingComponents(weekBack, now).value_or(now - kSecondsPerWeek);
    // The limit is a moment, not a day start. With now at Wednesday 15:00, last Wednesday 16:00
    // still shows as a weekday name, while last Wednesday 14:00 shows as month and day.
    if (date > lastWeek) {
        return withTime ? "EEEE h:mm a" : "EEEE";
    }
    const int year = sharedCalendar().components(fnd::CalendarUnit::Year, date).year.value_or(0);
    const int thisYear = sharedCalendar().components(fnd::CalendarUnit::Year, now).year.value_or(0);
    // Testing for an earlier year is enough, since the caller sends only dates up to the start of
    // today here.
    if (year < thisYear) {
        return withTime ? "MMM d, yyyy h:mm a" : "MMM d, yyyy";
    }
    return withTime ? "MMM d h:mm a" : "MMM d";
}

}  // namespace

// ---- parsing and making dates ----

std::optional<base::Date> VekTaAddition::dateFromString(std::string_view text) {
    return dateFromString(text, dbFormatString());
}

std::optional<base::Date> VekTaAddition::dateFromString(std::string_view text, std::string_view format) {
    fnd::DateFormatter formatter(format);
    // The same zone stringWithFormat() sets, so a text written by one is read back by the other as
    // the same local time.
    formatter.setTimeZone(fnd::TimeZone::systemTimeZone());
    return formatter.dateFromString(text);
}

// The zero defaults take part in the calculation: dateWithYear(2024) alone means month 0, December
// 2023, and day 0 of that month, so 30 November 2023.
std::optional<base::Date> VekTaAddition::dateWithYear(int year, int month, int day, int hour, int minute,
                                                      int second) {
    fnd::DateComponents components;
    components.year = year;
    components.month = month;
    components.day = day;
    components.hour = hour;
    components.minute = minute;
    components.second = second;
    return gregorianCalendar().dateFromComponents(components);
}

// ---- formatting ----

std::string VekTaAddition::stringFromDate(base::Date date, std::string_view format) {
    return stringWithFormat(date, format);
}

std::string VekTaAddition::stringFromDate(base::Date date) {
    return string(date);
}

std::string VekTaAddition::stringForDisplayFromDate(base::Date date, Prefixed prefixed,
                                                    AlwaysDisplayTime alwaysDisplayTime) {
    const base::Date now = rt::now();
    // Only year, month and day are requested; with no time fields, the date rebuilt from them is
    // the start of today.
    auto today = sharedCalendar().components(
        fnd::CalendarUnit::Year | fnd::CalendarUnit::Month | fnd::CalendarUnit::Day, now);
    const base::Date startOfToday = sharedCalendar().dateFromComponents(today).value_or(beginningOfDay(now));
    std::string format;
    // Later dates, future ones included, show just a time of day, and alwaysDisplayTime plays no
    // part in this branch.
    if (date > startOfToday) {
        format = prefixed == Prefixed::Yes ? "'at' h:mm a" : "h:mm a";
    } else {
        format = olderDateFormat(date, now, alwaysDisplayTime);
        if (prefixed == Prefixed::Yes) {
            // The quotes make the word literal text in the date pattern; unquoted, its letters
            // would be read as pattern fields. "'on' EEEE" gives, for example, "on Friday".
            format = "'on' " + format;
        }
    }
    return formatWithSharedFormatter(date, format);
}

// ---- relative to now ----

base::Date VekTaAddition::dateWithDaysFromNow(std::int64_t days) {
    // This function and its siblings below read the clock once and pass it to the fixed-seconds
    // arithmetic, so a day here is 86400 seconds.
    return dateByAddingDays(rt::now(), days);
}
base::Date VekTaAddition::dateWithDaysBeforeNow(std::int64_t days) {
    return dateBySubtractingDays(rt::now(), days);
}
base::Date VekTaAddition::dateWithHoursFromNow(std::int64_t hours) {
    return dateByAddingHours(rt::now(), hours);
}
base::Date VekTaAddition::dateWithHoursBeforeNow(std::int64_t hours) {
    return dateBySubtractingHours(rt::now(), hours);
}
base::Date VekTaAddition::dateWithMinutesFromNow(std::int64_t minutes) {
    return dateByAddingMinutes(rt::now(), minutes);
}
base::Date VekTaAddition::dateWithMinutesBeforeNow(std::int64_t minutes) {
    return dateBySubtractingMinutes(rt::now(), minutes);
}

// ---- operations on a date ----

std::string VekTaAddition::string(base::Date date) {
    // The format stops at whole seconds, so a date written here and read back by dateFromString()
    // loses its fraction of a second.
    return stringWithFormat(date, timestampFormatString());
}

// The formatter is local to the call, so unlike the display texts this shares no formatter state
// with other callers.
std::string VekTaAddition::stringWithFormat(base::Date date, std::string_view format) {
    fnd::DateFormatter formatter(format);
    formatter.setTimeZone(fnd::TimeZone::systemTimeZone());
    return formatter.stringFromDate(date);
}

std::string VekTaAddition::stringWithDateStyle(base::Date date, fnd::DateFormatterStyle dateStyle,
                                               fnd::DateFormatterStyle timeStyle) {
    fnd::DateFormatter formatter;
    formatter.setDateStyle(dateStyle);
    formatter.setTimeStyle(timeStyle);
    formatter.setTimeZone(fnd::TimeZone::systemTimeZone());
    return formatter.stringFromDate(date);
}

int VekTaAddition::weekday(base::Date date) {
    // The fallback of 1 keeps the result within 1 to 7, which weekdayChineseString() relies on
    // when it indexes its table.
    return sharedCalendar().components(fnd::CalendarUnit::Weekday, date).weekday.value_or(1);
}

std::string VekTaAddition::weekdayChineseString(base::Date date) {
    // Sunday must stay first: weekday 1 reads index 0 and Saturday, 7, reads index 6.
    static constexpr std::array<std::string_view, 7> kNames = {"星期天", "星期一", "星期二", "星期三",
                                                               "星期四", "星期五", "星期六"};
    // The calendar numbers weekdays 1 (Sunday) to 7.
    return std::string(kNames[static_cast<std::size_t>(weekday(date) - 1)]);
}

std::int64_t VekTaAddition::daysAgo(base::Date date) {
    return wholeDaysBetween(sharedCalendar(), date, rt::now());
}

std::int32_t VekTaAddition::daysAgoAgainstMidnight(base::Date date) {
    // Writing the date as a day-only text and parsing it again drops the time of day, which leaves
    // the local start of that day.
    auto dayStart = dateFromString(stringWithFormat(date, "yyyy-MM-dd"), "yyyy-MM-dd");
    if (!dayStart) {
        return 0;
    }
    // The difference is negative for past days. Saturating it to 32 bits caps the count at 24855
    // days, about 68 years.
    const std::int32_t sinceNow = saturatingInt32(*dayStart - rt::now());
    // Dividing by a negative day turns past time into a positive count, fraction dropped. At
    // 15:00, any time yesterday has a day start 39 hours back: -140400 / -86400 gives 1.
    return static_cast<std::int32_t>(sinceNow / -86400);
}

std::string VekTaAddition::stringDaysAgoAgainstMidnight(base::Date date, AgainstMidnight againstMidnight) {
    // The two counts can differ for the same date: at 15:00, yesterday 22:00 is 17 hours ago, so
    // daysAgo() gives 0 and "Today", while counting from the day start gives 1 and "Yesterday".
    const std::int64_t count =
        againstMidnight == AgainstMidnight::Yes ? std::int64_t{daysAgoAgainstMidnight(date)} : daysAgo(date);
    if (count == 0) return "Today";
    if (count == 1) return "Yesterday";
    return base::format("%d days ago", count);
}

std::string VekTaAddition::stringDaysAgo(base::Date date) {
    return stringDaysAgoAgainstMidnight(date, AgainstMidnight::Yes);
}

base::Date VekTaAddition::beginningOfDay(base::Date date) {
    return sharedCalendar().startOfDayForDate(date);
}

base::Date VekTaAddition::beginningOfWeek(base::Date date) {
    if (auto week = sharedCalendar().rangeOfUnit(fnd::CalendarUnit::WeekOfYear, date)) {
        return week->start;
    }
    // Without a week range from the calendar, the week is taken to start on Sunday: a Wednesday,
    // weekday 4, goes back 3 days from its own day start.
    return addDays(sharedCalendar(), beginningOfDay(date), -(weekday(date) - 1));
}

base::Date VekTaAddition::endOfWeek(base::Date date) {
    // Counts forward to Saturday, weekday 7: a Wednesday moves 3 days and a Saturday stays put.
    return addDays(sharedCalendar(), date, 7 - weekday(date));
}

base::Date VekTaAddition::dateByAddingDays(base::Date date, std::int64_t days) {
    // Across a clock change the time of day shifts: noon plus one day over a 23-hour day lands on
    // 13:00. Use a calendar step where the local time must stay the same.
    return date + static_cast<double>(days) * kSecondsPerDay;
}
base::Date VekTaAddition::dateBySubtractingDays(base::Date date, std::int64_t days) {
    return date - static_cast<double>(days) * kSecondsPerDay;
}
base::Date VekTaAddition::dateByAddingHours(base::Date date, std::int64_t hours) {
    return date + static_cast<double>(hours) * kSecondsPerHour;
}
base::Date VekTaAddition::dateBySubtractingHours(base::Date date, std::int64_t hours) {
    return date - static_cast<double>(hours) * kSecondsPerHour;
}
base::Date VekTaAddition::dateByAddingMinutes(base::Date date, std::int64_t minutes) {
    return date + static_cast<double>(minutes) * kSecondsPerMinute;
}
base::Date VekTaAddition::dateBySubtractingMinutes(base::Date date, std::int64_t minutes) {
    return date - static_cast<double>(minutes) * kSecondsPerMinute;
}

base::TimeInterval VekTaAddition::subtractAnotherDate(base::Date date, base::Date other) {
    return date - other;
}
bool VekTaAddition::isBefore(base::Date date, base::Date other) {
    // Strict, as isAfter() is, so two equal dates are neither before nor after each other.
    return date - other < 0;
}
bool VekTaAddition::isAfter(base::Date date, base::Date other) {
    return date - other > 0;
}

bool VekTaAddition::isToday(base::Date date) {
    // Two moments belong to the same day exactly when their day starts are equal, so the times of
    // day need no comparison.
    return beginningOfDay(date) == beginningOfDay(rt::now());
}
bool VekTaAddition::isYesterday(base::Date date) {
    return beginningOfDay(date) == beginningOfDay(rt::now() - kSecondsPerDay);
}
bool VekTaAddition::isTomorrow(base::Date date) {
    return beginningOfDay(date) == beginningOfDay(rt::now() + kSecondsPerDay);
}

std::int64_t VekTaAddition::daysSinceDate(base::Date date, base::Date other) {
    // The cast truncates toward zero: 47 hours give 1 and -47 hours give -1. Unlike daysAgo(), no
    // calendar is asked.
    return static_cast<std::int64_t>((date - other) / kSecondsPerHour / 24);
}

fnd::DateComponents VekTaAddition::gregorianCalendarComponents(base::Date date) {
    using fnd::CalendarUnit;
    // Each call builds a calendar and computes all these fields, and every single-component getter
    // below goes through here. Code that needs several fields of one date can call this once and
    // read them from the result.
    return gregorianCalendar().components(CalendarUnit::Year | CalendarUnit::Month | CalendarUnit::Day |
                                              CalendarUnit::Hour | CalendarUnit::Minute | CalendarUnit::Second |
                                              CalendarUnit::Week | CalendarUnit::Weekday | CalendarUnit::WeekOfYear,
                                          date);
}

int VekTaAddition::yearComponent(base::Date date) {
    // In these getters 0 stands for a field the calendar did not fill in.
    return gregorianCalendarComponents(date).year.value_or(0);
}
int VekTaAddition::monthComponent(base::Date date) {
    return gregorianCalendarComponents(date).month.value_or(0);
}
int VekTaAddition::dayComponent(base::Date date) {
    return gregorianCalendarComponents(date).day.value_or(0);
}
int VekTaAddition::hourComponent(base::Date date) {
    return gregorianCalendarComponents(date).hour.value_or(0);
}
int VekTaAddition::minuteComponent(base::Date date) {
    return gregorianCalendarComponents(date).minute.value_or(0);
}
int VekTaAddition::secondComponent(base::Date date) {
    return gregorianCalendarComponents(date).second.value_or(0);
}
int VekTaAddition::weekdayComponent(base::Date date) {
    // A missing weekday gives 0 here but 1 in weekday(), which also asks the shared calendar
    // instead of a Gregorian one.
    return gregorianCalendarComponents(date).weekday.value_or(0);
}
int VekTaAddition::weekComponent(base::Date date) {
    return gregorianCalendarComponents(date).week.value_or(0);
}
int VekTaAddition::weekOfYearComponent(base::Date date) {
    return gregorianCalendarComponents(date).weekOfYear.value_or(0);
}

bool VekTaAddition::isSameDayAsDate(base::Date date, base::Date other) {
    auto a = gregorianCalendarComponents(date);
    auto b = gregorianCalendarComponents(other);
    // All three fields must match, as the same day number recurs every month and the same month
    // every year.
    return a.year == b.year && a.month == b.month && a.day == b.day;
}

bool VekTaAddition::isSameWeekAsDate(base::Date date, base::Date other) {
    // Neither test is enough alone: week numbers repeat from year to year, and dates only a few
    // days apart can lie in neighbouring weeks. fabs makes the order of the two dates irrelevant.
    return weekComponent(date) == weekComponent(other) && std::fabs(date - other) < kSecondsPerWeek;
}
