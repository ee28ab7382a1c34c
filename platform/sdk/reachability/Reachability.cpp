/*
 * Answers status queries from one process-wide simulated network and notifies running probes when
 * their own answer changes. The setters write the link or the host table under a mutex, release it
 * and queue a delivery on the main loop; the URL stubs' network switch queues the same delivery. A
 * delivery carries no status: it asks each running probe afresh and compares the answer with what
 * that probe last reported. The mutex is not recursive, so code holding it must not call a method
 * here that locks it.
 */
#include "platform/sdk/reachability/Reachability.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <vector>

#include "platform/foundation/NotificationCenter.h"
#include "platform/net/URLStubs.h"
#include "platform/runloop/RunLoop.h"
#include "platform/sdk/StandInLog.h"

namespace sdk {

namespace {

constexpr const char* kReachabilityFacility = "reachability";

// The simulated network and the probes whose notifiers run. Notifiers are
// held weakly: a probe that has gone stops notifying by itself.
struct Network {
    // Guards all the fields below. A probe's lastReported_ is outside it and belongs to the main
    // thread.
    std::mutex mutex;
    NetworkStatus link = NetworkStatus::ReachableViaWiFi;
    // Holds only hosts given a status of their own; a host that is absent follows the link.
    std::map<std::string, NetworkStatus, std::less<>> hosts;
    // In start order, which is also delivery order. Entries of probes that have gone stay until
    // the next stopNotifier sweeps them out.
    std::vector<std::weak_ptr<Reachability>> notifiers;
    bool followingStubs = false;
};

Network& network() {
    static Network* instance = new Network();  // never destroyed: probes may report during exit
    return *instance;
}

const char* kindName(Reachability::Kind kind) {
    switch (kind) {
        case Reachability::Kind::Host: return "host";
        case Reachability::Kind::Internet: return "internet";
        case Reachability::Kind::LocalWiFi: return "localWiFi";
    }
    return "internet";
}

}  // namespace

const char* networkStatusName(NetworkStatus status) {
    switch (status) {
        case NetworkStatus::NotReachable: return "NotReachable";
        case NetworkStatus::ReachableViaWWAN: return "ReachableViaWWAN";
        case NetworkStatus::ReachableViaWiFi: return "ReachableViaWiFi";
    }
    // Reached only by a value outside the enumeration, such as one cast from an integer.
    return "NotReachable";
}

Reachability::Reachability(Kind kind, std::string hostName) : kind_(kind), hostName_(std::move(hostName)) {}

// Must not take the network mutex: stopNotifier and isNotifying briefly hold strong references
// under it, and one of those may turn out to be the last.
Reachability::~Reachability() = default;

std::shared_ptr<Reachability> Reachability::make(Kind kind, std::string hostName) {
    // The URL stubs' network switch counts as the device's network too: the
    // probes hear of it from the first probe on.
    {
        // The flag is tested and set under the lock, so two threads making the first probes add
        // one observer between them. The observer captures no probe and so can outlive them all.
        std::lock_guard lock(network().mutex);
        if (!network().followingStubs) {
            network().followingStubs = true;
            net::URLStubs::addNetworkStateObserver([](net::NetworkState) { scheduleDelivery(); });
        }
    }
    // The constructor is private, which rules out std::make_shared. Shared ownership is required,
    // since startNotifier registers the probe through weak_from_this.
    return std::shared_ptr<Reachability>(new Reachability(kind, std::move(hostName)));
}

std::shared_ptr<Reachability> Reachability::reachabilityWithHostName(const std::string& hostName) {
    if (hostName.empty()) return nullptr;
    return make(Kind::Host, hostName);
}

std::shared_ptr<Reachability> Reachability::reachabilityForInternetConnection() { return make(Kind::Internet, {}); }

std::shared_ptr<Reachability> Reachability::reachabilityForLocalWiFi() { return make(Kind::LocalWiFi, {}); }

NetworkStatus Reachability::currentReachabilityStatus() const {
    // Checked first so that a downed switch overrides even a host's own status.
    if (net::URLStubs::networkState() == net::NetworkState::Down) return NetworkStatus::NotReachable;
    std::lock_guard lock(network().mutex);
    NetworkStatus link = network().link;
    switch (kind_) {
        case Kind::Host: {
            // The name must match exactly as given. A host set to ReachableViaWiFi keeps that
            // answer when the link goes to NotReachable.
            const auto it = network().hosts.find(hostName_);
            return it != network().hosts.end() ? it->second : link;
        }
        case Kind::Internet: return link;
        case Kind::LocalWiFi:
            // On a WWAN link this probe says NotReachable while an internet probe says
            // ReachableViaWWAN. Going from WWAN to no link therefore changes the second probe's
            // answer but not this one's.
            return link == NetworkStatus::ReachableViaWiFi ? NetworkStatus::ReachableViaWiFi
                                                           : NetworkStatus::NotReachable;
    }
    return link;
}

bool Reachability::startNotifier() {
    if (isNotifying()) return true;
    // The status at the start becomes the baseline, so starting by itself leads to no
    // notification. It is read before the lock is taken because the read locks the same mutex.
    lastReported_ = currentReachabilityStatus();
    {
        std::lock_guard lock(network().mutex);
        network().notifiers.push_back(weak_from_this());
    }
    base::Dictionary details;
    details.set("kind", base::Value(kindName(kind_)));
    if (!hostName_.empty()) details.set("host", base::Value(hostName_));
    StandInLog::shared().record(kReachabilityFacility, "startNotifier", base::Value(std::move(details)));
    return true;
}

// Does nothing for a probe that isn't running. Stopping and starting again moves the probe to the
// end of the delivery order.
void Reachability::stopNotifier() {
    std::lock_guard lock(network().mutex);
    auto& list = network().notifiers;
    list.erase(std::remove_if(list.begin(), list.end(),
                              [this](const std::weak_ptr<Reachability>& weak) {
                                  auto strong = weak.lock();
                                  return !strong || strong.get() == this;
                              }),
               list.end());
}

bool Reachability::isNotifying() const {
    std::lock_guard lock(network().mutex);
    for (const auto& weak : network().notifiers) {
        // An expired entry locks to null and so never matches.
        if (weak.lock().get() == this) return true;
    }
    return false;
}

void Reachability::setSimulatedStatus(NetworkStatus status) {
    {
        std::lock_guard lock(network().mutex);
        network().link = status;
    }
    StandInLog::shared().record(kReachabilityFacility, "simulatedStatus", base::Value(networkStatusName(status)));
    // Queued even when the new status equals the old one; the comparison at delivery drops what
    // hasn't changed.
    scheduleDelivery();
}

NetworkStatus Reachability::simulatedStatus() {
    std::lock_guard lock(network().mutex);
    return network().link;
}

void Reachability::setSimulatedStatusForHost(const std::string& hostName, std::optional<NetworkStatus> status) {
    {
        std::lock_guard lock(network().mutex);
        // An empty optional removes the host's entry, so its probes follow the link again.
        if (status) {
            network().hosts.insert_or_assign(hostName, *status);
        } else {
            network().hosts.erase(hostName);
        }
    }
    scheduleDelivery();
}

void Reachability::resetSimulation() {
    {
        std::lock_guard lock(network().mutex);
        network().link = NetworkStatus::ReachableViaWiFi;
        network().hosts.clear();
    }
    scheduleDelivery();
}

void Reachability::scheduleDelivery() { rt::RunLoop::main().post(&Reachability::deliverChanges, rt::kDefaultMode); }

// On the main loop: each running notifier whose status differs from what it
// last reported posts the change, in the order the notifiers were started.
void Reachability::deliverChanges() {
    // Strong references are collected under the lock and used after it is released. Observers may
    // then start or stop notifiers, which lock the mutex and alter the list, without deadlock or a
    // broken iteration, and each probe lives until its turn.
    std::vector<std::shared_ptr<Reachability>> probes;
    {
        std::lock_guard lock(network().mutex);
        for (const auto& weak : network().notifiers) {
            if (auto probe = weak.lock()) probes.push_back(std::move(probe));
        }
    }
    for (const auto& probe : probes) {
        if (!probe->isNotifying()) continue;  // stopped by an earlier observer
        // Read at delivery, so quick flips collapse: Wi-Fi to WWAN and back before the loop runs
        // queues two deliveries, and both find Wi-Fi and post nothing.
        const NetworkStatus now = probe->currentReachabilityStatus();
        if (now == probe->lastReported_) continue;
        // Stored before posting, so a delivery that runs while an observer is still at work
        // doesn't report the same change twice.
        probe->lastReported_ = now;
        fnd::NotificationCenter::defaultCenter().postNotificationName(kReachabilityChangedNotification,
                                                                      base::Value(probe));
    }
}

}  // namespace sdk
