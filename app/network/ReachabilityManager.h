#pragma once

#include <memory>

namespace fnd {
struct Notification;
}
namespace sdk {
class Reachability;
}

// Keeps one flag current from the probes' change notifications: whether the
// internet probe or the local Wi-Fi probe reached the network at its last
// report. Started once at launch; screens read status() before requests.
// The flag is NO until the monitor starts. Updates and reads happen on the
// main thread, where the probes post their notifications. The monitor posts
// nothing of its own.
class ReachabilityManager : public std::enable_shared_from_this<ReachabilityManager> {
public:
    // The shared monitor, made on first use and never released.
    static std::shared_ptr<ReachabilityManager> sharedInstance();
    // A monitor of its own (the shared one is made the same way).
    static std::shared_ptr<ReachabilityManager> create();
    ~ReachabilityManager();

    // Makes and keeps the two probes; the flag starts NO.
    void initReachabilities();
    // Observes the change notification from any probe, then starts each
    // probe's notifier and takes its status at once (internet, then Wi-Fi).
    void startMonitor();
    // Stops both notifiers and the observation.
    void stopMonitor();

    bool status() const { return status_; }
    void setStatus(bool status) { status_ = status; }
    bool internetReachable() const { return internetReachable_; }
    bool wifiReachable() const { return wifiReachable_; }
    const std::shared_ptr<sdk::Reachability>& internetReachability() const { return internetReachability_; }
    const std::shared_ptr<sdk::Reachability>& wifiReachability() const { return wifiReachability_; }

    // The observer: updates from the notification's probe, which may be
    // absent.
    void reachabilityChanged(const fnd::Notification& notification);
    // Takes one probe's status: the matching flag of the monitor's own two
    // probes, then the combined flag (any other probe, or none, changes
    // only that).
    void updateNetStatusWithReachability(const sdk::Reachability* reachability);

private:
    ReachabilityManager() = default;

    std::shared_ptr<sdk::Reachability> internetReachability_;
    std::shared_ptr<sdk::Reachability> wifiReachability_;
    bool status_ = false;
    bool internetReachable_ = false;
    bool wifiReachable_ = false;
};
