/*
 * Turns an instant into the date, time of day and weekday of the service city, by shifting UTC and
 * splitting the result with chrono's calendar types, and gives a weekday its Chinese name.
 */
#include "backend/ServiceTime.h"

#include <array>

namespace backend {

std::chrono::system_clock::time_point timeOf(const ServiceClock& clock) {
    return clock ? clock() : std::chrono::system_clock::now();
}

CityTime cityTime(std::chrono::system_clock::time_point when) {
    using namespace std::chrono;
    const auto local = floor<seconds>(when) + kCityOffset;
    // floor rounds toward the past, so the remainder stays between 00:00:00 and 23:59:59 even
    // before 1970, where a plain cast would leave it negative.
    const auto days = floor<std::chrono::days>(local);
    const year_month_day date{days};
    const hh_mm_ss clock{local - days};
    // 1970-01-01 was a Thursday (3 counting from Monday).
    const int weekday = static_cast<int>(((days.time_since_epoch().count() % 7) + 7 + 3) % 7);
    return CityTime{.year = static_cast<int>(date.year()),
                    .month = static_cast<int>(static_cast<unsigned>(date.month())),
                    .day = static_cast<int>(static_cast<unsigned>(date.day())),
                    .hour = static_cast<int>(clock.hours().count()),
                    .minute = static_cast<int>(clock.minutes().count()),
                    .second = static_cast<int>(clock.seconds().count()),
                    .weekday = weekday};
}

const char* chineseWeekday(int weekday) {
    static constexpr std::array<const char*, 7> kNames{"周一", "周二", "周三", "周四", "周五", "周六", "周日"};
    // The double modulo folds numbers outside 0 to 6 into the table: 7 gives 0 and -1 gives 6.
    return kNames[static_cast<std::size_t>(((weekday % 7) + 7) % 7)];
}

}  // namespace backend
