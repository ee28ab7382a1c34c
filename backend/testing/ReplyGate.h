#pragma once

// Test kit: holds replies on the server until the test opens the gate.
// Header-only, like the foundation's test kit.

#include <future>

#include "backend/Server.h"

namespace backend::testing {

// A reply handed out by `handler` waits on the server's thread until the
// gate opens; the gate opens at the latest when it goes away, so the server
// never waits on a finished test. The waiting handlers hold the gate's
// shared state, not the gate, so they may outlive it.
class ReplyGate {
public:
    ReplyGate() = default;
    ~ReplyGate() { open(); }
    ReplyGate(const ReplyGate&) = delete;
    ReplyGate& operator=(const ReplyGate&) = delete;

    void open() {
        if (opened_) return;
        opened_ = true;
        promise_.set_value();
    }
    // What a hand-written handler waits on.
    std::shared_future<void> future() const { return future_; }
    // A handler that answers `reply` once the gate is open.
    Handler handler(Reply reply) const {
        return [future = future_, reply = std::move(reply)](const RecordedRequest&) {
            future.wait();
            return reply;
        };
    }

private:
    std::promise<void> promise_;
    std::shared_future<void> future_ = promise_.get_future().share();
    bool opened_ = false;
};

}  // namespace backend::testing
