#pragma once

#include <atomic>
#include <functional>
#include <memory>

namespace rt {

// A source with no events of its own. Added to a run loop, it keeps the loop
// alive in its mode (run() and runMode() then never run out of work), as a
// long-lived thread such as the network thread needs.
class Port {
public:
    static std::shared_ptr<Port> create() { return std::shared_ptr<Port>(new Port()); }

protected:
    Port() = default;
};

// Readiness of a file descriptor, as a bit set.
enum class FdEvents : unsigned {
    None = 0,
    Readable = 1,
    Writable = 2,
    // The descriptor failed or hung up (or was closed while still added; the
    // loop then removes the source itself so it cannot spin).
    Error = 4,
};
constexpr FdEvents operator|(FdEvents a, FdEvents b) {
    return static_cast<FdEvents>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr FdEvents operator&(FdEvents a, FdEvents b) {
    return static_cast<FdEvents>(static_cast<unsigned>(a) & static_cast<unsigned>(b));
}
constexpr bool any(FdEvents e) { return e != FdEvents::None; }

// A file descriptor the loop watches with poll(). While the loop runs in a mode
// the source is added for, `callback(fd, ready)` runs on the loop's thread
// whenever the descriptor is ready for one of the wanted events (level
// triggered: it runs again on the next turn while the descriptor stays ready).
// The loop never closes the descriptor.
class FdSource {
public:
    using Callback = std::function<void(int fd, FdEvents ready)>;

    static std::shared_ptr<FdSource> create(int fd, FdEvents wanted, Callback callback) {
        return std::shared_ptr<FdSource>(new FdSource(fd, wanted, std::move(callback)));
    }

    int fd() const { return fd_; }
    FdEvents wanted() const { return wanted_.load(); }
    // Changes the watched events; takes effect on the loop's next wait. Call it
    // on the loop's thread, or wake the loop afterwards.
    void setWanted(FdEvents wanted) { wanted_.store(wanted); }

protected:
    FdSource(int fd, FdEvents wanted, Callback callback)
        : fd_(fd), wanted_(wanted), callback_(std::move(callback)) {}

private:
    friend class RunLoop;
    int fd_;
    std::atomic<FdEvents> wanted_;
    Callback callback_;
};

}  // namespace rt
