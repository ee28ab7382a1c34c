#include "platform/sdk/StandInLog.h"

#include <utility>

namespace sdk {

StandInLog& StandInLog::shared() {
    static StandInLog log;
    return log;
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
