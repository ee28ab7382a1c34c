/*
 * Answers requests for a past programme with an HLS playlist built on the spot from a short
 * recording that repeats. install() registers the paths; a request's channel and file name go to
 * timeShiftReply(), which reads the start and end times from the name. TimeShift::playlist()
 * checks the span and picks the recording, and repeatedRecording() writes the list. A name that is
 * not a time span is passed on to the files, while a well-formed span that cannot be served gets a
 * 404.
 */
#include "backend/TimeShift.h"

#include <algorithm>
#include <charconv>

#include "backend/Forms.h"
#include "backend/LiveChannels.h"
#include "backend/Reply.h"
#include "backend/Server.h"

namespace backend {

namespace {

constexpr std::string_view kListSuffix = ".m3u8";

// "1772676000000" → 1772676000000; nothing for an empty text, a sign or
// anything but digits.
std::optional<std::int64_t> milliseconds(std::string_view text) {
    std::int64_t value = 0;
    // from_chars would accept a minus sign, so the first character is checked here. A number too
    // large for 64 bits is refused below through `error`, and "12a" because `end` stops early.
    if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// "<start>,<end>.m3u8" → {start, end}.
std::optional<std::pair<std::int64_t, std::int64_t>> spanOf(std::string_view name) {
    if (!name.ends_with(kListSuffix)) return std::nullopt;
    name.remove_suffix(kListSuffix.size());
    // Splits at the first comma; a second one ends up in the end time and makes it invalid.
    // Whether the end follows the start is left to playlist().
    const auto comma = name.find(',');
    if (comma == std::string_view::npos) return std::nullopt;
    const auto start = milliseconds(name.substr(0, comma));
    const auto end = milliseconds(name.substr(comma + 1));
    if (!start || !end) return std::nullopt;
    return std::make_pair(*start, *end);
}

std::string secondsText(std::int64_t seconds) { return std::to_string(seconds) + ".000"; }

// Serves the time-shift list a channel folder's file names; other files of
// the folder go on to the reply files.
Reply timeShiftReply(std::string_view channel, std::string_view name) {
    // A client may send the comma escaped.
    const auto span = spanOf(percentDecode(name));
    if (!span) return Reply::passToFiles();
    const auto list = TimeShift::playlist(channel, span->first, span->second);
    if (!list) return Reply::text("no recording of that programme\n", 404);
    Reply reply;
    reply.body = *list;
    reply.contentType = "application/vnd.apple.mpegurl";
    return reply;
}

}  // namespace

// Lists segments 0 to count-1 over and over until `seconds` are filled, the last one shortened to
// what is left. With 10-second segments, a count of 3 and 35 seconds, that is segments 0, 1, 2,
// then 0 again with a length of 5.000. `count` must not be 0, as it divides the index.
std::string TimeShift::repeatedRecording(const std::string& stem, int count, std::int64_t seconds) {
    constexpr std::int64_t kSegment = LiveChannels::kSegmentSeconds;
    std::string list = "#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:" + std::to_string(kSegment) +
                       "\n#EXT-X-MEDIA-SEQUENCE:0\n#EXT-X-PLAYLIST-TYPE:VOD\n";
    list.reserve(list.size() + static_cast<std::size_t>(seconds / kSegment + 1) * (stem.size() + 48));
    std::int64_t index = 0;
    for (std::int64_t left = seconds; left > 0; left -= kSegment, ++index) {
        const auto segment = index % count;
        // The recording's timestamps jump back when it starts over, and players need this mark to
        // follow. The first segment has nothing before it and gets none.
        if (segment == 0 && index > 0) list += "#EXT-X-DISCONTINUITY\n";
        list += "#EXTINF:" + secondsText(std::min(left, kSegment)) + ",\n" + stem + std::to_string(segment) + ".ts\n";
    }
    return list + "#EXT-X-ENDLIST\n";
}

std::optional<std::string> TimeShift::playlist(std::string_view channel, std::int64_t startMilliseconds,
                                               std::int64_t endMilliseconds) {
    // Only the first two letters choose the recording, so "tv00001" and "tv00002" share one. Other
    // channels leave `stem` null and are refused.
    const char* stem = channel.starts_with("tv")   ? "/live/tv/seg"
                       : channel.starts_with("fm") ? "/live/fm/seg"
                                                   : nullptr;
    if (!stem || startMilliseconds < 0 || endMilliseconds <= startMilliseconds) return std::nullopt;
    // Whole seconds, as the guide's times are; a part of a second is dropped.
    const std::int64_t seconds = endMilliseconds / 1000 - startMilliseconds / 1000;
    // The upper limit also bounds the size of the list, whose length follows from times the client
    // chose.
    if (seconds <= 0 || seconds > kLongestSeconds) return std::nullopt;
    return repeatedRecording(stem, LiveChannels::kRecordedSegments, seconds);
}

void TimeShift::install(Server& server) {
    // With a "tss" value: /shift/<channel>/<start>,<end>.m3u8.
    server.handle("host.stream", "GET", "/shift/*", [](const RecordedRequest& request) {
        const std::string_view path = request.path();
        constexpr std::string_view kShift = "/shift/";
        // The search starts after "/shift/", so it finds the slash that ends the channel:
        // "/shift/tv00001/1000,3000.m3u8" gives "tv00001" and "1000,3000.m3u8".
        const auto slash = path.find('/', kShift.size());
        if (slash == std::string_view::npos) return Reply::passToFiles();
        return timeShiftReply(path.substr(kShift.size(), slash - kShift.size()), path.substr(slash + 1));
    });
    // Without: the live list's own folder.
    for (const char* channel : {"tv00001", "tv00002", "fm00001", "fm00002"}) {
        server.handle("host.stream", "GET", "/" + std::string(channel) + "/*",
                      [channel = std::string(channel)](const RecordedRequest& request) {
                          // The 2 covers the slashes around the channel: "/tv00001/" is 7 + 2
                          // characters long.
                          return timeShiftReply(channel, request.path().substr(channel.size() + 2));
                      });
    }
}

}  // namespace backend
