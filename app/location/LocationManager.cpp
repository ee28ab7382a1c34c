/*
 * Turns device fixes into notifications and a stored city record. startLocation() runs the
 * platform manager until a stop, a failure or the time-out ends it. Each fix is kept and posted
 * first; one with a positive longitude then starts a chain of geocoder request, locality, web
 * service call and city file. A newer geocoder request or city call replaces the earlier one, so
 * at most one of each is current. The updating flag guards against a double start, and the fix
 * count decides whether a time-out is reported.
 */
#include "app/location/LocationManager.h"

#include <mutex>
#include <utility>

#include "app/network/ServerSettings.h"
#include "app/storage/DownloadOperation.h"
#include "app/location/LocationError.h"
#include "app/util/Util.h"
#include "platform/base/Format.h"
#include "platform/base/Guard.h"
#include "platform/base/Json.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/PropertyList.h"
#include "platform/runloop/Thread.h"

std::shared_ptr<LocationManager> LocationManager::create() {
    // The object must be owned by a shared_ptr before it can be handed out as a weak delegate, so
    // the set-up is done here and not in the constructor.
    std::shared_ptr<LocationManager> made(new LocationManager());
    made->locationManager_ = sdk::LocationManager::create();
    made->locationManager_->setDistanceFilter(sdk::kDistanceFilterNone);
    made->locationManager_->setDesiredAccuracy(sdk::kLocationAccuracyHundredMeters);
    made->locationManager_->setDelegate(std::weak_ptr<sdk::LocationManagerDelegate>(made));
    return made;
}

std::shared_ptr<LocationManager> LocationManager::defaultManager() {
    return rt::SharedInstance<LocationManager>::get([] { return create(); });
}

// The released instance goes away outside the class lock.
void LocationManager::freeManager() { rt::SharedInstance<LocationManager>::release(); }

std::string LocationManager::geocoderAddress(sdk::LocationCoordinate2D coordinate) {
    // %g keeps six significant digits, so 29.874556, 121.550357 is sent as 29.8746,121.55.
    // Latitude comes first.
    return base::format("%@/geocoder?output=json&location=%g,%g&key=%@",
                        ServerSettings::value(ServerSettings::kMapGeocoderHost), coordinate.latitude,
                        coordinate.longitude, ServerSettings::value(ServerSettings::kMapGeocoderKey));
}

LocationManager::~LocationManager() {
    // The web service call is held weakly, so it is cancelled only if it still exists.
    if (auto operation = cityOperation_.lock()) operation->cancel();
    if (locationManager_) {
        // Clearing the delegate before stopping means that the stop cannot call back into an
        // object being destroyed.
        locationManager_->setDelegate({});
        locationManager_->stopUpdatingLocation();
    }
    if (timer_) timer_->invalidate();
    cancelGeocoder();
}

void LocationManager::startLocation(double seconds) {
    std::lock_guard guard(lock_);
    if (isLocationUpdating_) return;
    // Reset under the same lock that sets the flag. The time-out later reads this count to tell
    // whether this start had a fix.
    locationCount_ = 0;
    isLocationUpdating_ = true;
    locationManager_->startUpdatingLocation();
    // The timer holds this manager weakly: a freed manager has no time-out.
    setTimer(rt::Timer::scheduledTimer(seconds, rt::Repeats::No,
                                       base::guard(weak_from_this(), [](LocationManager& self, rt::Timer&) {
                                           self.locationUpdateTimeOut();
                                       })));
}

void LocationManager::stopLocation() {
    std::lock_guard guard(lock_);
    // Done before the flag is checked, so a leftover timer goes even when updates have already
    // ended.
    setTimer(nullptr);
    if (!isLocationUpdating_) return;
    isLocationUpdating_ = false;
    locationManager_->stopUpdatingLocation();
}

bool LocationManager::isLocationUpdating() const {
    std::lock_guard guard(lock_);
    return isLocationUpdating_;
}

void LocationManager::setTimer(std::shared_ptr<rt::Timer> timer) {
    // The member holds the new timer before the old one is invalidated. Passing null just drops
    // the timer; invalidating one that has already fired is how the time-out clears it.
    auto old = std::exchange(timer_, std::move(timer));
    if (old) old->invalidate();
}

void LocationManager::locationUpdateTimeOut() {
    setTimer(nullptr);
    // Stopping comes before the post, so an observer that hears the time-out finds updates ended
    // and may start again at once.
    stopLocation();
    // Only a start that brought no fix at all reports its time-out.
    if (locationCount_ == 0) postNotificationWith(nullptr, fnd::Error(std::string(kTimeOutErrorDomain), 0));
}

void LocationManager::postNotificationWith(std::shared_ptr<sdk::Location> location, std::optional<fnd::Error> error) {
    base::Dictionary userInfo;
    if (location) userInfo.set(std::string(kLocationKey), base::Value(std::move(location)));
    // The error travels inside an object, as user info entries are values. A note with neither fix
    // nor error has an empty user info.
    if (error) userInfo.set(std::string(kErrorKey), base::Value(std::make_shared<LocationError>(std::move(*error))));
    postNoteWithUserInfo(std::move(userInfo));
}

void LocationManager::postNoteWithUserInfo(base::Dictionary userInfo) {
    // The post keeps this manager alive until it has been delivered.
    auto post = [self = shared_from_this(), userInfo = std::move(userInfo)] {
        fnd::NotificationCenter::defaultCenter().postNotificationName(
            kFindLocationFinishedNotification, base::Value(std::static_pointer_cast<base::Object>(self)),
            base::Value(userInfo));
    };
    // On the main thread the observers run before this call returns; elsewhere the caller goes on
    // before they have run.
    if (rt::isMainThread()) post();
    else rt::performOnMainThread(std::move(post));
}

void LocationManager::didUpdateToLocation(sdk::LocationManager&, const std::shared_ptr<sdk::Location>& newLocation,
                                          const std::shared_ptr<sdk::Location>&) {
    if (!newLocation) return;
    ++locationCount_;
    // Count and position are updated before the post, so an observer that asks the manager sees
    // the fix it is being told about.
    curLocaiton_ = newLocation;
    postNotificationWith(newLocation, std::nullopt);
    // The geocoder covers the eastern hemisphere only.
    if (newLocation->coordinate().longitude > 0) startGeocoder(newLocation->coordinate());
}

void LocationManager::didFailWithError(sdk::LocationManager&, const fnd::Error& error) {
    // The timer goes first, so no time-out is reported after the failure.
    setTimer(nullptr);
    {
        // The lock covers only the stop and is released before the post, so observers do not run
        // under it and may call startLocation().
        std::lock_guard guard(lock_);
        locationManager_->stopUpdatingLocation();
        isLocationUpdating_ = false;
    }
    postNotificationWith(nullptr, error);
}

void LocationManager::startGeocoder(sdk::LocationCoordinate2D coordinate) {
    // The earlier request is cut off from this delegate first; otherwise its late reply could
    // overwrite the newer fix's locality.
    cancelGeocoder();
    request_ = net::HTTPRequest::requestWithURL(net::URL::withString(geocoderAddress(coordinate)));
    request_->setNumberOfTimesToRetryOnTimeout(kGeocoderRetries);
    request_->setDelegate(std::weak_ptr<net::HTTPRequestDelegate>(shared_from_this()));
    request_->startAsynchronous();
}

void LocationManager::cancelGeocoder() {
    if (!request_) return;
    request_->clearDelegatesAndCancel();
    request_.reset();
}

void LocationManager::requestFinished(net::HTTPRequest& request) {
    // Assigned even when empty: a reply without a usable name clears the previous locality and
    // starts no city call.
    curlocality_ = localityFromGeocoderReply(request.responseData());
    if (curlocality_) DownLoadLocationCity(*curlocality_);
}

// A failed lookup leaves the last locality and the city file as they are.
void LocationManager::requestFailed(net::HTTPRequest&) {}

std::optional<std::string> LocationManager::localityFromGeocoderReply(const base::Data& body) {
    auto reply = base::json::parse(body);
    if (!reply) return std::nullopt;
    const std::string* status = reply->findString("status");
    if (!status || *status != "OK") return std::nullopt;
    const base::Dictionary* result = reply->findDictionary("result");
    const base::Dictionary* address = result ? result->findDictionary("addressComponent") : nullptr;
    if (!address) return std::nullopt;
    // The finest name the reply has; an empty name counts as none, as a
    // lookup by it could only find the wrong city.
    for (std::string_view key : {"city", "district", "province"}) {
        const std::string* name = address->findString(key);
        // With an empty "city" and "district" and a "province" of "浙江省", the loop passes the first
        // two and returns the province.
        if (name && !name->empty()) return *name;
    }
    return std::nullopt;
}

void LocationManager::DownLoadLocationCity(const std::string& cityName) {
    // Zero means that no call has been made yet. The index is not reset when a call ends, so this
    // may also name a finished one.
    if (operationIndex_ != 0) DownloadOperation::cancelDownloadByDelegate(this, operationIndex_);
    auto operation =
        WSOperation::operationWithType(kGetCityRequestType, std::weak_ptr<WSOperationDelegate>(shared_from_this()));
    // The service reads the method from a field of its own as well.
    operation->addPostData("method", base::Value("GetCity"));
    operation->addPostData("hint", base::Value(cityName));
    // The index serves to cancel from here, the weak pointer below to cancel from the destructor
    // without keeping the operation alive.
    operationIndex_ = operation->doAsyncConnnect();
    cityOperation_ = operation;
}

void LocationManager::wsopt(WSOperation&, const base::Value& info) {
    const base::Array* list = info.findArray("list");
    if (!list || list->empty()) return;
    // Only the first record counts; further matches in the list are ignored.
    storeCityRecord((*list)[0]);
}

void LocationManager::storeCityRecord(const base::Value& record) {
    auto path = Util::documentFilePath(kCityFileName);
    if (!path) return;
    // A missing or unreadable file starts as an empty dictionary. Otherwise its other entries are
    // carried over, since only the city key is set below.
    base::Dictionary stored = fnd::dictionaryWithContentsOfFile(*path).value_or(base::Dictionary());
    // An equal record ends here, which saves a write for every fix in the same city.
    if (const base::Value* current = stored.find(kCityKey); current && *current == record) return;
    stored.set(std::string(kCityKey), record);
    // A record that cannot be written as a property list leaves the file
    // as it was.
    fnd::writePropertyListToFile(base::Value(std::move(stored)), *path, fnd::Atomically::Yes);
}
