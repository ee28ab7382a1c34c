/*
 * Checks time zones, calendar arithmetic and date formatting against one fixed instant, kMonday,
 * whose local and UTC readings are known. Zones are set explicitly almost throughout, through two
 * small helpers or on the formatter itself, so the expected texts do not depend on the machine.
 * The exception is the system zone test, which changes process-wide state and puts it back.
 */
#include <gtest/gtest.h>

#include "platform/foundation/Calendar.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/TimeZone.h"

namespace {

using base::Date;
using fnd::Calendar;
using fnd::CalendarUnit;
using fnd::DateComponents;
using fnd::DateFormatter;
using fnd::Locale;
using fnd::TimeZone;

// 2024-01-15 (a Monday) 14:05:09 in Asia/Shanghai = 06:05:09 UTC.
const Date kMonday = Date::fromTimeIntervalSince1970(1705298709);

// Sets the zone explicitly, so the result stays the same whatever the system zone is at the time.
Calendar shanghaiCalendar() {
    Calendar calendar;
    calendar.setTimeZone(*TimeZone::timeZoneWithName("Asia/Shanghai"));
    return calendar;
}

// Builds a new formatter for each call, so no setting carries over between cases. The zone is
// dereferenced unchecked and must therefore be a known name.
std::string format(std::string_view pattern, Date date, std::string_view locale = "zh_CN",
                   std::string_view zone = "Asia/Shanghai") {
    DateFormatter formatter(pattern);
    formatter.setLocale(Locale::localeWithLocaleIdentifier(locale));
    formatter.setTimeZone(*TimeZone::timeZoneWithName(zone));
    return formatter.stringFromDate(date);
}

TEST(TimeZoneTest, KnowsNamesAndAbbreviationsAndRefusesUnknownOnes) {
    // Asserted rather than expected, because the next line dereferences the same lookup.
    ASSERT_TRUE(TimeZone::timeZoneWithName("Asia/Shanghai"));
    EXPECT_EQ(TimeZone::timeZoneWithName("Asia/Shanghai")->secondsFromGMT(kMonday), 8 * 3600);
    EXPECT_EQ(TimeZone::GMT().secondsFromGMT(kMonday), 0);
    EXPECT_FALSE(TimeZone::timeZoneWithName("Mars/Olympus"));
    EXPECT_FALSE(TimeZone::timeZoneWithName(""));
    EXPECT_EQ(TimeZone::timeZoneWithAbbreviation("HKT")->name(), "Asia/Hong_Kong");
    // A single letter is no abbreviation, so the lookup has to match more than a prefix of HKT.
    EXPECT_FALSE(TimeZone::timeZoneWithAbbreviation("H"));
}

TEST(TimeZoneTest, SystemZoneIsShanghaiUntilSetAndSettingItChangesNewCalendars) {
    EXPECT_EQ(TimeZone::systemTimeZone().name(), "Asia/Shanghai");
    TimeZone::setSystemTimeZone(TimeZone::GMT());
    // The calendar is built after the change and takes up the new zone: 06:05:09 UTC reads as hour
    // 6.
    EXPECT_EQ(Calendar().components(CalendarUnit::Hour, kMonday).hour, 6);
    // The system zone is shared by the whole process, so it has to be put back for the tests that
    // follow.
    TimeZone::setSystemTimeZone(*TimeZone::timeZoneWithName("Asia/Shanghai"));
    EXPECT_EQ(Calendar().components(CalendarUnit::Hour, kMonday).hour, 14);
}

TEST(CalendarTest, ComponentsOfADateInTheCalendarsZone) {
    auto c = shanghaiCalendar().components(CalendarUnit::Year | CalendarUnit::Month | CalendarUnit::Day |
                                               CalendarUnit::Hour | CalendarUnit::Minute | CalendarUnit::Second |
                                               CalendarUnit::Weekday | CalendarUnit::WeekOfYear,
                                           kMonday);
    EXPECT_EQ(c.year, 2024);
    EXPECT_EQ(c.month, 1);
    EXPECT_EQ(c.day, 15);
    EXPECT_EQ(c.hour, 14);
    EXPECT_EQ(c.minute, 5);
    EXPECT_EQ(c.second, 9);
    EXPECT_EQ(c.weekday, 2);  // 1 is Sunday
    // Only its presence is checked, so the test holds under whichever week numbering rules the
    // calendar uses.
    EXPECT_TRUE(c.weekOfYear.has_value());
    EXPECT_FALSE(c.era.has_value());  // not asked for
}

// Components outside their range roll over into the neighbouring month or year. A missing
// component is not the same as zero: with only a year given the result is 1 January, while month 0
// means December of the year before.
TEST(CalendarTest, DateFromComponentsNormalisesZeroMonthAndDay) {
    Calendar calendar = shanghaiCalendar();
    struct Case {
        DateComponents given;
        int year, month, day;
    };
    const Case cases[] = {
        {{.year = 2024, .month = 3, .day = 0}, 2024, 2, 29},  // day 0: last day of February
        {{.year = 2024, .month = 0, .day = 0}, 2023, 11, 30}, // month 0 → December 2023, day 0 → Nov 30
        {{.year = 2024, .month = 0, .day = 5}, 2023, 12, 5},
        {{.year = 2023, .month = 13, .day = 1}, 2024, 1, 1},
        {{.year = 2024}, 2024, 1, 1},
    };
    for (const auto& c : cases) {
        auto date = calendar.dateFromComponents(c.given);
        ASSERT_TRUE(date);
        // Reading the date back in the same calendar turns it into fields again, so the rollover
        // is compared as year, month and day.
        auto back = calendar.components(CalendarUnit::Year | CalendarUnit::Month | CalendarUnit::Day | CalendarUnit::Hour,
                                        *date);
        EXPECT_EQ(back.year, c.year);
        EXPECT_EQ(back.month, c.month);
        EXPECT_EQ(back.day, c.day);
        // None of the cases gives an hour, and the gap is filled with midnight in the calendar's
        // own zone.
        EXPECT_EQ(back.hour, 0);
    }
}

TEST(CalendarTest, StartOfDayAndWeekAndAddingDays) {
    Calendar calendar = shanghaiCalendar();
    Date midnight = calendar.startOfDayForDate(kMonday);
    // 50400 + 300 + 9 = 50709 seconds separate local midnight from 14:05:09.
    EXPECT_EQ(kMonday - midnight, 14 * 3600 + 5 * 60 + 9);

    calendar.setFirstWeekday(1);  // Sunday
    auto week = calendar.rangeOfUnit(CalendarUnit::WeekOfYear, kMonday);
    ASSERT_TRUE(week);
    // 15 January is a Monday, so a week that begins on Sunday began one day earlier, on the 14th.
    EXPECT_EQ(week->start, midnight - 86400);
    EXPECT_EQ(week->interval, 7 * 86400);
    calendar.setFirstWeekday(2);  // Monday
    // With Monday as the first day, the same instant lies on the first day of its week.
    EXPECT_EQ(calendar.rangeOfUnit(CalendarUnit::WeekOfYear, kMonday)->start, midnight);

    // Month ends are kept where they exist: Jan 31 + 1 month = Feb 29 (2024).
    auto jan31 = calendar.dateFromComponents({.year = 2024, .month = 1, .day = 31, .hour = 9});
    auto feb = calendar.dateByAddingComponents({.month = 1}, *jan31);
    // The parentheses around the expected value keep the preprocessor from splitting the macro's
    // arguments at the comma inside the braces.
    EXPECT_EQ(calendar.components(CalendarUnit::Month | CalendarUnit::Day, *feb),
              (DateComponents{.month = 2, .day = 29}));
    auto later = calendar.dateByAddingComponents({.day = 3}, kMonday);
    // Shanghai has no clock change in these days, so three calendar days are exactly 259200
    // seconds.
    EXPECT_EQ(*later - kMonday, 3 * 86400);
}

// Covers numeric, name and quoted fields. Quotes are needed around 'at', whose letters would
// otherwise be read as pattern fields, while 年, 月 and 日 pass through unquoted because only ASCII
// letters are pattern letters.
TEST(DateFormatterTest, FormatsThePatternLettersInTheLocale) {
    struct Case {
        const char* pattern;
        const char* locale;
        const char* expected;
    };
    const Case cases[] = {
        {"yyyy-MM-dd HH:mm:ss", "zh_CN", "2024-01-15 14:05:09"},
        {"yy年M月d日", "zh_CN", "24年1月15日"},
        {"EEEE", "zh_CN", "星期一"},
        {"EEEE", "en_US", "Monday"},
        {"MMM d, yyyy h:mm a", "en_US", "Jan 15, 2024 2:05 PM"},
        {"h:mm a", "zh_CN", "2:05 下午"},
        {"'at' h:mm a", "en_US", "at 2:05 PM"},
        {"MM'-'dd HH':'mm':'ss", "en_US", "01-15 14:05:09"},
        {"yyyy年MM月dd日", "zh_CN", "2024年01月15日"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(format(c.pattern, kMonday, c.locale), c.expected) << c.pattern << " " << c.locale;
    }
    // The same instant in another zone: 14:05 in Shanghai is 06:05 in GMT.
    EXPECT_EQ(format("HH:mm", kMonday, "zh_CN", "GMT"), "06:05");
}

TEST(DateFormatterTest, EveryWeekdayHasItsChineseName) {
    const char* names[] = {"星期一", "星期二", "星期三", "星期四", "星期五", "星期六", "星期日"};
    for (int day = 0; day < 7; ++day) {
        // Day 0 is kMonday itself, so the offsets run from Monday the 15th to Sunday the 21st, in
        // the order of the names.
        EXPECT_EQ(format("EEEE", kMonday + day * 86400.0), names[day]);
    }
}

TEST(DateFormatterTest, ParsingIsStrictAndDefaultsMissingFieldsToTheYear2000) {
    DateFormatter formatter("yyyy-MM-dd HH:mm:ss");
    formatter.setTimeZone(*TimeZone::timeZoneWithName("Asia/Shanghai"));
    EXPECT_EQ(formatter.dateFromString("2024-01-15 14:05:09"), kMonday);
    // In turn: empty, time missing, trailing space, wrong separators, month 13, 30 February and
    // plain text. The trailing space shows that the whole input has to be consumed, and 30
    // February that dates do not roll over here as they do in the calendar.
    for (const char* bad : {"", "2024-01-15", "2024-01-15 14:05:09 ", "2024/01/15 14:05:09",
                            "2024-13-15 14:05:09", "2024-02-30 10:00:00", "garbage"}) {
        EXPECT_FALSE(formatter.dateFromString(bad)) << bad;
    }

    DateFormatter time("HH:mm");
    time.setTimeZone(TimeZone::GMT());
    auto parsed = time.dateFromString("10:30");
    ASSERT_TRUE(parsed);
    // 946684800 is 2000-01-01 00:00 UTC; 10:30 adds 37800 seconds.
    EXPECT_EQ(parsed->timeIntervalSince1970(), 946722600);  // 2000-01-01 10:30 UTC
}

// Parsing accepts fewer digits than the pattern has letters, while formatting pads again: "8:5" is
// read by HH:mm and written back as "08:05". The leniency covers only the digit count, so minute
// 60, an empty field and 30 February are still refused.
TEST(DateFormatterTest, ParsingReadsOneDigitInATwoLetterNumberFieldAndWritesTwoBack) {
    struct Case {
        const char* pattern;
        const char* text;
        const char* written;  // nothing: refused
    };
    const Case cases[] = {
        {"HH:mm", "8:5", "08:05"},
        {"HH:mm", "08:5", "08:05"},
        {"HH:mm", "8:05", "08:05"},
        {"yyyy-MM-dd", "2024-3-1", "2024-03-01"},
        {"yyyy-MM-dd", "2024-03-1", "2024-03-01"},
        {"yyyy-MM-dd HH:mm:ss", "2024-1-5 9:5:7", "2024-01-05 09:05:07"},
        {"MM月dd日", "3月1日", "03月01日"},
        {"HH:mm", "8:60", nullptr},
        {"HH:mm", "8:", nullptr},
        {"yyyy-MM-dd", "2024-2-30", nullptr},
        // Fields that abut keep their width: it is what splits them.
        {"yyyyMMdd", "20240301", "20240301"},
        {"yyyyMMdd", "202431", nullptr},
    };
    for (const auto& c : cases) {
        // Adds the pattern and text to a failure message, since the checks below share the same
        // lines for all cases.
        SCOPED_TRACE(std::string(c.pattern) + " on " + c.text);
        DateFormatter formatter(c.pattern);
        formatter.setTimeZone(TimeZone::GMT());
        const auto parsed = formatter.dateFromString(c.text);
        if (!c.written) {
            EXPECT_FALSE(parsed);
            // A refused text has no date to write back, so the case ends here.
            continue;
        }
        ASSERT_TRUE(parsed);
        EXPECT_EQ(formatter.stringFromDate(*parsed), c.written);
    }
}

TEST(DateFormatterTest, ShortStylesFollowTheLocaleAndAFormatReplacesThem) {
    DateFormatter formatter;
    formatter.setTimeZone(*TimeZone::timeZoneWithName("Asia/Shanghai"));
    formatter.setLocale(Locale("en_US"));
    formatter.setDateStyle(fnd::DateFormatterStyle::Short);
    formatter.setTimeStyle(fnd::DateFormatterStyle::Short);
    EXPECT_EQ(formatter.stringFromDate(kMonday), "1/15/24, 2:05\u202fPM");  // ICU 72 puts a narrow space before PM
    // The styles were set before this locale, yet the output follows it: the pattern is derived
    // from style and locale together and is not fixed when the style is set.
    formatter.setLocale(Locale("zh_CN"));
    EXPECT_EQ(formatter.stringFromDate(kMonday), "2024/1/15 14:05");
    // An explicit format takes the place of both styles, so neither the month nor the time appears
    // any more.
    formatter.setDateFormat("yyyy");
    EXPECT_EQ(formatter.stringFromDate(kMonday), "2024");
}

}  // namespace
