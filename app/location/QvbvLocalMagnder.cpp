/*
 * Gets one usable position from the map SDK, stores it in the user defaults, posts it and stops.
 * Both factories make the service through makeService() and differ only in the alert shown when
 * location is off. startLocationServices() attaches this object as delegate, and stopping detaches
 * it, so fixes arrive only between the two.
 */
#include "app/location/QvbvLocalMagnder.h"

#include <optional>
#include <string>
#include <vector>

#include "platform/base/Format.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/sdk/location/LocationManager.h"
#include "platform/ui/app/DeviceProfile.h"

// The wording of one location-off alert. An empty list of other buttons leaves only the cancel
// button.
struct QvbvLocalMagnder::AlertText {
    const char* title;
    const char* message;
    const char* cancelButton;
    std::vector<std::string> otherButtons;
};

std::shared_ptr<QvbvLocalMagnder> QvbvLocalMagnder::init() {
    // Owned by a shared_ptr before the set-up runs, because makeService() hands out
    // weak_from_this(), which would be empty in the constructor.
    std::shared_ptr<QvbvLocalMagnder> made(new QvbvLocalMagnder());
    made->initLocal();
    return made;
}

std::shared_ptr<QvbvLocalMagnder> QvbvLocalMagnder::initDelegate() {
    std::shared_ptr<QvbvLocalMagnder> made(new QvbvLocalMagnder());
    made->initLocalDelegate();
    return made;
}

QvbvLocalMagnder::~QvbvLocalMagnder() {
    if (locService_) locService_->setDelegate({});
}

void QvbvLocalMagnder::initLocal() {
    makeService({"定位未开启", "请在“设置->定位服务”中确认“定位”和“QuviMarsk”是否为开启状态", "确定", {"帮助"}});
}

void QvbvLocalMagnder::initLocalDelegate() {
    makeService({"警告", "定位服务未开启，无法定位你的当前位置", "我知道了", {}});
}

bool QvbvLocalMagnder::locationIsOff() {
    // Systems up to version 4 could not tell whether services were off.
    return ui::DeviceProfile::current().systemVersionFloat() > 4 && !sdk::LocationManager::locationServicesEnabled();
}

void QvbvLocalMagnder::makeService(const AlertText& offAlert) {
    locService_ = sdk::UserLocationService::create();
    locService_->setDelegate(weak_from_this());
    // The service is made even when location is off, so a later start has one to work with.
    if (!locationIsOff()) return;
    ui::AlertView::create(std::string(offAlert.title), std::string(offAlert.message), weak_from_this(),
                          std::string(offAlert.cancelButton), offAlert.otherButtons)
        ->show();
}

void QvbvLocalMagnder::clickedButtonAtIndex(ui::AlertView&, long index) {
    if (index != kHelpButtonIndex) return;
    // Looked up at the click, not when the alert is made, so a delegate set after init() has
    // returned still gets the call.
    if (auto helper = delegate()) helper->pushHelpController();
}

void QvbvLocalMagnder::startLocationServices() {
    // Needed on each start, because stopping clears the delegate.
    locService_->setDelegate(weak_from_this());
    locService_->startUserLocationService();
}

void QvbvLocalMagnder::stopLocationServices() {
    locService_->stopUserLocationService();
    locService_->setDelegate({});
}

void QvbvLocalMagnder::didUpdateUserLocation(const std::shared_ptr<sdk::UserLocation>& userLocation) {
    if (!userLocation || !userLocation->location()) return;
    const sdk::LocationCoordinate2D coordinate = userLocation->location()->coordinate();
    // Positions near (0, 0) are what the service reports before it has a
    // real fix; wait for the next one.
    if (coordinate.latitude < 1 || coordinate.longitude < 1) return;

    auto defaults = fnd::UserDefaults::standardUserDefaults();
    // Both numbers are stored as text, so latitude 29.874556 becomes "29.8745560000".
    defaults->setObject(base::Value(base::Dictionary{{std::string(kLatitudeKey), base::format("%.10f", coordinate.latitude)},
                                                     {std::string(kLongitudeKey), base::format("%.10f", coordinate.longitude)}}),
                        kStoreKey);
    // Written out before the post, so observers can already read the new position from the
    // defaults.
    defaults->synchronize();

    // Held for the post: an observer may let this manager go.
    auto self = shared_from_this();
    fnd::NotificationCenter::defaultCenter().postNotificationName(
        kNotification, base::Value(),
        base::Value(base::Dictionary{{std::string(kNotificationUserLocationKey), base::Value(userLocation)}}));
    // Last, as this detaches the delegate: one start gives one announced position.
    stopLocationServices();
}
