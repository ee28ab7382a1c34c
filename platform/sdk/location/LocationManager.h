#pragma once

// The system location manager (CLLocationManager) over the simulated device
// of LocationServices. Delegate calls arrive on the main run loop, never
// inside the call that caused them; the delegate is held weakly.

#include <memory>

#include "platform/foundation/Error.h"
#include "platform/sdk/location/Location.h"
#include "platform/sdk/location/LocationServices.h"

namespace sdk {

class LocationManager;

// CLLocationManagerDelegate; every method is optional.
class LocationManagerDelegate {
public:
    virtual ~LocationManagerDelegate() = default;
    // locationManager:didUpdateToLocation:fromLocation: — `oldLocation` is
    // the manager's previous fix, null for the first one.
    virtual void didUpdateToLocation(LocationManager& manager, const std::shared_ptr<Location>& newLocation,
                                     const std::shared_ptr<Location>& oldLocation) {}
    virtual void didFailWithError(LocationManager& manager, const fnd::Error& error) {}
    virtual void didChangeAuthorizationStatus(LocationManager& manager, AuthorizationStatus status) {}
};

class LocationManager : public LocationReceiver, public std::enable_shared_from_this<LocationManager> {
public:
    static std::shared_ptr<LocationManager> create();
    ~LocationManager() override;

    static bool locationServicesEnabled();
    static AuthorizationStatus authorizationStatus();
    // Whether this system has the authorisation requests (system version 8
    // and later; callers ask first, as they ask respondsToSelector:).
    static bool respondsToAuthorizationRequests();

    std::shared_ptr<LocationManagerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<LocationManagerDelegate> delegate) { delegate_ = std::move(delegate); }
    LocationAccuracy desiredAccuracy() const { return desiredAccuracy_; }
    void setDesiredAccuracy(LocationAccuracy accuracy);
    double distanceFilter() const { return distanceFilter_; }
    void setDistanceFilter(double metres) { distanceFilter_ = metres; }

    void startUpdatingLocation();
    void stopUpdatingLocation();
    bool isUpdatingLocation() const { return updating_; }
    // The last fix this manager received.
    std::shared_ptr<Location> location() const { return location_; }

    void requestAlwaysAuthorization();
    void requestWhenInUseAuthorization();

    // LocationReceiver
    bool isReceivingLocations() const override { return updating_; }
    void receiveLocation(const std::shared_ptr<Location>& location) override;
    void receiveLocationError(const fnd::Error& error) override;
    void receiveAuthorizationStatus(AuthorizationStatus status) override;

protected:
    LocationManager() = default;

private:
    std::weak_ptr<LocationManagerDelegate> delegate_;
    LocationAccuracy desiredAccuracy_ = kLocationAccuracyBest;
    double distanceFilter_ = kDistanceFilterNone;
    bool updating_ = false;
    std::shared_ptr<Location> location_;
};

}  // namespace sdk
