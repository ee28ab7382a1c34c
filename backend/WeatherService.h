#pragma once

#include <filesystem>

#include "backend/ServiceTime.h"

namespace backend {

class Server;

// The weather service's forecast, which answers the cities it is asked for:
//   POST host.old /weather/main/getweather  (JSON) cityids: codes joined by ","
//        → {"errorCode":0,"errorMsg":"","data":[one entry per known code, in
//        the order asked]}, scrambled with the weather key (7) as the reply
//        file is. A city of the reply file getweather.json answers its entry
//        there; any other city of the catalogue (getcity.json) answers an
//        entry made from its code: "now", "air" and seven days of "future",
//        the same on every run. Unknown codes are left out. Every entry is
//        dated from the service city's today (China Standard Time): "now"
//        carries today's weekday and "future" runs from today ("M/D", "周一"…).
// A request without "cityids" goes on to the reply file (every city it has).
//   GET host.forecast /forecastrss  (w, u) → the RSS forecast of the service
//        city, 宁波 ("Ningbo", "Zhejiang"; the location id the reverse
//        geocoder's reply gives), two days dated from the city's today
//        ("15 Dec 2026", "Tue"), today first.
class WeatherService {
public:
    // Reads the two reply files under `dataDir` and registers the route;
    // false (nothing registered) when a file is missing or not JSON.
    // `clock` tells the day (the system clock by default).
    static bool install(Server& server, const std::filesystem::path& dataDir, ServiceClock clock = {});
};

}  // namespace backend
