/*
 * Combines the state of two network probes into one flag that says whether either reached the
 * network. Starting the monitor subscribes to change notifications and then reads both probes
 * once; from then on each notification leads to the same update step, which stores the flag of the
 * probe it recognises and recomputes the combined one. The probes must exist before monitoring
 * starts or stops, which create() sees to.
 */
#include "app/network/ReachabilityManager.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/sdk/reachability/Reachability.h"

std::shared_ptr<ReachabilityManager> ReachabilityManager::sharedInstance() {
    static auto* shared = new std::shared_ptr<ReachabilityManager>(create());
    return *shared;
}

std::shared_ptr<ReachabilityManager> ReachabilityManager::create() {
    std::shared_ptr<ReachabilityManager> manager(new ReachabilityManager());
    manager->initReachabilities();
    return manager;
}

// Runs for monitors from create() once their last owner lets go; the shared one lives as long as
// the process.
ReachabilityManager::~ReachabilityManager() {
    if (internetReachability_) internetReachability_->stopNotifier();
    if (wifiReachability_) wifiReachability_->stopNotifier();
}

// Called by create(), because startMonitor() and stopMonitor() dereference both probes without a
// null check.
void ReachabilityManager::initReachabilities() {
    internetReachability_ = sdk::Reachability::reachabilityForInternetConnection();
    wifiReachability_ = sdk::Reachability::reachabilityForLocalWiFi();
    status_ = false;
}

void ReachabilityManager::startMonitor() {
    // Subscribing comes before the notifiers start, so a change posted while they start is not
    // missed.
    fnd::NotificationCenter::defaultCenter().addObserver(shared_from_this(), &ReachabilityManager::reachabilityChanged,
                                                         sdk::kReachabilityChangedNotification);
    internetReachability_->startNotifier();
    updateNetStatusWithReachability(internetReachability_.get());
    wifiReachability_->startNotifier();
    updateNetStatusWithReachability(wifiReachability_.get());
}

// Leaves the flags alone, so status() goes on answering with the last combined result.
void ReachabilityManager::stopMonitor() {
    internetReachability_->stopNotifier();
    wifiReachability_->stopNotifier();
    fnd::NotificationCenter::defaultCenter().removeObserver(weak_from_this(), sdk::kReachabilityChangedNotification);
}

void ReachabilityManager::reachabilityChanged(const fnd::Notification& notification) {
    // A notification without a probe (or naming an object that is no probe)
    // still recombines the two stored flags, like a probe of another owner.
    updateNetStatusWithReachability(notification.objectAs<sdk::Reachability>().get());
}

void ReachabilityManager::updateNetStatusWithReachability(const sdk::Reachability* reachability) {
    // No probe reads as "not reachable"; it matches neither stored probe.
    const bool reached =
        reachability && reachability->currentReachabilityStatus() != sdk::NetworkStatus::NotReachable;
    status_ = false;
    // Compared by address, so another owner's Wi-Fi probe does not alter wifiReachable_.
    if (reachability && reachability == internetReachability_.get()) {
        internetReachable_ = reached;
    } else if (reachability && reachability == wifiReachability_.get()) {
        wifiReachable_ = reached;
    }
    // Losing internet while wifiReachable_ is still true leaves the result true. This also
    // overwrites a value given through setStatus().
    status_ = internetReachable_ || wifiReachable_;
}
