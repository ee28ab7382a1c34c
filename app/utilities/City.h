#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/base/Object.h"
#include "platform/ui/image/Image.h"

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
    // A new code also sets the condition icon's address.
    void setCode(std::optional<std::string> code);

private:
    std::optional<std::string> code_;
};

// The city the device is in: its position, the weather service's location
// id and its names. The shared resource object keeps the current one.
class City : public base::Object {
public:
    struct Coordinate {
        double latitude = 0;
        double longitude = 0;
    };
    enum class QueryStat : std::int32_t { NeverQueried = 0, Running = 1, DoneWithForecast = 2, DoneWithout = 3 };

    // initWithCoor:
    explicit City(Coordinate coord) : coord(coord) {}
    // init: the service city's default position, standing for the default city.
    City();

    Coordinate coord;
    std::optional<std::string> woeID;
    std::optional<std::string> cityName;
    std::optional<std::string> cityNameCN;
    std::shared_ptr<Weather> weather;
    QueryStat queryStat = QueryStat::NeverQueried;
    bool useDefaultInfo = false;

    // The service city's default position.
    static Coordinate defaultCoordinate() { return Coordinate{31.2304, 121.4737}; }
};
