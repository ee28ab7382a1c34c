#pragma once

// The shared device-location service. It runs the platform location manager
// with a time-out, announces every fix, failure and time-out through one
// notification, "LocationManagerFindLocationFinished" (object: this manager),
// and for each fix east of the prime meridian asks the map service's web
// geocoder for the city name, then the old web service ("GetCity") for the
// city record, which it keeps in "kCityNamesSaveToDiskPlist.plist" in the
// Documents folder under "kLocationCity".
//
// Threads: starting and stopping may come from any thread and are
// serialised by lock() (the failure callback's stop and isLocationUpdating()
// take it too); the time-out runs on the loop of the thread that started.
// The location callbacks and both request callbacks run on the main thread,
// and the notification always reaches its observers there.
// defaultManager() may be called from any thread. Every delegate this
// object registers is weak, so a reply that arrives after the manager has
// been freed is dropped.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/storage/WSOperation.h"
#include "platform/base/Object.h"
#include "platform/base/Value.h"
#include "platform/foundation/Error.h"
#include "platform/net/http/HTTPRequest.h"
#include "platform/runloop/Lock.h"
#include "platform/runloop/Timer.h"
#include "platform/sdk/location/LocationManager.h"

class LocationManager : public base::Object,
                        public sdk::LocationManagerDelegate,
                        public net::HTTPRequestDelegate,
                        public WSOperationDelegate,
                        public std::enable_shared_from_this<LocationManager> {
public:
    static constexpr std::string_view kFindLocationFinishedNotification = "LocationManagerFindLocationFinished";
    static constexpr std::string_view kLocationKey = "kLocationManagerLocation";
    static constexpr std::string_view kErrorKey = "kLocationManagerError";
    static constexpr std::string_view kTimeOutErrorDomain = "LocationManagerLocationTimeOut";
    static constexpr std::string_view kCityFileName = "kCityNamesSaveToDiskPlist.plist";
    static constexpr std::string_view kCityKey = "kLocationCity";
    // The old web service's request type of "GetCity".
    static constexpr std::int32_t kGetCityRequestType = 44;
    static constexpr int kGeocoderRetries = 20;

    static std::shared_ptr<LocationManager> defaultManager();
    // Releases the shared instance; the next defaultManager() makes a new one.
    static void freeManager();
    // The geocoder address of a position (host and key are settings).
    static std::string geocoderAddress(sdk::LocationCoordinate2D coordinate);

    ~LocationManager() override;
    std::string className() const override { return "LocationManager"; }

    // Starts updates with a one-shot time-out of `seconds`; nothing while
    // updates are running (the first time-out stays).
    void startLocation(double seconds);
    void stopLocation();
    bool isLocationUpdating() const;

    // Keeps the new timer; the old one is invalidated.
    void setTimer(std::shared_ptr<rt::Timer> timer);
    const std::shared_ptr<rt::Timer>& timer() const { return timer_; }
    const std::shared_ptr<sdk::Location>& curLocaiton() const { return curLocaiton_; }
    void setCurLocaiton(std::shared_ptr<sdk::Location> location) { curLocaiton_ = std::move(location); }
    const std::optional<std::string>& curlocality() const { return curlocality_; }
    void setCurlocality(std::optional<std::string> locality) { curlocality_ = std::move(locality); }
    const std::shared_ptr<net::HTTPRequest>& request() const { return request_; }
    void setRequest(std::shared_ptr<net::HTTPRequest> request) { request_ = std::move(request); }
    // Fixes received since the last start.
    std::int64_t locationCount() const { return locationCount_; }
    // The platform manager this one drives.
    const std::shared_ptr<sdk::LocationManager>& locationManager() const { return locationManager_; }
    // Guards starting and stopping.
    const rt::Lock& lock() const { return lock_; }
    // Index of the running city-record call of the old web service.
    std::uint64_t operationIndex() const { return operationIndex_; }

    // Posts the notification with the fix and/or the error in its user info.
    void postNotificationWith(std::shared_ptr<sdk::Location> location, std::optional<fnd::Error> error);
    // Posts on the main thread; from another thread it is handed over there
    // without waiting.
    void postNoteWithUserInfo(base::Dictionary userInfo);
    // Asks the old web service for the record of the named city, replacing
    // the call still running.
    void DownLoadLocationCity(const std::string& cityName);

    // The time-out of the running start.
    void locationUpdateTimeOut();

    // sdk::LocationManagerDelegate
    void didUpdateToLocation(sdk::LocationManager& manager, const std::shared_ptr<sdk::Location>& newLocation,
                             const std::shared_ptr<sdk::Location>& oldLocation) override;
    void didFailWithError(sdk::LocationManager& manager, const fnd::Error& error) override;
    // net::HTTPRequestDelegate: the geocoder reply.
    void requestFinished(net::HTTPRequest& request) override;
    void requestFailed(net::HTTPRequest& request) override;
    // WSOperationDelegate: the city record. A failed call changes nothing.
    void wsopt(WSOperation& operation, const base::Value& info) override;
    using WSOperationDelegate::wsopt;

protected:
    LocationManager() = default;
    static std::shared_ptr<LocationManager> create();

private:
    void startGeocoder(sdk::LocationCoordinate2D coordinate);
    void cancelGeocoder();
    static std::optional<std::string> localityFromGeocoderReply(const base::Data& body);
    static void storeCityRecord(const base::Value& record);

    std::shared_ptr<sdk::LocationManager> locationManager_;
    std::shared_ptr<sdk::Location> curLocaiton_;
    mutable rt::Lock lock_{"LocationManager"};
    bool isLocationUpdating_ = false;
    std::shared_ptr<rt::Timer> timer_;
    std::int64_t locationCount_ = 0;
    std::uint64_t operationIndex_ = 0;
    std::weak_ptr<WSOperation> cityOperation_;
    std::optional<std::string> curlocality_;
    std::shared_ptr<net::HTTPRequest> request_;
};
