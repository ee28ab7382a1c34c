#include "app/util/Utility.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/base/Format.h"
#include "platform/foundation/Calendar.h"

// The Chinese lunar date of a Gregorian date, from a table of lunar years
// held in the program (not from a Chinese calendar of the platform).
//
// Each entry describes one lunar year, starting with 1921 (whose first day
// is 1921-02-08):
// - an entry below 4095 is a year of 12 months; month p (1…12) has 30 days
//   when bit 12 − p is set, else 29;
// - an entry of 4095 or more is a year of 13 month positions; position p
//   (1…13) has 30 days when bit 13 − p is set; entry >> 16 is the leap month
//   L, position L + 1 repeats month L and later positions are month p − 1.
//
// 1921 to 2020 are the application's original rows; 2021 to 2100 are the
// standard published lunar year data (the Hong Kong Observatory based table
// in wide use) rewritten into this layout; the 1921-2020 part of the same
// published data gives exactly the original rows.

namespace {

constexpr int kFirstLunarYear = 1921;

constexpr std::array<std::int32_t, 180> kLunarYears = {
    2635, 333387, 1701, 1748, 267701, 694, 2391, 133423, 1175, 396438,  // 1921-1930
    3402, 3749, 331177, 1453, 694, 201326, 2350, 465197, 3221, 3402,  // 1931-1940
    400202, 2901, 1386, 267611, 605, 2349, 137515, 2709, 464533, 1738,  // 1941-1950
    2901, 330421, 1242, 2651, 199255, 1323, 529706, 3733, 1706, 398762,  // 1951-1960
    2741, 1206, 267438, 2647, 1318, 204070, 3477, 461653, 1386, 2413,  // 1961-1970
    330077, 1197, 2637, 268877, 3365, 531109, 2900, 2922, 398042, 2395,  // 1971-1980
    1179, 267415, 2635, 661067, 1701, 1748, 398772, 2742, 2391, 330031,  // 1981-1990
    1175, 1611, 200010, 3749, 527717, 1452, 2742, 332397, 2350, 3222,  // 1991-2000
    268949, 3402, 3493, 133973, 1386, 464219, 605, 2349, 334123, 2709,  // 2001-2010
    2890, 267946, 2773, 592565, 1210, 2651, 395863, 1323, 2707, 265877,  // 2011-2020
    1706, 2773, 133557, 1206, 398510, 2638, 3366, 335142, 3411, 1450,  // 2021-2030
    200042, 2413, 723293, 1197, 2637, 399947, 3365, 3410, 334676, 2906,  // 2031-2040
    1389, 133467, 1179, 464023, 2635, 2725, 333477, 1746, 2778, 199350,  // 2041-2050
    2359, 526639, 1175, 1611, 396618, 3749, 1714, 267628, 2734, 2350,  // 2051-2060
    203054, 3222, 465557, 3402, 3493, 330581, 1386, 2669, 264797, 1325,  // 2061-2070
    529707, 2709, 2890, 399018, 2773, 1370, 267450, 2651, 1323, 202023,  // 2071-2080
    1683, 462419, 1706, 2773, 330165, 1206, 2647, 264782, 3350, 531750,  // 2081-2090
    3410, 3498, 396650, 1389, 1198, 267421, 2605, 3349, 138021, 3410,  // 2091-2100
};

// Entries below this value describe years of 12 months.
constexpr std::int32_t kThirteenMonthThreshold = 4095;

constexpr std::array<std::string_view, 13> kMonthNames = {"*", "正", "二", "三", "四", "五", "六",
                                                          "七", "八", "九", "十", "十一", "腊"};
constexpr std::array<std::string_view, 31> kDayNames = {
    "*",    "初一", "初二", "初三", "初四", "初五", "初六", "初七", "初八", "初九", "初十",
    "十一", "十二", "十三", "十四", "十五", "十六", "十七", "十八", "十九", "二十",
    "廿一", "廿二", "廿三", "廿四", "廿五", "廿六", "廿七", "廿八", "廿九", "三十"};

// Days from 1970-01-01 to a Gregorian date (proleptic, any year).
std::int64_t daysFromCivil(std::int64_t year, unsigned month, unsigned day) {
    year -= month <= 2 ? 1 : 0;
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const auto yearOfEra = static_cast<unsigned>(year - era * 400);
    const unsigned dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + static_cast<std::int64_t>(dayOfEra) - 719468;
}

// The day of the lunar calendar a Gregorian date falls on, 1 being the first
// day of lunar year 1921 (1921-02-08). Counted with the full Gregorian leap
// rule, so 2100 (not a leap year) is counted right too.
std::int64_t lunarDayNumber(int year, int month, int day) {
    return daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) -
           daysFromCivil(1921, 2, 8) + 1;
}

struct LunarDate {
    int month = 0;
    bool leap = false;
    int day = 0;
};

int monthPositions(std::int32_t entry) {
    return entry < kThirteenMonthThreshold ? 12 : 13;
}

int positionLength(std::int32_t entry, int position) {
    const int bit = monthPositions(entry) - position;
    return (entry >> bit) & 1 ? 30 : 29;
}

LunarDate monthAtPosition(std::int32_t entry, int position, int day) {
    if (monthPositions(entry) == 12) {
        return {position, false, day};
    }
    const int leapMonth = entry >> 16;
    if (position - 1 == leapMonth) return {leapMonth, true, day};
    if (position - 1 > leapMonth) return {position - 1, false, day};
    return {position, false, day};
}

// Walks the table from its first day; nothing outside it.
std::optional<LunarDate> lunarDate(std::int64_t dayNumber) {
    if (dayNumber < 1) {
        return std::nullopt;
    }
    for (const std::int32_t entry : kLunarYears) {
        for (int position = 1; position <= monthPositions(entry); ++position) {
            const int length = positionLength(entry, position);
            if (dayNumber <= length) {
                return monthAtPosition(entry, position, static_cast<int>(dayNumber));
            }
            dayNumber -= length;
        }
    }
    return std::nullopt;
}

}  // namespace

std::string Utility::SolarToLunar(base::Date date) {
    auto components = fnd::Calendar::currentCalendar().components(
        fnd::CalendarUnit::Year | fnd::CalendarUnit::Month | fnd::CalendarUnit::Day, date);
    if (!components.year || !components.month || !components.day || *components.year < kFirstLunarYear) {
        return "";
    }
    auto lunar = lunarDate(lunarDayNumber(*components.year, *components.month, *components.day));
    if (!lunar) {
        return "";
    }
    std::string monthName(kMonthNames[static_cast<std::size_t>(lunar->month)]);
    if (lunar->leap) {
        monthName = base::format("闰%@", monthName);
    }
    return base::format(" %@月 %@", monthName, kDayNames[static_cast<std::size_t>(lunar->day)]);
}
