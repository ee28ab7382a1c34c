#include "platform/media/MediaLog.h"

#include <utility>

namespace media {

MediaLog& MediaLog::shared() {
    static MediaLog* log = new MediaLog();
    return *log;
}

void MediaLog::record(std::string facility, std::string name, std::string detail) {
    std::lock_guard lock(mutex_);
    events_.push_back({std::move(facility), std::move(name), std::move(detail)});
}

std::vector<MediaEvent> MediaLog::events() const {
    std::lock_guard lock(mutex_);
    return events_;
}

std::vector<MediaEvent> MediaLog::events(std::string_view facility) const {
    std::lock_guard lock(mutex_);
    std::vector<MediaEvent> out;
    for (const auto& event : events_) {
        if (event.facility == facility) out.push_back(event);
    }
    return out;
}

std::vector<std::string> MediaLog::lines(std::string_view facility) const {
    std::vector<std::string> out;
    for (const auto& event : events(facility)) {
        out.push_back(event.detail.empty() ? event.name : event.name + " " + event.detail);
    }
    return out;
}

std::size_t MediaLog::count() const {
    std::lock_guard lock(mutex_);
    return events_.size();
}

void MediaLog::clear() {
    std::lock_guard lock(mutex_);
    events_.clear();
}

}  // namespace media
