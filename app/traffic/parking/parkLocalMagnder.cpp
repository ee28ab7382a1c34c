/*
 * Keeps the parking finder's position in the user defaults, and warns the user when location
 * services are off. Both factories end in makeLocationManager(), which creates the location
 * manager, shows the caller's alert wording if needed and asks for authorisation on newer systems.
 * Between start and stop, updates arrive at didUpdateToLocation(), which overwrites a single
 * stored entry.
 */
#include "app/traffic/parking/parkLocalMagnder.h"

#include <string>
#include <vector>

#include "platform/base/Format.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/app/DeviceProfile.h"

struct parkLocalMagnder::AlertText {
    const char* title;
    const char* message;
    const char* cancelButton;
    std::vector<std::string> otherButtons;
};

std::shared_ptr<parkLocalMagnder> parkLocalMagnder::init() {
    // Set up in a second step because weak_from_this() is empty until a shared_ptr owns the
    // object; called from the constructor, it would give the alert and the location manager a
    // delegate that is never there.
    std::shared_ptr<parkLocalMagnder> made(new parkLocalMagnder());
    made->initLocal();
    return made;
}

std::shared_ptr<parkLocalMagnder> parkLocalMagnder::initParkDelegate() {
    std::shared_ptr<parkLocalMagnder> made(new parkLocalMagnder());
    made->initLocalDelegate();
    return made;
}

parkLocalMagnder::~parkLocalMagnder() {
    // The location manager is shared through its accessor and may outlive this object. The setter
    // can also leave it null, hence the test.
    if (m_locationmanagerPark_) m_locationmanagerPark_->setDelegate({});
}

void parkLocalMagnder::initLocal() {
    makeLocationManager({"定位未开启", "请在“设置->定位服务”中确认“定位”和“Tarvikor”是否为开启状态", "确定", {"帮助"}});
}

void parkLocalMagnder::initLocalDelegate() {
    makeLocationManager({"警告", "定位服务未开启，无法定位你的当前位置", "我知道了", {}});
}

void parkLocalMagnder::makeLocationManager(const AlertText& offAlert) {
    m_locationmanagerPark_ = sdk::LocationManager::create();
    m_locationmanagerPark_->setDesiredAccuracy(sdk::kLocationAccuracyBestForNavigation);
    m_locationmanagerPark_->setDistanceFilter(kDistanceFilter);
    const double systemVersion = ui::DeviceProfile::current().systemVersionFloat();
    // Systems up to version 4 could not tell whether services were off.
    if (systemVersion > 4 && !sdk::LocationManager::locationServicesEnabled()) {
        ui::AlertView::create(std::string(offAlert.title), std::string(offAlert.message), weak_from_this(),
                              std::string(offAlert.cancelButton), offAlert.otherButtons)
            ->show();
    }
    // From system 8 locating needs the user's leave, asked for up front.
    if (systemVersion > 7.9) {
        m_locationmanagerPark_->setDelegate(weak_from_this());
        m_locationmanagerPark_->requestAlwaysAuthorization();
    }
}

void parkLocalMagnder::clickedButtonAtIndex(ui::AlertView&, long index) {
    if (index != kHelpButtonIndex) return;
    // The lock holds the delegate alive through the call; if it is gone or was never set, the
    // press does nothing.
    if (auto helper = delegatePark()) helper->pushParkHelpController();
}

void parkLocalMagnder::startParkLocationServices() {
    // The delegate goes in before updates start, so the first position has a receiver; stopping
    // undoes the two in reverse.
    m_locationmanagerPark_->setDelegate(weak_from_this());
    m_locationmanagerPark_->startUpdatingLocation();
}

void parkLocalMagnder::stopParkLocationServices() {
    m_locationmanagerPark_->stopUpdatingLocation();
    m_locationmanagerPark_->setDelegate({});
}

void parkLocalMagnder::didUpdateToLocation(sdk::LocationManager&, const std::shared_ptr<sdk::Location>& newLocation,
                                           const std::shared_ptr<sdk::Location>&) {
    if (!newLocation) return;
    // Every fix is kept as it comes: the main screen reads the newest.
    const sdk::LocationCoordinate2D coordinate = newLocation->coordinate();
    auto defaults = fnd::UserDefaults::standardUserDefaults();
    // Both coordinates go in as one value under one key, so a reader never pairs the latitude of
    // one fix with the longitude of another. A latitude of 39.9 is stored as "39.900000".
    defaults->setObject(base::Value(base::Dictionary{{std::string(kLatitudeKey), base::format("%.6f", coordinate.latitude)},
                                                     {std::string(kLongitudeKey), base::format("%.6f", coordinate.longitude)}}),
                        kStoreKey);
    defaults->synchronize();
}
