#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <mutex>
#include <string_view>

#include "platform/base/Object.h"
#include "platform/ui/image/Image.h"

class DataBase;

// Today's forecast of a city.
class Weather : public base::Object {
public:
    std::optional<std::string> city;
    std::optional<std::string> high;
    std::optional<std::string> low;
    std::optional<std::string> date;
    std::optional<std::string> imageSrc;
    ui::ImagePtr image;

    const std::optional<std::string>& code() const { return code_; }
    // A new code also sets the condition icon's address on the icon server.
    void setCode(std::optional<std::string> code);
    // The Chinese text of the condition code (0 to 47); nothing for any
    // other value. An empty or non-numeric code reads as 0.
    std::optional<std::string> codeCNDescription() const;

private:
    std::optional<std::string> code_;
};

// The city the device is in: its position, the weather service's location
// id and its names. The shared resource object keeps the current one.
//
// The three lookups (locality name, location id, forecast) send their
// request synchronously, so callers run them off the main thread; each
// gives nothing on a missing body, an unexpected reply or an unreachable
// service. queryWeather runs all of them on a detached thread and announces
// the end with "CityDidQueriedWeathInfo" on the main thread. Hosts come
// from ServerSettings. Made through std::make_shared (the query keeps
// the city alive while it runs).
class City : public base::Object, public std::enable_shared_from_this<City> {
public:
    static constexpr std::string_view kQueriedWeatherNotification = "CityDidQueriedWeathInfo";
    // The default city's location id and Chinese name.
    static constexpr std::string_view kDefaultWoeID = "2151849";
    static constexpr std::string_view kDefaultCityNameCN = "Ostrel";
    // The namespace the forecast feed declares for its weather elements.
    static constexpr std::string_view kWeatherNamespace = "http://forecast.weather.test/ns/rss/1.0";

    struct Coordinate {
        double latitude = 0;
        double longitude = 0;
    };
    enum class QueryStat : std::int32_t { NeverQueried = 0, Running = 1, DoneWithForecast = 2, DoneWithout = 3 };

    // initWithCoor: the city at a position, not the default one.
    static std::shared_ptr<City> initWithCoor(Coordinate coord) { return std::make_shared<City>(coord); }
    // init: initWithCoor with the service city's default position, then
    // marked as standing for the default city.
    static std::shared_ptr<City> init();
    explicit City(Coordinate coord) : coord(coord) {}

    Coordinate coord;
    std::optional<std::string> woeID;
    std::optional<std::string> cityName;
    std::optional<std::string> cityNameCN;
    std::shared_ptr<Weather> weather;
    QueryStat queryStat = QueryStat::NeverQueried;
    bool useDefaultInfo = false;

    // The service city's default position: the settings
    // "city.defaultLatitude" and "city.defaultLongitude".
    static Coordinate defaultCoordinate();

    std::optional<std::string> getCNCityNameByCoord(Coordinate at) const;
    std::optional<std::string> getCityWoeIDByCoord(Coordinate at) const;
    // Today's forecast; its icon comes from the database ("Weather-<code>")
    // or is downloaded and stored there.
    std::shared_ptr<Weather> getWeatherByWoeID(const std::optional<std::string>& woeID, DataBase* db) const;

    // Starts a query on a detached thread unless one runs, or a forecast is
    // there and force is false.
    void queryWeather(bool force);
    void queryWork();
    void queryFinished();

private:
    std::mutex queryMutex_;
};
