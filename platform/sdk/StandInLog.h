#pragma once

// The one event log that every SDK stand-in writes to, so a test can read
// what the application asked of the phone's SDKs, in order, in one place.
// Thread-safe; entries are plain values.

#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Value.h"

namespace sdk {

struct StandInEvent {
    std::string facility;   // "analytics", "share", "location", …
    std::string name;       // what happened: "pageBegin", "configure", …
    base::Value details;    // a dictionary of what was passed along

    bool operator==(const StandInEvent&) const = default;
};

class StandInLog {
public:
    static StandInLog& shared();

    void record(std::string facility, std::string name, base::Value details = base::Value());
    std::vector<StandInEvent> events() const;
    // Only the events of one facility, in order.
    std::vector<StandInEvent> events(std::string_view facility) const;
    // The names of one facility's events, in order ("pageBegin", "event", …).
    std::vector<std::string> names(std::string_view facility) const;
    std::size_t count() const;
    void clear();

private:
    mutable std::mutex mutex_;
    std::vector<StandInEvent> events_;
};

}  // namespace sdk
