#pragma once

#include <chrono>
#include <functional>
#include <string>

namespace backend {

// What tells the services the time: the system clock unless a test gives
// its own (an empty function means the system clock).
using ServiceClock = std::function<std::chrono::system_clock::time_point()>;
std::chrono::system_clock::time_point timeOf(const ServiceClock& clock);

// The wall clock of the service city, China Standard Time (UTC+8 all year,
// no daylight saving), in which the services write the local dates and
// times their replies carry.
struct CityTime {
    int year = 0;
    int month = 0;  // 1…12
    int day = 0;    // 1…31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int weekday = 0;  // 0 Monday … 6 Sunday
};
inline constexpr std::chrono::hours kCityOffset{8};
CityTime cityTime(std::chrono::system_clock::time_point when);

// "周一" … "周日" for a weekday counted from Monday (0).
const char* chineseWeekday(int weekday);

}  // namespace backend
