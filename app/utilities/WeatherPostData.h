#pragma once

// The weather service's four requests on the old API host. Each blocks its
// thread (callers run it on a worker thread of its own) and returns the
// parsed JSON reply, or nothing when no reply came (no connection, a status
// other than 200) or the text is not JSON. One object per request.

#include <memory>
#include <optional>
#include <string_view>

#include "app/requests/NewPublicNetWorkConnectModth.h"
#include "platform/base/Value.h"

class WeatherPostData {
public:
    static constexpr std::string_view kWeatherPath = "/weather/main/getweather/";
    static constexpr std::string_view kHotCityPath = "/weather/main/gethotcity";
    static constexpr std::string_view kAllCityPath = "/weather/main/getcity";
    static constexpr std::string_view kBackgroundImagePath = "/weather/main/getbackgroundimage";

    WeatherPostData() : connection_(std::make_shared<NewPublicNetWorkConnectModth>()) {}

    // {"cityids": codes}, the weather city codes joined by "," in page
    // order; the reply comes scrambled and is read unscrambled.
    std::optional<base::Value> getCityWeatherData(std::string_view cityIds);
    // No body.
    std::optional<base::Value> getWeatherHotCity();
    std::optional<base::Value> getAllWeatherCity();
    std::optional<base::Value> getWeatherBackgroundImage();

private:
    std::optional<base::Value> postWithoutBody(std::string_view path);

    std::shared_ptr<NewPublicNetWorkConnectModth> connection_;
};
