#pragma once

// The map SDK's user-location service: start and stop own-position updates,
// each reported to a weakly held delegate on the main run loop with a fresh
// UserLocation. It reads the same simulated device as LocationManager, so a
// test that moves the device reaches both.

#include <memory>

#include "platform/foundation/Error.h"
#include "platform/sdk/location/LocationServices.h"
#include "platform/sdk/map/UserLocation.h"

namespace sdk {

class UserLocationServiceDelegate {
public:
    virtual ~UserLocationServiceDelegate() = default;
    virtual void willStartLocatingUser() {}
    virtual void didStopLocatingUser() {}
    virtual void didUpdateUserLocation(const std::shared_ptr<UserLocation>& userLocation) {}
    virtual void didUpdateUserHeading(const std::shared_ptr<UserLocation>& userLocation) {}
    // Updates go on after a failure, as on the device.
    virtual void didFailToLocateUserWithError(const fnd::Error& error) {}
};

class UserLocationService : public LocationReceiver, public std::enable_shared_from_this<UserLocationService> {
public:
    static std::shared_ptr<UserLocationService> create();

    std::shared_ptr<UserLocationServiceDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<UserLocationServiceDelegate> delegate) { delegate_ = std::move(delegate); }

    void startUserLocationService();
    void stopUserLocationService();
    bool isRunning() const { return running_; }
    // The last own position, with an empty location before the first fix.
    std::shared_ptr<UserLocation> userLocation() const;

    // LocationReceiver
    bool isReceivingLocations() const override { return running_; }
    void receiveLocation(const std::shared_ptr<Location>& location) override;
    void receiveLocationError(const fnd::Error& error) override;
    void receiveHeading(const Heading& heading) override;

protected:
    UserLocationService() = default;

private:
    std::weak_ptr<UserLocationServiceDelegate> delegate_;
    bool running_ = false;
    std::shared_ptr<Location> location_;
    std::optional<Heading> heading_;
};

}  // namespace sdk
