#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace rt {

// A run-loop mode. The three platform modes are constants; other modes are
// made by name with RunLoopMode::named() (at most 64 modes in a process).
class RunLoopMode {
public:
    constexpr explicit RunLoopMode(int id) : id_(id) {}

    // The mode of the given name, created on first use. Thread-safe.
    static RunLoopMode named(std::string_view name);

    std::string name() const;
    constexpr int id() const { return id_; }
    // Default and tracking are the common modes: an item registered for
    // kCommonModes is active in both.
    constexpr bool isCommon() const { return id_ == 0 || id_ == 1; }

    constexpr bool operator==(const RunLoopMode&) const = default;

private:
    int id_;
};

// Ordinary running.
inline constexpr RunLoopMode kDefaultMode{0};
// The mode the main loop runs in while a finger drags a scroll view:
// default-mode timers and delayed performs wait, common-mode items run.
inline constexpr RunLoopMode kTrackingMode{1};
// Not a mode the loop runs in: registering an item for it makes the item
// active in every common mode (default and tracking).
inline constexpr RunLoopMode kCommonModes{2};

// A set of modes an item is registered for.
class ModeSet {
public:
    constexpr ModeSet() = default;
    constexpr ModeSet(RunLoopMode mode) : bits_(bit(mode)) {}
    constexpr ModeSet(std::initializer_list<RunLoopMode> modes) {
        for (RunLoopMode m : modes) bits_ |= bit(m);
    }

    constexpr void add(RunLoopMode mode) { bits_ |= bit(mode); }
    constexpr bool empty() const { return bits_ == 0; }
    // Calls `fn` once for each mode of the set, in id order.
    template <class Fn>
    constexpr void forEach(Fn&& fn) const {
        for (int id = 0; id < 64; ++id) {
            if ((bits_ & (std::uint64_t{1} << id)) != 0) fn(RunLoopMode{id});
        }
    }
    // Whether an item registered for this set runs when the loop runs in `mode`.
    constexpr bool isActiveIn(RunLoopMode mode) const {
        return (bits_ & bit(mode)) != 0 || ((bits_ & bit(kCommonModes)) != 0 && mode.isCommon());
    }

private:
    static constexpr std::uint64_t bit(RunLoopMode m) { return std::uint64_t{1} << (m.id() & 63); }
    std::uint64_t bits_ = 0;
};

}  // namespace rt
