#include "platform/runloop/BackgroundWork.h"

#include <atomic>

#include "platform/runloop/RunLoop.h"

namespace rt {

namespace {

std::atomic<std::size_t>& counter() {
    static auto* count = new std::atomic<std::size_t>(0);
    return *count;
}

}  // namespace

void BackgroundWork::begin() { counter().fetch_add(1); }

void BackgroundWork::end() {
    auto& count = counter();
    std::size_t value = count.load();
    // Never below zero, whatever an unbalanced caller does.
    while (value > 0 && !count.compare_exchange_weak(value, value - 1)) {
    }
    // The main loop looks again whenever a unit ends: a test waiting in
    // runUntil() sees state a worker changed without posting, and settle()
    // sees the count reach zero. A busy main loop needs no wake-up for that.
    if (value > 0) RunLoop::main().noteOutsideChange();
}

std::size_t BackgroundWork::outstanding() { return counter().load(); }

}  // namespace rt
