/*
 * Checks reachability probes against a simulated link that tests can switch as a whole, for a
 * single host, or through the URL stubs. Probes read the current state whenever they are asked;
 * those with a started notifier also post a notification on the main loop when their own status
 * changes. The simulation is shared by all tests, so the fixture resets it before and after each
 * one.
 */
#include "platform/sdk/reachability/Reachability.h"

#include <gtest/gtest.h>

#include <thread>

#include "platform/foundation/testing/NotificationRecorder.h"
#include "platform/net/URLStubs.h"
#include "platform/testing/MainLoop.h"

namespace {

using sdk::NetworkStatus;
using sdk::Reachability;

class ReachabilityTest : public ::testing::Test {
protected:
    ReachabilityTest() {
        Reachability::resetSimulation();
        net::URLStubs::clear();
        // Runs whatever the two resets may have queued, so that a recorder created later in the
        // test does not count it.
        loop.runUntilIdle();
    }
    ~ReachabilityTest() override {
        Reachability::resetSimulation();
        net::URLStubs::clear();
    }

    testkit::MainLoop loop;
};

// The Wi-Fi probe accepts Wi-Fi only: on a cellular link it reports no connection, while the
// internet and host probes report cellular.
TEST_F(ReachabilityTest, ProbesReportTheSimulatedLinkByKind) {
    auto internet = Reachability::reachabilityForInternetConnection();
    auto wifi = Reachability::reachabilityForLocalWiFi();
    auto host = Reachability::reachabilityWithHostName("www.example.test");

    struct Case {
        NetworkStatus link;
        NetworkStatus internet, wifi, host;
    };
    const Case cases[] = {
        {NetworkStatus::ReachableViaWiFi, NetworkStatus::ReachableViaWiFi, NetworkStatus::ReachableViaWiFi,
         NetworkStatus::ReachableViaWiFi},
        {NetworkStatus::ReachableViaWWAN, NetworkStatus::ReachableViaWWAN, NetworkStatus::NotReachable,
         NetworkStatus::ReachableViaWWAN},
        {NetworkStatus::NotReachable, NetworkStatus::NotReachable, NetworkStatus::NotReachable,
         NetworkStatus::NotReachable},
    };
    for (const auto& c : cases) {
        // The probes were made before the loop and are not made again, so each row also shows that
        // a status is read live.
        Reachability::setSimulatedStatus(c.link);
        EXPECT_EQ(internet->currentReachabilityStatus(), c.internet) << sdk::networkStatusName(c.link);
        EXPECT_EQ(wifi->currentReachabilityStatus(), c.wifi) << sdk::networkStatusName(c.link);
        EXPECT_EQ(host->currentReachabilityStatus(), c.host) << sdk::networkStatusName(c.link);
    }
    EXPECT_EQ(Reachability::reachabilityWithHostName(""), nullptr);
    EXPECT_STREQ(sdk::networkStatusName(NetworkStatus::ReachableViaWWAN), "ReachableViaWWAN");
}

TEST_F(ReachabilityTest, AHostMayBeGivenAStatusOfItsOwn) {
    auto host = Reachability::reachabilityWithHostName("www.example.test");
    auto other = Reachability::reachabilityWithHostName("www.other.test");
    // The override touches this one host; the other host still follows the general link, which is
    // Wi-Fi after a reset.
    Reachability::setSimulatedStatusForHost("www.example.test", NetworkStatus::NotReachable);
    EXPECT_EQ(host->currentReachabilityStatus(), NetworkStatus::NotReachable);
    EXPECT_EQ(other->currentReachabilityStatus(), NetworkStatus::ReachableViaWiFi);
    // An empty optional removes the override, and the host follows the general link again.
    Reachability::setSimulatedStatusForHost("www.example.test", std::nullopt);
    EXPECT_EQ(host->currentReachabilityStatus(), NetworkStatus::ReachableViaWiFi);
}

TEST_F(ReachabilityTest, TheSwitchPostsTheChangeOnTheMainLoopNamingEachProbeWhoseStatusChanged) {
    auto internet = Reachability::reachabilityForInternetConnection();
    auto wifi = Reachability::reachabilityForLocalWiFi();
    // Watches the same link as the first probe. If it posted without being started, the counts
    // below would be too high.
    auto silent = Reachability::reachabilityForInternetConnection();  // notifier never started
    ASSERT_TRUE(internet->startNotifier());
    ASSERT_TRUE(wifi->startNotifier());
    fnd::testing::NotificationRecorder changes(sdk::kReachabilityChangedNotification);

    // Wi-Fi off, cellular on: only the Wi-Fi probe changes... and the
    // internet probe goes from 2 to 1, so both report, in start order.
    Reachability::setSimulatedStatus(NetworkStatus::ReachableViaWWAN);
    // Posting later keeps observers from running inside the call that flips the switch.
    EXPECT_EQ(changes.count(), 0u);  // not inside the call: on the main loop
    loop.runUntilIdle();
    auto records = changes.records();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].notification.objectAs<Reachability>(), internet);
    EXPECT_EQ(records[1].notification.objectAs<Reachability>(), wifi);
    EXPECT_EQ(records[0].thread, std::this_thread::get_id());

    // Both off: the Wi-Fi probe was already off, so only the internet probe posts.
    Reachability::setSimulatedStatus(NetworkStatus::NotReachable);
    loop.runUntilIdle();
    records = changes.records();
    // The recorder keeps everything since its creation: two records from the first switch and one
    // from this one.
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[2].notification.objectAs<Reachability>(), internet);
    EXPECT_EQ(internet->currentReachabilityStatus(), NetworkStatus::NotReachable);

    // The same state again posts nothing; a stopped probe posts nothing.
    Reachability::setSimulatedStatus(NetworkStatus::NotReachable);
    // Stopped before the link changes, so the switch to cellular below has no listener left and
    // the count stays at three. The Wi-Fi probe is still notifying but remains unreachable on
    // cellular, so it has no change to report.
    internet->stopNotifier();
    Reachability::setSimulatedStatus(NetworkStatus::ReachableViaWWAN);
    loop.runUntilIdle();
    EXPECT_EQ(changes.count(), 3u);
    EXPECT_FALSE(silent->isNotifying());
}

TEST_F(ReachabilityTest, FlippingTheSwitchFromAnotherThreadStillPostsOnTheMainThread) {
    auto internet = Reachability::reachabilityForInternetConnection();
    internet->startNotifier();
    fnd::testing::NotificationRecorder changes(sdk::kReachabilityChangedNotification);
    std::thread worker([] { Reachability::setSimulatedStatus(NetworkStatus::NotReachable); });
    // Joining first makes sure that the switch has been flipped before the wait begins. Only the
    // delivery is then left to the main loop.
    worker.join();
    // Runs the loop on the test's thread until the notification is in. The thread recorded with it
    // must therefore be this one, not the worker.
    ASSERT_TRUE(loop.runUntil([&] { return changes.count() == 1; }));
    EXPECT_EQ(changes.records()[0].thread, std::this_thread::get_id());
}

TEST_F(ReachabilityTest, TheURLStubsNetworkDownSwitchTakesEveryProbeDownAndNotifies) {
    auto internet = Reachability::reachabilityForInternetConnection();
    auto host = Reachability::reachabilityWithHostName("api.quvimarsk.test");
    internet->startNotifier();
    fnd::testing::NotificationRecorder changes(sdk::kReachabilityChangedNotification);

    // Nobody calls setSimulatedStatus here; the probes take the state of the stubbed network into
    // account by themselves.
    net::URLStubs::setNetworkState(net::NetworkState::Down);
    EXPECT_EQ(internet->currentReachabilityStatus(), NetworkStatus::NotReachable);
    EXPECT_EQ(host->currentReachabilityStatus(), NetworkStatus::NotReachable);
    loop.runUntilIdle();
    // Both probes went down, but only the internet probe has its notifier started, so there is one
    // notification.
    EXPECT_EQ(changes.count(), 1u);

    net::URLStubs::setNetworkState(net::NetworkState::Up);
    loop.runUntilIdle();
    // Coming back up is a change too and adds a second notification. The link's own setting was
    // not altered, so the probe returns to Wi-Fi.
    EXPECT_EQ(changes.count(), 2u);
    EXPECT_EQ(internet->currentReachabilityStatus(), NetworkStatus::ReachableViaWiFi);
}

TEST_F(ReachabilityTest, AProbeThatHasGoneStopsNotifyingByItself) {
    // The recorder lives outside the inner block, so it would catch a notification sent after the
    // probe has gone.
    fnd::testing::NotificationRecorder changes(sdk::kReachabilityChangedNotification);
    {
        // The only owner the test holds ends with this block. A notifier that kept the probe alive
        // would make the count below 1.
        auto internet = Reachability::reachabilityForInternetConnection();
        internet->startNotifier();
    }
    Reachability::setSimulatedStatus(NetworkStatus::NotReachable);
    loop.runUntilIdle();
    EXPECT_EQ(changes.count(), 0u);
}

}  // namespace
