#pragma once

#include <cstddef>
#include <string>
#include <string_view>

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
//
// Each unit says what it is ("detached thread", "serial queue <label>",
// "connection GET <address>"), so that a wait that never ends can name what
// is still outstanding (describeOutstanding()). begin() and end() of one unit
// name it alike.
class BackgroundWork {
public:
    static void begin(std::string_view what = kUnnamed);
    // Wakes the main loop, so a waiting test driver looks again (at its
    // predicate, or at whether the count reached zero).
    static void end(std::string_view what = kUnnamed);
    static std::size_t outstanding();
    // What is outstanding, by name with counts ("serial queue decode ×2;
    // connection GET http://127.0.0.1:4000/a.png"); empty when nothing is.
    static std::string describeOutstanding();

    static constexpr std::string_view kUnnamed = "work";

    // Counts one unit of work for as long as it lives (movable).
    class Token {
    public:
        explicit Token(std::string what = std::string(kUnnamed)) : what_(std::move(what)), active_(true) {
            begin(what_);
        }
        ~Token() { release(); }
        Token(Token&& other) noexcept : what_(std::move(other.what_)), active_(other.active_) { other.active_ = false; }
        Token& operator=(Token&& other) noexcept {
            if (this != &other) {
                release();
                what_ = std::move(other.what_);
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
                end(what_);
            }
        }

    private:
        std::string what_;
        bool active_;
    };
};

}  // namespace rt
