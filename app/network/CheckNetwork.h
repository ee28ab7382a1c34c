#pragma once

#include <optional>
#include <string>

// Asks now whether the network can be used, by probing a well-known public
// host on the calling thread (the main thread in practice). Screens call it
// before their requests.
class CheckNetwork {
public:
    // The hosts probed; any always-reachable hosts serve.
    static constexpr const char* kProbeHost = "www.apple.com";
    static constexpr const char* kTypeProbeHost = "www.baidu.com";

    // YES when the probe reports the cellular network (1) or Wi-Fi (2).
    static bool isExistenceNetwork();
    // The probe's status as it stands: 0 not reachable, 1 cellular, 2 Wi-Fi.
    static int getNetworkType();
    // The second host's status by name: "NotReachable", "ReachableViaWWAN",
    // "ReachableViaWiFi"; nothing for any other status.
    static std::optional<std::string> isExistenceTpye();
};
