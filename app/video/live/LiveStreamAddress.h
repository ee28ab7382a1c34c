#pragma once

// The live channel addresses: a list address holds "/" at position 19 and
// the 7-character channel id at positions 20 to 26 (counting from 0), as in
// "http://hls.bcs.test/tv00001/live.m3u8". A shorter address has no such
// positions: it has no channel id (the token step is skipped and the
// address plays unchanged) and is never spliced.

#include <cstdint>
#include <optional>
#include <string>

namespace live_address {

inline constexpr std::size_t kIdStart = 20;
inline constexpr std::size_t kIdLength = 7;
inline constexpr std::size_t kSpliceStart = 19;
inline constexpr std::size_t kSpliceEnd = 27;
inline constexpr const char* kLiveFile = "live.m3u8";

// The channel id of a list address, when it is long enough to hold one.
std::optional<std::string> channelIdOf(const std::string& address);
// The time-shift file name of a programme: "<start>000,<end>000.m3u8" with
// its start and end as whole Unix seconds.
std::string timeShiftName(std::int64_t start, std::int64_t end);
// The address to play for a guide file name: the list address with every
// "live.m3u8" replaced by the name; for a time-shift name with a tss value,
// the characters at positions 19 to 26 give way to "/" and the tss value.
std::string addressFor(const std::string& listAddress, const std::string& fileName, const std::string& tss);

}  // namespace live_address
