#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>

namespace rt {

// The threads behind the global, serial and concurrent queues, operation
// queues and completion blocks. A job starts at once: an idle thread takes it,
// or a new thread is made when every thread is busy, so jobs that wait for one
// another never starve. Idle threads are kept for reuse and never end.
// Used inside this layer; callers use DispatchQueue or OperationQueue.
class WorkerPool {
public:
    static WorkerPool& shared();
    void submit(std::function<void()> job);
    std::size_t threadCount() const;

private:
    WorkerPool() = default;
    void work();

    mutable std::mutex mutex_;
    std::condition_variable jobArrived_;
    std::deque<std::function<void()>> jobs_;
    std::size_t idle_ = 0;
    std::size_t threads_ = 0;
};

}  // namespace rt
