#pragma once

// One fresh position per start from the map SDK's user-location service:
// the first fix whose latitude and longitude are both at least 1 is stored
// in the user defaults under "QVBVLOCAL" ({"Lat", "Lng"} as texts with ten
// decimals), announced with "baiduLocationNote" (no object, the user
// location under "key"), and then updates stop until the next start.
// Fixes below 1 and failures to locate are ignored; updates go on.
//
// When location services are off, making one shows an alert: init()'s with
// a help button that asks the delegate to open the help screen,
// initDelegate()'s with a single dismiss button.
//
// Main thread only. The service, the alert and the help delegate all hold
// or are held weakly, so a manager that has gone hears nothing.

#include <memory>
#include <string_view>

#include "platform/sdk/map/UserLocationService.h"
#include "platform/ui/alerts/AlertView.h"

class LocalHelpDelegate {
public:
    virtual ~LocalHelpDelegate() = default;
    // Opens the screen that explains how to allow location access.
    virtual void pushHelpController() = 0;
};

class QvbvLocalMagnder : public sdk::UserLocationServiceDelegate,
                         public ui::AlertViewDelegate,
                         public std::enable_shared_from_this<QvbvLocalMagnder> {
public:
    static constexpr std::string_view kStoreKey = "QVBVLOCAL";
    static constexpr std::string_view kLatitudeKey = "Lat";
    static constexpr std::string_view kLongitudeKey = "Lng";
    static constexpr std::string_view kNotification = "baiduLocationNote";
    static constexpr std::string_view kNotificationUserLocationKey = "key";
    // The help button of init()'s alert.
    static constexpr long kHelpButtonIndex = 1;

    // For the screens: the location-off alert offers help.
    static std::shared_ptr<QvbvLocalMagnder> init();
    // For the application at start-up: the location-off alert only warns.
    static std::shared_ptr<QvbvLocalMagnder> initDelegate();
    ~QvbvLocalMagnder() override;

    // Make the service (this object its delegate) and show the alert that
    // fits when location services are off.
    void initLocal();
    void initLocalDelegate();

    void startLocationServices();
    void stopLocationServices();

    std::shared_ptr<LocalHelpDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<LocalHelpDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::shared_ptr<sdk::UserLocationService>& locService() const { return locService_; }
    void set_locService(std::shared_ptr<sdk::UserLocationService> service) { locService_ = std::move(service); }

    // sdk::UserLocationServiceDelegate
    void didUpdateUserLocation(const std::shared_ptr<sdk::UserLocation>& userLocation) override;
    void didFailToLocateUserWithError(const fnd::Error& error) override {}
    // ui::AlertViewDelegate
    void clickedButtonAtIndex(ui::AlertView& alertView, long index) override;

protected:
    QvbvLocalMagnder() = default;

private:
    struct AlertText;
    void makeService(const AlertText& offAlert);
    static bool locationIsOff();

    std::weak_ptr<LocalHelpDelegate> delegate_;
    std::shared_ptr<sdk::UserLocationService> locService_;
};
