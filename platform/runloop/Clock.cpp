/*
 * Supplies the current time from one process-wide clock that can be swapped while other threads
 * read it. now() goes through clock(), which loads an atomic pointer and falls back to the real
 * clock while that pointer is null. Installing a clock publishes the pointer and also stores
 * ownership in a list that is never trimmed.
 */
#include "platform/runloop/Clock.h"

#include <atomic>
#include <chrono>
#include <vector>

namespace rt {

base::Date RealClock::now() const {
    using namespace std::chrono;
    const auto sinceEpoch = duration<double>(system_clock::now().time_since_epoch()).count();
    return base::Date::fromTimeIntervalSince1970(sinceEpoch);
}

VirtualClock::VirtualClock(base::Date start) : now_(start) {}

base::Date VirtualClock::now() const {
    std::lock_guard lock(mutex_);
    return now_;
}

void VirtualClock::setNow(base::Date date) {
    std::lock_guard lock(mutex_);
    now_ = date;
}

void VirtualClock::advance(base::TimeInterval seconds) {
    if (seconds <= 0) return;
    std::lock_guard lock(mutex_);
    now_ = now_ + seconds;
}

// Comparing and assigning under one lock keeps time from moving back when two threads advance it
// at once.
void VirtualClock::advanceTo(base::Date date) {
    std::lock_guard lock(mutex_);
    if (date > now_) now_ = date;
}

Clock& realClock() {
    static RealClock* clock = new RealClock();
    return *clock;
}

namespace {

struct ClockRegistry {
    std::mutex mutex;
    // Every clock ever installed stays alive, so a reference another thread
    // took from clock() never dangles.
    std::vector<std::shared_ptr<Clock>> kept;
    std::atomic<Clock*> installed{nullptr};
};

ClockRegistry& registry() {
    static ClockRegistry* r = new ClockRegistry();
    return *r;
}

}  // namespace

Clock& clock() {
    Clock* c = registry().installed.load(std::memory_order_acquire);
    return c ? *c : realClock();
}

void installClock(std::shared_ptr<Clock> clock) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    // The raw pointer has to be read before the move below empties the parameter. A null clock
    // stores null here, which selects the real clock.
    r.installed.store(clock.get(), std::memory_order_release);
    r.kept.push_back(std::move(clock));
}

void installRealClock() {
    registry().installed.store(nullptr, std::memory_order_release);
}

base::Date now() { return clock().now(); }

}  // namespace rt
