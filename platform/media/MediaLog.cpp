/*
 * Gives the media classes one process-wide event log, never destroyed, and renders its entries as
 * text.
 */
#include "platform/media/MediaLog.h"

#include <utility>

namespace media {

MediaLog& MediaLog::shared() {
    static MediaLog* log = new MediaLog();
    return *log;
}

void MediaLog::record(std::string facility, std::string name, std::string detail) {
    add(MediaEvent{std::move(facility), std::move(name), std::move(detail)});
}

std::vector<std::string> MediaLog::lines(std::string_view facility) const {
    std::vector<std::string> out;
    for (const auto& event : events(facility)) {
        // An empty detail adds no trailing space: "cancel" stays "cancel", while a detail gives
        // "setTorchMode on".
        out.push_back(event.detail.empty() ? event.name : event.name + " " + event.detail);
    }
    return out;
}

}  // namespace media
