/*
 * Passes location, error and heading events from the shared location services to a delegate, and
 * remembers the latest fix and heading. create() registers the service once; after that its
 * running flag, flipped by start and stop, is what it answers when asked whether it receives
 * locations. Stored values outlast a stop, so userLocation() can be asked at any time.
 */
#include "platform/sdk/map/UserLocationService.h"

#include "platform/sdk/StandInLog.h"

namespace sdk {

std::shared_ptr<UserLocationService> UserLocationService::create() {
    std::shared_ptr<UserLocationService> service(new UserLocationService());
    LocationServices::shared().addReceiver(service);
    return service;
}

void UserLocationService::startUserLocationService() {
    StandInLog::shared().record("map", "startUserLocationService");
    if (running_) return;
    running_ = true;
    // Holds the service alive through the delegate call, which may drop the last other reference
    // to it.
    auto self = shared_from_this();
    if (auto d = delegate()) d->willStartLocatingUser();
    LocationServices::shared().receiverStarted(self);
}

void UserLocationService::stopUserLocationService() {
    StandInLog::shared().record("map", "stopUserLocationService");
    if (!running_) return;
    running_ = false;
    auto self = shared_from_this();
    if (auto d = delegate()) d->didStopLocatingUser();
}

std::shared_ptr<UserLocation> UserLocationService::userLocation() const {
    return std::make_shared<UserLocation>(location_, heading_, running_);
}

void UserLocationService::receiveLocation(const std::shared_ptr<Location>& location) {
    location_ = location;
    auto self = shared_from_this();
    if (auto d = delegate()) d->didUpdateUserLocation(userLocation());
}

void UserLocationService::receiveLocationError(const fnd::Error& error) {
    auto self = shared_from_this();
    if (auto d = delegate()) d->didFailToLocateUserWithError(error);
}

void UserLocationService::receiveHeading(const Heading& heading) {
    heading_ = heading;
    auto self = shared_from_this();
    if (auto d = delegate()) d->didUpdateUserHeading(userLocation());
}

}  // namespace sdk
