/*
 * Runs operations and operation queues against a main loop and checks queue width, cancelling,
 * completion blocks, state notices and lifetimes. A typical test builds a queue, adds operations,
 * drives the fixture's loop until the work has settled, and only then reads what the operations
 * recorded. Where an operation must be caught midway, it is held at a semaphore until the test
 * signals it. Blocks may run on other threads, so what they write is atomic, guarded by a lock, or
 * kept in order by the queue.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/runloop/Dispatch.h"
#include "platform/runloop/Operation.h"
#include "platform/runloop/OperationQueue.h"
#include "platform/runloop/RunLoop.h"
#include "platform/runloop/Thread.h"
#include "platform/testing/MainLoop.h"

namespace {

using rt::BlockOperation;
using rt::DispatchSemaphore;
using rt::Operation;
using rt::OperationQueue;

class OperationTest : public ::testing::Test {
protected:
    // Made anew for each test and driven by hand: until settle() or runUntil() has returned true,
    // results of queued work must not be read.
    testkit::MainLoop loop;
};

// Records every notice it hears, from any thread.
class NoticeRecorder : public rt::KeyValueObserver, public std::enable_shared_from_this<NoticeRecorder> {
public:
    // Both kinds of notice go into one flat list, so a test can compare how several keys
    // interleave and not just how often each was announced.
    void willChangeValueForKey(Operation&, std::string_view key) override { record("will " + std::string(key)); }
    void didChangeValueForKey(Operation&, std::string_view key) override { record("did " + std::string(key)); }
    void observe(Operation& op) {
        // Observers are registered by weak pointer, so the registration does not own the recorder.
        // The recorder must already belong to a shared_ptr, or weak_from_this() yields an empty
        // pointer; makeRecorder() sees to that.
        for (const char* key : {"isExecuting", "isFinished", "isCancelled"}) op.addObserver(weak_from_this(), key);
    }
    // Hands out a copy taken under the lock, so the caller can read it while another thread goes
    // on recording.
    std::vector<std::string> notices() const {
        std::lock_guard lock(mutex_);
        return notices_;
    }

private:
    void record(std::string notice) {
        std::lock_guard lock(mutex_);
        notices_.push_back(std::move(notice));
    }

    mutable std::mutex mutex_;
    std::vector<std::string> notices_;
};

std::shared_ptr<NoticeRecorder> makeRecorder() { return std::make_shared<NoticeRecorder>(); }

// A gate that blocked operations wait at until the test opens it.
struct Gate {
    // Signalled once by each blocker as it begins: after n successful waits, n blockers are known
    // to be inside.
    DispatchSemaphore entered{0};
    // One signal lets one blocker go, so a test signals as many times as it has blockers to
    // release.
    DispatchSemaphore open{0};
    std::shared_ptr<BlockOperation> blocker() {
        // The block holds a bare pointer to the gate, so the gate must outlive the operations made
        // from it.
        return BlockOperation::create([this] {
            entered.signal();
            // The wait has a limit, so a blocker that is never signalled still comes to an end.
            open.waitFor(30);
        });
    }
};

TEST_F(OperationTest, AWidthOneQueueRunsOperationsOneAtATimeInOrder) {
    auto queue = OperationQueue::create();
    queue->setMaxConcurrentOperationCount(1);
    std::atomic<int> inside{0};
    std::atomic<int> most{0};
    std::vector<int> order;  // serialised by the queue
    for (int i = 0; i < 20; ++i) {
        // The index is captured by value, since the loop has usually moved on when the block runs.
        // The references to locals hold because the test settles before they leave scope.
        queue->addOperationWithBlock([&, i] {
            // Were two blocks ever inside together, the second increment would give 2 instead of
            // 1.
            const int now = ++inside;
            if (now > most) most = now;
            order.push_back(i);
            --inside;
        });
    }

    ASSERT_TRUE(loop.settle());
    EXPECT_EQ(most.load(), 1);
    ASSERT_EQ(order.size(), 20u);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(order[i], i);
    EXPECT_EQ(queue->operationCount(), 0u);
}

TEST_F(OperationTest, AWidthTenQueueStartsTheEleventhOnlyWhenASlotFrees) {
    auto queue = OperationQueue::create();
    queue->setMaxConcurrentOperationCount(10);
    Gate gate;
    std::vector<std::shared_ptr<BlockOperation>> ops;
    for (int i = 0; i < 11; ++i) {
        ops.push_back(gate.blocker());
        queue->addOperation(ops.back());
    }

    // Ten successful waits mean that ten blockers hold all ten slots, so the state of the
    // eleventh, ops[10], can be checked without a race.
    for (int i = 0; i < 10; ++i) ASSERT_TRUE(gate.entered.waitFor(30));
    EXPECT_FALSE(ops[10]->isExecuting());
    // The list holds running and waiting operations alike: 10 + 1 = 11.
    EXPECT_EQ(queue->operations().size(), 11u);

    // Eleven signals, not ten, because the last blocker also stops at the gate once it gets a
    // slot. The semaphore keeps its count, so that signal may come before the wait.
    for (int i = 0; i < 11; ++i) gate.open.signal();
    ASSERT_TRUE(loop.settle());
    for (const auto& op : ops) EXPECT_TRUE(op->isFinished());
}

TEST_F(OperationTest, TheDefaultWidthIsThePlatformDefaultAndRunsManyAtOnce) {
    auto queue = OperationQueue::create();
    EXPECT_EQ(queue->maxConcurrentOperationCount(), OperationQueue::kDefaultMaxConcurrentOperationCount);
    // Twenty operations that each wait until all twenty are inside.
    std::atomic<int> inside{0};
    DispatchSemaphore allIn(0);
    std::atomic<int> met{0};
    for (int i = 0; i < 20; ++i) {
        queue->addOperationWithBlock([&] {
            // The increment is atomic, so exactly one block sees 20 and signals for everyone,
            // itself included. With a width of 10, the first ten would time out, the next ten
            // would bring the count to 20, and met would end at 10.
            if (++inside == 20) {
                for (int j = 0; j < 20; ++j) allIn.signal();
            }
            if (allIn.waitFor(30)) ++met;
        });
    }
    // The limit is twice that of the blocks' own wait, which leaves room for a block that times
    // out to show up as a low count.
    ASSERT_TRUE(loop.settle(60));
    EXPECT_EQ(met.load(), 20);
}

TEST_F(OperationTest, AnOperationCancelledBeforeItStartsFinishesWithoutRunning) {
    auto queue = OperationQueue::create();
    queue->setMaxConcurrentOperationCount(1);
    Gate gate;
    // Fills the only slot, so the operation added next is certain to be still waiting when it is
    // cancelled.
    queue->addOperation(gate.blocker());
    std::atomic<bool> ran{false};
    std::atomic<int> completions{0};
    auto skipped = BlockOperation::create([&] { ran = true; });
    skipped->setCompletionBlock([&] { ++completions; });
    queue->addOperation(skipped);
    ASSERT_TRUE(gate.entered.waitFor(30));

    // A cancelled operation is not simply dropped: it still becomes finished and its completion
    // block still runs once. Only its own block is skipped.
    skipped->cancel();
    gate.open.signal();
    ASSERT_TRUE(loop.settle());

    EXPECT_FALSE(ran.load());
    EXPECT_TRUE(skipped->isCancelled());
    EXPECT_TRUE(skipped->isFinished());
    EXPECT_EQ(completions.load(), 1);
}

TEST_F(OperationTest, CancelAllOperationsSkipsEveryOperationNotYetStarted) {
    auto queue = OperationQueue::create();
    queue->setMaxConcurrentOperationCount(1);
    Gate gate;
    auto running = gate.blocker();
    queue->addOperation(running);
    std::atomic<int> ran{0};
    for (int i = 0; i < 3; ++i) queue->addOperationWithBlock([&] { ++ran; });
    ASSERT_TRUE(gate.entered.waitFor(30));
    // One running plus three waiting; the running one stays at the front of the list.
    ASSERT_EQ(queue->operations().size(), 4u);
    EXPECT_EQ(queue->operations().front(), running);

    // Cancelling marks the running operation but does not interrupt it. Its block sits at the gate
    // and never looks at the flag, so the signal below is still needed.
    queue->cancelAllOperations();
    gate.open.signal();
    ASSERT_TRUE(loop.settle());

    EXPECT_EQ(ran.load(), 0);
    EXPECT_TRUE(running->isCancelled());
    EXPECT_TRUE(running->isFinished());  // already running: it ran to its end
    EXPECT_TRUE(queue->operations().empty());
}

TEST_F(OperationTest, TheCompletionBlockRunsOnceAfterTheFinishOffTheMainThread) {
    auto queue = OperationQueue::create();
    auto op = BlockOperation::create([] {});
    std::atomic<int> runs{0};
    // This flag and the next start with the opposite of the expected value, so a completion block
    // that never ran cannot pass the checks.
    std::atomic<bool> finishedThen{false};
    std::atomic<bool> onMain{true};
    // A bare pointer is captured because a shared one would make the operation own itself through
    // its completion block. The test's own reference keeps it valid.
    op->setCompletionBlock([&, raw = op.get()] {
        ++runs;
        finishedThen = raw->isFinished();
        onMain = rt::isMainThread();
    });
    queue->addOperation(op);
    ASSERT_TRUE(loop.settle());
    op->didChangeValueForKey("isFinished");  // a repeated notice does not run it again
    ASSERT_TRUE(loop.settle());

    EXPECT_EQ(runs.load(), 1);
    EXPECT_TRUE(finishedThen.load());
    EXPECT_FALSE(onMain.load());
}

TEST_F(OperationTest, ABaseOperationAnnouncesItsStatesInAFixedOrder) {
    auto recorder = makeRecorder();
    auto op = BlockOperation::create([] {});
    // Observing begins before the operation is queued, as it could otherwise start before anyone
    // listens.
    recorder->observe(*op);
    auto queue = OperationQueue::create();
    queue->addOperation(op);
    ASSERT_TRUE(loop.settle());

    // The start is a plain pair for one key. The finish wraps two keys as a single change: both
    // will notices come first, then both did notices.
    EXPECT_EQ(recorder->notices(), (std::vector<std::string>{"will isExecuting", "did isExecuting",
                                                             "will isExecuting", "will isFinished",
                                                             "did isExecuting", "did isFinished"}));
    op->cancel();
    // The second cancel must add nothing: six notices from the run plus one will and did pair for
    // isCancelled make 8.
    op->cancel();
    EXPECT_EQ(recorder->notices().size(), 8u);
    EXPECT_EQ(recorder->notices().back(), "did isCancelled");
}

// A concurrent operation that keeps its own state, as a network request does:
// start() hands the work to another thread and returns; the operation finishes
// later from that thread.
class RequestOperation : public Operation {
public:
    // The reply semaphore is borrowed, not owned, and must stay alive until the handed-over work
    // has ended.
    static std::shared_ptr<RequestOperation> create(std::shared_ptr<rt::Thread> network, DispatchSemaphore* reply) {
        return std::shared_ptr<RequestOperation>(new RequestOperation(std::move(network), reply));
    }
    // Tells the queue that a return from start() is not the end of the work; the end is known from
    // the isFinished notice.
    bool isConcurrent() const override { return true; }
    bool isExecuting() const override { return state_ == 2; }
    bool isFinished() const override { return state_ == 3; }
    void start() override {
        // Set before the work is handed over. The other way round, the network thread could store
        // 3 first and this line would then put a finished operation back to executing.
        setState(2);
        // The block owns a reference to the operation, so it survives until the reply even if
        // everyone else has let it go.
        rt::performOnThread(*network_, [self = std::static_pointer_cast<RequestOperation>(shared_from_this())] {
            // This blocks the network thread itself, so requests sharing that thread are answered
            // one after another.
            self->reply_->waitFor(30);
            self->setState(3);
        });
    }

private:
    RequestOperation(std::shared_ptr<rt::Thread> network, DispatchSemaphore* reply)
        : network_(std::move(network)), reply_(reply) {}
    // State 2 is executing and 3 is finished; anything else, such as the initial 1, counts as
    // ready.
    static const char* keyOf(int state) { return state == 2 ? "isExecuting" : state == 3 ? "isFinished" : "isReady"; }
    // will new, will old, store, did old, did new.
    void setState(int next) {
        // Held across the notices as well as the store, so two changes cannot interleave.
        // Observers are called under it, which is why it is recursive: one that changes the state
        // again on the same thread does not deadlock.
        std::lock_guard lock(lock_);
        const int previous = state_;
        // Going from 2 to 3 gives will isFinished, will isExecuting, the store, did isExecuting,
        // did isFinished. The did notices come after the store, so whoever hears one already reads
        // the new state.
        willChangeValueForKey(keyOf(next));
        willChangeValueForKey(keyOf(previous));
        state_ = next;
        didChangeValueForKey(keyOf(previous));
        didChangeValueForKey(keyOf(next));
    }

    std::shared_ptr<rt::Thread> network_;
    DispatchSemaphore* reply_;
    std::recursive_mutex lock_;
    // Atomic because the getters read it from other threads without taking the lock.
    std::atomic<int> state_{1};
};

std::shared_ptr<rt::Thread> startNetworkThread() {
    auto thread = rt::Thread::create([] {
        // The port gives the loop something to wait for; it keeps run() from returning while no
        // work is posted.
        rt::RunLoop::current().addPort(rt::Port::create(), rt::kDefaultMode);
        rt::RunLoop::current().run();
    });
    thread->setName("QVNetworking");
    thread->start();
    return thread;
}

TEST_F(OperationTest, AConcurrentOperationHoldsItsSlotUntilItAnnouncesItsFinish) {
    auto network = startNetworkThread();
    DispatchSemaphore firstReply(0);
    DispatchSemaphore secondReply(0);
    auto first = RequestOperation::create(network, &firstReply);
    auto second = RequestOperation::create(network, &secondReply);
    auto recorder = makeRecorder();
    recorder->observe(*first);
    std::atomic<int> completions{0};
    first->setCompletionBlock([&] { ++completions; });
    auto queue = OperationQueue::create();
    queue->setMaxConcurrentOperationCount(1);
    queue->addOperation(first);
    queue->addOperation(second);

    ASSERT_TRUE(loop.runUntil([&] { return first->isExecuting(); }));
    EXPECT_FALSE(second->isExecuting());
    // The first still holds the only slot although its start() has returned, so the second waits
    // behind it.
    EXPECT_EQ(queue->operations(), (std::vector<std::shared_ptr<Operation>>{first, second}));

    // Lets the network thread store the finished state; its notice frees the slot, and only then
    // does the second start.
    firstReply.signal();
    ASSERT_TRUE(loop.runUntil([&] { return second->isExecuting(); }));
    EXPECT_TRUE(first->isFinished());
    secondReply.signal();
    ASSERT_TRUE(loop.settle());

    // Six notices, not eight: the step from 1 to 2 also announces isReady, which the recorder does
    // not observe.
    EXPECT_EQ(recorder->notices(), (std::vector<std::string>{"will isExecuting", "did isExecuting",
                                                             "will isFinished", "will isExecuting",
                                                             "did isExecuting", "did isFinished"}));
    EXPECT_EQ(completions.load(), 1);
    EXPECT_TRUE(queue->operations().empty());
    // Ends run() on the network thread, which the port would otherwise keep going.
    rt::performOnThread(*network, [] { rt::RunLoop::current().stop(); });
}

TEST_F(OperationTest, AnObserverThatIsGoneOrRemovedHearsNothing) {
    auto kept = makeRecorder();
    auto removed = makeRecorder();
    auto gone = makeRecorder();
    auto op = BlockOperation::create([] {});
    kept->observe(*op);
    removed->observe(*op);
    gone->observe(*op);
    op->removeObserver(removed.get(), "isExecuting");
    // The isCancelled registration stays in place, which does not matter here because the
    // operation is never cancelled.
    op->removeObserver(removed.get(), "isFinished");
    // Drops the only owner, so the operation is left with expired weak pointers for this recorder.
    gone.reset();

    // Started directly, without a queue, so the notices can be read as soon as the call returns.
    op->start();

    EXPECT_EQ(kept->notices().size(), 6u);
    EXPECT_TRUE(removed->notices().empty());
}

TEST_F(OperationTest, AQueueGoesOnRunningAfterItsOwnerLetItGo) {
    std::atomic<int> ran{0};
    {
        auto queue = OperationQueue::create();
        queue->setMaxConcurrentOperationCount(1);
        // The queue's only local reference goes at the end of this scope, when operations may
        // still be waiting; all five must run regardless.
        for (int i = 0; i < 5; ++i) queue->addOperationWithBlock([&] { ++ran; });
    }
    ASSERT_TRUE(loop.settle());
    EXPECT_EQ(ran.load(), 5);
}

TEST_F(OperationTest, AnInvocationOperationIsHandedItself) {
    std::atomic<Operation*> handed{nullptr};
    auto op = rt::InvocationOperation::create([&](rt::InvocationOperation& self) { handed = &self; });
    OperationQueue::create()->addOperation(op);
    ASSERT_TRUE(loop.settle());
    EXPECT_EQ(handed.load(), op.get());
}

TEST_F(OperationTest, TheMainOperationQueueRunsOnTheMainLoop) {
    // A plain bool is enough, as the block runs on the thread that drives the loop and reads the
    // result.
    bool onMain = false;
    OperationQueue::mainQueue()->addOperationWithBlock([&] { onMain = rt::isMainThread(); });
    ASSERT_TRUE(loop.settle());
    EXPECT_TRUE(onMain);
}

}  // namespace
