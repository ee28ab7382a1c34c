#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/base/Date.h"

namespace rt {

// Queues of blocks, in the manner of the platform's dispatch library.
//   - main(): blocks run on the main loop, in the common modes, FIFO;
//   - global(): a concurrent queue over the shared worker pool;
//   - createSerial(): one block at a time, FIFO, on pool threads;
//   - createConcurrent(): blocks start in FIFO order and may overlap.
// The worker pool grows a thread whenever all its threads are busy and keeps
// idle threads for reuse, so blocks that wait on one another cannot starve it.
// Blocks on non-main queues count as BackgroundWork until they have run.
class DispatchQueue : public std::enable_shared_from_this<DispatchQueue> {
public:
    enum class Kind { Main, Serial, Concurrent };

    static std::shared_ptr<DispatchQueue> main();
    static std::shared_ptr<DispatchQueue> global();
    static std::shared_ptr<DispatchQueue> createSerial(std::string label);
    static std::shared_ptr<DispatchQueue> createConcurrent(std::string label);

    virtual ~DispatchQueue() = default;

    virtual void async(std::function<void()> block) = 0;
    // Runs `block` on this queue after `delay` seconds. On the main queue the
    // delay is measured on the main loop's clock (virtual in tests); elsewhere
    // in real time.
    void asyncAfter(base::TimeInterval delay, std::function<void()> block);
    // Runs `block` on this queue and waits for it. On the main queue from the
    // main thread, and on a serial queue from its own block, it runs inline
    // (where the platform would deadlock).
    void sync(std::function<void()> block);

    const std::string& label() const { return label_; }
    Kind kind() const { return kind_; }

    DispatchQueue(const DispatchQueue&) = delete;
    DispatchQueue& operator=(const DispatchQueue&) = delete;

protected:
    DispatchQueue(std::string label, Kind kind) : label_(std::move(label)), kind_(kind) {}
    virtual bool runsOnCallingThread() const = 0;

private:
    std::string label_;
    Kind kind_;
};

// Counts members; notify blocks run on their queue once the count is zero.
class DispatchGroup : public std::enable_shared_from_this<DispatchGroup> {
public:
    static std::shared_ptr<DispatchGroup> create() { return std::shared_ptr<DispatchGroup>(new DispatchGroup()); }

    void enter();
    // A leave without a matching enter is ignored (the count never goes below
    // zero).
    void leave();
    // Runs `block` on `queue` as a member of the group.
    void async(const std::shared_ptr<DispatchQueue>& queue, std::function<void()> block);
    // Runs `block` on `queue` once the group is empty (at once if it is empty
    // now). Each notify block runs once.
    void notify(const std::shared_ptr<DispatchQueue>& queue, std::function<void()> block);
    // Waits (really) until the group is empty or `timeout` seconds passed;
    // true when it emptied. Do not call it on the main thread while members
    // post to the main queue.
    bool wait(base::TimeInterval timeout = 1e9);

private:
    DispatchGroup() = default;
    struct Notify {
        std::shared_ptr<DispatchQueue> queue;
        std::function<void()> block;
    };
    std::mutex mutex_;
    std::condition_variable emptied_;
    long count_ = 0;
    std::vector<Notify> notifies_;
};

// A counting semaphore: wait() takes one (blocking while there is none),
// signal() gives one back.
class DispatchSemaphore {
public:
    explicit DispatchSemaphore(long value) : value_(value) {}
    void wait();
    // true when it took one within `timeout` seconds.
    bool waitFor(base::TimeInterval timeout);
    void signal();

private:
    std::mutex mutex_;
    std::condition_variable available_;
    long value_;
};

// Once-only initialisation, safe against racing first calls.
using OnceFlag = std::once_flag;
template <class Fn>
void dispatchOnce(OnceFlag& flag, Fn&& fn) {
    std::call_once(flag, std::forward<Fn>(fn));
}

}  // namespace rt
