#pragma once

// The base addresses (scheme included, no trailing "/") of the outside
// services the City lookups ask: the web reverse geocoder, the location-id
// service, the forecast feed and its icon server. The defaults name the
// local backend's hosts; start-up or a test may replace them. Safe from any
// thread.

#include <string>
#include <string_view>

class CityServiceHosts {
public:
    static constexpr std::string_view kReverseGeocoder = "host.revGeocodeXml";
    static constexpr std::string_view kLocationId = "host.woeid";
    static constexpr std::string_view kForecast = "host.forecast";
    static constexpr std::string_view kWeatherIcon = "host.weatherIcon";

    // The empty text for an unknown role.
    static std::string value(std::string_view role);
    // False (and nothing changes) for an unknown role.
    static bool setValue(std::string_view role, std::string base);
    static void resetToDefaults();
};
