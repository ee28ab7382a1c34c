#pragma once

#include <cstddef>

namespace rt {

// Counts work that runs off the main thread and may still post back to it:
// blocks on global, serial and concurrent queues, operations from when they are
// added until they finish, completion blocks, detached threads, tasks posted to
// non-main loops, delayed blocks on non-main queues. The test kit's settle()
// waits until the count is zero; the main loop on a virtual clock only jumps
// time forward while it is zero.
//
// Long-lived threads (such as the network thread) are not counted while they
// idle; a layer that starts asynchronous work on one (a transfer) holds a
// Token for it until the work has posted its result.
class BackgroundWork {
public:
    static void begin();
    // Wakes the main loop, so a waiting test driver looks again (at its
    // predicate, or at whether the count reached zero).
    static void end();
    static std::size_t outstanding();

    // Counts one unit of work for as long as it lives (movable).
    class Token {
    public:
        Token() : active_(true) { begin(); }
        ~Token() { release(); }
        Token(Token&& other) noexcept : active_(other.active_) { other.active_ = false; }
        Token& operator=(Token&& other) noexcept {
            if (this != &other) {
                release();
                active_ = other.active_;
                other.active_ = false;
            }
            return *this;
        }
        Token(const Token&) = delete;
        Token& operator=(const Token&) = delete;
        void release() {
            if (active_) {
                active_ = false;
                end();
            }
        }

    private:
        bool active_;
    };
};

}  // namespace rt
