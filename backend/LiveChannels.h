#pragma once

#include <chrono>
#include <functional>
#include <string>

namespace backend {

class Server;

// The live channels of the stream host, whose lists move on with the clock
// as a broadcaster's do, so no reply file can play them:
//   GET host.stream /tv00001/live.m3u8, /tv00002/live.m3u8   (pictures)
//   GET host.stream /fm00001/live.m3u8, /fm00002/live.m3u8   (the radio)
// Each list is a sliding window of three two-second segments without an end:
// its media sequence is the clock's seconds since 1970 over two, and segment
// n plays the recorded segment n mod 6 (`/live/tv/segK.ts`, `/live/fm/segK.ts`,
// made by scripts/make-media), so the channels loop a twelve-second recording.
class LiveChannels {
public:
    static constexpr int kSegmentSeconds = 2;
    static constexpr int kWindow = 3;
    static constexpr int kRecordedSegments = 6;

    using Clock = std::function<std::chrono::system_clock::time_point()>;
    // `clock` tells the time the lists follow (the system clock by default).
    static void install(Server& server, Clock clock = {});
    // The list a channel whose segments live under `folder` serves at `now`.
    static std::string playlist(const std::string& folder, std::chrono::system_clock::time_point now);
};

}  // namespace backend
