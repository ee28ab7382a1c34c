/*
 * Checks the date helpers of VekTaAddition, Utility and Util with exact expected texts and second
 * counts. The fixture's main loop supplies the fixed "now" against which relative texts such as
 * "Yesterday" are computed, so the results do not depend on the day of the run. Most tests build a
 * date from components or parse it from text, pass it through one helper and compare the formatted
 * result. Table-driven tests print the failing row's input beside the mismatch.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/util/Util.h"
#include "app/util/Utility.h"
#include "app/util/VekTaAddition.h"
#include "platform/testing/MainLoop.h"

namespace {

using base::Date;
using Prefixed = VekTaAddition::Prefixed;
using AlwaysDisplayTime = VekTaAddition::AlwaysDisplayTime;
using AgainstMidnight = VekTaAddition::AgainstMidnight;

// Dates are read in the device's zone (Asia/Shanghai); "now" is the test
// kit's virtual clock: Friday 2024-03-01 09:00:00.
class DatesTest : public ::testing::Test {
protected:
    // Omitted time parts mean midnight. value() throws when the helper returns nothing, so a bad
    // date in a test fails there instead of being compared.
    static Date at(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
        return VekTaAddition::dateWithYear(year, month, day, hour, minute, second).value();
    }
    static std::string text(Date date) { return VekTaAddition::string(date); }

    // GoogleTest builds a new fixture object for each test, so no test inherits a loop that
    // another one has used.
    testkit::MainLoop loop;
};

TEST_F(DatesTest, NowIsTheVirtualClock) {
    EXPECT_EQ(text(testkit::MainLoop::kStartDate), "2024-03-01 09:00:00");
    EXPECT_EQ(text(VekTaAddition::dateWithDaysFromNow(2)), "2024-03-03 09:00:00");
    // Ten hours back from 09:00 crosses both midnight and the month's end, landing on the leap
    // day.
    EXPECT_EQ(text(VekTaAddition::dateWithHoursBeforeNow(10)), "2024-02-29 23:00:00");
    EXPECT_EQ(text(VekTaAddition::dateWithMinutesFromNow(90)), "2024-03-01 10:30:00");
}

TEST_F(DatesTest, TimestampTextsParseAndFormatInTheDeviceZone) {
    // The single-digit minute and second show that the default format pads with zeros.
    const Date date = at(2024, 2, 29, 13, 4, 5);
    EXPECT_EQ(VekTaAddition::stringFromDate(date), "2024-02-29 13:04:05");
    EXPECT_EQ(VekTaAddition::dateFromString("2024-02-29 13:04:05"), date);
    EXPECT_EQ(Utility::stringToDate("2024-02-29 13:04:05"), date);
    EXPECT_EQ(Utility::dateToString(date), "2024-02-29 13:04:05");
    // A format without time fields gives midnight of that day.
    EXPECT_EQ(VekTaAddition::dateFromString("29.02.2024", "dd.MM.yyyy"), at(2024, 2, 29));
    EXPECT_EQ(Utility::formateDate(date, "yyyy/M/d"), "2024/2/29");
    EXPECT_EQ(Util::strFromDate(date, "HH:mm"), "13:04");

    // Texts that do not match the format give nothing.
    EXPECT_FALSE(VekTaAddition::dateFromString("2024-02-29"));
    // The whole text has to match: one trailing space is enough to refuse it.
    EXPECT_FALSE(VekTaAddition::dateFromString("2024-02-29 13:04:05 "));
    EXPECT_FALSE(Utility::stringToDate("yesterday"));
    EXPECT_FALSE(VekTaAddition::dateFromString("", "yyyy"));
}

TEST_F(DatesTest, MissingComponentsAreZeroAndFallBackToTheDayOrMonthBefore) {
    // Day 0 of March is the day before 1 March, which is 29 February in 2024.
    EXPECT_EQ(text(*VekTaAddition::dateWithYear(2024, 3)), "2024-02-29 00:00:00");
    // Here month and day are both 0: month 0 of 2024 is December 2023, and day 0 of that December
    // is 30 November.
    EXPECT_EQ(text(*VekTaAddition::dateWithYear(2024)), "2023-11-30 00:00:00");
    EXPECT_EQ(text(*VekTaAddition::dateWithYear(2024, 3, 1, 8, 30)), "2024-03-01 08:30:00");
}

// One moment with the text expected from each way of counting days, both relative to the virtual
// now.
struct DaysAgoCase {
    const char* moment;
    const char* againstMidnight;  // stringDaysAgo
    const char* wholeDays;        // stringDaysAgoAgainstMidnight: NO
};

TEST_F(DatesTest, DaysAgoTextsCountDayStartsOrWholeDays) {
    // The first count fits measuring from the start of the moment's day to now, the second from
    // the moment itself, both dropping the fraction. For 28 February 10:00 that is 2 days 9 hours
    // against 1 day 23 hours, so "2 days ago" and "Yesterday". For 4 March 10:00 the day start is
    // 2 days 15 hours ahead and the moment 3 days 1 hour, giving -2 and -3.
    const DaysAgoCase cases[] = {
        {"2024-03-01 00:10:00", "Today", "Today"},
        // Late yesterday: less than 24 hours ago, but another day.
        {"2024-02-29 23:30:00", "Yesterday", "Today"},
        {"2024-02-29 09:00:00", "Yesterday", "Yesterday"},
        {"2024-02-28 10:00:00", "2 days ago", "Yesterday"},
        {"2024-02-25 09:00:00", "5 days ago", "5 days ago"},
        {"2023-03-01 09:00:00", "366 days ago", "366 days ago"},
        // Later today and the future.
        {"2024-03-01 20:00:00", "Today", "Today"},
        {"2024-03-04 10:00:00", "-2 days ago", "-3 days ago"},
    };
    for (const auto& c : cases) {
        const Date moment = *VekTaAddition::dateFromString(c.moment);
        EXPECT_EQ(VekTaAddition::stringDaysAgo(moment), c.againstMidnight) << c.moment;
        EXPECT_EQ(VekTaAddition::stringDaysAgoAgainstMidnight(moment, AgainstMidnight::No), c.wholeDays) << c.moment;
    }
}

// A moment, the two display options and the text they must produce together.
struct DisplayCase {
    const char* moment;
    Prefixed prefixed;
    AlwaysDisplayTime withTime;
    const char* expected;
};

TEST_F(DatesTest, DisplayTextsShowTheTimeTodayTheWeekdayThisWeekAndTheDayBefore) {
    // The form depends on distance: today gives the time, Tuesday three days back gives the
    // weekday, ten days back gives month and day, and another year adds the year. The prefix is
    // "at" before a bare time and "on" before a weekday or date. Asking for the time appends it to
    // the weekday and date forms but changes nothing for today, whose text is already the time.
    const DisplayCase cases[] = {
        {"2024-03-01 08:05:00", Prefixed::No, AlwaysDisplayTime::No, "8:05 上午"},
        {"2024-03-01 08:05:00", Prefixed::Yes, AlwaysDisplayTime::No, "at 8:05 上午"},
        {"2024-03-01 08:05:00", Prefixed::Yes, AlwaysDisplayTime::Yes, "at 8:05 上午"},
        {"2024-02-27 15:30:00", Prefixed::No, AlwaysDisplayTime::No, "星期二"},
        {"2024-02-27 15:30:00", Prefixed::Yes, AlwaysDisplayTime::Yes, "on 星期二 3:30 下午"},
        {"2024-02-20 15:30:00", Prefixed::No, AlwaysDisplayTime::No, "2月 20"},
        {"2024-01-10 07:00:00", Prefixed::Yes, AlwaysDisplayTime::Yes, "on 1月 10 7:00 上午"},
        {"2023-12-25 07:00:00", Prefixed::No, AlwaysDisplayTime::No, "12月 25, 2023"},
        {"2023-12-25 19:00:00", Prefixed::Yes, AlwaysDisplayTime::Yes, "on 12月 25, 2023 7:00 下午"},
    };
    for (const auto& c : cases) {
        const Date moment = *VekTaAddition::dateFromString(c.moment);
        EXPECT_EQ(VekTaAddition::stringForDisplayFromDate(moment, c.prefixed, c.withTime), c.expected) << c.moment;
    }
}

TEST_F(DatesTest, WeekBoundsOfAWednesday) {
    const Date wednesday = at(2024, 2, 28, 15, 30);
    // Weekdays count from Sunday as 1, so Wednesday is 4.
    EXPECT_EQ(VekTaAddition::weekday(wednesday), 4);
    // The end of the week is the Saturday, three days on, and keeps the time of day; the beginning
    // of the week below is cut to midnight.
    EXPECT_EQ(text(VekTaAddition::endOfWeek(wednesday)), "2024-03-02 15:30:00");
    // The week starts as the device's calendar says (Monday in zh_CN), at
    // the day start.
    EXPECT_EQ(text(VekTaAddition::beginningOfWeek(wednesday)), "2024-02-26 00:00:00");
    EXPECT_EQ(text(VekTaAddition::beginningOfDay(wednesday)), "2024-02-28 00:00:00");
    EXPECT_EQ(VekTaAddition::midnightDate(wednesday), VekTaAddition::dateAtStartOfDay(wednesday));
    // A Saturday is its own end of week; a Sunday belongs to the week that
    // began on the Monday before.
    EXPECT_EQ(text(VekTaAddition::endOfWeek(at(2024, 3, 2, 8))), "2024-03-02 08:00:00");
    EXPECT_EQ(text(VekTaAddition::beginningOfWeek(at(2024, 3, 3, 8))), "2024-02-26 00:00:00");
}

// Expected names for one day. The first two columns differ for Sunday, 星期天 against 星期日, so the
// helpers cannot replace each other.
struct WeekdayCase {
    int day;  // of 2024-02-25 … 2024-03-02, Sunday to Saturday
    const char* chinese;
    const char* utility;
    const char* english;
};

TEST_F(DatesTest, ChineseWeekdayNames) {
    const WeekdayCase cases[] = {
        {25, "星期天", "星期日", "星期日 Sunday"},    {26, "星期一", "星期一", "星期一 Monday"},
        {27, "星期二", "星期二", "星期二 Tuesday"},   {28, "星期三", "星期三", "星期三 Wednesday"},
        {29, "星期四", "星期四", "星期四 Thursday"},  {1, "星期五", "星期五", "星期五 Firday"},
        {2, "星期六", "星期六", "星期六 Saturday"},
    };
    for (const auto& c : cases) {
        // The tested week spans two months: day numbers above 20 are in February, the rest in
        // March. A row from another week would need a different rule.
        const Date date = c.day > 20 ? at(2024, 2, c.day, 12) : at(2024, 3, c.day, 12);
        EXPECT_EQ(VekTaAddition::weekdayChineseString(date), c.chinese) << c.day;
        EXPECT_EQ(Utility::weekdayofDate(date), c.utility) << c.day;
        EXPECT_EQ(Utility::weekdayofDateEnglish(date), c.english) << c.day;
    }
    EXPECT_EQ(Utility::dateWithWeekDay(at(2024, 3, 1, 12)), "2024-03-01 星期五");
}

TEST_F(DatesTest, TodayYesterdayAndTomorrowFollowDayStarts) {
    EXPECT_TRUE(VekTaAddition::isToday(at(2024, 3, 1, 23, 59, 59)));
    EXPECT_FALSE(VekTaAddition::isToday(at(2024, 2, 29, 23, 59, 59)));
    // This is almost 33 hours before now and still yesterday, so a plain 24-hour distance would
    // give the wrong answer.
    EXPECT_TRUE(VekTaAddition::isYesterday(at(2024, 2, 29, 0, 0, 1)));
    // 23:00 on 2 March is 38 hours ahead and counts as tomorrow; midnight of 3 March, one hour
    // later, does not.
    EXPECT_TRUE(VekTaAddition::isTomorrow(at(2024, 3, 2, 23)));
    EXPECT_FALSE(VekTaAddition::isTomorrow(at(2024, 3, 3)));
}

TEST_F(DatesTest, ArithmeticAndComparisonInPlainSeconds) {
    const Date date = at(2024, 3, 1, 9);
    // Subtracting two dates gives seconds, so a day is a fixed 86400 and two hours back is -7200.
    EXPECT_EQ(VekTaAddition::dateByAddingDays(date, 1) - date, 86400);
    EXPECT_EQ(VekTaAddition::dateBySubtractingHours(date, 2) - date, -7200);
    EXPECT_EQ(VekTaAddition::dateByAddingMinutes(date, 3) - date, 180);
    EXPECT_EQ(VekTaAddition::subtractAnotherDate(date, date - 5), 5);
    EXPECT_TRUE(VekTaAddition::isBefore(date - 1, date));
    EXPECT_TRUE(VekTaAddition::isAfter(date + 1, date));
    // The comparison is strict: a date is not after itself.
    EXPECT_FALSE(VekTaAddition::isAfter(date, date));
    // Partial days are cut toward zero in both directions, so 2.9 days gives 2 and -2; rounding
    // down would give -3 for the second.
    EXPECT_EQ(VekTaAddition::daysSinceDate(date, date - 86400 * 2.9), 2);
    EXPECT_EQ(VekTaAddition::daysSinceDate(date - 86400 * 2.9, date), -2);
}

TEST_F(DatesTest, ComponentsAndSameDayOrWeek) {
    const Date date = at(2024, 3, 1, 9, 8, 7);
    EXPECT_EQ(VekTaAddition::yearComponent(date), 2024);
    EXPECT_EQ(VekTaAddition::monthComponent(date), 3);
    EXPECT_EQ(VekTaAddition::dayComponent(date), 1);
    EXPECT_EQ(VekTaAddition::hourComponent(date), 9);
    EXPECT_EQ(VekTaAddition::minuteComponent(date), 8);
    EXPECT_EQ(VekTaAddition::secondComponent(date), 7);
    EXPECT_EQ(VekTaAddition::weekdayComponent(date), 6);
    EXPECT_EQ(VekTaAddition::weekComponent(date), VekTaAddition::weekOfYearComponent(date));

    EXPECT_TRUE(VekTaAddition::isSameDayAsDate(date, at(2024, 3, 1, 23, 59)));
    // Month and day agree here, so only the year tells the two apart.
    EXPECT_FALSE(VekTaAddition::isSameDayAsDate(date, at(2023, 3, 1, 9)));
    // Monday 26 February and Saturday 2 March share a week across the month's end, while in the
    // next check Saturday and Monday are only two days apart but in different weeks.
    EXPECT_TRUE(VekTaAddition::isSameWeekAsDate(at(2024, 2, 26), at(2024, 3, 2, 23)));
    EXPECT_FALSE(VekTaAddition::isSameWeekAsDate(at(2024, 2, 24), at(2024, 2, 26)));
}

TEST_F(DatesTest, TheSameWeekNumberInAnotherYearIsNotTheSameWeek) {
    // A Friday of the same week number a year earlier.
    const Date thisYear = at(2024, 3, 1, 12);
    const Date lastYear = at(2023, 2, 24, 12);
    // The test means something only if the week numbers really are equal, so this premise stops
    // the test when it fails.
    ASSERT_EQ(VekTaAddition::weekComponent(thisYear), VekTaAddition::weekComponent(lastYear));
    EXPECT_FALSE(VekTaAddition::isSameWeekAsDate(thisYear, lastYear));
}

// A text and the seconds it must parse to; nullopt marks a text that must be refused.
struct DotNetCase {
    const char* text;
    std::optional<double> secondsSince1970;
};

TEST_F(DatesTest, DotNetJsonDatesWithOffsets) {
    // The number is in whole milliseconds and may be negative. A signed four-digit offset of hours
    // and minutes is added to the result: 1500-0130 is 1.5 seconds minus 90 minutes, or 1.5 -
    // 5400. The letter case of "Date" does not matter, but text around the slashes, even a line
    // break, is refused.
    const DotNetCase cases[] = {
        {"/Date(0)/", 0},
        {"/DATE(0)/", 0},
        {"/date(0)/", 0},
        {"/Date(0+0800)/", 8 * 3600},
        {"/Date(1709254800000+0800)/", 1709254800 + 8 * 3600},
        {"/Date(1500-0130)/", 1.5 - 5400},
        {"/Date(-86400000)/", -86400},
        {" /Date(0)/", std::nullopt},
        {"/Date(0)/ ", std::nullopt},
        {"/Date(0)/\n", std::nullopt},
        {"/Date(0)/\r\n", std::nullopt},
        {"x/Date(0)/", std::nullopt},
        {"Date(0)", std::nullopt},
        {"/Date()/", std::nullopt},
        {"/Date(0+08)/", std::nullopt},
        {"/Date(1.5)/", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        auto date = Utility::mfDateFromDotNetJSONString(c.text);
        // This asks whether a value is expected, not whether it is non-zero: the rows expecting 0
        // take this branch too.
        if (c.secondsSince1970) {
            // A fatal check, because the next line dereferences the result.
            ASSERT_TRUE(date) << c.text;
            EXPECT_DOUBLE_EQ(date->timeIntervalSince1970(), *c.secondsSince1970) << c.text;
        } else {
            EXPECT_FALSE(date) << c.text;
        }
    }
}

TEST_F(DatesTest, UtilSecondsAndClockTexts) {
    // Fractions round to the nearest second: .6 goes up to 1709254801, and 0.4 goes down to 0.
    EXPECT_EQ(Util::dateToSecondStr(Date::fromTimeIntervalSince1970(1709254800.6)), "1709254801");
    EXPECT_EQ(Util::dateToSecondStr(Date::fromTimeIntervalSince1970(0.4)), "0");
    // The clock is the twelve-hour one with the day half after it: 21:07 becomes 9:07, with the
    // minute still padded.
    EXPECT_EQ(Util::dateToHHMM(at(2024, 3, 1, 21, 7)), "9:07 下午");
}

}  // namespace
