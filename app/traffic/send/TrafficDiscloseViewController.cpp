#include "app/traffic/send/TrafficDiscloseViewController.h"

#include <cstdlib>

#include "app/account/record/InforResource.h"
#include "app/location/QvbvLocalMagnder.h"
#include "app/storage/QVDataSingleton.h"
#include "platform/base/Guard.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/runloop/Dispatch.h"
#include "platform/sdk/toast/Toast.h"

namespace traffic_disclose_screen {

// A position text the report can use: present, and at least 1 both ways.
bool usable(const std::optional<std::string>& latitude, const std::optional<std::string>& longitude) {
    if (!latitude || !longitude || latitude->empty() || longitude->empty()) return false;
    return std::strtod(latitude->c_str(), nullptr) >= 1 && std::strtod(longitude->c_str(), nullptr) >= 1;
}

}  // namespace traffic_disclose_screen

std::shared_ptr<TrafficDiscloseViewController> TrafficDiscloseViewController::create() {
    return std::shared_ptr<TrafficDiscloseViewController>(new TrafficDiscloseViewController());
}

TrafficDiscloseViewController::~TrafficDiscloseViewController() {
    if (geoSearch_) geoSearch_->setDelegate({});
}

void TrafficDiscloseViewController::viewDidLoad() {
    TrafficSendViewController::viewDidLoad();
    startAddressLookup();
}

ui::Rect TrafficDiscloseViewController::uploadButtonFrame(double width) const {
    return ui::Rect(width - 60, 9, 50, 32);
}

std::optional<std::pair<std::string, std::string>> TrafficDiscloseViewController::storedPosition() {
    auto stored = fnd::UserDefaults::standardUserDefaults()->dictionaryForKey(QvbvLocalMagnder::kStoreKey);
    if (!stored) return std::nullopt;
    const auto* latitude = stored->find(QvbvLocalMagnder::kLatitudeKey);
    const auto* longitude = stored->find(QvbvLocalMagnder::kLongitudeKey);
    if (!latitude || !longitude) return std::nullopt;
    return std::make_pair(latitude->stringValue(), longitude->stringValue());
}

void TrafficDiscloseViewController::startAddressLookup() {
    auto& positions = PublicLocationInformation::getInstance();
    std::string latitude = positions.currentLat().value_or("");
    std::string longitude = positions.currentLng().value_or("");
    const auto stored = storedPosition();
    if (stored && !traffic_disclose_screen::usable(latitude, longitude)) {
        latitude = stored->first;
        longitude = stored->second;
    }
    geoSearch_ = sdk::GeoCodeSearch::create();
    geoSearch_->setDelegate(
        std::weak_ptr<sdk::GeoCodeSearchDelegate>(sharedFromThis<TrafficDiscloseViewController>()));
    geoSearch_->reverseGeoCode({static_cast<float>(std::strtod(latitude.c_str(), nullptr)),
                                static_cast<float>(std::strtod(longitude.c_str(), nullptr))});
}

void TrafficDiscloseViewController::onGetReverseGeoCodeResult(sdk::GeoCodeSearch& search,
                                                              const sdk::ReverseGeoCodeResult& result,
                                                              sdk::SearchErrorCode error) {
    if (error == sdk::SearchErrorCode::NoError) addressTraffic_ = result.address;
    search.setDelegate({});
}

void TrafficDiscloseViewController::sendTrafficContentData() {
    if (storedPosition()) {
        startSendRequest();
        return;
    }
    waitForFix();
}

std::function<RankingPostData::Reply(RankingPostData&)> TrafficDiscloseViewController::sendRequest() {
    const auto position = storedPosition().value_or(std::make_pair(std::string("0"), std::string("0")));
    if (!addressTraffic_) addressTraffic_ = kNoAddress;
    return [uid = InforResource::signedInUserId(), position, address = *addressTraffic_, photos = photoAddresses(),
            extras = postExtras()](RankingPostData& client) {
        return client.uploadTrafficContent(uid, position.first, position.second, address, kReportTopic, photos,
                                           extras);
    };
}

// --- waiting for a fix ------------------------------------------------------

void TrafficDiscloseViewController::waitForFix() {
    if (waitingForFix_) return;
    waitingForFix_ = true;
    showProgress();
    auto self = sharedFromThis<TrafficDiscloseViewController>();
    fnd::NotificationCenter::defaultCenter().addObserver(self, &TrafficDiscloseViewController::fixArrived,
                                                         QvbvLocalMagnder::kNotification);
    const std::uint64_t wait = ++fixWait_;
    rt::DispatchQueue::main()->asyncAfter(
        kFixWaitSeconds, base::guard(std::weak_ptr<TrafficDiscloseViewController>(self),
                                     [wait](TrafficDiscloseViewController& screen) {
                                         if (!screen.waitingForFix_ || wait != screen.fixWait_) return;
                                         screen.stopWaitingForFix();
                                         screen.hideProgress();
                                         sdk::Toast::show(kNoPositionToast);
                                     }));
}

void TrafficDiscloseViewController::fixArrived(const fnd::Notification&) {
    if (!waitingForFix_ || !storedPosition()) return;
    stopWaitingForFix();
    startSendRequest();
}

void TrafficDiscloseViewController::stopWaitingForFix() {
    waitingForFix_ = false;
    fnd::NotificationCenter::defaultCenter().removeObserver(
        std::weak_ptr<void>(sharedFromThis<TrafficDiscloseViewController>()), QvbvLocalMagnder::kNotification);
}
