// Network reachability: the probes now (CheckNetwork) and the monitor's flag
// kept current by change notifications (ReachabilityManager).

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/network/CheckNetwork.h"
#include "app/network/ReachabilityManager.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/sdk/reachability/Reachability.h"
#include "platform/testing/MainLoop.h"

namespace {

using sdk::NetworkStatus;

// Holds the simulated link and a main loop for the tests below. The link status is static state
// shared across the process, so it is reset before and after each test; otherwise a status set by
// one test would carry over into the next.
class ReachabilityTest : public ::testing::Test {
protected:
    ReachabilityTest() { sdk::Reachability::resetSimulation(); }
    ~ReachabilityTest() override { sdk::Reachability::resetSimulation(); }

    static void link(NetworkStatus status) { sdk::Reachability::setSimulatedStatus(status); }

    // Notifications wait here until a test calls runUntilIdle, which is what lets a test look at
    // the monitor before and after delivery.
    testkit::MainLoop loop;
};

TEST_F(ReachabilityTest, CheckNetworkReportsTheLinkAsItIsAtTheMomentOfTheCall) {
    struct Case {
        NetworkStatus link;
        bool exists;
        int type;
        const char* name;
    };
    // The numeric types follow the order 0 for no link, 1 for cellular and 2 for Wi-Fi, and
    // existence is false only for 0.
    for (const Case& c : {Case{NetworkStatus::NotReachable, false, 0, "NotReachable"},
                          Case{NetworkStatus::ReachableViaWWAN, true, 1, "ReachableViaWWAN"},
                          Case{NetworkStatus::ReachableViaWiFi, true, 2, "ReachableViaWiFi"}}) {
        SCOPED_TRACE(c.name);
        link(c.link);
        EXPECT_EQ(CheckNetwork::isExistenceNetwork(), c.exists);
        EXPECT_EQ(CheckNetwork::getNetworkType(), c.type);
        EXPECT_EQ(CheckNetwork::isExistenceTpye(), std::optional<std::string>(c.name));
    }
    // The two questions go to two different hosts.
    link(NetworkStatus::ReachableViaWiFi);
    // The override covers one host, the one isExistenceTpye asks. getNetworkType asks the other,
    // so it still sees the general Wi-Fi link and gives 2, while the name comes back as cellular.
    sdk::Reachability::setSimulatedStatusForHost(CheckNetwork::kTypeProbeHost, NetworkStatus::ReachableViaWWAN);
    EXPECT_EQ(CheckNetwork::getNetworkType(), 2);
    EXPECT_EQ(CheckNetwork::isExistenceTpye(), std::optional<std::string>("ReachableViaWWAN"));
}

TEST_F(ReachabilityTest, TheFlagIsNoUntilTheMonitorStartsThenFollowsTheNetworkOffAndOn) {
    link(NetworkStatus::ReachableViaWiFi);
    auto monitor = ReachabilityManager::create();
    EXPECT_FALSE(monitor->status()) << "screens treat the network as unusable before the start";

    monitor->startMonitor();
    EXPECT_TRUE(monitor->status());
    EXPECT_TRUE(monitor->internetReachable());
    EXPECT_TRUE(monitor->wifiReachable());

    // Every change arrives as the probes' notification on the main loop.
    int changes = 0;
    // The integer is never read; the pointer only serves as the observer's identity for the
    // removal at the end. The callback counts into the local changes by reference, so it has to be
    // removed before this function returns.
    auto counter = std::make_shared<int>(0);
    fnd::NotificationCenter::defaultCenter().addObserver(
        counter, [&](const fnd::Notification&) { ++changes; }, sdk::kReachabilityChangedNotification);

    link(NetworkStatus::NotReachable);
    EXPECT_TRUE(monitor->status()) << "nothing changes before the main loop delivers";
    loop.runUntilIdle();
    // Only a lower bound is checked, because the monitor holds an internet probe and a Wi-Fi probe
    // and one link change may notify more than once.
    EXPECT_GT(changes, 0);
    EXPECT_FALSE(monitor->status());
    EXPECT_FALSE(monitor->internetReachable());
    EXPECT_FALSE(monitor->wifiReachable());

    // Cellular only: the internet probe reaches the network, Wi-Fi does not.
    link(NetworkStatus::ReachableViaWWAN);
    loop.runUntilIdle();
    EXPECT_TRUE(monitor->status());
    EXPECT_TRUE(monitor->internetReachable());
    EXPECT_FALSE(monitor->wifiReachable());

    link(NetworkStatus::ReachableViaWiFi);
    loop.runUntilIdle();
    EXPECT_TRUE(monitor->status());
    EXPECT_TRUE(monitor->wifiReachable());

    // Stopped, the monitor keeps its last flag.
    monitor->stopMonitor();
    // The link goes down after the stop, so a flag that is still true shows that the change no
    // longer reaches the monitor.
    link(NetworkStatus::NotReachable);
    loop.runUntilIdle();
    EXPECT_TRUE(monitor->status());
    fnd::NotificationCenter::defaultCenter().removeObserver(counter);
}

TEST_F(ReachabilityTest, AProbeOfAnotherOwnerOnlyRecombinesTheTwoStoredFlags) {
    link(NetworkStatus::NotReachable);
    auto monitor = ReachabilityManager::create();
    monitor->startMonitor();
    ASSERT_FALSE(monitor->status());

    // A host that answers while the link is down changes neither flag.
    const std::string host = "portal.quvimarsk.test";
    sdk::Reachability::setSimulatedStatusForHost(host, NetworkStatus::ReachableViaWiFi);
    auto other = sdk::Reachability::reachabilityWithHostName(host);
    // Plants a value that contradicts the two stored flags, which are both false. A handler that
    // ignored the foreign probe would leave true here; one that took over the probe's Wi-Fi status
    // would also give true. Only recombining the stored flags gives false.
    monitor->setStatus(true);
    // The handler is called directly, so the result can be checked without running the main loop.
    monitor->reachabilityChanged({sdk::kReachabilityChangedNotification, base::Value(other), {}});
    EXPECT_FALSE(monitor->status());

    // A notification without a probe, or naming something else, does the same.
    for (const base::Value& object : {base::Value(), base::Value("not a probe")}) {
        // Planted again in each round, since the previous call has already put the flag back to
        // false.
        monitor->setStatus(true);
        monitor->reachabilityChanged({sdk::kReachabilityChangedNotification, object, {}});
        EXPECT_FALSE(monitor->status());
    }
    monitor->stopMonitor();
}

TEST_F(ReachabilityTest, TheSharedMonitorIsOneInstance) {
    EXPECT_EQ(ReachabilityManager::sharedInstance(), ReachabilityManager::sharedInstance());
    EXPECT_TRUE(ReachabilityManager::sharedInstance()->internetReachability());
    EXPECT_TRUE(ReachabilityManager::sharedInstance()->wifiReachability());
}

}  // namespace
