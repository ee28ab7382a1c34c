/*
 * Keeps one table of service roles, each with a fixed default address and an optional replacement.
 * The functions find a role by linear search and hold the same mutex throughout, so a reader never
 * sees a half-written address.
 */
#include "app/utilities/CityServiceHosts.h"

#include <array>
#include <mutex>
#include <utility>

namespace {

struct Entry {
    std::string_view role;
    std::string_view defaultBase;
    std::string current;
};

// Callers must hold tableMutex while they use the returned reference.
std::array<Entry, 4>& entries() {
    static std::array<Entry, 4> table = {{
        {CityServiceHosts::kReverseGeocoder, "http://revgeo.weather.test", {}},
        {CityServiceHosts::kLocationId, "http://woeid.weather.test", {}},
        {CityServiceHosts::kForecast, "http://forecast.weather.test", {}},
        {CityServiceHosts::kWeatherIcon, "http://icons.weather.test", {}},
    }};
    return table;
}

std::mutex& tableMutex() {
    static std::mutex mutex;
    return mutex;
}

}  // namespace

std::string CityServiceHosts::value(std::string_view role) {
    std::lock_guard lock(tableMutex());
    for (const auto& entry : entries()) {
        // An empty replacement means the default, so setValue with an empty text undoes an earlier
        // one. The result is a copy, valid after unlocking.
        if (entry.role == role) return entry.current.empty() ? std::string(entry.defaultBase) : entry.current;
    }
    return {};
}

bool CityServiceHosts::setValue(std::string_view role, std::string base) {
    std::lock_guard lock(tableMutex());
    for (auto& entry : entries()) {
        if (entry.role != role) continue;
        entry.current = std::move(base);
        return true;
    }
    return false;
}

void CityServiceHosts::resetToDefaults() {
    std::lock_guard lock(tableMutex());
    for (auto& entry : entries()) entry.current.clear();
}
