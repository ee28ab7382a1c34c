#pragma once

#include <optional>
#include <string>
#include <string_view>

// Where the simulated device and the maps stand in a run of the
// application: the device's position is the service city's default
// position (settings "city.defaultLatitude" and "city.defaultLongitude"),
// so every screen that waits for a fix gets one at once, and the maps lay
// their streets over the service city's area box (settings
// "city.areaSouth/North/West/East"). The application calls it once at
// start-up; tests do not, so their devices keep the fixes they script.
//
// A setting that is not a number leaves that part as it was: no position
// (clients wait for one) or no streets. A position already set on the
// device is kept. Main thread only.

void placeDeviceInServiceCity();

// The device's time zone, in which every date and time of the application
// is shown: the zone the TZ environment variable names when it names one the
// platform knows ("Asia/Tokyo", ":Europe/Paris", a path under a zoneinfo
// folder), else the service city's, China Standard Time (kServiceCityZone).
// `tz` is the variable's value (nothing when it is not set); a value that
// names no known zone is reported on stderr and the city's zone kept.
// Returns the zone's name.
inline constexpr std::string_view kServiceCityZone = "Asia/Shanghai";
std::string placeDeviceInZone(std::optional<std::string_view> tz);
