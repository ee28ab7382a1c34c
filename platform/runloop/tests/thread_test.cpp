/*
 * Checks work handed between threads: posts to the main loop, performs on named threads,
 * descriptor sources that wake a sleeping loop, detached threads and the wait itself. Worker
 * threads run a loop of their own and usually report back by posting to the main loop, where the
 * test reads the result. Plain variables are therefore shared only where a post or a finished wait
 * puts the write before the read. The last test inspects how a loop waits on one core and on
 * several.
 */
#include <gtest/gtest.h>
#include <sched.h>
#include <unistd.h>

#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/runloop/Dispatch.h"
#include "platform/runloop/RunLoop.h"
#include "platform/runloop/Thread.h"
#include "platform/testing/MainLoop.h"

namespace {

using rt::RunLoop;
using rt::Thread;
using rt::WaitUntilDone;

class ThreadTest : public ::testing::Test {
protected:
    testkit::MainLoop loop;
};

// A long-lived thread with a loop kept alive by a port, as the network
// thread is made.
std::shared_ptr<Thread> startLoopThread(std::string name) {
    auto thread = Thread::create([] {
        RunLoop::current().addPort(rt::Port::create(), rt::kDefaultMode);
        RunLoop::current().run();
    });
    thread->setName(std::move(name));
    thread->start();
    return thread;
}

TEST_F(ThreadTest, TwoHundredPostsFromEightThreadsEachRunOnceOnTheMainLoopInPostingOrder) {
    constexpr int kThreads = 8;
    constexpr int kPostsEach = 25;
    std::map<int, std::vector<int>> ranByThread;  // main thread only
    int offMain = 0;
    int ran = 0;
    for (int t = 0; t < kThreads; ++t) {
        // The thread number is copied, as the loop variable changes while the blocks are still
        // starting.
        rt::DispatchQueue::global()->async([&, t] {
            for (int i = 0; i < kPostsEach; ++i) {
                // Order is promised only among posts from one thread; posts from different threads
                // may mix, hence one list per thread.
                rt::DispatchQueue::main()->async([&, t, i] {
                    if (!rt::isMainThread()) ++offMain;
                    ranByThread[t].push_back(i);
                    ++ran;
                });
            }
        });
    }

    ASSERT_TRUE(loop.runUntil([&] { return ran == kThreads * kPostsEach; }));
    // Eight times 25 posts have run by now. Settling again lets a post that ran twice push the
    // count above 200.
    ASSERT_TRUE(loop.settle());
    EXPECT_EQ(ran, kThreads * kPostsEach);
    EXPECT_EQ(offMain, 0);
    std::vector<int> inOrder(kPostsEach);
    for (int i = 0; i < kPostsEach; ++i) inOrder[i] = i;
    for (int t = 0; t < kThreads; ++t) EXPECT_EQ(ranByThread[t], inOrder) << "thread " << t;
}

TEST_F(ThreadTest, PerformOnMainThreadWaitingFromTheMainThreadRunsInline) {
    std::vector<std::string> order;
    rt::performOnMainThread([&] { order.push_back("posted"); });
    // Waiting for the loop from its own thread would never end, so the block runs at once and
    // overtakes the one already queued.
    rt::performOnMainThread([&] { order.push_back("inline"); }, WaitUntilDone::Yes);
    EXPECT_EQ(order, std::vector<std::string>{"inline"});

    loop.runUntilIdle();
    EXPECT_EQ(order, (std::vector<std::string>{"inline", "posted"}));
}

TEST_F(ThreadTest, PerformOnMainThreadWaitingFromAWorkerReturnsAfterTheMainLoopRanIt) {
    bool ranOnMain = false;
    std::atomic<bool> sawResult{false};
    rt::DispatchQueue::global()->async([&] {
        rt::performOnMainThread([&] { ranOnMain = rt::isMainThread(); }, WaitUntilDone::Yes);
        sawResult = ranOnMain;  // written by the main thread before the wait ended
    });

    // The test thread has to keep the loop turning here, because the worker is blocked until the
    // main loop has run its block.
    ASSERT_TRUE(loop.runUntil([&] { return sawResult.load(); }));
    ASSERT_TRUE(loop.settle());
}

TEST_F(ThreadTest, ANamedThreadRunsPerformsOnItsOwnLoop) {
    auto network = startLoopThread("QVNetworking");
    std::string seenName;
    bool seenOnMain = true;
    bool done = false;
    rt::performOnThread(*network, [&] {
        const std::string name = Thread::current()->name();
        const bool onMain = rt::isMainThread();
        // The name and flag are copied into the block, since the worker's locals may be gone when
        // it runs. Writing the results on the main thread lets the test read them without a lock.
        rt::performOnMainThread([&, name, onMain] {
            seenName = name;
            seenOnMain = onMain;
            done = true;
        });
    });

    ASSERT_TRUE(loop.runUntil([&] { return done; }));
    EXPECT_EQ(seenName, "QVNetworking");
    EXPECT_FALSE(seenOnMain);
    EXPECT_FALSE(network->isMain());
    EXPECT_TRUE(Thread::main()->isMain());
    EXPECT_TRUE(Thread::current()->isMain());
}

TEST_F(ThreadTest, PerformsOnAThreadRunInPostingOrder) {
    auto worker = startLoopThread("worker");
    std::vector<int> order;  // touched on the worker, read after it handed back
    bool done = false;
    for (int i = 0; i < 50; ++i) rt::performOnThread(*worker, [&order, i] { order.push_back(i); });
    // Posted last, so it runs after the fifty before it; once done is set, the worker no longer
    // touches the list.
    rt::performOnThread(*worker, [&] { rt::performOnMainThread([&] { done = true; }); });

    ASSERT_TRUE(loop.runUntil([&] { return done; }));
    ASSERT_EQ(order.size(), 50u);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(order[i], i);
}

TEST_F(ThreadTest, WaitingForAPerformOnAnotherThreadReturnsAfterItRan) {
    auto worker = startLoopThread("worker");
    int value = 0;
    // The block refers to a local of this thread, which is sound because the call returns only
    // after the block has run.
    rt::performOnThread(*worker, [&] { value = 42; }, WaitUntilDone::Yes);
    EXPECT_EQ(value, 42);
}

TEST_F(ThreadTest, AnFdSourceWakesTheMainLoop) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    std::string received;
    auto source = rt::FdSource::create(fds[0], rt::FdEvents::Readable, [&](int fd, rt::FdEvents ready) {
        char c;
        if (any(ready & rt::FdEvents::Readable) && ::read(fd, &c, 1) == 1) received += c;
    });
    RunLoop::main().addSource(source, rt::kDefaultMode);
    rt::DispatchQueue::global()->async([out = fds[1]] { EXPECT_EQ(::write(out, "x", 1), 1); });

    EXPECT_TRUE(loop.runUntil([&] { return received == "x"; }));
    // Removed before the descriptors are closed, so the loop never watches a closed one.
    RunLoop::main().removeSource(source);
    ::close(fds[0]);
    ::close(fds[1]);
}

TEST_F(ThreadTest, AnFdSourceWakesAWorkerLoopBlockedInRun) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    auto network = startLoopThread("QVNetworking");
    bool delivered = false;
    // Waiting makes sure the source is in place before the byte is written below.
    rt::performOnThread(*network, [&, in = fds[0]] {
        auto source = rt::FdSource::create(in, rt::FdEvents::Readable, [&](int fd, rt::FdEvents) {
            char c;
            if (::read(fd, &c, 1) == 1) rt::performOnMainThread([&] { delivered = true; });
        });
        // The local pointer ends with this block, so the loop's own reference is what keeps the
        // source alive.
        RunLoop::current().addSource(source, rt::kCommonModes);
    }, WaitUntilDone::Yes);

    ASSERT_EQ(::write(fds[1], "y", 1), 1);

    EXPECT_TRUE(loop.runUntil([&] { return delivered; }));
    // Stops the worker's loop before the descriptors it watches are closed.
    rt::performOnThread(*network, [] { RunLoop::current().stop(); }, WaitUntilDone::Yes);
    ::close(fds[0]);
    ::close(fds[1]);
}

TEST_F(ThreadTest, ADetachedThreadCountsAsBackgroundWorkUntilItsBodyReturns) {
    std::atomic<bool> ran{false};
    std::atomic<bool> onMain{true};
    Thread::detach([&] {
        onMain = rt::isMainThread();
        ran = true;
    });

    // Nothing joins the detached thread; settling waits for it because its body counts as
    // background work.
    ASSERT_TRUE(loop.settle());
    EXPECT_TRUE(ran.load());
    EXPECT_FALSE(onMain.load());
}

TEST_F(ThreadTest, AChangeNotedFromOutsideEndsTheLoopsNextWaitOrTheOneUnderWay) {
    const auto farAway = std::chrono::steady_clock::now() + std::chrono::hours(1);

    // Noted while the loop is busy: no wake-up is sent, but the next wait
    // returns at once instead of sleeping through the change.
    RunLoop::main().noteOutsideChange();
    RunLoop::main().waitForWork(rt::kDefaultMode, farAway);

    // Noted from another thread, before or during the wait: the wait ends
    // (a lost note would leave this test waiting for an hour).
    std::atomic<bool> changed{false};
    Thread::detach([&] {
        // Set before the note is sent. In the opposite order the wait could end with the flag
        // still false, and the test would go into another wait with no note to come.
        changed = true;
        RunLoop::main().noteOutsideChange();
    });
    while (!changed) RunLoop::main().waitForWork(rt::kDefaultMode, farAway);
    ASSERT_TRUE(loop.settle());
}

}  // namespace

// Looking for a post before sleeping only pays when the poster can run on
// another core; a thread confined to one core after its loop was made (as a
// process may confine itself at start) must not spend its waits looking.
TEST(RunLoopWaitTest, AThreadConfinedToOneCoreAfterItsLoopWasMadeSleepsWithoutLooking) {
    cpu_set_t allowed;
    ASSERT_EQ(sched_getaffinity(0, sizeof allowed, &allowed), 0);
    // The comparison needs a second core for the first thread to be allowed to run on.
    if (CPU_COUNT(&allowed) < 2) GTEST_SKIP() << "this machine lets the test use one core only";
    // Both start at -1, a value that meets neither check, so a thread that gave up early makes the
    // test fail.
    int spinsOnSeveralCores = -1;
    int spinsOnOneCore = -1;
    // Each half runs on a thread of its own, as the current loop and the core mask both belong to
    // the calling thread. The test's own thread stays unconfined.
    std::thread([&] {
        rt::RunLoop& several = rt::RunLoop::current();
        several.waitForWork(rt::kDefaultMode, std::chrono::steady_clock::now());
        several.waitForWork(rt::kDefaultMode, std::chrono::steady_clock::now() + std::chrono::microseconds(10));
        spinsOnSeveralCores = several.spinsBeforeWait();
    }).join();
    std::thread([&] {
        // Asking for the current loop here, before the mask is narrowed, is the point of the test:
        // the loop exists while several cores are still allowed.
        rt::RunLoop& loop = rt::RunLoop::current();
        cpu_set_t one;
        CPU_ZERO(&one);
        // The core in use right now is certain to be one this thread may run on.
        CPU_SET(sched_getcpu(), &one);
        // A failure here leaves only this lambda; the -1 left behind then fails the last check.
        ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
        loop.waitForWork(rt::kDefaultMode, std::chrono::steady_clock::now() + std::chrono::microseconds(10));
        spinsOnOneCore = loop.spinsBeforeWait();
    }).join();
    EXPECT_GT(spinsOnSeveralCores, 0);
    EXPECT_EQ(spinsOnOneCore, 0);
}
