/*
 * Each query asks the reachability library anew and keeps no result here, so two calls in a row
 * can differ.
 */
#include "app/network/CheckNetwork.h"

#include "platform/sdk/reachability/Reachability.h"

namespace {

int statusOfHost(const char* host) {
    auto probe = sdk::Reachability::reachabilityWithHostName(host);
    // Without a probe the status is 0, which isExistenceNetwork turns into false and
    // isExistenceTpye into "NotReachable".
    return probe ? static_cast<int>(probe->currentReachabilityStatus()) : 0;
}

}  // namespace

bool CheckNetwork::isExistenceNetwork() {
    const int status = getNetworkType();
    return status == 1 || status == 2;
}

int CheckNetwork::getNetworkType() { return statusOfHost(kProbeHost); }

std::optional<std::string> CheckNetwork::isExistenceTpye() {
    switch (statusOfHost(kTypeProbeHost)) {
        case 0:
            return "NotReachable";
        case 1:
            return "ReachableViaWWAN";
        case 2:
            return "ReachableViaWiFi";
        default:
            return std::nullopt;
    }
}
