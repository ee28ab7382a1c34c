/*
 * Exercises groups, serial and concurrent queues, semaphores, delayed blocks and one-time calls
 * against a main loop with a virtual clock. Blocks run on real worker threads and capture the
 * test's locals by reference, so tests settle the loop, or wait in some other way, before they
 * read results or return. Settling also lets a wrongly early or repeated callback show itself
 * before a check that it did not happen.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "platform/runloop/BackgroundWork.h"
#include "platform/runloop/Dispatch.h"
#include "platform/runloop/RunLoop.h"
#include "platform/runloop/Settle.h"
#include "platform/runloop/Thread.h"
#include "platform/testing/MainLoop.h"

namespace {

using rt::DispatchGroup;
using rt::DispatchQueue;
using rt::DispatchSemaphore;

class DispatchTest : public ::testing::Test {
protected:
    testkit::MainLoop loop;
};

// Records how many blocks overlap at most.
struct OverlapMeter {
    std::atomic<int> inside{0};
    std::atomic<int> most{0};
    void enter() {
        const int now = ++inside;
        int seen = most.load();
        // A failed exchange reloads seen, so the loop ends once another thread has recorded as
        // much. With now = 3, a stored 4 is left alone and never lowered.
        while (now > seen && !most.compare_exchange_weak(seen, now)) {
        }
    }
    void leave() { --inside; }
};

TEST_F(DispatchTest, AGroupNotifiesOnlyAfterEveryMemberFinished) {
    auto group = DispatchGroup::create();
    std::atomic<int> finished{0};
    int notified = 0;
    // Starts at -1, a value the counter cannot have, so a notice that never ran cannot pass for
    // one that saw no members finish.
    int finishedWhenNotified = -1;
    for (int i = 0; i < 10; ++i) group->async(DispatchQueue::global(), [&] { ++finished; });
    group->enter();  // a member that finishes on the main thread later
    group->notify(DispatchQueue::main(), [&] {
        ++notified;
        finishedWhenNotified = finished.load();
    });

    ASSERT_TRUE(loop.runUntil([&] { return finished == 10; }));
    // The ten blocks are done but the manual enter() still holds the group open. Settling gives a
    // premature notice the chance to arrive before the check for 0.
    ASSERT_TRUE(loop.settle());
    EXPECT_EQ(notified, 0);

    ++finished;
    group->leave();
    ASSERT_TRUE(loop.runUntil([&] { return notified > 0; }));
    // Ten async blocks plus the one counted by hand just before leave().
    EXPECT_EQ(finishedWhenNotified, 11);
    group->leave();  // unbalanced: ignored, no second notice
    loop.runUntilIdle();
    EXPECT_EQ(notified, 1);
}

TEST_F(DispatchTest, NotifyOnAnEmptyGroupRunsOnALaterTurn) {
    auto group = DispatchGroup::create();
    bool notified = false;
    group->notify(DispatchQueue::main(), [&] { notified = true; });
    // Even with nothing to wait for, the notice is posted and not called inside notify().
    EXPECT_FALSE(notified);
    loop.runUntilIdle();
    EXPECT_TRUE(notified);
}

TEST_F(DispatchTest, GroupWaitReportsWhetherTheGroupEmptied) {
    auto group = DispatchGroup::create();
    group->enter();
    // A zero timeout only polls, and one member is still inside.
    EXPECT_FALSE(group->wait(0));
    DispatchQueue::global()->async([group] { group->leave(); });
    EXPECT_TRUE(group->wait());
}

TEST_F(DispatchTest, ASerialQueueRunsOneBlockAtATimeInOrder) {
    auto queue = DispatchQueue::createSerial("com.example.serial");
    OverlapMeter meter;
    std::vector<int> order;  // only touched by the serial queue's blocks
    for (int i = 0; i < 100; ++i) {
        queue->async([&, i] {
            meter.enter();
            order.push_back(i);
            meter.leave();
        });
    }

    // All hundred blocks have finished once this returns, so the plain vector can be read here.
    ASSERT_TRUE(loop.settle());
    EXPECT_EQ(meter.most.load(), 1);
    ASSERT_EQ(order.size(), 100u);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(order[i], i);
}

TEST_F(DispatchTest, BlocksOnAConcurrentQueueRunAtTheSameTime) {
    // Each block waits for the other: only concurrent blocks both finish.
    auto queue = DispatchQueue::createConcurrent("com.example.concurrent");
    DispatchSemaphore firstIn(0);
    DispatchSemaphore secondIn(0);
    std::atomic<int> met{0};
    queue->async([&] {
        firstIn.signal();
        // The time limit makes a queue that runs its blocks one by one fail instead of hang: the
        // first block would time out, the second would find its signal waiting, and met would be
        // 1.
        if (secondIn.waitFor(30)) ++met;
    });
    queue->async([&] {
        secondIn.signal();
        if (firstIn.waitFor(30)) ++met;
    });

    ASSERT_TRUE(loop.settle(60));
    EXPECT_EQ(met.load(), 2);
}

TEST_F(DispatchTest, AsyncAfterOnTheMainQueueWaitsForTheVirtualDelay) {
    bool ran = false;
    // The delay is requested from a worker thread. Settling first makes sure the request has
    // reached the main queue before the clock moves.
    DispatchQueue::global()->async([&] { DispatchQueue::main()->asyncAfter(0.2, [&] { ran = true; }); });
    ASSERT_TRUE(loop.settle());

    loop.advance(0.19);
    EXPECT_FALSE(ran);
    loop.advance(0.01);
    EXPECT_TRUE(ran);
}

TEST_F(DispatchTest, AsyncAfterOnAWorkerQueueCountsAsBackgroundWork) {
    std::atomic<bool> ran{false};
    DispatchQueue::global()->asyncAfter(0, [&] { ran = true; });
    // If the delayed block were not counted as outstanding, this could return before it ran.
    ASSERT_TRUE(loop.settle());
    EXPECT_TRUE(ran.load());
}

// A wait that never ends must say what it waits for: the outstanding work
// is named (the queue's label, the thread, a token's own name), with counts,
// and the tasks waiting on the main loop are counted.
TEST_F(DispatchTest, OutstandingWorkIsNamedUntilItEnds) {
    DispatchSemaphore gate(0);
    auto queue = DispatchQueue::createSerial("pictures.decode");
    // This block holds the serial queue, so the empty one behind it stays queued and the label is
    // reported with a count of two.
    queue->async([&] { gate.wait(); });
    queue->async([] {});
    rt::Thread::detach([&] { gate.wait(); });
    rt::BackgroundWork::Token transfer("connection GET http://127.0.0.1:4000/a.png");
    DispatchQueue::main()->async([] {});

    const std::string unsettled = rt::describeUnsettled();
    EXPECT_NE(unsettled.find("block on serial queue pictures.decode \u00d72"), std::string::npos) << unsettled;
    EXPECT_NE(unsettled.find("detached thread"), std::string::npos) << unsettled;
    EXPECT_NE(unsettled.find("connection GET http://127.0.0.1:4000/a.png"), std::string::npos) << unsettled;
    EXPECT_NE(unsettled.find("1 task(s) posted to the main loop waiting"), std::string::npos) << unsettled;

    transfer.release();
    // Two signals for two waiters: the serial queue's block and the detached thread.
    gate.signal();
    gate.signal();
    ASSERT_TRUE(loop.settle());
    EXPECT_EQ(rt::BackgroundWork::describeOutstanding(), "");
    EXPECT_EQ(rt::describeUnsettled(), "nothing");
}

TEST_F(DispatchTest, ASemaphoreOfOneLetsOneBlockInAtATime) {
    DispatchSemaphore gate(1);
    OverlapMeter meter;
    for (int i = 0; i < 16; ++i) {
        DispatchQueue::global()->async([&] {
            gate.wait();
            meter.enter();
            // leave() must come before signal(). Otherwise the next block could enter while this
            // one is still counted, and the meter would show 2 with a working semaphore.
            meter.leave();
            gate.signal();
        });
    }
    ASSERT_TRUE(loop.settle());
    EXPECT_EQ(meter.most.load(), 1);
}

TEST_F(DispatchTest, DispatchOnceRunsOnceUnderRacingFirstCalls) {
    rt::OnceFlag once;
    std::atomic<int> runs{0};
    for (int i = 0; i < 8; ++i) {
        DispatchQueue::global()->async([&] { rt::dispatchOnce(once, [&] { ++runs; }); });
    }
    ASSERT_TRUE(loop.settle());
    EXPECT_EQ(runs.load(), 1);
}

// The waiter may destroy a semaphore as soon as wait() returns (sync() keeps
// its own on the stack), so the signalling thread must be done with it by
// then. Under ThreadSanitizer (make tsan) a signal that still touches it is
// reported.
TEST_F(DispatchTest, AWaiterMayDestroyTheSemaphoreAsSoonAsItIsSignalled) {
    constexpr int kRounds = 200;
    auto serial = DispatchQueue::createSerial("com.example.rounds");
    int ran = 0;
    // A plain int is enough, because sync() returns only after its block has run.
    for (int i = 0; i < kRounds; ++i) serial->sync([&] { ++ran; });
    EXPECT_EQ(ran, kRounds);

    for (int i = 0; i < kRounds; ++i) {
        auto signalled = std::make_unique<DispatchSemaphore>(0);
        // The block takes a raw pointer so that it does not keep the semaphore alive; reset()
        // below destroys it while signal() may still be returning.
        DispatchQueue::global()->async([semaphore = signalled.get()] { semaphore->signal(); });
        signalled->wait();
        signalled.reset();
    }
    ASSERT_TRUE(loop.settle());
}

TEST_F(DispatchTest, SyncFromTheQueueItselfRunsInlineInsteadOfDeadlocking) {
    bool mainRan = false;
    DispatchQueue::main()->sync([&] { mainRan = true; });
    EXPECT_TRUE(mainRan);

    auto serial = DispatchQueue::createSerial("com.example.sync");
    std::vector<int> order;
    serial->sync([&] {
        order.push_back(1);
        // Queued behind the outer block, this one would give 1, 3, 2 or block for good. The order
        // 1, 2, 3 shows it ran at the call.
        serial->sync([&] { order.push_back(2); });
        order.push_back(3);
    });
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

}  // namespace
