/*
 * Subscribes to a notification center on construction and unsubscribes on destruction, copying
 * what arrives into a mutex-guarded state. Notifications may arrive on other threads, so the
 * readers take the same lock and hand out copies.
 */
#pragma once

// Test kit: records the notifications of one name (or all) with the thread
// each arrived on. Header-only.

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/base/Guard.h"
#include "platform/foundation/NotificationCenter.h"

namespace fnd::testing {

class NotificationRecorder {
public:
    struct Record {
        Notification notification;
        std::thread::id thread;
    };

    explicit NotificationRecorder(std::string_view name = {},
                                  NotificationCenter& center = NotificationCenter::defaultCenter(),
                                  std::shared_ptr<base::Object> sender = nullptr)
        : center_(center), state_(std::make_shared<State>()) {
        // The callback gets a weak reference, so the center's copy of it does not keep the state
        // alive after the recorder is gone.
        std::weak_ptr<State> weak = state_;
        token_ = center_.addObserverForName(name, std::move(sender),
                                            base::guard(weak, [](State& state, const Notification& notification) {
                                                std::lock_guard lock(state.mutex);
                                                state.records.push_back(
                                                    Record{notification, std::this_thread::get_id()});
                                            }));
    }

    ~NotificationRecorder() { center_.removeObserver(token_); }
    NotificationRecorder(const NotificationRecorder&) = delete;
    NotificationRecorder& operator=(const NotificationRecorder&) = delete;

    // Returns a snapshot, which the caller can walk while further notifications are being
    // recorded.
    std::vector<Record> records() const {
        std::lock_guard lock(state_->mutex);
        return state_->records;
    }
    std::size_t count() const {
        std::lock_guard lock(state_->mutex);
        return state_->records.size();
    }
    // Works on the snapshot from records(). Taking the lock here as well would deadlock, as the
    // mutex is not recursive.
    std::vector<std::string> names() const {
        std::vector<std::string> result;
        for (const auto& record : records()) result.push_back(record.notification.name);
        return result;
    }

private:
    struct State {
        mutable std::mutex mutex;
        std::vector<Record> records;
    };
    // Held by reference and used in the destructor, so the center must outlive the recorder.
    NotificationCenter& center_;
    std::shared_ptr<State> state_;
    std::shared_ptr<NotificationObserverToken> token_;
};

}  // namespace fnd::testing
