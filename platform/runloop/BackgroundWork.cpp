#include "platform/runloop/BackgroundWork.h"

#include <atomic>
#include <map>
#include <mutex>

#include "platform/runloop/RunLoop.h"

namespace rt {

namespace {

std::atomic<std::size_t>& counter() {
    static auto* count = new std::atomic<std::size_t>(0);
    return *count;
}

// The outstanding units by name (never destroyed: work may end during exit).
struct Names {
    std::mutex mutex;
    std::map<std::string, std::size_t, std::less<>> counts;
};

Names& names() {
    static auto* instance = new Names();
    return *instance;
}

void countName(std::string_view what) {
    auto& n = names();
    std::lock_guard lock(n.mutex);
    const auto it = n.counts.find(what);
    if (it == n.counts.end()) {
        n.counts.emplace(std::string(what), 1);
    } else {
        ++it->second;
    }
}

void uncountName(std::string_view what) {
    auto& n = names();
    std::lock_guard lock(n.mutex);
    const auto it = n.counts.find(what);
    if (it == n.counts.end()) return;
    if (--it->second == 0) n.counts.erase(it);
}

}  // namespace

void BackgroundWork::begin(std::string_view what) {
    countName(what);
    counter().fetch_add(1);
}

void BackgroundWork::end(std::string_view what) {
    uncountName(what);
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

std::string BackgroundWork::describeOutstanding() {
    auto& n = names();
    std::lock_guard lock(n.mutex);
    std::string text;
    for (const auto& [what, count] : n.counts) {
        if (!text.empty()) text += "; ";
        text += what;
        if (count > 1) text += " \u00d7" + std::to_string(count);
    }
    return text;
}

}  // namespace rt
