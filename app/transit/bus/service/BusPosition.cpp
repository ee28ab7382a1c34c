/*
 * Chooses the coordinates that go out with bus requests, from the stored fix or the city's
 * configured default, and tells whether location may be used; the two functions share no state, so
 * a position comes back even when access is denied.
 */
#include "app/transit/bus/service/BusPosition.h"

#include "app/location/QvbvLocalMagnder.h"
#include "app/network/ServerSettings.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/sdk/location/LocationManager.h"

BusPosition BusPosition::storedOrDefault() {
    auto stored = fnd::UserDefaults::standardUserDefaults()->dictionaryForKey(QvbvLocalMagnder::kStoreKey);
    if (stored) {
        return BusPosition{stored->get(QvbvLocalMagnder::kLatitudeKey).description(),
                           stored->get(QvbvLocalMagnder::kLongitudeKey).description()};
    }
    return BusPosition{ServerSettings::value(ServerSettings::kCityDefaultLatitude),
                       ServerSettings::value(ServerSettings::kCityDefaultLongitude)};
}

// Denied is the one status that refuses, so true does not prove that access was granted.
bool busLocationAllowed() {
    return sdk::LocationManager::locationServicesEnabled() &&
           sdk::LocationManager::authorizationStatus() != sdk::AuthorizationStatus::Denied;
}
