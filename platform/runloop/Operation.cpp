/*
 * Carries an operation from start to finish and tells observers about each state change. start()
 * runs main() between will and did notifications, which notify() delivers on the calling thread to
 * observers registered for that key. The did notification for isFinished also sends the completion
 * block to the worker pool. State flags are atomic, while mutex_ guards the name, the completion
 * block and the observer list.
 */
#include "platform/runloop/Operation.h"

#include <algorithm>
#include <utility>

#include "platform/runloop/BackgroundWork.h"
#include "platform/runloop/WorkerPool.h"

namespace rt {

void Operation::start() {
    if (finished_.load() || executing_.load()) return;
    if (isCancelled()) {
        // Cancelled before it started: finish without running main().
        willChangeValueForKey("isFinished");
        finished_.store(true);
        didChangeValueForKey("isFinished");
        return;
    }
    willChangeValueForKey("isExecuting");
    executing_.store(true);
    didChangeValueForKey("isExecuting");

    main();

    willChangeValueForKey("isExecuting");
    willChangeValueForKey("isFinished");
    // Both flags change before either did notification, so an observer told that isExecuting
    // changed already finds the operation finished.
    executing_.store(false);
    finished_.store(true);
    didChangeValueForKey("isExecuting");
    didChangeValueForKey("isFinished");
}

// Only raises the flag and tells observers; it doesn't interrupt a main() that is already running.
// A second call returns early and notifies nobody.
void Operation::cancel() {
    if (cancelled_.load()) return;
    willChangeValueForKey("isCancelled");
    cancelled_.store(true);
    didChangeValueForKey("isCancelled");
}

void Operation::setCompletionBlock(std::function<void()> block) {
    std::function<void()> previous;
    {
        std::lock_guard lock(mutex_);
        previous = std::exchange(completionBlock_, std::move(block));
    }
    // `previous` (and what it holds) is released outside the lock.
}

std::function<void()> Operation::completionBlock() const {
    std::lock_guard lock(mutex_);
    return completionBlock_;
}

void Operation::setName(std::string name) {
    std::lock_guard lock(mutex_);
    name_ = std::move(name);
}

std::string Operation::name() const {
    std::lock_guard lock(mutex_);
    return name_;
}

void Operation::addObserver(std::weak_ptr<KeyValueObserver> observer, std::string key) {
    std::lock_guard lock(mutex_);
    observers_.push_back(Registration{std::move(observer), std::move(key)});
}

void Operation::removeObserver(const KeyValueObserver* observer, std::string_view key) {
    std::lock_guard lock(mutex_);
    std::erase_if(observers_, [&](const Registration& r) {
        auto strong = r.observer.lock();
        // Registrations for this key whose observer has died are removed along with the one asked
        // for.
        return r.key == key && (!strong || strong.get() == observer);
    });
}

void Operation::willChangeValueForKey(std::string_view key) { notify(key, Phase::Will); }

void Operation::didChangeValueForKey(std::string_view key) {
    // The completion block is queued before observers hear of the finish, so
    // its background work is counted before a queue lets go of the operation.
    if (key == "isFinished") runCompletionOnceFinished();
    notify(key, Phase::Did);
}

void Operation::notify(std::string_view key, Phase phase) {
    // Strong references are collected under the lock and called after it is released. Observers
    // can therefore add or remove registrations from their callbacks without blocking on mutex_,
    // and none is destroyed in the middle of its call.
    std::vector<std::shared_ptr<KeyValueObserver>> targets;
    {
        std::lock_guard lock(mutex_);
        std::erase_if(observers_, [](const Registration& r) { return r.observer.expired(); });
        for (const auto& r : observers_) {
            if (r.key != key) continue;
            if (auto strong = r.observer.lock()) targets.push_back(std::move(strong));
        }
    }
    for (const auto& observer : targets) {
        if (phase == Phase::Will) {
            observer->willChangeValueForKey(*this, key);
        } else {
            observer->didChangeValueForKey(*this, key);
        }
    }
}

namespace {
constexpr std::string_view kCompletionWork = "operation completion block";
}  // namespace

void Operation::runCompletionOnceFinished() {
    if (!isFinished()) return;
    // Tested after the finished check, so an early notification doesn't use up the single run.
    // exchange() lets just one caller through, even when several threads report the finish.
    if (completionStarted_.exchange(true)) return;
    auto block = completionBlock();
    if (!block) return;
    BackgroundWork::begin(kCompletionWork);
    WorkerPool::shared().submit([block = std::move(block)]() mutable {
        block();
        // Releases the block's captures before its unit of work is reported as ended.
        block = nullptr;
        BackgroundWork::end(kCompletionWork);
    });
}

void BlockOperation::main() {
    if (block_) block_();
}

void InvocationOperation::main() {
    if (invocation_) invocation_(*this);
}

}  // namespace rt
