/*
 * Passes fixes, errors and authorisation changes from the shared LocationServices to one delegate,
 * and records starts, stops and accuracy changes in StandInLog. create registers the manager as a
 * receiver; after that updating_ is what isReceivingLocations answers. The receive methods are the
 * way back, and each keeps the manager alive while the delegate runs.
 */
#include "platform/sdk/location/LocationManager.h"

#include "platform/sdk/StandInLog.h"
#include "platform/ui/app/DeviceProfile.h"

namespace sdk {

std::shared_ptr<LocationManager> LocationManager::create() {
    // The constructor is protected, so make_shared cannot reach it. A shared pointer must own the
    // manager before shared_from_this is used.
    std::shared_ptr<LocationManager> manager(new LocationManager());
    LocationServices::shared().addReceiver(manager);
    return manager;
}

LocationManager::~LocationManager() = default;

bool LocationManager::locationServicesEnabled() { return LocationServices::shared().servicesEnabled(); }

AuthorizationStatus LocationManager::authorizationStatus() {
    return LocationServices::shared().authorizationStatus();
}

bool LocationManager::respondsToAuthorizationRequests() {
    return ui::DeviceProfile::current().systemVersionFloat() >= 8.0;
}

void LocationManager::setDesiredAccuracy(LocationAccuracy accuracy) {
    desiredAccuracy_ = accuracy;
    StandInLog::shared().record("location", "desiredAccuracy", accuracy);
}

void LocationManager::startUpdatingLocation() {
    StandInLog::shared().record("location", "startUpdatingLocation",
                                base::Dictionary{{"desiredAccuracy", desiredAccuracy_},
                                                 {"distanceFilter", distanceFilter_}});
    // A second start while running only goes on; the platform does not
    // deliver the first fix again.
    if (updating_) return;
    // Set before the services are told, so isReceivingLocations is already true if they ask during
    // the call.
    updating_ = true;
    LocationServices::shared().receiverStarted(shared_from_this());
}

void LocationManager::stopUpdatingLocation() {
    StandInLog::shared().record("location", "stopUpdatingLocation");
    // Only the flag changes here; location() keeps the last fix, and the next start tells the
    // services again.
    updating_ = false;
}

void LocationManager::requestAlwaysAuthorization() {
    LocationServices::shared().requestAuthorization(AuthorizationStatus::AuthorizedAlways);
}

void LocationManager::requestWhenInUseAuthorization() {
    LocationServices::shared().requestAuthorization(AuthorizationStatus::AuthorizedWhenInUse);
}

void LocationManager::receiveLocation(const std::shared_ptr<Location>& location) {
    auto previous = location_;
    // Stored before the delegate is called, so location() already gives the new fix there, and
    // stored even when there is no delegate.
    location_ = location;
    // Held for the call: a delegate may drop its manager from the callback.
    auto self = shared_from_this();
    if (auto d = delegate()) d->didUpdateToLocation(*this, location, previous);
}

void LocationManager::receiveLocationError(const fnd::Error& error) {
    auto self = shared_from_this();
    if (auto d = delegate()) d->didFailWithError(*this, error);
}

void LocationManager::receiveAuthorizationStatus(AuthorizationStatus status) {
    auto self = shared_from_this();
    if (auto d = delegate()) d->didChangeAuthorizationStatus(*this, status);
}

}  // namespace sdk
