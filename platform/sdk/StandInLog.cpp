#include "platform/sdk/StandInLog.h"

#include <utility>

namespace sdk {

StandInLog& StandInLog::shared() {
    // Lives for the process: screens and services that go while it ends
    // (held by other statics) still record their last calls here.
    static auto* log = new StandInLog();
    return *log;
}

void StandInLog::record(std::string facility, std::string name, base::Value details) {
    add(StandInEvent{std::move(facility), std::move(name), std::move(details)});
}

std::vector<std::string> StandInLog::names(std::string_view facility) const {
    std::vector<std::string> result;
    for (const auto& event : events(facility)) result.push_back(event.name);
    return result;
}

}  // namespace sdk
