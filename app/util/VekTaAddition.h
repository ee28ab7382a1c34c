#pragma once

// Date parsing, formatting, arithmetic and comparison shared by screens and
// stores: the database timestamp text, relative display texts, Chinese
// weekday names, day and week bounds and date components.
//
// VekTaAddition is the extension set of the platform's date type: its
// class-level operations are static functions here, and its operations on a
// date take that date as their first argument.
//
// Time zone and locale: parsing uses the system time zone; every formatting
// operation formats in the device's current time zone with the device's
// locale. "Now" is rt::now(), so tests move it with the virtual clock.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/Date.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/DateFormatter.h"

class VekTaAddition {
public:
    // Whether a display text carries "at" / "on" in front of it.
    enum class Prefixed { No, Yes };
    // Whether a display text of an older date carries the time of day too.
    enum class AlwaysDisplayTime { No, Yes };
    // How stringDaysAgoAgainstMidnight counts: by day starts or by whole
    // 24-hour days.
    enum class AgainstMidnight { No, Yes };

    // ---- formats ----
    static std::string_view dateFormatString() { return "yyyy-MM-dd"; }
    static std::string_view timeFormatString() { return "HH:mm:ss"; }
    static std::string_view timestampFormatString() { return "yyyy-MM-dd HH:mm:ss"; }
    // The database's date text (also that of Utility::stringToDate).
    static std::string_view dbFormatString() { return timestampFormatString(); }

    // ---- parsing and making dates ----
    // The database timestamp format; nothing when the text does not match.
    static std::optional<base::Date> dateFromString(std::string_view text);
    // Any format, in the system time zone; nothing when it does not match.
    static std::optional<base::Date> dateFromString(std::string_view text, std::string_view format);
    // The date of those Gregorian components in the device's time zone. A
    // component left out is 0, which the calendar normalises (a month or day
    // of 0 is the last month or day before).
    static std::optional<base::Date> dateWithYear(int year, int month = 0, int day = 0, int hour = 0, int minute = 0,
                                                  int second = 0);

    // ---- formatting ----
    static std::string stringFromDate(base::Date date, std::string_view format);
    static std::string stringFromDate(base::Date date);
    // The relative display text: the time for today, the weekday within the
    // last seven days, else month and day (and the year before this year).
    // Made with one shared formatter whose format each call replaces: call it
    // on the main thread.
    static std::string stringForDisplayFromDate(base::Date date, Prefixed prefixed = Prefixed::No,
                                                AlwaysDisplayTime alwaysDisplayTime = AlwaysDisplayTime::No);

    // ---- relative to now ----
    static base::Date dateWithDaysFromNow(std::int64_t days);
    static base::Date dateWithDaysBeforeNow(std::int64_t days);
    static base::Date dateWithHoursFromNow(std::int64_t hours);
    static base::Date dateWithHoursBeforeNow(std::int64_t hours);
    static base::Date dateWithMinutesFromNow(std::int64_t minutes);
    static base::Date dateWithMinutesBeforeNow(std::int64_t minutes);

    // ---- operations on a date ----
    // The database timestamp text of the date.
    static std::string string(base::Date date);
    // The date with any format, by a new formatter in the device's time zone.
    static std::string stringWithFormat(base::Date date, std::string_view format);
    static std::string stringWithDateStyle(base::Date date, fnd::DateFormatterStyle dateStyle,
                                           fnd::DateFormatterStyle timeStyle);

    // 1 Sunday ... 7 Saturday.
    static int weekday(base::Date date);
    // "星期天" for Sunday, then "星期一" ... "星期六".
    static std::string weekdayChineseString(base::Date date);
    // Whole calendar days from the date to now (negative for future dates).
    static std::int64_t daysAgo(base::Date date);
    // Days from the date's day start to now, counted in whole 86400 s.
    static std::int32_t daysAgoAgainstMidnight(base::Date date);
    // "Today", "Yesterday" or "%d days ago".
    static std::string stringDaysAgoAgainstMidnight(base::Date date, AgainstMidnight againstMidnight);
    static std::string stringDaysAgo(base::Date date);

    static base::Date beginningOfDay(base::Date date);
    static base::Date midnightDate(base::Date date) { return beginningOfDay(date); }
    static base::Date dateAtStartOfDay(base::Date date) { return beginningOfDay(date); }
    // The start of the calendar week holding the date.
    static base::Date beginningOfWeek(base::Date date);
    // The last weekday of the date's week, at the date's time of day.
    static base::Date endOfWeek(base::Date date);

    // Plain seconds, no calendar.
    static base::Date dateByAddingDays(base::Date date, std::int64_t days);
    static base::Date dateBySubtractingDays(base::Date date, std::int64_t days);
    static base::Date dateByAddingHours(base::Date date, std::int64_t hours);
    static base::Date dateBySubtractingHours(base::Date date, std::int64_t hours);
    static base::Date dateByAddingMinutes(base::Date date, std::int64_t minutes);
    static base::Date dateBySubtractingMinutes(base::Date date, std::int64_t minutes);
    // The seconds from `other` to `date` (date minus other).
    static base::TimeInterval subtractAnotherDate(base::Date date, base::Date other);
    static bool isBefore(base::Date date, base::Date other);
    static bool isAfter(base::Date date, base::Date other);

    static bool isToday(base::Date date);
    static bool isYesterday(base::Date date);
    static bool isTomorrow(base::Date date);
    // Whole 24-hour days since `other`, fraction dropped.
    static std::int64_t daysSinceDate(base::Date date, base::Date other);

    // Year, month, day, hour, minute, second, week, weekday and week of year
    // in a new Gregorian calendar.
    static fnd::DateComponents gregorianCalendarComponents(base::Date date);
    static int yearComponent(base::Date date);
    static int monthComponent(base::Date date);
    static int dayComponent(base::Date date);
    static int hourComponent(base::Date date);
    static int minuteComponent(base::Date date);
    static int secondComponent(base::Date date);
    static int weekdayComponent(base::Date date);
    static int weekComponent(base::Date date);
    static int weekOfYearComponent(base::Date date);
    static bool isSameDayAsDate(base::Date date, base::Date other);
    // Same week number and less than seven days apart (so the same week
    // number in another year does not count).
    static bool isSameWeekAsDate(base::Date date, base::Date other);
};
