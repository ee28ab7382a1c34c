#pragma once

// The weather service's records of one city: the current conditions, the air
// quality and the day forecasts, each filled from the reply object by key
// (numbers become their decimal text, null leaves a field unset, other keys
// are ignored), and the page model that holds them.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/network/BaseOfDravinModel.h"
#include "platform/base/Value.h"

class WeatherTodeyModel : public ModelClass<WeatherTodeyModel, BaseOfDravinModel> {
public:
    std::optional<std::string> cityname;
    std::optional<std::string> last_update;
    std::optional<std::string> temperature;
    std::optional<std::string> code;
    std::optional<std::string> wind;
    std::optional<std::string> humidity;
    std::optional<std::string> day;

    static void describeFields(ModelFieldList<WeatherTodeyModel>& f);
};

class WeatherAirModel : public ModelClass<WeatherAirModel, BaseOfDravinModel> {
public:
    std::optional<std::string> aqi;
    std::optional<std::string> pm25;
    std::optional<std::string> pm10;
    std::optional<std::string> so2;
    std::optional<std::string> no2;
    std::optional<std::string> co;
    std::optional<std::string> o3;
    std::optional<std::string> suggestion;

    static void describeFields(ModelFieldList<WeatherAirModel>& f);
};

class WeatherFutureModel : public ModelClass<WeatherFutureModel, BaseOfDravinModel> {
public:
    std::optional<std::string> date;
    std::optional<std::string> day;
    std::optional<std::string> low;
    std::optional<std::string> high;
    std::optional<std::string> code;
    std::optional<std::string> weatherstate;

    static void describeFields(ModelFieldList<WeatherFutureModel>& f);
};

// One city's page: what "/weather/main/getweather/" says of it.
class WeatherMainModel : public base::Object {
public:
    std::shared_ptr<WeatherTodeyModel> nowWeather;
    std::vector<std::shared_ptr<WeatherFutureModel>> futureArray;
    std::shared_ptr<WeatherAirModel> airWeather;
    base::Value cityid;
    base::Value cityname;

    // A page model from one entry of the reply's "data": a "now" or "air"
    // that is not an object gives no record; a null or missing "future" no
    // days.
    static std::shared_ptr<WeatherMainModel> fromEntry(const base::Value& entry);
    // One page model per entry of an accepted reply's "data", in order; an
    // empty list when the reply is missing, refused or has no list.
    static std::vector<std::shared_ptr<WeatherMainModel>> pagesFromReply(const std::optional<base::Value>& reply);

    // The current conditions' city name, or "".
    std::string nowCityName() const;
    // The first day of the forecast, if there is one.
    std::shared_ptr<WeatherFutureModel> today() const;
};

// Whether a reply of the weather and user-record services is accepted: an
// object whose "errorCode" reads "0" (as text or number) and whose
// "errorMsg" is present and reads as the empty text.
bool isAcceptedWeatherReply(const std::optional<base::Value>& reply);
