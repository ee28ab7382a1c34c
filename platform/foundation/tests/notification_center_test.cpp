/*
 * Checks whom a post reaches and when. An observer registers a callback with optional name and
 * sender filters, and a post runs the matching callbacks in registration order, on the posting
 * thread, before it returns. Observers are held weakly, so the tests keep their owners in
 * shared_ptr variables for as long as calls are expected. Block observers differ: the centre keeps
 * their token alive until it is removed.
 */
#include <gtest/gtest.h>

#include <thread>

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/testing/NotificationRecorder.h"

namespace {

using fnd::Notification;
using fnd::NotificationCenter;

struct Sender : base::Object {};

struct Listener {
    std::vector<std::string> heard;
    void onNote(const Notification& n) { heard.push_back(n.name); }
};

TEST(NotificationCenterTest, FiltersByNameAndSenderAndDeliversInRegistrationOrder) {
    NotificationCenter center;
    auto a = std::make_shared<Sender>();
    auto b = std::make_shared<Sender>();
    // The three registrations share this owner and would lapse if it were released before the
    // posts.
    auto owner = std::make_shared<int>(0);
    std::vector<std::string> calls;
    center.addObserver(owner, [&](const Notification& n) { calls.push_back("any-name:" + n.name); });
    center.addObserver(owner, [&](const Notification&) { calls.push_back("ping-any-sender"); }, "ping");
    center.addObserver(owner, [&](const Notification&) { calls.push_back("ping-from-a"); }, "ping", a);

    // The ping from a matches three registrations, the ping from b skips the one tied to a, and
    // the pong without a sender reaches just the one without filters: 3 + 2 + 1 = 6 calls.
    center.postNotificationName("ping", base::Value(a), base::Dictionary{{"k", 1}});
    center.postNotificationName("ping", base::Value(b));
    center.postNotificationName("pong");

    EXPECT_EQ(calls, (std::vector<std::string>{"any-name:ping", "ping-any-sender", "ping-from-a", "any-name:ping",
                                               "ping-any-sender", "any-name:pong"}));
}

TEST(NotificationCenterTest, RemovalDuringDeliveryStopsLaterCallsAndAdditionsWaitForTheNextPost) {
    NotificationCenter center;
    auto first = std::make_shared<int>(1);
    auto second = std::make_shared<int>(2);
    auto late = std::make_shared<int>(3);
    std::vector<int> calls;
    center.addObserver(first, [&](const Notification&) {
        calls.push_back(1);
        center.removeObserver(second);  // removes a later observer of this post
        center.removeObserver(first);   // and itself
        // The callback still uses its captures after removing itself, so the centre has to keep a
        // running callback alive until it returns.
        center.addObserver(late, [&](const Notification&) { calls.push_back(3); }, "n");
    }, "n");
    center.addObserver(second, [&](const Notification&) { calls.push_back(2); }, "n");

    center.postNotificationName("n");
    // Removal takes effect at once: second was still to be called in this post, yet no 2 appears.
    EXPECT_EQ(calls, std::vector<int>{1});
    center.postNotificationName("n");
    EXPECT_EQ(calls, (std::vector<int>{1, 3}));
}

TEST(NotificationCenterTest, ObserversAreWeakAndRemovalTakesAllOfOneObserver) {
    NotificationCenter center;
    auto listener = std::make_shared<Listener>();
    center.addObserver(listener, &Listener::onNote, "a");
    center.addObserver(listener, &Listener::onNote, "b");
    center.postNotificationName("a");
    center.postNotificationName("b");
    EXPECT_EQ(listener->heard, (std::vector<std::string>{"a", "b"}));

    // Given a name, removal drops that registration alone, so "b" is still heard and becomes the
    // third entry. Without a name, as further down, it drops what is left.
    center.removeObserver(listener, "a");
    center.postNotificationName("a");
    center.postNotificationName("b");
    EXPECT_EQ(listener->heard, (std::vector<std::string>{"a", "b", "b"}));

    center.removeObserver(listener);
    center.postNotificationName("b");
    EXPECT_EQ(listener->heard.size(), 3u);

    // An observer that has gone is skipped and forgotten, never called.
    auto gone = std::make_shared<Listener>();
    center.addObserver(gone, &Listener::onNote, "b");
    // The count is one because the earlier listener's registrations have been removed by now.
    EXPECT_EQ(center.observerCount(), 1u);
    gone.reset();
    center.postNotificationName("b");
    EXPECT_EQ(center.observerCount(), 0u);
}

TEST(NotificationCenterTest, BlockObserversLiveUntilTheirTokenIsRemoved) {
    NotificationCenter center;
    int calls = 0;
    auto token = center.addObserverForName("n", nullptr, [&](const Notification&) { ++calls; });
    // The weak pointer names the registration without owning it, so the call after the reset shows
    // that the centre itself holds the token.
    std::weak_ptr<fnd::NotificationObserverToken> weakToken = token;
    token.reset();  // the centre keeps the registration
    center.postNotificationName("n");
    EXPECT_EQ(calls, 1);
    center.removeObserver(weakToken);
    center.postNotificationName("n");
    EXPECT_EQ(calls, 1);
}

TEST(NotificationCenterTest, DeliveryHappensOnThePostingThread) {
    // Created before the worker starts, so that it is already listening when the post comes.
    fnd::testing::NotificationRecorder recorder("fromWorker");
    std::thread::id workerId;
    std::thread worker([&] {
        workerId = std::this_thread::get_id();
        NotificationCenter::defaultCenter().postNotificationName("fromWorker", "city",
                                                                 base::Dictionary{{"key", "1"}});
    });
    // Joining waits for the post to finish and orders the worker's write of workerId before the
    // reads below.
    worker.join();
    auto records = recorder.records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].thread, workerId);
    EXPECT_EQ(*records[0].notification.object.asString(), "city");
    EXPECT_EQ(*records[0].notification.userInfo.findString("key"), "1");
}

}  // namespace
