/*
 * Serves endless playlists worked out from the clock alone: no position is stored between
 * requests, so clients asking in the same two seconds get the same list. install() binds each
 * channel path to a segment folder, and its handler reads the clock anew for every request.
 */
#include "backend/LiveChannels.h"

#include <utility>

#include "backend/Reply.h"
#include "backend/Server.h"

namespace backend {

std::string LiveChannels::playlist(const std::string& folder, std::chrono::system_clock::time_point now) {
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count();
    // Second 1001 gives first = 500, and so does second 1000. Times before 1970 count as 0, which
    // keeps the sequence and the segment numbers from going negative.
    const long long first = (seconds > 0 ? seconds : 0) / kSegmentSeconds;
    std::string list = "#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:" + std::to_string(kSegmentSeconds) +
                       "\n#EXT-X-MEDIA-SEQUENCE:" + std::to_string(first) + "\n";
    // With first = 500 the list names seg2, seg3 and seg4, as 500 mod 6 is 2.
    for (long long sequence = first; sequence < first + kWindow; ++sequence) {
        list += "#EXTINF:" + std::to_string(kSegmentSeconds) + ".000,\n/live/" + folder + "/seg" +
                std::to_string(sequence % kRecordedSegments) + ".ts\n";
    }
    // No #EXT-X-ENDLIST is written, as it would make players stop at the last segment instead of
    // fetching the list again.
    return list;
}

void LiveChannels::install(Server& server, Clock clock) {
    // Calling an empty std::function throws, so the default is put in before the handlers copy the
    // clock.
    if (!clock) clock = [] { return std::chrono::system_clock::now(); };
    const std::pair<const char*, const char*> channels[] = {
        {"/tv00001/live.m3u8", "tv"}, {"/tv00002/live.m3u8", "tv"}, {"/fm00001/live.m3u8", "fm"}, {"/fm00002/live.m3u8", "fm"}};
    for (const auto& [path, folder] : channels) {
        server.handle("host.stream", "GET", path, [clock, folder = std::string(folder)](const RecordedRequest&) {
            Reply reply;
            reply.body = playlist(folder, clock());
            reply.contentType = "application/vnd.apple.mpegurl";
            return reply;
        });
    }
}

}  // namespace backend
