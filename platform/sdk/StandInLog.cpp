#include "platform/sdk/StandInLog.h"

namespace sdk {

StandInLog& StandInLog::shared() {
    static StandInLog log;
    return log;
}

void StandInLog::record(std::string facility, std::string name, base::Value details) {
    std::lock_guard lock(mutex_);
    events_.push_back(StandInEvent{std::move(facility), std::move(name), std::move(details)});
}

std::vector<StandInEvent> StandInLog::events() const {
    std::lock_guard lock(mutex_);
    return events_;
}

std::vector<StandInEvent> StandInLog::events(std::string_view facility) const {
    std::lock_guard lock(mutex_);
    std::vector<StandInEvent> result;
    for (const auto& event : events_) {
        if (event.facility == facility) result.push_back(event);
    }
    return result;
}

std::vector<std::string> StandInLog::names(std::string_view facility) const {
    std::vector<std::string> result;
    for (const auto& event : events(facility)) result.push_back(event.name);
    return result;
}

std::size_t StandInLog::count() const {
    std::lock_guard lock(mutex_);
    return events_.size();
}

void StandInLog::clear() {
    std::lock_guard lock(mutex_);
    events_.clear();
}

}  // namespace sdk
