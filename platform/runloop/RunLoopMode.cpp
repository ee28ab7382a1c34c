/*
 * Maps mode names to ids through one mutex-guarded, process-wide table; a name's position in the
 * table is its id.
 */
#include "platform/runloop/RunLoopMode.h"

#include <mutex>
#include <vector>

namespace rt {

namespace {

struct ModeNames {
    std::mutex mutex;
    // Positions 0, 1 and 2 must match the ids of kDefaultMode, kTrackingMode and kCommonModes.
    std::vector<std::string> names{"kCFRunLoopDefaultMode", "UITrackingRunLoopMode", "kCFRunLoopCommonModes"};
};

ModeNames& modeNames() {
    // Never deleted, so lookups still work during static destruction.
    static ModeNames* names = new ModeNames();
    return *names;
}

// ModeSet has 64 bits: id 64 would wrap to bit 0, the default mode.
constexpr std::size_t kMaxModes = 64;

}  // namespace

RunLoopMode RunLoopMode::named(std::string_view name) {
    auto& table = modeNames();
    std::lock_guard lock(table.mutex);
    for (std::size_t i = 0; i < table.names.size(); ++i) {
        if (table.names[i] == name) return RunLoopMode(static_cast<int>(i));
    }
    // Past the limit, further names share the last slot rather than alias the
    // platform modes.
    if (table.names.size() >= kMaxModes) return RunLoopMode(static_cast<int>(kMaxModes - 1));
    table.names.emplace_back(name);
    return RunLoopMode(static_cast<int>(table.names.size() - 1));
}

std::string RunLoopMode::name() const {
    auto& table = modeNames();
    std::lock_guard lock(table.mutex);
    return id_ < static_cast<int>(table.names.size()) ? table.names[id_] : std::string();
}

}  // namespace rt
