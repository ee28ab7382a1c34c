/*
 * Sends the weather service's requests and parses their replies. Each request joins the old host
 * with a path, posts through connection_ and runs the answer through parsedWeatherText. Only the
 * city weather request has a body and a sending method of its own; the other three share
 * postWithoutBody.
 */
#include "app/utilities/WeatherPostData.h"

#include <string>

#include "app/network/ServerSettings.h"
#include "platform/base/Json.h"

namespace {

// The path is appended as it is, so it has to bring its own leading slash.
std::string oldHostAddress(std::string_view path) {
    return ServerSettings::value(ServerSettings::kOldHost) + std::string(path);
}

std::optional<base::Value> parsedWeatherText(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    return base::json::parse(*text);
}

}  // namespace

std::optional<base::Value> WeatherPostData::getCityWeatherData(std::string_view cityIds) {
    base::Dictionary body;
    body.set("cityids", std::string(cityIds));
    return parsedWeatherText(connection_->sendNewWeatherPostRequestWithURL(oldHostAddress(kWeatherPath), body));
}

std::optional<base::Value> WeatherPostData::getWeatherHotCity() { return postWithoutBody(kHotCityPath); }

std::optional<base::Value> WeatherPostData::getAllWeatherCity() { return postWithoutBody(kAllCityPath); }

std::optional<base::Value> WeatherPostData::getWeatherBackgroundImage() {
    return postWithoutBody(kBackgroundImagePath);
}

std::optional<base::Value> WeatherPostData::postWithoutBody(std::string_view path) {
    return parsedWeatherText(connection_->sendNewPublicPostRequestWithURL(oldHostAddress(path)));
}
