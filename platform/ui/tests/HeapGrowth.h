#pragma once

// How much the heap grows while some work runs, for tests that bound what a
// decoder or a cache may take. Counted through the address sanitizer's
// allocator hooks; without the sanitizer nothing can be told.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer allocator's own interface (GCC ships no header for it).
extern "C" {
int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, std::size_t),
                                              void (*free_hook)(const volatile void*));
std::size_t __sanitizer_get_allocated_size(const volatile void* pointer);
}
#endif

namespace ui::heap_growth {

// The most the heap grew by while `work` ran (every thread's allocations
// counted, frees taken off), where the sanitizer's allocator can tell;
// nothing elsewhere.
#if defined(__SANITIZE_ADDRESS__)
inline std::atomic<bool> gCounting{false};
inline std::atomic<std::int64_t> gLive{0};
inline std::atomic<std::int64_t> gPeak{0};

inline void countMalloc(const volatile void*, std::size_t size) {
    if (!gCounting.load()) return;
    const std::int64_t live = gLive.fetch_add(static_cast<std::int64_t>(size)) + static_cast<std::int64_t>(size);
    std::int64_t peak = gPeak.load();
    while (live > peak && !gPeak.compare_exchange_weak(peak, live)) {
    }
}

inline void countFree(const volatile void* pointer) {
    if (!gCounting.load()) return;
    gLive.fetch_sub(static_cast<std::int64_t>(__sanitizer_get_allocated_size(pointer)));
}

template <class Work>
std::optional<std::uint64_t> during(Work&& work) {
    static const bool installed = __sanitizer_install_malloc_and_free_hooks(countMalloc, countFree) != 0;
    if (!installed) {
        work();
        return std::nullopt;
    }
    gLive = 0;
    gPeak = 0;
    gCounting = true;
    work();
    gCounting = false;
    return static_cast<std::uint64_t>(gPeak.load());
}
#else
template <class Work>
std::optional<std::uint64_t> during(Work&& work) {
    work();
    return std::nullopt;
}
#endif

}  // namespace ui::heap_growth
