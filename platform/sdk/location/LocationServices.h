#pragma once

// The device's simulated location hardware and settings, shared by every
// location client in the process (the system location manager and the map
// SDK's user-location service). Tests drive it: services on or off, the
// authorisation state, the device's position, errors and headings.
//
// Model: the device has a current position (or none yet). A client that
// starts receives that position as its first fix; moving the device
// (deliverLocation) reaches every client running at that moment. With
// services off or access denied, a start fails with kLocationErrorDenied.
// Every delivery is posted to the main run loop and checked again when it
// runs, so a client stopped in between hears nothing. Main thread only.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/foundation/Error.h"
#include "platform/sdk/location/Location.h"

namespace sdk {

// CLAuthorizationStatus; "authorised" of older systems is AuthorizedAlways.
enum class AuthorizationStatus {
    NotDetermined = 0,
    Restricted = 1,
    Denied = 2,
    AuthorizedAlways = 3,
    AuthorizedWhenInUse = 4,
};
bool isAuthorized(AuthorizationStatus status);

// kCLErrorDomain and the codes the clients report.
inline constexpr std::string_view kLocationErrorDomain = "kCLErrorDomain";
inline constexpr std::int64_t kLocationErrorLocationUnknown = 0;
inline constexpr std::int64_t kLocationErrorDenied = 1;
inline constexpr std::int64_t kLocationErrorNetwork = 2;
fnd::Error locationError(std::int64_t code);

// What a location client offers the simulated device.
class LocationReceiver {
public:
    virtual ~LocationReceiver() = default;
    // Whether updates are running now (checked again at delivery).
    virtual bool isReceivingLocations() const = 0;
    virtual void receiveLocation(const std::shared_ptr<Location>& location) = 0;
    virtual void receiveLocationError(const fnd::Error& error) = 0;
    virtual void receiveHeading(const Heading& heading) {}
    virtual void receiveAuthorizationStatus(AuthorizationStatus status) {}
};

class LocationServices {
public:
    static LocationServices& shared();
    // Services on, authorised, no position, no pending answer; clients that
    // still exist stay registered.
    void resetForTesting();

    // --- device settings ---------------------------------------------
    bool servicesEnabled() const { return servicesEnabled_; }
    void setServicesEnabled(bool enabled);
    AuthorizationStatus authorizationStatus() const { return status_; }
    // Changing the state tells every client; becoming authorised gives the
    // running ones the current position, becoming denied fails them.
    void setAuthorizationStatus(AuthorizationStatus status);
    // How the user answers the next authorisation prompt; nothing (the
    // default) grants the kind asked for.
    void setAuthorizationAnswer(std::optional<AuthorizationStatus> answer) { answer_ = answer; }

    // --- the device's position ---------------------------------------
    const std::optional<Location>& currentLocation() const { return current_; }
    // Sets the position clients get when they start, without telling the
    // running ones.
    void setCurrentLocation(std::optional<Location> location) { current_ = std::move(location); }
    // Moves the device: sets the position and delivers it to every running
    // client. Returns how many clients it was posted to.
    std::size_t deliverLocation(const Location& location);
    std::size_t deliverLocation(LocationCoordinate2D coordinate, double horizontalAccuracy = 65);
    // Fails every running client with `error`.
    std::size_t deliverError(const fnd::Error& error);
    std::size_t deliverHeading(const Heading& heading);
    std::size_t runningClientCount() const;

    // --- for the clients ---------------------------------------------
    void addReceiver(std::weak_ptr<LocationReceiver> receiver);
    // A client has just started: it gets the current position, or the
    // denial, asynchronously.
    void receiverStarted(const std::shared_ptr<LocationReceiver>& receiver);
    // A prompt for `asked` (AuthorizedAlways or AuthorizedWhenInUse): only
    // while the state is not determined; the answer applies at once and is
    // reported to the clients asynchronously.
    void requestAuthorization(AuthorizationStatus asked);
    // Whether a start may deliver positions now.
    bool canLocate() const { return servicesEnabled_ && isAuthorized(status_); }

private:
    LocationServices() = default;
    std::vector<std::shared_ptr<LocationReceiver>> liveReceivers();
    static void postLocation(const std::shared_ptr<LocationReceiver>& receiver, const Location& location);
    static void postError(const std::shared_ptr<LocationReceiver>& receiver, const fnd::Error& error);

    bool servicesEnabled_ = true;
    AuthorizationStatus status_ = AuthorizationStatus::AuthorizedAlways;
    std::optional<AuthorizationStatus> answer_;
    std::optional<Location> current_;
    std::vector<std::weak_ptr<LocationReceiver>> receivers_;
};

}  // namespace sdk
