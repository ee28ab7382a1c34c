#pragma once

// The one event log that every SDK stand-in writes to, so a test can read
// what the application asked of the phone's SDKs, in order, in one place.
// Thread-safe; entries are plain values.

#include <string>
#include <string_view>
#include <vector>

#include "platform/base/EventLog.h"
#include "platform/base/Value.h"

namespace sdk {

struct StandInEvent {
    std::string facility;   // "analytics", "share", "location", …
    std::string name;       // what happened: "pageBegin", "configure", …
    base::Value details;    // a dictionary of what was passed along

    bool operator==(const StandInEvent&) const = default;
};

class StandInLog : public base::EventLog<StandInEvent> {
public:
    static StandInLog& shared();

    void record(std::string facility, std::string name, base::Value details = base::Value());
    // The names of one facility's events, in order ("pageBegin", "event", …).
    std::vector<std::string> names(std::string_view facility) const;
};

}  // namespace sdk
