#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

#include "app/util/Utility.h"
#include "app/util/VekTaAddition.h"
#include "platform/base/Format.h"

namespace {

using base::Date;

Date noonOf(int year, int month, int day) {
    return VekTaAddition::dateWithYear(year, month, day, 12).value();
}

std::string lunar(int year, int month, int day) {
    return Utility::SolarToLunar(noonOf(year, month, day));
}

struct LunarCase {
    int year, month, day;
    const char* expected;
};

TEST(SolarToLunarTest, TellingDatesOfTheTable) {
    const LunarCase cases[] = {
        {1921, 2, 8, " 正月 初一"},     // the first day the table covers
        {2014, 1, 31, " 正月 初一"},
        {2014, 10, 23, " 九月 三十"},
        {2014, 10, 24, " 闰九月 初一"},  // a leap month repeats the month before
        {2020, 5, 23, " 闰四月 初一"},
        {2021, 2, 11, " 腊月 三十"},     // the last day of the original rows
        {2000, 2, 29, " 正月 廿五"},     // a leap day and the day after
        {2000, 3, 1, " 正月 廿六"},
        {1985, 12, 31, " 十一月 二十"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(lunar(c.year, c.month, c.day), c.expected) << c.year << "-" << c.month << "-" << c.day;
    }
}

TEST(SolarToLunarTest, CurrentDatesFromTheExtendedTable) {
    const LunarCase cases[] = {
        {2021, 2, 12, " 正月 初一"},
        {2023, 3, 22, " 闰二月 初一"},
        {2024, 2, 10, " 正月 初一"},
        {2024, 3, 1, " 正月 廿一"},     // 2024 has a 29 February
        {2025, 1, 29, " 正月 初一"},
        {2025, 7, 25, " 闰六月 初一"},
        {2025, 10, 6, " 八月 十五"},    // mid-autumn
        {2026, 2, 17, " 正月 初一"},
        {2027, 2, 6, " 正月 初一"},
        {2030, 2, 3, " 正月 初一"},
        {2033, 12, 22, " 闰十一月 初一"},
        // 2100 is not a Gregorian leap year: March follows 28 February.
        {2100, 2, 9, " 正月 初一"},
        {2100, 3, 1, " 正月 廿一"},
        {2101, 1, 28, " 腊月 廿九"},   // the last day the table covers
    };
    for (const auto& c : cases) {
        EXPECT_EQ(lunar(c.year, c.month, c.day), c.expected) << c.year << "-" << c.month << "-" << c.day;
    }
}

TEST(SolarToLunarTest, DatesOutsideTheTableGiveTheEmptyText) {
    EXPECT_EQ(lunar(1921, 2, 7), "");
    EXPECT_EQ(lunar(1900, 1, 1), "");
    EXPECT_EQ(lunar(2101, 1, 29), "");
    EXPECT_EQ(lunar(2150, 6, 1), "");
    EXPECT_EQ(Utility::SolarToLunar(Date::distantFuture()), "");
    EXPECT_EQ(Utility::SolarToLunar(Date::distantPast()), "");
}

// The lunar years 1921 to 2020 as the application has always described them
// (month lengths as bits, the leap month above bit 16).
constexpr std::array<std::int32_t, 100> kOriginalRows = {
    2635,   333387, 1701,   1748,   267701, 694,    2391,   133423, 1175,   396438,  // 1921-1930
    3402,   3749,   331177, 1453,   694,    201326, 2350,   465197, 3221,   3402,    // 1931-1940
    400202, 2901,   1386,   267611, 605,    2349,   137515, 2709,   464533, 1738,    // 1941-1950
    2901,   330421, 1242,   2651,   199255, 1323,   529706, 3733,   1706,   398762,  // 1951-1960
    2741,   1206,   267438, 2647,   1318,   204070, 3477,   461653, 1386,   2413,    // 1961-1970
    330077, 1197,   2637,   268877, 3365,   531109, 2900,   2922,   398042, 2395,    // 1971-1980
    1179,   267415, 2635,   661067, 1701,   1748,   398772, 2742,   2391,   330031,  // 1981-1990
    1175,   1611,   200010, 3749,   527717, 1452,   2742,   332397, 2350,   3222,    // 1991-2000
    268949, 3402,   3493,   133973, 1386,   464219, 605,    2349,   334123, 2709,    // 2001-2010
    2890,   267946, 2773,   592565, 1210,   2651,   395863, 1323,   2707,   265877,  // 2011-2020
};

constexpr std::array<const char*, 13> kMonthNames = {"*", "正", "二", "三", "四", "五", "六",
                                                     "七", "八", "九", "十", "十一", "腊"};

// Every month of every original row, read independently of the conversion:
// the first and last day of each month must carry its name, day 初一 and
// day 廿九 or 三十.
TEST(SolarToLunarTest, EveryMonthOfTheOriginalRowsStartsAndEndsWhereTheRowsSay) {
    Date monthStart = noonOf(1921, 2, 8);
    for (std::size_t i = 0; i < kOriginalRows.size(); ++i) {
        const std::int32_t row = kOriginalRows[i];
        const int positions = row < 4095 ? 12 : 13;
        const int leapMonth = row >> 16;
        for (int position = 1; position <= positions; ++position) {
            const int length = (row >> (positions - position)) & 1 ? 30 : 29;
            int month = position;
            bool leap = false;
            if (positions == 13 && position - 1 >= leapMonth) {
                month = position - 1;
                leap = position - 1 == leapMonth;
            }
            const std::string name = std::string(leap ? "闰" : "") + kMonthNames[static_cast<std::size_t>(month)];
            const Date monthEnd = monthStart + (length - 1) * 86400.0;
            ASSERT_EQ(Utility::SolarToLunar(monthStart), base::format(" %@月 初一", name))
                << "lunar year " << 1921 + i << " position " << position;
            ASSERT_EQ(Utility::SolarToLunar(monthEnd), base::format(" %@月 %@", name, length == 30 ? "三十" : "廿九"))
                << "lunar year " << 1921 + i << " position " << position;
            monthStart = monthStart + length * 86400.0;
        }
    }
    EXPECT_EQ(VekTaAddition::string(monthStart), "2021-02-12 12:00:00");
}

}  // namespace
