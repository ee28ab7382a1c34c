/*
 * Adds the position, the street address and the request itself to the sending flow of the base
 * class. On load the base builds the screen, then a reverse geocode starts, and its callback fills
 * addressTraffic_. When the base asks for a request, sendRequest packs that address, the stored
 * position, the user id, the photos and the extras into a callable that runs later. The two
 * positions can differ: the lookup prefers the current one, while the report carries the stored
 * one.
 */
#include "app/traffic/send/TrafficDiscloseViewController.h"

#include <cstdlib>

#include "app/account/record/InforResource.h"
#include "app/location/QvbvLocalMagnder.h"
#include "app/storage/QVDataSingleton.h"
#include "platform/foundation/UserDefaults.h"

namespace traffic_disclose_screen {

// A position text the report can use: present, and at least 1 both ways.
bool usable(const std::optional<std::string>& latitude, const std::optional<std::string>& longitude) {
    if (!latitude || !longitude || latitude->empty() || longitude->empty()) return false;
    // strtod gives 0 for text that does not start with a number, so such text fails here too.
    // "39.9" with "0.7" fails as a pair.
    return std::strtod(latitude->c_str(), nullptr) >= 1 && std::strtod(longitude->c_str(), nullptr) >= 1;
}

}  // namespace traffic_disclose_screen

std::shared_ptr<TrafficDiscloseViewController> TrafficDiscloseViewController::create() {
    return std::shared_ptr<TrafficDiscloseViewController>(new TrafficDiscloseViewController());
}

TrafficDiscloseViewController::~TrafficDiscloseViewController() {
    // The search is null when the view never loaded.
    if (geoSearch_) geoSearch_->setDelegate({});
}

void TrafficDiscloseViewController::viewDidLoad() {
    TrafficSendViewController::viewDidLoad();
    startAddressLookup();
}

ui::Rect TrafficDiscloseViewController::uploadButtonFrame(double width) const {
    // On a bar 320 wide the button runs from 260 to 310, which leaves 10 points at the right edge.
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
    // Both coordinates are replaced together, so a current latitude is not paired with a stored
    // longitude.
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
    // A failed lookup leaves the address as it was; either way the search then lets go of this
    // delegate.
    if (error == sdk::SearchErrorCode::NoError) addressTraffic_ = result.address;
    search.setDelegate({});
}

std::function<RankingPostData::Reply(RankingPostData&)> TrafficDiscloseViewController::sendRequest() {
    // No fix stored yet: the report goes with "0" and "0".
    const auto position = storedPosition().value_or(std::make_pair(std::string(kNoPosition), std::string(kNoPosition)));
    // The placeholder stays in the member until a lookup result or the setter replaces it.
    if (!addressTraffic_) addressTraffic_ = kNoAddress;
    // Everything is captured by value, so the callable does not touch the screen when it runs on
    // the request's thread.
    return [uid = InforResource::signedInUserId(), position, address = *addressTraffic_, photos = photoAddresses(),
            extras = postExtras()](RankingPostData& client) {
        return client.uploadTrafficContent(uid, position.first, position.second, address, kReportTopic, photos,
                                           extras);
    };
}
