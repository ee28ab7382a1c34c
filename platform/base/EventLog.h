#pragma once

// A thread-safe, ordered record of what stand-ins were asked to do, for tests
// to read. `Event` is a plain value with a `facility` string naming who
// recorded it; the logs of the media and SDK stand-ins are built on this.

#include <cstddef>
#include <mutex>
#include <string_view>
#include <utility>
#include <vector>

namespace base {

template <typename Event>
class EventLog {
public:
    std::vector<Event> events() const {
        std::lock_guard lock(mutex_);
        return events_;
    }
    // Only the events of one facility, in order.
    std::vector<Event> events(std::string_view facility) const {
        std::lock_guard lock(mutex_);
        std::vector<Event> matching;
        for (const auto& event : events_) {
            if (event.facility == facility) matching.push_back(event);
        }
        return matching;
    }
    std::size_t count() const {
        std::lock_guard lock(mutex_);
        return events_.size();
    }
    void clear() {
        std::lock_guard lock(mutex_);
        events_.clear();
    }

protected:
    // Each log's own record() says what an event holds.
    void add(Event event) {
        std::lock_guard lock(mutex_);
        events_.push_back(std::move(event));
    }

private:
    mutable std::mutex mutex_;
    std::vector<Event> events_;
};

}  // namespace base
