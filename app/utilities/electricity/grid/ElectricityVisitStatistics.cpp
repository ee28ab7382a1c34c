/*
 * Gathers device, app, user and location details into one dictionary and posts it from a detached
 * thread, so the calling screen waits neither for the lookups nor for the network.
 */
#include "app/utilities/electricity/grid/ElectricityVisitStatistics.h"

#include "app/location/QvbvLocalMagnder.h"
#include "app/requests/HttpConnectModath.h"
#include "app/util/Util.h"
#include "app/util/Utility.h"
#include "app/utilities/UtilitiesUser.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/runloop/Thread.h"

namespace {

// The text of a stored location entry, "0" when there is no fix yet.
std::string storedCoordinate(const std::optional<base::Dictionary>& fix, std::string_view key) {
    if (!fix) return "0";
    return fix->get(key).description();
}

std::string visitorId() {
    // The key is read once, so the value that is checked is also the value that is sent.
    const std::string key = UtilitiesUser::key();
    return UtilitiesUser::isSignedIn(key) ? key : "1";
}

}  // namespace

base::Dictionary ElectricityVisitStatistics::record(std::string_view screenNumber) {
    // Latitude and longitude are taken from this one read, so they belong to the same fix.
    const auto fix = fnd::UserDefaults::standardUserDefaults()->dictionaryForKey(QvbvLocalMagnder::kStoreKey);
    return base::Dictionary{{"mid", "11"},
                            {"nid", std::string(screenNumber)},
                            {"fid", "0"},
                            {"deviceId", Utility::macaddress()},
                            {"appVersion", Util::appVersion()},
                            {"appName", "2"},
                            {"lat", storedCoordinate(fix, QvbvLocalMagnder::kLatitudeKey)},
                            {"Lng", storedCoordinate(fix, QvbvLocalMagnder::kLongitudeKey)},
                            {"userId", visitorId()}};
}

void ElectricityVisitStatistics::send(std::string_view screenNumber) {
    // The number is copied into a string the thread owns, because the characters behind the view
    // may be gone once the caller has returned.
    rt::Thread::detach([number = std::string(screenNumber)] {
        HttpConnectModath().sendHttPostRequestWithStatistics(record(number));
    });
}
