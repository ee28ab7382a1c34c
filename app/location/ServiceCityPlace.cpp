/*
 * Sets up the device's surroundings from settings and the environment. One function picks the time
 * zone, the other reads the city's position and area box as numbers and applies each only when it
 * is complete. Text that does not parse is treated as absent, so a bad setting changes nothing.
 */
#include "app/location/ServiceCityPlace.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "app/network/ServerSettings.h"
#include "platform/sdk/location/LocationServices.h"
#include "platform/foundation/TimeZone.h"
#include "platform/sdk/map/MapGround.h"

namespace {

// The setting as a finite number; nothing for an empty or malformed text.
std::optional<double> settingNumber(std::string_view key) {
    const std::string text = ServerSettings::value(key);
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    // strtod() sets errno on a range error but does not clear it, so an old value would look like
    // a failure.
    errno = 0;
    const double value = std::strtod(text.c_str(), &end);
    // "29.8x" stops at the x and is refused, "1e999" fails through errno, and "nan" or "inf" parse
    // but are not finite.
    if (errno != 0 || *end != '\0' || !std::isfinite(value)) return std::nullopt;
    return value;
}

// The zone name in a TZ value: without the C library's leading ":", and
// the part after "zoneinfo/" of a path to a zone file.
std::string zoneNameOf(std::string_view tz) {
    // ":Europe/Paris" becomes "Europe/Paris", and "/usr/share/zoneinfo/Asia/Tokyo" becomes
    // "Asia/Tokyo". A plain name passes unchanged.
    if (!tz.empty() && tz.front() == ':') tz.remove_prefix(1);
    constexpr std::string_view kZoneFolder = "zoneinfo/";
    if (const auto folder = tz.rfind(kZoneFolder); folder != std::string_view::npos) {
        tz.remove_prefix(folder + kZoneFolder.size());
    }
    return std::string(tz);
}

}  // namespace

std::string placeDeviceInZone(std::optional<std::string_view> tz) {
    // The city's zone is the starting choice and gives way only to a named zone that is found.
    auto zone = fnd::TimeZone::timeZoneWithName(kServiceCityZone);
    if (tz && !tz->empty()) {
        if (auto named = fnd::TimeZone::timeZoneWithName(zoneNameOf(*tz))) {
            zone = named;
        } else {
            // A string_view need not end in a null character, so the lengths are passed along.
            std::fprintf(stderr, "quvimarsk: TZ=%.*s names no time zone; the device keeps %.*s\n",
                         static_cast<int>(tz->size()), tz->data(), static_cast<int>(kServiceCityZone.size()),
                         kServiceCityZone.data());
        }
    }
    if (zone) fnd::TimeZone::setSystemTimeZone(*zone);
    // Read back from the system, so the name is that of the zone in force even when none was set
    // above.
    return fnd::TimeZone::systemTimeZone().name();
}

void placeDeviceInServiceCity() {
    auto& device = sdk::LocationServices::shared();
    const auto latitude = settingNumber(ServerSettings::kCityDefaultLatitude);
    const auto longitude = settingNumber(ServerSettings::kCityDefaultLongitude);
    // Both coordinates are needed; one alone sets no position.
    if (!device.currentLocation() && latitude && longitude) {
        const sdk::LocationCoordinate2D position{*latitude, *longitude};
        if (sdk::locationCoordinate2DIsValid(position)) device.setCurrentLocation(sdk::Location(position));
    }
    const auto south = settingNumber(ServerSettings::kCityAreaSouth);
    const auto north = settingNumber(ServerSettings::kCityAreaNorth);
    const auto west = settingNumber(ServerSettings::kCityAreaWest);
    const auto east = settingNumber(ServerSettings::kCityAreaEast);
    // The box needs all four edges; with one missing the area stays as it was.
    if (south && north && west && east) sdk::MapGround::setArea(sdk::GroundArea{*south, *north, *west, *east});
}
