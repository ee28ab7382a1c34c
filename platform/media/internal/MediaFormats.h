#pragma once

// The readers of what the players play, the pure half of the media source
// (MediaSource.h is the loading half): HLS playlists, the movie header of
// an MP4 file and the frame headers of an MP3 file. Nothing here decodes a
// picture or a sound; the readers find out how long a medium plays and,
// while it arrives, how much of it is there.

#include <cstddef>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/net/URL.h"

namespace media::internal {

// --- HLS ---------------------------------------------------------------------

// Part of a resource: "#EXT-X-BYTERANGE" and the map's BYTERANGE.
struct ByteRange {
    std::int64_t offset = 0;
    std::int64_t length = 0;
    bool operator==(const ByteRange&) const = default;
};

// "#EXT-X-KEY": how the segments after it are encrypted. NONE for plain
// ones; AES-128 is the only method that plays.
struct SegmentKey {
    std::string method = "NONE";
    std::string uri;  // absolute
    // The IV written in the list; without it the segment's sequence number.
    std::optional<std::array<std::uint8_t, 16>> iv;
    bool operator==(const SegmentKey&) const = default;
};

struct PlaylistSegment {
    std::string uri;  // absolute
    double duration = 0;
    std::int64_t sequence = 0;
    std::optional<ByteRange> range;
    // "#EXT-X-MAP": the initialisation section (an fMP4 list's movie header).
    std::string mapUri;  // absolute; empty for none
    std::optional<ByteRange> mapRange;
    SegmentKey key;
    // "#EXT-X-DISCONTINUITY" before it: its streams may differ.
    bool discontinuity = false;
};

struct Playlist {
    // A master list names variant streams instead of segments.
    bool isMaster = false;
    std::vector<std::string> variants;  // absolute, in the order listed
    std::vector<std::int64_t> bandwidths;  // each variant's BANDWIDTH, 0 when not given
    std::vector<PlaylistSegment> segments;
    double targetDuration = 0;
    std::int64_t mediaSequence = 0;
    // "#EXT-X-ENDLIST": no segment will be added; without it the list is live.
    bool ended = false;

    double totalDuration() const;
};

// The playlist in `text`, its references resolved against `base`; nothing
// when the text does not start with "#EXTM3U", a segment lacks its
// "#EXTINF" duration, or "#EXT-X-MEDIA-SEQUENCE" is not a decimal integer
// from 0 to 2^63 - 1 (less the number of segments, so that every segment's
// number fits).
// A list of more than kMaxPlaylistSegments segments is refused as well.
inline constexpr std::size_t kMaxPlaylistSegments = 10000;
std::optional<Playlist> readPlaylist(std::string_view text, const net::URL& base);

// A reference of a playlist made absolute: kept when it has a scheme, else
// taken from the base's scheme ("//host/…"), authority ("/path") or folder
// ("name", "../name").
std::string resolveReference(const net::URL& base, std::string_view reference);

bool looksLikePlaylist(std::string_view bytes);

// --- MPEG transport stream segments ----------------------------------------

inline constexpr std::size_t kTransportPacketSize = 188;
// Whole packets, each starting with the sync byte 0x47.
bool isTransportStream(std::string_view bytes);

// An audio-only segment of ADTS AAC frames (an ID3 tag may come first).
bool looksLikeAdts(std::string_view bytes);

// The IV of an AES-128 segment without one in its list: its sequence number,
// big-endian, in 16 bytes.
std::array<std::uint8_t, 16> sequenceIv(std::int64_t sequence);

// --- MP4 --------------------------------------------------------------------

struct MovieHeaderScan {
    enum class State { NeedMore, Found, NotMovie };
    State state = State::NeedMore;
    double duration = 0;  // seconds, when found
};

// Walks the top-level boxes from the start of the file looking for the
// movie box and its header ("moov"/"mvhd", versions 0 and 1). NeedMore while
// the movie box has not fully arrived; NotMovie when the boxes are broken,
// or, with `complete`, when the file ends without a movie header.
MovieHeaderScan readMovieHeader(std::string_view bytes, bool complete);

// The first box is a file-type box (or another top-level box a movie starts
// with).
bool looksLikeMp4(std::string_view bytes);

// --- MP3 --------------------------------------------------------------------

struct Mp3FrameHeader {
    std::size_t length = 0;   // bytes, header included
    int samples = 0;          // samples per channel the frame carries
    int sampleRate = 0;
    std::size_t sideInfoEnd = 0;  // where a Xing/Info tag would start
};

// The frame header at the start of `bytes` (at least 4); nothing when they
// are not one (free-format frames included).
std::optional<Mp3FrameHeader> readMp3FrameHeader(std::string_view bytes);

// Reads an MP3 file as it arrives: an ID3v2 tag is skipped, each complete
// frame adds its duration, a Xing/Info tag frame adds none, and bytes
// between frames (an ID3v1 tag at the end) are passed over.
class Mp3FrameReader {
public:
    void append(std::string_view more);
    // The file has fully arrived.
    void finish();

    double seconds() const { return seconds_; }
    std::size_t frames() const { return frames_; }
    // True once nothing in the bytes can be a frame: the first bytes were
    // neither an ID3 tag nor a frame header, or the file ended without one.
    bool failed() const { return failed_; }

private:
    void scan();

    std::string pending_;
    std::size_t skip_ = 0;  // bytes still to pass over (the rest of a tag)
    bool started_ = false;  // the first bytes were looked at
    bool sawFrame_ = false;
    bool finished_ = false;
    bool failed_ = false;
    double seconds_ = 0;
    std::size_t frames_ = 0;
};

bool looksLikeMp3(std::string_view bytes);

}  // namespace media::internal
