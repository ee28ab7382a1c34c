#include "app/location/ServiceCityPlace.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

#include "app/network/ServerSettings.h"
#include "platform/sdk/location/LocationServices.h"
#include "platform/sdk/map/MapGround.h"

namespace {

// The setting as a finite number; nothing for an empty or malformed text.
std::optional<double> settingNumber(std::string_view key) {
    const std::string text = ServerSettings::value(key);
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(text.c_str(), &end);
    if (errno != 0 || *end != '\0' || !std::isfinite(value)) return std::nullopt;
    return value;
}

}  // namespace

void placeDeviceInServiceCity() {
    auto& device = sdk::LocationServices::shared();
    const auto latitude = settingNumber(ServerSettings::kCityDefaultLatitude);
    const auto longitude = settingNumber(ServerSettings::kCityDefaultLongitude);
    if (!device.currentLocation() && latitude && longitude) {
        const sdk::LocationCoordinate2D position{*latitude, *longitude};
        if (sdk::locationCoordinate2DIsValid(position)) device.setCurrentLocation(sdk::Location(position));
    }
    const auto south = settingNumber(ServerSettings::kCityAreaSouth);
    const auto north = settingNumber(ServerSettings::kCityAreaNorth);
    const auto west = settingNumber(ServerSettings::kCityAreaWest);
    const auto east = settingNumber(ServerSettings::kCityAreaEast);
    if (south && north && west && east) sdk::MapGround::setArea(sdk::GroundArea{*south, *north, *west, *east});
}
