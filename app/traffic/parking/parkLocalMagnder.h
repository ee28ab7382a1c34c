#pragma once

// The parking finder's own location manager, apart from the application's
// location service (which keeps "QVBVLOCAL"): every position update is
// written to the user defaults under "QVBVParkLOCAL" as {"Lat", "Lng"},
// texts with six decimals, for the parking main screen to read. The key is
// never removed, so the last position outlives the application.
//
// Making one when location services are off shows an alert: init()'s with
// "帮助", which asks delegatePark to show the help page, initParkDelegate()'s
// with a single dismiss button. From system 8 the manager becomes the
// location manager's delegate at once and asks for authorisation to
// locate at all times; before, it does so only when started.
//
// Main thread only. The delegate, the location manager's delegate and the
// alert's delegate are all held weakly: a manager that has gone hears
// nothing.

#include <memory>
#include <string_view>

#include "app/traffic/parking/ParkLocalHelpDelegate.h"
#include "platform/sdk/location/LocationManager.h"
#include "platform/ui/alerts/AlertView.h"

class parkLocalMagnder : public sdk::LocationManagerDelegate,
                         public ui::AlertViewDelegate,
                         public std::enable_shared_from_this<parkLocalMagnder> {
public:
    static constexpr std::string_view kStoreKey = "QVBVParkLOCAL";
    static constexpr std::string_view kLatitudeKey = "Lat";
    static constexpr std::string_view kLongitudeKey = "Lng";
    static constexpr double kDistanceFilter = 5;
    // The "帮助" button of init()'s alert.
    static constexpr long kHelpButtonIndex = 1;

    // The parking main screen's manager: the location-off alert offers help.
    static std::shared_ptr<parkLocalMagnder> init();
    // The location-off alert only warns.
    static std::shared_ptr<parkLocalMagnder> initParkDelegate();
    ~parkLocalMagnder() override;

    void initLocal();
    void initLocalDelegate();

    // Updates on, this object the location manager's delegate.
    void startParkLocationServices();
    // Updates off, the location manager's delegate cleared.
    void stopParkLocationServices();

    std::shared_ptr<ParkLocalHelpDelegate> delegatePark() const { return delegatePark_.lock(); }
    void setDelegatePark(std::weak_ptr<ParkLocalHelpDelegate> delegate) { delegatePark_ = std::move(delegate); }
    const std::shared_ptr<sdk::LocationManager>& m_locationmanagerPark() const { return m_locationmanagerPark_; }
    void setM_locationmanagerPark(std::shared_ptr<sdk::LocationManager> manager) {
        m_locationmanagerPark_ = std::move(manager);
    }

    // sdk::LocationManagerDelegate
    void didUpdateToLocation(sdk::LocationManager& manager, const std::shared_ptr<sdk::Location>& newLocation,
                             const std::shared_ptr<sdk::Location>& oldLocation) override;
    // A failed fix and a change of authorisation leave the stored position
    // as it is.
    void didFailWithError(sdk::LocationManager&, const fnd::Error&) override {}
    void didChangeAuthorizationStatus(sdk::LocationManager&, sdk::AuthorizationStatus) override {}
    // ui::AlertViewDelegate
    void clickedButtonAtIndex(ui::AlertView& alertView, long index) override;

protected:
    parkLocalMagnder() = default;

private:
    struct AlertText;
    void makeLocationManager(const AlertText& offAlert);

    std::weak_ptr<ParkLocalHelpDelegate> delegatePark_;
    std::shared_ptr<sdk::LocationManager> m_locationmanagerPark_;
};
