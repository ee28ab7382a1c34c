#pragma once

// What the media stand-ins were asked to do, in order, for tests to read.
// (The SDK stand-ins above this layer keep their own log; this one belongs to
// the media layer so nothing here depends on them.) Thread-safe.

#include <string>
#include <string_view>
#include <vector>

#include "platform/base/EventLog.h"

namespace media {

struct MediaEvent {
    std::string facility;  // "audioSession", "sound", "picker", "camera", "album"
    std::string name;      // "setCategory", "play", "present", …
    std::string detail;    // what was passed along, as text ("" when nothing)

    bool operator==(const MediaEvent&) const = default;
};

class MediaLog : public base::EventLog<MediaEvent> {
public:
    static MediaLog& shared();

    void record(std::string facility, std::string name, std::string detail = {});
    // "name detail" (or "name") of one facility's events, in order.
    std::vector<std::string> lines(std::string_view facility) const;
};

}  // namespace media
