// Main-queue post-and-run: one thread posts N blocks to the main queue while
// the main thread runs its loop until all have run; against a bare queue of a
// mutex, a condition variable and a deque doing the same. Lower is better.
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/base/Date.h"
#include "platform/runloop/Dispatch.h"
#include "platform/runloop/RunLoop.h"
#include "platform/runloop/Thread.h"
#include "bench/BenchKit.h"

namespace {

constexpr int kPosts = 200000;
constexpr int kRounds = 11;

using Clock = std::chrono::steady_clock;

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

double runMainQueueRound() {
    int ran = 0;
    const auto start = Clock::now();
    std::thread producer([&ran] {
        auto main = rt::DispatchQueue::main();
        for (int i = 0; i < kPosts; ++i) main->async([&ran] { ++ran; });
    });
    rt::RunLoop& loop = rt::RunLoop::main();
    while (ran < kPosts) loop.runMode(rt::kDefaultMode, base::Date::distantFuture());
    const auto elapsed = Clock::now() - start;
    producer.join();
    return seconds(elapsed);
}

// The baseline: what one would write by hand.
class BareQueue {
public:
    void post(std::function<void()> task) {
        {
            std::lock_guard lock(mutex_);
            tasks_.push_back(std::move(task));
        }
        ready_.notify_one();
    }
    void runOne() {
        std::function<void()> task;
        {
            std::unique_lock lock(mutex_);
            ready_.wait(lock, [this] { return !tasks_.empty(); });
            task = std::move(tasks_.front());
            tasks_.pop_front();
        }
        task();
    }

private:
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<std::function<void()>> tasks_;
};

double runBareRound() {
    BareQueue queue;
    int ran = 0;
    const auto start = Clock::now();
    std::thread producer([&] {
        for (int i = 0; i < kPosts; ++i) queue.post([&ran] { ++ran; });
    });
    while (ran < kPosts) queue.runOne();
    const auto elapsed = Clock::now() - start;
    producer.join();
    return seconds(elapsed);
}

// Rounds of the two alternate, so both see the same load on a busy machine.
// The ratio reported is the median of the rounds' ratios; the times printed
// are the fastest round of each.
struct Figures {
    double mainQueue = 1e9;
    double bare = 1e9;
    double medianRatio = 0;
};

Figures measure() {
    Figures f;
    std::vector<double> ratios;
    for (int i = 0; i < kRounds; ++i) {
        const double mainQueue = runMainQueueRound();
        const double bare = runBareRound();
        f.mainQueue = std::min(f.mainQueue, mainQueue);
        f.bare = std::min(f.bare, bare);
        ratios.push_back(mainQueue / bare);
    }
    std::sort(ratios.begin(), ratios.end());
    f.medianRatio = ratios[ratios.size() / 2];
    return f;
}

}  // namespace

int main() {
    rt::Thread::makeCurrentThreadMain();
    runMainQueueRound();  // warm up threads and allocator
    runBareRound();
    const Figures figures = measure();
    const double mainQueue = figures.mainQueue;
    const double bare = figures.bare;
    std::printf("main queue post-and-run: %d posts in %.2f ms (%.0f ns each)\n", kPosts, mainQueue * 1e3,
                mainQueue / kPosts * 1e9);
    std::printf("bare mutex+condvar queue: %d posts in %.2f ms (%.0f ns each)\n", kPosts, bare * 1e3,
                bare / kPosts * 1e9);
    benchkit::printSummary("main_queue_post", figures.medianRatio, 1.5);
    return 0;
}
