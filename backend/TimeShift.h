#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace backend {

class Server;

// The recordings of the live channels' past programmes, as the live channel
// detail plays them: a time-shift address names the programme's start and
// end in milliseconds since 1970,
//   GET host.stream /shift/<channel>/<start>,<end>.m3u8   (a channel whose
//       address reply gives a "tss" value, "shift/<channel>")
//   GET host.stream /<channel>/<start>,<end>.m3u8         (one without)
// and answers a finished list as long as the programme: the live channel's
// twelve-second recording (`/live/tv/segK.ts` for a "tv…" channel,
// `/live/fm/segK.ts` for an "fm…" one, made by scripts/make-media) played
// round and round, each round after the first marked with
// "#EXT-X-DISCONTINUITY" since its timestamps start again. Nothing is stored:
// the list is written from the address, so every past programme of every day
// the guide offers has one. An address whose name is not such a pair, whose
// end is not after its start or whose length passes kLongestSeconds is
// answered 404; other files under the channel folders are left to the reply
// files.
class TimeShift {
public:
    static constexpr std::int64_t kLongestSeconds = 24 * 3600;

    static void install(Server& server);
    // The list of the programme of `channel` ("tv00001", "fm00002", …) from
    // `startMilliseconds` to `endMilliseconds`; nothing for a channel that is
    // neither television nor radio or a span that is no programme.
    static std::optional<std::string> playlist(std::string_view channel, std::int64_t startMilliseconds,
                                               std::int64_t endMilliseconds);
    // A finished list of `seconds` that plays the `count` two-second segments
    // `<stem>0.ts` … round and round, a discontinuity before each new round.
    static std::string repeatedRecording(const std::string& stem, int count, std::int64_t seconds);
};

}  // namespace backend
