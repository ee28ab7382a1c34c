/*
 * Keeps one process-wide atomic counter, created on first use; one function bumps it and the other
 * reads it.
 */
#include "platform/ui/views/DisplayChanges.h"

#include <atomic>

namespace ui {

namespace {

std::atomic<std::uint64_t>& counter() {
    static std::atomic<std::uint64_t> count{0};
    return count;
}

}  // namespace

std::uint64_t displayChangeCount() { return counter().load(std::memory_order_relaxed); }

void noteDisplayChange() { counter().fetch_add(1, std::memory_order_relaxed); }

}  // namespace ui
