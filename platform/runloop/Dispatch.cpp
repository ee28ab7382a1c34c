/*
 * Implements queues, groups and semaphores on top of the main run loop and a shared worker pool.
 * Main queue blocks are posted to the loop, concurrent blocks go straight to the pool, and a
 * serial queue keeps its own list that one pool task at a time empties. Delayed blocks wait as
 * timers, on the main loop or on a dedicated thread that then hands them to their queue. sync() is
 * built from async() and a semaphore, and groups add a locked count around async().
 */
#include "platform/runloop/Dispatch.h"

#include <chrono>
#include <deque>
#include <thread>

#include "platform/runloop/BackgroundWork.h"
#include "platform/runloop/RunLoop.h"
#include "platform/runloop/Thread.h"
#include "platform/runloop/Timer.h"
#include "platform/runloop/WorkerPool.h"

namespace rt {

namespace {

class MainQueue final : public DispatchQueue {
public:
    MainQueue() : DispatchQueue("main", Kind::Main) {}
    void async(std::function<void()> block) override { RunLoop::main().post(std::move(block), kCommonModes); }

protected:
    bool runsOnCallingThread() const override { return Thread::isMainThread(); }
};

class ConcurrentQueue final : public DispatchQueue {
public:
    explicit ConcurrentQueue(std::string label) : DispatchQueue(std::move(label), Kind::Concurrent) {}
    void async(std::function<void()> block) override {
        std::string what = "block on concurrent queue " + label();
        // Counted before submission, so the count can't read zero while the block is still waiting
        // for a pool thread.
        BackgroundWork::begin(what);
        WorkerPool::shared().submit([block = std::move(block), what = std::move(what)]() mutable {
            block();
            // Drops the block's captures while the unit still counts, so their destructors have
            // run before the work is reported as ended.
            block = nullptr;
            BackgroundWork::end(what);
        });
    }

protected:
    bool runsOnCallingThread() const override { return false; }
};

// Keeps blocks in order by letting at most one drain() be active. draining_ is true from the
// moment a drain is submitted until it finds the list empty, and both changes happen under mutex_.
class SerialQueue final : public DispatchQueue {
public:
    explicit SerialQueue(std::string label) : DispatchQueue(std::move(label), Kind::Serial) {}

    void async(std::function<void()> block) override {
        BackgroundWork::begin(workName());
        bool launch;
        {
            std::lock_guard lock(mutex_);
            blocks_.push_back(std::move(block));
            // Only the call that finds no drain active launches one. With three quick calls on an
            // idle queue the first submits drain() and the other two normally just append to its
            // list.
            launch = !draining_;
            draining_ = true;
        }
        if (launch) {
            // The task holds a strong reference, so the queue lives until its blocks have run even
            // if the caller lets go of it.
            auto self = std::static_pointer_cast<SerialQueue>(shared_from_this());
            WorkerPool::shared().submit([self] { self->drain(); });
        }
    }

protected:
    bool runsOnCallingThread() const override {
        std::lock_guard lock(mutex_);
        // Between submission and the first block drainingThread_ is still the empty id, which
        // matches no running thread.
        return draining_ && drainingThread_ == std::this_thread::get_id();
    }

private:
    // One pool thread runs the blocks one after another until none is left.
    void drain() {
        for (;;) {
            std::function<void()> block;
            {
                std::lock_guard lock(mutex_);
                // The empty check and the reset of draining_ share one lock: a block added before
                // it is found here, and one added after it sees false and launches a new drain.
                if (blocks_.empty()) {
                    draining_ = false;
                    drainingThread_ = {};
                    return;
                }
                block = std::move(blocks_.front());
                blocks_.pop_front();
                // Recorded before the block runs, so a sync() made from inside that block is
                // recognised and runs inline.
                drainingThread_ = std::this_thread::get_id();
            }
            block();
            block = nullptr;
            BackgroundWork::end(workName());
        }
    }

    std::string workName() const { return "block on serial queue " + label(); }

    mutable std::mutex mutex_;
    std::deque<std::function<void()>> blocks_;
    bool draining_ = false;
    std::thread::id drainingThread_;
};

// Holds the timers of delayed blocks for non-main queues, in real time.
Thread& delayThread() {
    // The thread is created on first use and held through a pointer that is never deleted, so no
    // static destructor tears it down at exit.
    static auto* thread = [] {
        auto* t = new std::shared_ptr<Thread>(Thread::create([] {
            RunLoop::current().addPort(Port::create(), kDefaultMode);
            RunLoop::current().run();
        }));
        (*t)->setName("rt.dispatch-after");
        (*t)->start();
        return t;
    }();
    return **thread;
}

}  // namespace

std::shared_ptr<DispatchQueue> DispatchQueue::main() {
    static auto* queue = new std::shared_ptr<DispatchQueue>(std::make_shared<MainQueue>());
    return *queue;
}

std::shared_ptr<DispatchQueue> DispatchQueue::global() {
    static auto* queue = new std::shared_ptr<DispatchQueue>(std::make_shared<ConcurrentQueue>("global"));
    return *queue;
}

std::shared_ptr<DispatchQueue> DispatchQueue::createSerial(std::string label) {
    return std::make_shared<SerialQueue>(std::move(label));
}

std::shared_ptr<DispatchQueue> DispatchQueue::createConcurrent(std::string label) {
    return std::make_shared<ConcurrentQueue>(std::move(label));
}

void DispatchQueue::asyncAfter(base::TimeInterval delay, std::function<void()> block) {
    if (kind_ == Kind::Main) {
        RunLoop::main().addTimer(Timer::oneShot(delay, std::move(block)), kCommonModes);
        return;
    }
    std::string what = "delayed block for queue " + label();
    BackgroundWork::begin(what);
    auto self = shared_from_this();
    auto timer = Timer::oneShot(delay, [self, block = std::move(block), what = std::move(what)] {
        // async() counts the block as its own unit before this delayed unit ends, so the
        // outstanding count doesn't touch zero between the two.
        self->async(block);
        BackgroundWork::end(what);
    });
    delayThread().runLoop().addTimer(timer, kCommonModes);
}

void DispatchQueue::sync(std::function<void()> block) {
    if (runsOnCallingThread()) {
        block();
        return;
    }
    DispatchSemaphore done(0);
    // Capturing by reference is sound because wait() below keeps this stack frame alive until the
    // block has signalled.
    async([&] {
        block();
        done.signal();
    });
    done.wait();
}

// --- groups ------------------------------------------------------------------

void DispatchGroup::enter() {
    std::lock_guard lock(mutex_);
    ++count_;
}

void DispatchGroup::leave() {
    std::vector<Notify> ready;
    {
        std::lock_guard lock(mutex_);
        if (count_ == 0) return;
        if (--count_ > 0) return;
        // Taking the whole list under the lock makes each notify block run once, even if the group
        // fills and empties again. With a count of 2, the first leave() returns at 1 and the
        // second reaches 0 and takes the list.
        ready.swap(notifies_);
    }
    emptied_.notify_all();
    for (auto& n : ready) n.queue->async(std::move(n.block));
}

void DispatchGroup::async(const std::shared_ptr<DispatchQueue>& queue, std::function<void()> block) {
    // Entered on the calling thread before queuing, so a wait() or notify() that follows already
    // sees this member.
    enter();
    queue->async([self = shared_from_this(), block = std::move(block)] {
        block();
        self->leave();
    });
}

void DispatchGroup::notify(const std::shared_ptr<DispatchQueue>& queue, std::function<void()> block) {
    {
        // The count is checked and the block stored under the lock leave() uses, so the last
        // leave() can't slip in between and miss it.
        std::lock_guard lock(mutex_);
        if (count_ > 0) {
            notifies_.push_back(Notify{queue, std::move(block)});
            return;
        }
    }
    queue->async(std::move(block));
}

bool DispatchGroup::wait(base::TimeInterval timeout) {
    std::unique_lock lock(mutex_);
    const auto empty = [this] { return count_ == 0; };
    // Timeouts this long, including the default of 1e9, wait without a deadline, so the result is
    // always true.
    if (timeout >= 1e8) {
        emptied_.wait(lock, empty);
        return true;
    }
    // A negative timeout becomes zero, which just tests whether the group is empty now.
    return emptied_.wait_for(lock, std::chrono::duration<double>(std::max(timeout, 0.0)), empty);
}

// --- semaphores ----------------------------------------------------------------

void DispatchSemaphore::wait() {
    std::unique_lock lock(mutex_);
    available_.wait(lock, [this] { return value_ > 0; });
    --value_;
}

bool DispatchSemaphore::waitFor(base::TimeInterval timeout) {
    std::unique_lock lock(mutex_);
    if (!available_.wait_for(lock, std::chrono::duration<double>(std::max(timeout, 0.0)),
                             [this] { return value_ > 0; })) {
        return false;
    }
    --value_;
    return true;
}

void DispatchSemaphore::signal() {
    // Notified under the lock: the waiter cannot return from wait() (and
    // may then destroy the semaphore, as sync() does with the one on its
    // stack) until the signalling thread is done with it.
    std::lock_guard lock(mutex_);
    ++value_;
    available_.notify_one();
}

}  // namespace rt
