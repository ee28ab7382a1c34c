/*
 * Runs jobs on detached threads that take them from one locked queue, adding a thread when the
 * waiting ones cannot cover the jobs queued.
 */
#include "platform/runloop/WorkerPool.h"

#include <thread>

#include "platform/runloop/Thread.h"

namespace rt {

WorkerPool& WorkerPool::shared() {
    static auto* pool = new WorkerPool();
    return *pool;
}

void WorkerPool::submit(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
        // A notified thread counts as idle until it wakes. With one idle thread, a second job
        // submitted before then makes 2 > 1 and starts a new thread.
        if (jobs_.size() <= idle_) {
            jobArrived_.notify_one();
            return;
        }
        ++threads_;
    }
    std::thread([this] { work(); }).detach();
}

std::size_t WorkerPool::threadCount() const {
    std::lock_guard lock(mutex_);
    return threads_;
}

void WorkerPool::work() {
    Thread::current()->setName("rt.worker");
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex_);
            ++idle_;
            jobArrived_.wait(lock, [this] { return !jobs_.empty(); });
            --idle_;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        job();
    }
}

}  // namespace rt
