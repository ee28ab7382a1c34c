/*
 * Serves a JSON forecast by city code and an RSS feed, both dated at the time of the request.
 * install reads the two reply files into one constant Forecasts, which fills the gaps with entries
 * derived from a hash of the city code. For a request it looks up the asked codes, writes the
 * dates into copies of the entries and scrambles the whole reply. The feed takes its clock from
 * Forecasts, so one clock moves both routes.
 */
#include "backend/WeatherService.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "backend/Codec.h"
#include "backend/internal/JsonBody.h"
#include "backend/Server.h"
#include "backend/ServiceTime.h"

namespace backend {

namespace {

constexpr int kWeatherScrambleKey = 7;
constexpr const char* kFolder = "host.old/POST/weather/main";

struct Condition {
    const char* code;
    const char* state;
};
// The conditions a made-up day takes, by the weather service's codes.
constexpr std::array<Condition, 5> kConditions{{{"1", "晴"}, {"4", "多云"}, {"9", "小雨"}, {"13", "阴"}, {"2", "晴"}}};
constexpr std::size_t kForecastDays = 7;
constexpr std::array<const char*, 4> kWinds{"东风3级", "南风2级", "西北风4级", "东北风3级"};

// A number that depends only on the code, so a made-up city's weather is
// the same on every run.
std::uint32_t seedOf(const std::string& code) {
    // This is 32-bit FNV-1a, which relies on unsigned overflow wrapping. The loop variable is an
    // unsigned char so that bytes above 127 are not sign-extended before the xor.
    std::uint32_t hash = 2166136261u;
    for (const unsigned char c : code) hash = (hash ^ c) * 16777619u;
    return hash;
}

nlohmann::json madeUpEntry(const std::string& code, const std::string& name) {
    const std::uint32_t seed = seedOf(code);
    // The base temperature is 8 to 21. A seed of 100 gives 100 % 14 = 2, so 10 degrees.
    const int base = 8 + static_cast<int>(seed % 14);
    const Condition& today = kConditions[seed % kConditions.size()];
    nlohmann::json future = nlohmann::json::array();
    for (std::size_t day = 0; day < kForecastDays; ++day) {
        // Successive days step through the five conditions, so the sixth and seventh days repeat
        // the first two. With seed 100, 100 / 7 = 14 and 14 % 5 = 4, so the first day takes the
        // last condition.
        const Condition& condition = kConditions[(seed / 7 + day) % kConditions.size()];
        // The low is base - 4 plus 0 to 2, varied by shifting the seed one more bit each day. Seed
        // 100 has 100 % 3 = 1 on the first day: low 10 - 4 + 1 = 7, high 13.
        const int low = base - 4 + static_cast<int>((seed >> day) % 3);
        future.push_back({{"low", std::to_string(low)},
                          {"high", std::to_string(low + 6)},
                          {"code", condition.code},
                          {"weatherstate", condition.state}});
    }
    // The index runs from 30 to 119, so either suggestion can come out. Seed 100 gives 40, and a
    // pm25 of 40 * 2 / 3 = 26 in whole numbers.
    const int aqi = 30 + static_cast<int>(seed % 90);
    return {{"cityid", code},
            {"cityname", name},
            {"now",
             {{"cityname", name},
              {"last_update", "08:00"},
              {"temperature", std::to_string(base)},
              {"code", today.code},
              {"wind", kWinds[seed % kWinds.size()]},
              {"humidity", std::to_string(50 + seed % 40) + "%"}}},
            {"air",
             {{"aqi", std::to_string(aqi)},
              {"pm25", std::to_string(aqi * 2 / 3)},
              {"pm10", std::to_string(aqi)},
              {"so2", "8"},
              {"no2", "30"},
              {"co", "0.7"},
              {"o3", "50"},
              {"suggestion", aqi <= 50 ? "空气很好，可以外出活动。" : "空气质量可以接受，极少数敏感人群应减少户外活动。"}}},
            {"future", std::move(future)}};
}

// The entry dated from the service city's today: "now" is today's weekday
// and the forecast days are today and the days after it ("M/D" and their
// weekdays), so the first day is always the device's today.
nlohmann::json datedFrom(nlohmann::json entry, std::chrono::system_clock::time_point now) {
    // The entry was passed by value, so these writes leave the stored one as it is.
    if (entry.contains("now") && entry["now"].is_object()) entry["now"]["day"] = chineseWeekday(cityTime(now).weekday);
    if (!entry.contains("future") || !entry["future"].is_array()) return entry;
    // Steps of 24 hours land on successive city dates because China Standard Time has no clock
    // changes: from 15 December the rows get "12/15", "12/16" and so on.
    auto day = now;
    for (auto& forecast : entry["future"]) {
        const CityTime date = cityTime(day);
        if (forecast.is_object()) {
            forecast["date"] = std::to_string(date.month) + "/" + std::to_string(date.day);
            forecast["day"] = chineseWeekday(date.weekday);
        }
        // The day moves on even past a row that is not an object, so later rows keep the date of
        // their position.
        day += std::chrono::hours(24);
    }
    return entry;
}

class Forecasts {
public:
    // The entries of the reply file by code, then every catalogue city
    // without one.
    Forecasts(const nlohmann::json& weather, const nlohmann::json& catalogue, ServiceClock clock)
        : clock_(std::move(clock)) {
        // Rows without a cityid are skipped, and of two rows with the same code the later one
        // stays.
        for (const auto& entry : weather.value("data", nlohmann::json::array())) {
            if (entry.contains("cityid")) entries_[entry["cityid"].get<std::string>()] = entry;
        }
        // value() returns copies, and this reference keeps the last one alive for the loop. A
        // missing "data" or "list" counts as no cities.
        const auto& cities = catalogue.value("data", nlohmann::json::object()).value("list", nlohmann::json::array());
        for (const auto& city : cities) {
            const std::string code = city.value("cityid", "");
            // This must run after the file's entries are in, so that a made-up entry does not take
            // the place of one from the file.
            if (!code.empty() && !entries_.contains(code)) entries_[code] = madeUpEntry(code, city.value("cityname", ""));
        }
    }

    Reply answer(const RecordedRequest& request) const {
        const auto body = nlohmann::json::parse(request.body, nullptr, false);
        // A body that does not parse becomes a discarded value, which is not an object, so it
        // takes this way out too.
        if (!body.is_object() || !body.contains("cityids")) return Reply::passToFiles();
        nlohmann::json data = nlohmann::json::array();
        // The clock is read once, so all cities in a reply share the same today even if midnight
        // passes during the loop.
        const auto now = timeOf(clock_);
        // A "cityids" that is not a string becomes empty text, which yields no codes and so an
        // empty "data" list, not the reply file.
        std::stringstream codes(body["cityids"].is_string() ? body["cityids"].get<std::string>() : std::string());
        // Codes are compared exactly, without trimming spaces, and a code asked twice is answered
        // twice.
        for (std::string code; std::getline(codes, code, ',');) {
            const auto found = entries_.find(code);
            if (found != entries_.end()) data.push_back(datedFrom(found->second, now));
        }
        const nlohmann::json reply{{"errorCode", 0}, {"errorMsg", ""}, {"data", std::move(data)}};
        return Reply::json(scramble(reply.dump(), kWeatherScrambleKey));
    }

    const ServiceClock& clock() const { return clock_; }

private:
    // Keyed by city code and unchanged after construction, which lets handler calls share the map.
    std::map<std::string, nlohmann::json> entries_;
    ServiceClock clock_;
};

// ---- the RSS forecast (host.forecast /forecastrss) ----

constexpr const char* kRssNamespace = "http://forecast.weather.test/ns/rss/1.0";
// Indexed by CityTime's weekday, which counts from Monday as 0.
constexpr std::array<const char*, 7> kRssWeekdays{"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
// Months count from 1, so the lookup subtracts one.
constexpr std::array<const char*, 12> kRssMonths{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
struct RssDay {
    int low;
    int high;
    const char* text;
    const char* code;
};
// The service city's two days, today first.
constexpr std::array<RssDay, 2> kRssDays{{{6, 12, "Sunny", "32"}, {4, 9, "Showers", "11"}}};

// The feed for the service city, 宁波 (its location id is the one the
// reverse geocoder's reply gives), its days dated from the city's today as
// the feed writes dates ("15 Dec 2026", "Tue").
std::string rssForecast(std::chrono::system_clock::time_point now) {
    std::string items;
    for (std::size_t day = 0; day < kRssDays.size(); ++day) {
        const CityTime date = cityTime(now + std::chrono::hours(24 * static_cast<int>(day)));
        const RssDay& forecast = kRssDays[day];
        // On 15 December 2026 the first row has day "Tue", date "15 Dec 2026", low "6" and high
        // "12".
        items += "   <yweather:forecast day=\"" + std::string(kRssWeekdays[static_cast<std::size_t>(date.weekday)]) +
                 "\" date=\"" + std::to_string(date.day) + " " + kRssMonths[static_cast<std::size_t>(date.month - 1)] +
                 " " + std::to_string(date.year) + "\" low=\"" + std::to_string(forecast.low) + "\" high=\"" +
                 std::to_string(forecast.high) + "\" text=\"" + forecast.text + "\" code=\"" + forecast.code + "\"/>\n";
    }
    return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<rss version=\"2.0\" xmlns:yweather=\"") +
           kRssNamespace +
           "\">\n <channel>\n  <title>Weather - Ningbo</title>\n"
           "  <yweather:location city=\"Ningbo\" region=\"Zhejiang\" country=\"China\"/>\n  <item>\n" +
           items + "  </item>\n </channel>\n</rss>\n";
}

}  // namespace

bool WeatherService::install(Server& server, const std::filesystem::path& dataDir, ServiceClock clock) {
    const auto weather = readJsonObject(dataDir / kFolder / "getweather.json");
    const auto catalogue = readJsonObject(dataDir / kFolder / "getcity.json");
    // Both files are checked before any route is registered, so a failure leaves the server as it
    // was.
    if (!weather || !catalogue) return false;
    auto forecasts = std::make_shared<const Forecasts>(*weather, *catalogue, std::move(clock));
    server.handle("host.old", "POST", "/weather/main/getweather",
                  [forecasts](const RecordedRequest& request) { return forecasts->answer(request); });
    // The clock parameter has been moved into Forecasts by now, so the feed has to copy it from
    // there.
    server.handle("host.forecast", "GET", "/forecastrss", [clock = forecasts->clock()](const RecordedRequest&) {
        return Reply::xml(rssForecast(timeOf(clock)));
    });
    return true;
}

}  // namespace backend
