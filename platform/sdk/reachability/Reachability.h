#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/base/Object.h"

namespace sdk {

// What a probe reports (NetworkStatus).
enum class NetworkStatus { NotReachable = 0, ReachableViaWWAN = 1, ReachableViaWiFi = 2 };

// "NotReachable", "ReachableViaWWAN", "ReachableViaWiFi".
const char* networkStatusName(NetworkStatus status);

// The change notification; its object is the probe whose status changed.
inline constexpr const char* kReachabilityChangedNotification = "kNetworkReachabilityChangedNotification";

// A reachability probe: for a named host, for the internet connection, or
// for the local Wi-Fi link.
//
// Nothing is probed on the wire. What the device's network is like is one
// process-wide simulated link (setSimulatedStatus, Wi-Fi by default), which
// tests switch; a host may be given a status of its own. The probes read it:
// - the internet and host probes report the link (or the host's own status);
// - the local Wi-Fi probe reports ReachableViaWiFi on a Wi-Fi link, else
//   NotReachable;
// - while net::URLStubs' network switch is down, every probe reports
//   NotReachable (the two switches agree).
//
// A probe whose notifier runs posts kReachabilityChangedNotification on the
// main run loop (default mode) each time its own status changes, with itself
// as the object; a probe whose status stays the same posts nothing. Changes
// are delivered in one main-loop task after the switch, from whichever
// thread flipped it. Reading the status is synchronous and safe anywhere.
class Reachability : public base::Object, public std::enable_shared_from_this<Reachability> {
public:
    enum class Kind { Host, Internet, LocalWiFi };

    // reachabilityWithHostName: — an empty name gives nothing.
    static std::shared_ptr<Reachability> reachabilityWithHostName(const std::string& hostName);
    static std::shared_ptr<Reachability> reachabilityForInternetConnection();
    static std::shared_ptr<Reachability> reachabilityForLocalWiFi();
    ~Reachability() override;

    std::string className() const override { return "Reachability"; }

    Kind kind() const { return kind_; }
    const std::string& hostName() const { return hostName_; }

    NetworkStatus currentReachabilityStatus() const;
    // The platform's flag for links that need a connection first: never.
    bool connectionRequired() const { return false; }

    // Starts posting change notifications; true (as the platform does when
    // the probe could be scheduled). A second start changes nothing.
    bool startNotifier();
    void stopNotifier();
    bool isNotifying() const;

    // --- the simulated network (tests) ---------------------------------------
    static void setSimulatedStatus(NetworkStatus status);
    static NetworkStatus simulatedStatus();
    // A host of its own status; nothing puts it back on the link's.
    static void setSimulatedStatusForHost(const std::string& hostName, std::optional<NetworkStatus> status);
    // Back to a Wi-Fi link with no host statuses; notifiers keep running and
    // hear of the change.
    static void resetSimulation();

private:
    Reachability(Kind kind, std::string hostName);
    static std::shared_ptr<Reachability> make(Kind kind, std::string hostName);
    static void scheduleDelivery();
    static void deliverChanges();

    const Kind kind_;
    const std::string hostName_;
    // Main thread only: what the notifier last reported.
    NetworkStatus lastReported_ = NetworkStatus::NotReachable;
};

}  // namespace sdk
