/*
 * Recognises and reads the formats the player is given, working on bytes already in memory.
 * Playlist text goes through readPlaylist, which walks it line by line, collects what the tags say
 * and hands it to the next reference line, with addresses made absolute by resolveReference. The
 * looksLike… and isTransportStream checks tell containers apart by their first bytes or sync
 * bytes, and readMovieHeader walks MP4 boxes to the film's length. These functions keep no state
 * between calls. Mp3FrameReader does: append may be called with pieces cut anywhere, and finish
 * must follow the last one to settle whether there were frames.
 */
#include "platform/media/internal/MediaFormats.h"

#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace media::internal {

namespace {

// --- text helpers -------------------------------------------------------------

std::string_view trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// substr clamps to the text's length, so a text shorter than the prefix compares unequal instead
// of reading past its end.
bool startsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// The leading number of a text ("2.016," → 2.016); nothing when there is none
// or it is negative or not finite.
std::optional<double> leadingNumber(std::string_view text) {
    // strtod needs a terminated string, which a view into a larger text does not give, hence the
    // copy.
    const std::string copy(trim(text));
    if (copy.empty()) return std::nullopt;
    char* end = nullptr;
    const double value = std::strtod(copy.c_str(), &end);
    // An unmoved end pointer means no digits were read. strtod also accepts "inf" and "nan", which
    // the finite check turns away.
    if (end == copy.c_str() || !std::isfinite(value) || value < 0) return std::nullopt;
    return value;
}

// A media sequence number: a decimal integer that fits std::int64_t;
// nothing for anything else ("1e30", "-1", "7.5", "abc").
std::optional<std::int64_t> sequenceNumber(std::string_view text) {
    text = trim(text);
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The parse must use up the whole text: "7.5" stops at the point and is refused, and a number
    // too large for the type comes back as an error.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < 0) return std::nullopt;
    return value;
}

// The attributes of a tag ("METHOD=AES-128,URI=\"k\",IV=0x…"): the value
// of `name` unquoted; nothing when absent.
std::optional<std::string> attribute(std::string_view list, std::string_view name) {
    std::size_t at = 0;
    // Each turn reads one name and value, then moves past the comma that follows it. A malformed
    // list (no "=", or an unclosed quote) ends the search as though the attribute were absent.
    while (at < list.size()) {
        const auto equals = list.find('=', at);
        if (equals == std::string_view::npos) return std::nullopt;
        const std::string_view key = trim(list.substr(at, equals - at));
        std::size_t end = equals + 1;
        std::string value;
        if (end < list.size() && list[end] == '"') {
            // A quoted value runs to its closing quote, so commas inside it do not split the list:
            // in CODECS="a,b",BANDWIDTH=5 the search for the next comma begins after the second
            // quote.
            const auto close = list.find('"', end + 1);
            if (close == std::string_view::npos) return std::nullopt;
            value = std::string(list.substr(end + 1, close - end - 1));
            end = close + 1;
        } else {
            const auto comma = list.find(',', end);
            const auto stop = comma == std::string_view::npos ? list.size() : comma;
            value = std::string(trim(list.substr(end, stop - end)));
            end = stop;
        }
        if (key == name) return value;
        const auto comma = list.find(',', end);
        if (comma == std::string_view::npos) return std::nullopt;
        at = comma + 1;
    }
    return std::nullopt;
}

// "<length>[@<offset>]"; without an offset, the range starts where `previous`
// ended.
std::optional<ByteRange> byteRange(std::string_view text, std::optional<ByteRange> previous) {
    text = trim(text);
    const auto atSign = text.find('@');
    // Without an "@" the position is npos, and substr then takes the whole text as the length.
    const auto length = sequenceNumber(text.substr(0, atSign));
    if (!length) return std::nullopt;
    ByteRange range{0, *length};
    if (atSign != std::string_view::npos) {
        const auto offset = sequenceNumber(text.substr(atSign + 1));
        if (!offset) return std::nullopt;
        range.offset = *offset;
    } else if (previous) {
        // After "500@1000" a plain "300" gives offset 1500. With no previous range the offset
        // stays 0.
        range.offset = previous->offset + previous->length;
    }
    // An empty range is refused, and so is one whose end does not fit the type. Because accepted
    // ranges pass this, the addition above cannot overflow when one of them comes back as
    // `previous`.
    if (range.length <= 0 || range.offset > std::numeric_limits<std::int64_t>::max() - range.length) {
        return std::nullopt;
    }
    return range;
}

// "0x" and 32 hexadecimal digits.
std::optional<std::array<std::uint8_t, 16>> ivFrom(std::string_view text) {
    if (text.size() != 34 || (text.substr(0, 2) != "0x" && text.substr(0, 2) != "0X")) return std::nullopt;
    std::array<std::uint8_t, 16> iv{};
    for (std::size_t i = 0; i < 16; ++i) {
        unsigned value = 0;
        const auto digits = text.substr(2 + 2 * i, 2);
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + 2, value, 16);
        // from_chars stops quietly at the first character that is not a digit, so "1g" would read
        // as 1; checking the end makes both characters count.
        if (error != std::errc() || end != digits.data() + 2) return std::nullopt;
        iv[i] = std::uint8_t(value);
    }
    return iv;
}

// True when a letter and then letters, digits, "+", "-" or "." lead up to a colon. A slash before
// the colon ends the search, so "a/b:c" is a relative path.
bool hasScheme(std::string_view reference) {
    if (reference.empty() || !std::isalpha(static_cast<unsigned char>(reference[0]))) return false;
    for (char c : reference) {
        if (c == ':') return true;
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return false;
    }
    return false;
}

// "/a/b/../c/./d" → "/a/c/d"; the query stays as written.
std::string normalisePath(std::string_view path) {
    std::string_view query;
    // The query is set aside first, so that slashes and dots in it are not taken for path steps.
    if (const auto q = path.find('?'); q != std::string_view::npos) {
        query = path.substr(q);
        path = path.substr(0, q);
    }
    std::vector<std::string_view> kept;
    std::size_t start = 1;  // the path starts with "/"
    // The bound includes path.size() so that a path ending in "/" yields one last empty part,
    // which puts the slash back: "/a/" stays "/a/".
    while (start <= path.size()) {
        const auto slash = path.find('/', start);
        const auto end = slash == std::string_view::npos ? path.size() : slash;
        const std::string_view part = path.substr(start, end - start);
        const bool last = slash == std::string_view::npos;
        if (part == "..") {
            // Going up from the root stays at the root: "/../x" becomes "/x".
            if (!kept.empty()) kept.pop_back();
            // A final ".." or "." names a folder, and the empty part keeps its closing slash:
            // "/a/b/.." becomes "/a/".
            if (last) kept.emplace_back();
        } else if (part == ".") {
            if (last) kept.emplace_back();
        } else {
            kept.push_back(part);
        }
        start = end + 1;
    }
    std::string out;
    for (const auto& part : kept) {
        out += '/';
        out += part;
    }
    if (out.empty()) out = "/";
    out += query;
    return out;
}

// Reads a big-endian number. The caller makes sure four bytes are there. Each goes through uint8_t
// first, since a negative char would otherwise spread its sign over the higher bits.
std::uint32_t be32(std::string_view b, std::size_t at) {
    return (std::uint32_t(std::uint8_t(b[at])) << 24) | (std::uint32_t(std::uint8_t(b[at + 1])) << 16) |
           (std::uint32_t(std::uint8_t(b[at + 2])) << 8) | std::uint32_t(std::uint8_t(b[at + 3]));
}

std::uint64_t be64(std::string_view b, std::size_t at) { return (std::uint64_t(be32(b, at)) << 32) | be32(b, at + 4); }

// Printable ASCII only. Where char is signed, bytes from 0x80 up are negative and fail the first
// comparison; where it is unsigned they fail the second.
bool isBoxType(std::string_view type) {
    for (char c : type) {
        if (c < 0x20 || c > 0x7E) return false;
    }
    return true;
}

// A box found at `at`: where its content starts and how long it is in all.
struct Box {
    std::string_view type;
    std::size_t contentStart = 0;
    std::uint64_t size = 0;
};

// NeedMore is an answer for bytes still arriving; once the input is complete, the same shortage is
// Broken.
enum class BoxRead { Ok, NeedMore, Broken };

// Reads just the box's header at `at`, which must not lie beyond the end of `bytes`. Ok does not
// mean the content is there: callers compare box.size with what remains before they touch it.
BoxRead readBox(std::string_view bytes, std::size_t at, bool complete, Box& box) {
    if (bytes.size() - at < 8) return complete ? BoxRead::Broken : BoxRead::NeedMore;
    std::uint64_t size = be32(bytes, at);
    box.type = bytes.substr(at + 4, 4);
    if (!isBoxType(box.type)) return BoxRead::Broken;
    std::size_t header = 8;
    // A size of 1 says the real size is the 64-bit number after the type, which makes the header
    // 16 bytes long.
    if (size == 1) {
        if (bytes.size() - at < 16) return complete ? BoxRead::Broken : BoxRead::NeedMore;
        size = be64(bytes, at + 8);
        header = 16;
    } else if (size == 0) {
        // The box runs to the end of the file: known only once it is all in.
        if (!complete) return BoxRead::NeedMore;
        size = bytes.size() - at;
    }
    // The size counts the header too. Refusing anything smaller also guarantees that a loop
    // stepping by box.size moves forward.
    if (size < header) return BoxRead::Broken;
    box.contentStart = at + header;
    box.size = size;
    return BoxRead::Ok;
}

// Duration in seconds is the duration field divided by the timescale: 90500 units at 1000 a second
// give 90.5. Version 1 has 64-bit times, which moves the timescale from byte 12 to byte 20; any
// other version is read with the 32-bit layout.
std::optional<double> movieHeaderDuration(std::string_view content) {
    if (content.size() < 4) return std::nullopt;
    const int version = std::uint8_t(content[0]);
    std::uint32_t timescale = 0;
    std::uint64_t duration = 0;
    if (version == 1) {
        if (content.size() < 32) return std::nullopt;
        timescale = be32(content, 20);
        duration = be64(content, 24);
    } else {
        if (content.size() < 20) return std::nullopt;
        timescale = be32(content, 12);
        duration = be32(content, 16);
    }
    // Units per second of zero would make the division below meaningless.
    if (timescale == 0) return std::nullopt;
    return double(duration) / timescale;
}

// The header of the movie box's content, when it has one.
std::optional<double> durationInMovieBox(std::string_view moov) {
    std::size_t at = 0;
    while (at < moov.size()) {
        Box child;
        // The movie box is all in memory here, so a header cut short is an error and not a wait.
        // Checking the child's size against what is left keeps both the substr and the step below
        // inside the box.
        if (readBox(moov, at, true, child) != BoxRead::Ok || child.size > moov.size() - at) return std::nullopt;
        if (child.type == "mvhd") {
            return movieHeaderDuration(moov.substr(child.contentStart, at + child.size - child.contentStart));
        }
        at += child.size;
    }
    return std::nullopt;
}

// --- MP3 tables ---------------------------------------------------------------

constexpr std::array<std::array<int, 15>, 5> kBitrates{{
    {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},  // MPEG-1 layer I
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},     // MPEG-1 layer II
    {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},      // MPEG-1 layer III
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},     // MPEG-2/2.5 layer I
    {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},          // MPEG-2/2.5 layers II, III
}};

// In Hz, by version and then by the header's two rate bits. The fourth value of those bits is
// reserved and refused before the lookup.
constexpr std::array<std::array<int, 3>, 3> kSampleRates{{
    {44100, 48000, 32000},  // MPEG-1
    {22050, 24000, 16000},  // MPEG-2
    {11025, 12000, 8000},   // MPEG-2.5
}};

// The size field of a tag does not count this header. An ID3v2 footer has the same length.
constexpr std::size_t kId3HeaderSize = 10;

}  // namespace

// --- HLS ---------------------------------------------------------------------

double Playlist::totalDuration() const {
    // A master playlist has variants and no segments of its own, and so may sum to 0.
    double total = 0;
    for (const auto& segment : segments) total += segment.duration;
    return total;
}

bool looksLikePlaylist(std::string_view bytes) {
    // A UTF-8 byte order mark is not whitespace to trim, so it has to be taken off separately.
    if (startsWith(bytes, "\xEF\xBB\xBF")) bytes.remove_prefix(3);
    return startsWith(trim(bytes), "#EXTM3U");
}

// Tries the forms from most to least complete: a full address, "//host/path" (takes the scheme),
// "/path" (takes scheme and host), and last a path relative to the base's folder. "//" must be
// tested before "/", which it also matches.
std::string resolveReference(const net::URL& base, std::string_view reference) {
    if (hasScheme(reference)) return std::string(reference);
    if (startsWith(reference, "//")) return base.scheme() + ":" + std::string(reference);
    const std::string authority = base.schemeAndAuthority();
    if (startsWith(reference, "/")) return authority + normalisePath(reference);
    const std::string& basePath = base.rawPath();
    const auto slash = basePath.rfind('/');
    // Everything up to and including the last slash: for a base path "/a/list.m3u8" the reference
    // "s1.ts" becomes "/a/s1.ts".
    const std::string folder = slash == std::string::npos ? "/" : basePath.substr(0, slash + 1);
    return authority + normalisePath(folder + std::string(reference));
}

// The pending values describe the next reference line and are cleared once it is read; the map and
// key stay in force until another tag replaces them. A malformed value in a tag that segments
// depend on rejects the whole playlist.
std::optional<Playlist> readPlaylist(std::string_view text, const net::URL& base) {
    if (!looksLikePlaylist(text)) return std::nullopt;
    Playlist playlist;
    std::optional<double> pendingDuration;
    bool pendingVariant = false;
    std::int64_t pendingBandwidth = 0;
    std::optional<ByteRange> pendingRange;
    std::optional<ByteRange> lastRange;
    bool pendingDiscontinuity = false;
    std::string mapUri;
    std::optional<ByteRange> mapRange;
    SegmentKey key;
    bool first = true;
    std::size_t start = 0;
    // A last line without a newline is still read: its end is text.size(), and the following start
    // lies one beyond and stops the loop.
    while (start <= text.size()) {
        const auto newline = text.find('\n', start);
        const auto end = newline == std::string_view::npos ? text.size() : newline;
        std::string_view line = trim(text.substr(start, end - start));
        start = end + 1;
        // Skipping the first line whatever it holds also disposes of a byte order mark. If blank
        // lines came first, the "#EXTM3U" line is passed over later with the unknown tags.
        if (first) {  // "#EXTM3U", checked above
            first = false;
            continue;
        }
        if (line.empty()) continue;
        if (startsWith(line, "#EXTINF:")) {
            pendingDuration = leadingNumber(line.substr(8));
            if (!pendingDuration) return std::nullopt;
        } else if (startsWith(line, "#EXT-X-STREAM-INF")) {
            pendingVariant = true;
            // The tag is 17 characters and its colon the 18th. The clamp covers a line without the
            // colon, where substr(18) would throw.
            const auto bandwidth = attribute(line.substr(std::min(line.size(), std::size_t(18))), "BANDWIDTH");
            // A missing or unreadable bandwidth counts as 0 and does not reject the playlist.
            pendingBandwidth = bandwidth ? sequenceNumber(*bandwidth).value_or(0) : 0;
        } else if (startsWith(line, "#EXT-X-BYTERANGE:")) {
            pendingRange = byteRange(line.substr(17), lastRange);
            if (!pendingRange) return std::nullopt;
        } else if (line == "#EXT-X-DISCONTINUITY") {
            pendingDiscontinuity = true;
        } else if (startsWith(line, "#EXT-X-MAP:")) {
            const auto uri = attribute(line.substr(11), "URI");
            if (!uri || uri->empty()) return std::nullopt;
            mapUri = resolveReference(base, *uri);
            // The previous map's range must not carry over to a map given without one.
            mapRange.reset();
            if (const auto range = attribute(line.substr(11), "BYTERANGE")) {
                mapRange = byteRange(*range, std::nullopt);
                if (!mapRange) return std::nullopt;
            }
        } else if (startsWith(line, "#EXT-X-KEY:")) {
            const std::string_view attributes = line.substr(11);
            // Built apart from `key` and starting empty, so that METHOD=NONE leaves no address or
            // IV of an earlier key behind.
            SegmentKey next;
            next.method = attribute(attributes, "METHOD").value_or("");
            if (next.method.empty()) return std::nullopt;
            if (next.method != "NONE") {
                const auto uri = attribute(attributes, "URI");
                if (!uri || uri->empty()) return std::nullopt;
                next.uri = resolveReference(base, *uri);
                if (const auto iv = attribute(attributes, "IV")) {
                    next.iv = ivFrom(*iv);
                    if (!next.iv) return std::nullopt;
                }
            }
            key = std::move(next);
        } else if (startsWith(line, "#EXT-X-TARGETDURATION:")) {
            playlist.targetDuration = leadingNumber(line.substr(22)).value_or(0);
        } else if (startsWith(line, "#EXT-X-MEDIA-SEQUENCE:")) {
            const auto sequence = sequenceNumber(line.substr(22));
            if (!sequence) return std::nullopt;
            // Segments are numbered as they are read, so this applies to the references that come
            // after the tag.
            playlist.mediaSequence = *sequence;
        } else if (line == "#EXT-X-ENDLIST") {
            playlist.ended = true;
        } else if (line.front() == '#') {
            continue;  // comments and tags the players do not need
        } else if (pendingVariant) {
            if (playlist.variants.size() >= kMaxPlaylistSegments) return std::nullopt;
            playlist.variants.push_back(resolveReference(base, line));
            // Pushed together with the address, so that bandwidths[i] belongs to variants[i].
            playlist.bandwidths.push_back(pendingBandwidth);
            pendingVariant = false;
        } else if (pendingDuration) {
            const auto index = static_cast<std::int64_t>(playlist.segments.size());
            // The segments' numbers must fit too.
            if (playlist.mediaSequence > std::numeric_limits<std::int64_t>::max() - index) return std::nullopt;
            const auto sequence = playlist.mediaSequence + index;
            if (playlist.segments.size() >= kMaxPlaylistSegments) return std::nullopt;
            PlaylistSegment segment;
            segment.uri = resolveReference(base, line);
            segment.duration = *pendingDuration;
            segment.sequence = sequence;
            if (pendingRange) {
                // A later range without an offset starts where this one ends.
                segment.range = pendingRange;
                lastRange = pendingRange;
            }
            // Each segment gets its own copy of the map and key in force, so later tags do not
            // alter segments already listed.
            segment.mapUri = mapUri;
            segment.mapRange = mapRange;
            segment.key = key;
            segment.discontinuity = pendingDiscontinuity;
            playlist.segments.push_back(std::move(segment));
            pendingDuration.reset();
            pendingRange.reset();
            pendingDiscontinuity = false;
        } else {
            return std::nullopt;  // a reference with no duration or variant before it
        }
    }
    // A single variant is enough to make it a master. A text with just the opening line is a
    // valid, empty media playlist.
    playlist.isMaster = !playlist.variants.empty();
    return playlist;
}

// --- transport stream -----------------------------------------------------------

bool isTransportStream(std::string_view bytes) {
    // Expects whole packets: a segment cut inside a packet does not pass, and neither does an
    // empty one.
    if (bytes.empty() || bytes.size() % kTransportPacketSize != 0) return false;
    for (std::size_t at = 0; at < bytes.size(); at += kTransportPacketSize) {
        // 0x47 is the sync byte that opens every transport packet; checking each packet rules out
        // a chance match on the first.
        if (std::uint8_t(bytes[at]) != 0x47) return false;
    }
    return true;
}

bool looksLikeAdts(std::string_view bytes) {
    if (startsWith(bytes, "ID3") && bytes.size() >= kId3HeaderSize) {
        // The tag's size is stored seven bits to a byte: 00 00 02 01 means 2 × 128 + 1 = 257.
        const std::size_t size = (std::size_t(bytes[6] & 0x7F) << 21) | (std::size_t(bytes[7] & 0x7F) << 14) |
                                 (std::size_t(bytes[8] & 0x7F) << 7) | std::size_t(bytes[9] & 0x7F);
        if (bytes.size() < kId3HeaderSize + size) return false;
        bytes.remove_prefix(kId3HeaderSize + size);
    }
    // The 12-bit sync word, MPEG layer 0.
    return bytes.size() >= 7 && std::uint8_t(bytes[0]) == 0xFF && (std::uint8_t(bytes[1]) & 0xF6) == 0xF0;
}

// The IV HLS prescribes for a key without one: the media sequence number as a 128-bit big-endian
// integer. The upper eight bytes stay zero, and 258 puts 1 in iv[14] and 2 in iv[15].
std::array<std::uint8_t, 16> sequenceIv(std::int64_t sequence) {
    std::array<std::uint8_t, 16> iv{};
    for (int i = 0; i < 8; ++i) iv[15 - i] = std::uint8_t(std::uint64_t(sequence) >> (8 * i));
    return iv;
}

// --- MP4 --------------------------------------------------------------------

bool looksLikeMp4(std::string_view bytes) {
    // Looks at the type of the first box, which follows its four size bytes; the size itself is
    // not judged.
    if (bytes.size() < 8) return false;
    const std::string_view type = bytes.substr(4, 4);
    return type == "ftyp" || type == "moov" || type == "mdat" || type == "free" || type == "skip" ||
           type == "wide";
}

// Starts again from the first byte at each call, so `bytes` must begin at the start of the file.
// The movie box has to be there in full before its duration is read, and any box ahead of it, such
// as a large mdat, has to be passed first.
MovieHeaderScan readMovieHeader(std::string_view bytes, bool complete) {
    const MovieHeaderScan needMore{MovieHeaderScan::State::NeedMore, 0};
    const MovieHeaderScan notMovie{MovieHeaderScan::State::NotMovie, 0};
    std::size_t at = 0;
    while (at < bytes.size()) {
        Box box;
        switch (readBox(bytes, at, complete, box)) {
            case BoxRead::NeedMore: return needMore;
            case BoxRead::Broken: return notMovie;
            case BoxRead::Ok: break;
        }
        const std::uint64_t remaining = bytes.size() - at;
        if (box.type == "moov") {
            if (box.size > remaining) return complete ? notMovie : needMore;
            const auto duration =
                durationInMovieBox(bytes.substr(box.contentStart, at + box.size - box.contentStart));
            if (!duration) return notMovie;
            return {MovieHeaderScan::State::Found, *duration};
        }
        // The box reaches the end of what is held, so nothing can follow it yet. Stopping here
        // also keeps `at` within the bytes.
        if (box.size >= remaining) break;
        at += box.size;
    }
    return complete ? notMovie : needMore;
}

// --- MP3 --------------------------------------------------------------------

std::optional<Mp3FrameHeader> readMp3FrameHeader(std::string_view bytes) {
    if (bytes.size() < 4) return std::nullopt;
    const auto b1 = std::uint8_t(bytes[1]), b2 = std::uint8_t(bytes[2]), b3 = std::uint8_t(bytes[3]);
    // The sync is eleven set bits: the whole first byte and the top three of the second.
    if (std::uint8_t(bytes[0]) != 0xFF || (b1 & 0xE0) != 0xE0) return std::nullopt;
    const int versionBits = (b1 >> 3) & 3;  // 0 MPEG-2.5, 1 reserved, 2 MPEG-2, 3 MPEG-1
    const int layerBits = (b1 >> 1) & 3;    // 1 layer III, 2 layer II, 3 layer I
    const int bitrateIndex = b2 >> 4;
    const int rateIndex = (b2 >> 2) & 3;
    // Reserved values are refused, and so is bitrate index 0 (free format), whose frame length
    // cannot be worked out from the header. Index 15 would also lie outside the table.
    if (versionBits == 1 || layerBits == 0 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3) {
        return std::nullopt;
    }
    const bool mpeg1 = versionBits == 3;
    // The bits count the layers backwards: 1 is layer III, so 4 - 1 = 3.
    const int layer = 4 - layerBits;
    const int bitrate = kBitrates[mpeg1 ? layer - 1 : (layer == 1 ? 3 : 4)][bitrateIndex] * 1000;
    const int rate = kSampleRates[mpeg1 ? 0 : (versionBits == 2 ? 1 : 2)][rateIndex];
    const int padding = (b2 >> 1) & 1;

    Mp3FrameHeader header;
    header.sampleRate = rate;
    if (layer == 1) {
        header.samples = 384;
        header.length = std::size_t((12 * bitrate / rate + padding) * 4);
    } else if (layer == 2 || mpeg1) {
        header.samples = 1152;
        // FF FB 90 00 is MPEG-1 layer III at 128 kbit/s and 44100 Hz: 144 × 128000 / 44100 rounds
        // down to 417 bytes, 418 with padding. The 144 is 1152 samples over 8 bits.
        header.length = std::size_t(144 * bitrate / rate + padding);
    } else {
        header.samples = 576;
        header.length = std::size_t(72 * bitrate / rate + padding);
    }
    const bool mono = (b3 >> 6) == 3;
    const bool crc = (b1 & 1) == 0;
    // Where an encoder's tag would begin: after the header, the optional two-byte CRC and layer
    // III's side information. For MPEG-1 stereo without a CRC that is 4 + 32 = 36.
    header.sideInfoEnd = layer == 3 ? 4 + (crc ? 2 : 0) + (mpeg1 ? (mono ? 17 : 32) : (mono ? 9 : 17)) : 4;
    if (header.length < 4) return std::nullopt;
    return header;
}

// An ID3 tag alone is enough here, though it may stand before ADTS sound as well; for tagged bytes
// this does not tell the two apart.
bool looksLikeMp3(std::string_view bytes) {
    return startsWith(bytes, "ID3") || readMp3FrameHeader(bytes).has_value();
}

void Mp3FrameReader::append(std::string_view more) {
    if (finished_ || failed_) return;
    pending_.append(more);
    scan();
}

// The flag is set before the last scan so that an input shorter than an ID3 header is judged
// instead of waited on. A frame still incomplete at this point is not counted.
void Mp3FrameReader::finish() {
    if (finished_) return;
    finished_ = true;
    scan();
    pending_.clear();
    if (frames_ == 0) failed_ = true;
}

// Takes whole frames from pending_ and leaves an incomplete tail for the next call. `at` marks how
// far it got, and the bytes before it are erased once at the end, not frame by frame.
void Mp3FrameReader::scan() {
    std::size_t at = 0;
    auto consumed = [&] {
        pending_.erase(0, at);
        at = 0;
    };
    while (!failed_) {
        // A tag may be far longer than what has arrived. The remainder is kept as a count across
        // calls, so its bytes are dropped as they come and do not pile up.
        if (skip_ > 0) {
            const std::size_t n = std::min(skip_, pending_.size() - at);
            at += n;
            skip_ -= n;
            if (skip_ > 0) break;
        }
        const std::string_view rest = std::string_view(pending_).substr(at);
        if (!started_) {
            if (rest.size() < kId3HeaderSize && !finished_) break;
            started_ = true;
            if (startsWith(rest, "ID3") && rest.size() >= kId3HeaderSize) {
                // A syncsafe size (seven bits a byte), plus a footer when flagged.
                const std::size_t size = (std::size_t(rest[6] & 0x7F) << 21) | (std::size_t(rest[7] & 0x7F) << 14) |
                                         (std::size_t(rest[8] & 0x7F) << 7) | std::size_t(rest[9] & 0x7F);
                skip_ = kId3HeaderSize + size + ((rest[5] & 0x10) ? kId3HeaderSize : 0);
                continue;
            }
            // Without a tag, the very first bytes must be a frame header or the input fails. After
            // a tag or a first frame, stray bytes are skipped instead.
            if (!readMp3FrameHeader(rest)) failed_ = true;
            continue;
        }
        if (rest.size() < 4) break;
        if (const auto header = readMp3FrameHeader(rest)) {
            if (rest.size() < header->length) break;  // the rest of the frame is still to come
            // The clamp keeps substr from throwing if the side information were to end beyond the
            // bytes held.
            const std::string_view tag = rest.substr(std::min(header->sideInfoEnd, rest.size()), 4);
            // Only the first frame may be the encoder's tag frame.
            const bool infoTag = !sawFrame_ && (tag == "Xing" || tag == "Info");
            sawFrame_ = true;
            // The encoder's tag frame carries information and no sound, so it adds neither a frame
            // nor time.
            if (!infoTag) {
                ++frames_;
                // Summed frame by frame, which holds for variable bitrates too: 1152 samples at
                // 44100 Hz add about 0.026 s.
                seconds_ += double(header->samples) / header->sampleRate;
            }
            at += header->length;
            continue;
        }
        // Not a frame: pass over bytes to the next frame header.
        const auto next = rest.find('\xFF', 1);
        // The search starts at 1, so at least one byte is passed even when the rejected one is
        // itself 0xFF; otherwise the loop would stand still.
        at += next == std::string_view::npos ? rest.size() : next;
    }
    consumed();
}

}  // namespace media::internal
