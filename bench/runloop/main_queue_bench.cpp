// Main-queue post-and-run: one thread posts N blocks to the main queue while
// the main thread runs its loop until all have run; against a bare queue of a
// mutex, a condition variable and a deque doing the same. Both sides run on
// one core and are timed in processor time, so the figure does not move with
// the machine's load; the rounds of the two interleave and the figure is the
// ratio of their median times (lower is better, target 1.5).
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

// A round lasts about a millisecond, so a busy core seldom splits one
// between the two threads differently from the next.
constexpr int kPosts = 20000;
constexpr int kRounds = 301;

// Processor milliseconds, both threads together.
double runMainQueueRound() {
    return benchkit::cpuMilliseconds([] {
        int ran = 0;
        std::thread producer([&ran] {
            auto main = rt::DispatchQueue::main();
            for (int i = 0; i < kPosts; ++i) main->async([&ran] { ++ran; });
        });
        rt::RunLoop& loop = rt::RunLoop::main();
        while (ran < kPosts) loop.runMode(rt::kDefaultMode, base::Date::distantFuture());
        producer.join();
    });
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
    return benchkit::cpuMilliseconds([] {
        BareQueue queue;
        int ran = 0;
        std::thread producer([&] {
            for (int i = 0; i < kPosts; ++i) queue.post([&ran] { ++ran; });
        });
        while (ran < kPosts) queue.runOne();
        producer.join();
    });
}

}  // namespace

int main() {
    if (!benchkit::confineToOneCore()) std::fputs("main_queue_post: running on every core\n", stderr);
    rt::Thread::makeCurrentThreadMain();
    runMainQueueRound();  // warm up threads and allocator
    runBareRound();
    const benchkit::Comparison rounds = benchkit::compareInterleaved(kRounds, runMainQueueRound, runBareRound);
    const double mainQueue = rounds.oursMedian();
    const double bare = rounds.bareMedian();
    std::printf("main queue post-and-run: %d posts in %.2f processor ms (%.0f ns each), median of %d rounds\n",
                kPosts, mainQueue, mainQueue / kPosts * 1e6, kRounds);
    std::printf("bare mutex+condvar queue: %d posts in %.2f processor ms (%.0f ns each), median of %d rounds\n",
                kPosts, bare, bare / kPosts * 1e6, kRounds);
    benchkit::printSummary("main_queue_post", rounds.ratio(), 1.5);
    return 0;
}
