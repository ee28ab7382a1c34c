/*
 * Holds the simulated device's settings and last position, and turns changes to them into posts
 * for the clients. Clients are kept as weak pointers; a broadcast walks the living ones that
 * liveReceivers returns and queues its posts on the main loop, so no client code for a delivery
 * runs inside the call that caused it. A start, a newly granted permission and a move all end in
 * postLocation, refusals in postError. A client must have gone through addReceiver before
 * broadcasts can reach it, while receiverStarted posts straight to the client it is handed.
 */
#include "platform/sdk/location/LocationServices.h"

#include <algorithm>

#include "platform/base/Guard.h"
#include "platform/runloop/Clock.h"
#include "platform/runloop/RunLoop.h"
#include "platform/sdk/StandInLog.h"

namespace sdk {

namespace {

const char* statusName(AuthorizationStatus status) {
    switch (status) {
        case AuthorizationStatus::NotDetermined: return "notDetermined";
        case AuthorizationStatus::Restricted: return "restricted";
        case AuthorizationStatus::Denied: return "denied";
        case AuthorizationStatus::AuthorizedAlways: return "authorizedAlways";
        case AuthorizationStatus::AuthorizedWhenInUse: return "authorizedWhenInUse";
    }
    // Reached only by a value outside the enum, such as one cast from an integer.
    return "unknown";
}

base::Value coordinateDetails(LocationCoordinate2D c) {
    return base::Dictionary{{"latitude", c.latitude}, {"longitude", c.longitude}};
}

}  // namespace

bool isAuthorized(AuthorizationStatus status) {
    return status == AuthorizationStatus::AuthorizedAlways || status == AuthorizationStatus::AuthorizedWhenInUse;
}

fnd::Error locationError(std::int64_t code) { return fnd::Error(std::string(kLocationErrorDomain), code); }

LocationServices& LocationServices::shared() {
    static LocationServices services;
    return services;
}

void LocationServices::resetForTesting() {
    // Clients that still exist stay known: they are objects of the process,
    // not settings of the device.
    auto receivers = std::move(receivers_);
    *this = LocationServices();
    // The assignment above leaves an empty list behind, which is why the clients are moved out
    // before it and put back here.
    receivers_ = std::move(receivers);
}

// Running clients get no post from this; the new value counts through canLocate at the next start,
// delivery or change of authorisation.
void LocationServices::setServicesEnabled(bool enabled) {
    servicesEnabled_ = enabled;
    StandInLog::shared().record("location", "servicesEnabled", enabled);
}

void LocationServices::setAuthorizationStatus(AuthorizationStatus status) {
    if (status == status_) return;
    // Taken before status_ changes, so that a move between the two authorised states, such as
    // AuthorizedAlways to AuthorizedWhenInUse, does not send the position a second time.
    const bool wasAuthorized = canLocate();
    status_ = status;
    StandInLog::shared().record("location", "authorizationStatus", statusName(status));
    for (const auto& receiver : liveReceivers()) {
        std::weak_ptr<LocationReceiver> weak = receiver;
        // The new state goes to stopped clients as well; only the position or the denial below is
        // limited to running ones.
        rt::postToMainLoop(base::guard(
            weak, [status](LocationReceiver& strong) { strong.receiveAuthorizationStatus(status); }));
        if (!receiver->isReceivingLocations()) continue;
        // A client that was waiting for permission now gets its answer.
        if (!wasAuthorized && canLocate() && current_) {
            postLocation(receiver, *current_);
        } else if (status == AuthorizationStatus::Denied || status == AuthorizationStatus::Restricted) {
            postError(receiver, locationError(kLocationErrorDenied));
        }
    }
}

std::size_t LocationServices::deliverLocation(LocationCoordinate2D coordinate, double horizontalAccuracy) {
    return deliverLocation(Location(coordinate, horizontalAccuracy, rt::now()));
}

std::size_t LocationServices::deliverLocation(const Location& location) {
    // Stored before the permission check, so a position set while access is denied returns 0 here
    // but is still there to be posted once access is granted.
    current_ = location;
    StandInLog::shared().record("location", "deliverLocation", coordinateDetails(location.coordinate()));
    if (!canLocate()) return 0;
    std::size_t reached = 0;
    for (const auto& receiver : liveReceivers()) {
        if (!receiver->isReceivingLocations()) continue;
        postLocation(receiver, location);
        ++reached;
    }
    return reached;
}

std::size_t LocationServices::deliverError(const fnd::Error& error) {
    StandInLog::shared().record("location", "deliverError",
                                base::Dictionary{{"domain", error.domain}, {"code", error.code}});
    std::size_t reached = 0;
    for (const auto& receiver : liveReceivers()) {
        if (!receiver->isReceivingLocations()) continue;
        postError(receiver, error);
        ++reached;
    }
    return reached;
}

// Unlike a position, a heading is not kept: a client that starts later does not receive it.
std::size_t LocationServices::deliverHeading(const Heading& heading) {
    if (!canLocate()) return 0;
    std::size_t reached = 0;
    for (const auto& receiver : liveReceivers()) {
        if (!receiver->isReceivingLocations()) continue;
        std::weak_ptr<LocationReceiver> weak = receiver;
        rt::postToMainLoop(base::guard(weak, [heading](LocationReceiver& strong) {
            if (strong.isReceivingLocations()) strong.receiveHeading(heading);
        }));
        ++reached;
    }
    return reached;
}

// Being const it cannot prune the list as liveReceivers does, so expired entries are skipped by
// the failed lock.
std::size_t LocationServices::runningClientCount() const {
    std::size_t count = 0;
    for (const auto& weak : receivers_) {
        if (auto strong = weak.lock(); strong && strong->isReceivingLocations()) ++count;
    }
    return count;
}

// Add a client once: a second entry would double its posts and its count. There is no call to
// remove one, as expired entries go at the next liveReceivers.
void LocationServices::addReceiver(std::weak_ptr<LocationReceiver> receiver) {
    receivers_.push_back(std::move(receiver));
}

// Both posts check isReceivingLocations when they run, so the client must report itself running by
// then. If access is granted but there is no position yet, nothing is posted and the first fix
// comes with the next deliverLocation.
void LocationServices::receiverStarted(const std::shared_ptr<LocationReceiver>& receiver) {
    if (!servicesEnabled_ || status_ == AuthorizationStatus::Denied || status_ == AuthorizationStatus::Restricted) {
        postError(receiver, locationError(kLocationErrorDenied));
        return;
    }
    // Not determined: the client waits until the user answers.
    if (canLocate() && current_) postLocation(receiver, *current_);
}

void LocationServices::requestAuthorization(AuthorizationStatus asked) {
    StandInLog::shared().record("location", "authorizationPrompt", statusName(asked));
    if (status_ != AuthorizationStatus::NotDetermined) return;
    // With no answer set, asking for AuthorizedWhenInUse grants just that; with Denied set, the
    // same prompt denies. The answer is not used up and stays until it is set again or reset.
    setAuthorizationStatus(answer_.value_or(asked));
}

// The strong pointers keep the clients alive while the caller loops, and the loop stays valid if
// receivers_ changes meanwhile.
std::vector<std::shared_ptr<LocationReceiver>> LocationServices::liveReceivers() {
    std::erase_if(receivers_, [](const std::weak_ptr<LocationReceiver>& w) { return w.expired(); });
    std::vector<std::shared_ptr<LocationReceiver>> result;
    for (const auto& weak : receivers_) {
        if (auto strong = weak.lock()) result.push_back(std::move(strong));
    }
    return result;
}

// The post holds the client weakly, so a queued delivery does not prolong its life, and holds its
// own copy of the location, so a later move does not alter a fix already queued. Each client gets
// a separate Location object.
void LocationServices::postLocation(const std::shared_ptr<LocationReceiver>& receiver, const Location& location) {
    std::weak_ptr<LocationReceiver> weak = receiver;
    rt::postToMainLoop(base::guard(weak, [location](LocationReceiver& strong) {
        if (strong.isReceivingLocations()) strong.receiveLocation(std::make_shared<Location>(location));
    }));
}

void LocationServices::postError(const std::shared_ptr<LocationReceiver>& receiver, const fnd::Error& error) {
    std::weak_ptr<LocationReceiver> weak = receiver;
    rt::postToMainLoop(base::guard(weak, [error](LocationReceiver& strong) {
        if (strong.isReceivingLocations()) strong.receiveLocationError(error);
    }));
}

}  // namespace sdk
