#pragma once

// The loading half of the media source (MediaFormats.h is the reading
// half): one medium loaded through platform/net on the main loop, and what
// of it has arrived. The movie player plays from it, and so does the AV
// player, through a movie player of its own.
//
// What it loads, by what the first bytes are:
// - an HLS playlist: a master list's variant (by bandwidth; a lower one
//   when segments come slower than they play), then the media list's
//   segments in order (transport streams, fMP4 fragments behind their map,
//   or ADTS AAC; byte ranges; AES-128 decrypted), each only while the
//   player has room in its read-ahead window (Events::wantsMore). A
//   failing segment is tried again, then passed over. Without
//   "#EXT-X-ENDLIST" the list is live: it has no duration and is loaded
//   again every target duration for new segments;
// - an MP4 or MP3 file: its bytes go on to the decoder as they come; the
//   load stops when the window is full and goes on by range, and reads
//   from wherever the decoder asks (readFileFrom). An MP4 is prepared once
//   its duration is known (its movie header), an MP3 once its first frame
//   is in;
// - anything else, an HTTP status of 400 or more, a failed or stalled load
//   of the list or file, or a remote medium naming a local file: the
//   source fails with an error of the movie player's domain.
//
// Main thread only. The owner hears of every change through `changed` and
// of the one failure through `failed`; nothing is reported after cancel().

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/Date.h"
#include "platform/foundation/Error.h"
#include "platform/media/internal/MediaFormats.h"
#include "platform/net/URL.h"

namespace rt {
class Timer;
}
namespace net {
class URLConnection;
class URLResponse;
}

namespace media::internal {

class MediaSource : public std::enable_shared_from_this<MediaSource> {
public:
    enum class Kind { Unknown, Playlist, Mp4, Mp3 };

    // One segment's bytes for the decoder: a transport stream, an fMP4
    // fragment behind its initialisation section, or ADTS AAC; decrypted.
    enum class SegmentFormat { TransportStream, FragmentedMp4, Adts };
    struct Segment {
        double start = 0;  // where it starts on the timeline
        std::string bytes;
        SegmentFormat format = SegmentFormat::TransportStream;
        bool discontinuity = false;
    };

    struct Events {
        std::function<void()> changed;
        std::function<void(const fnd::Error&)> failed;
        // The bytes themselves, for the decoder: each segment whole as it
        // arrives (moved out: the source keeps no copy); a file's bytes as
        // they arrive; and the end of the medium (the last segment of a list
        // that ended, or the file's last byte). Reported before `changed`.
        std::function<void(Segment&)> segment;
        std::function<void(std::string_view more)> fileBytes;
        std::function<void()> ended;
        // Whether the player has room for the next segment (its read-ahead
        // window, by bytes and seconds, is not full). Without it, segments
        // are read one after another without waiting. resume() asks again.
        std::function<bool()> wantsMore;
        // Whether a file paused with its window full goes on: the window has
        // room for a step more (kResumeStepBytes). Without it, `wantsMore`.
        std::function<bool()> roomToResume;
    };

    // Starts loading `url` on the main loop.
    static std::shared_ptr<MediaSource> start(const net::URL& url, Events events);
    ~MediaSource();

    // Stops every load and the live reloads; nothing is reported afterwards.
    void cancel();
    // The player made room: the next segment is read if it wants more.
    void resume();
    // An on-demand list starts reading again at the segment that holds
    // `seconds` (a seek past what the player holds); the time that segment
    // starts at, or nothing when the medium cannot (a live list, a file).
    std::optional<double> restartAt(double seconds);
    // The decoder wants a file's bytes from `offset`: they are read from
    // there (by range; without ranges from the start, passing over the rest).
    void readFileFrom(std::int64_t offset);
    // The decoder found the medium's length (a movie header at the end).
    void learnDuration(double seconds);
    // Bytes of the segment being loaded, held until it is whole.
    std::size_t loadingBytes() const;
    // The variant being played (a master list's), for tests and the log.
    std::string currentVariant() const;
    // A live list is read again only while its player plays: off drops the
    // waiting reload (one under way is still read), on (the start) waits
    // one target duration again.
    void setLiveReloads(bool on);

    Kind kind() const { return kind_; }
    // The first segment, the movie header or the first frame is in.
    bool isPrepared() const { return prepared_; }
    // Seconds from the start that have arrived.
    double playableSeconds() const { return playable_; }
    // The whole length, once known; never for a live stream.
    std::optional<double> duration() const { return duration_; }
    bool isLive() const { return live_; }
    // Everything has arrived: nothing more will become playable.
    bool isComplete() const { return complete_; }

    MediaSource(const MediaSource&) = delete;
    MediaSource& operator=(const MediaSource&) = delete;

private:
    class Fetch;
    friend class Fetch;
    enum class Step { Content, Variant, Segment, Reload, Key, Map, File };

    MediaSource(const net::URL& url, Events events);

    void load(const std::string& address, Step step, std::optional<ByteRange> range = std::nullopt);
    // From the current fetch.
    void responded(Step step, const net::URLResponse* response);
    void receivedChunk(Step step, std::string_view chunk);
    void finished(Step step, std::string& bytes, int status);
    void fetchFailed(Step step, const fnd::Error& error);
    // A remote medium reads no local file; one the application opened from
    // its own files may.
    bool mayLoad(const net::URL& url) const;
    void watch(Step step);

    // Tells what the medium is from its first bytes; false (and failed) when
    // it is nothing playable.
    bool decideKind(const std::string& bytes);
    void readPlaylist(const std::string& bytes, Step step);
    void addSegments(const Playlist& playlist);
    void loadNextSegment();
    void segmentArrived(std::string& bytes, int status);
    // A segment that failed (after its tries) is passed over, a gap on the
    // timeline; the medium fails only when nothing has played and nothing
    // more can.
    void segmentFailed(const fnd::Error& error, bool retry);
    void passOverSegment(const fnd::Error& error);
    void chooseVariant(const Playlist& master);
    void switchDown();
    void scheduleReload();

    void fail(const fnd::Error& error);
    void notePrepared();
    void report();

    const net::URL url_;
    Events events_;
    bool cancelled_ = false;
    bool failedOnce_ = false;

    Kind kind_ = Kind::Unknown;
    bool prepared_ = false;
    double playable_ = 0;
    std::optional<double> duration_;
    bool live_ = false;
    bool complete_ = false;

    std::shared_ptr<net::URLConnection> connection_;
    std::shared_ptr<Fetch> fetch_;  // the current load's
    std::shared_ptr<Fetch> reloadFetch_;
    // A fetch's news counts only while it is the source's current one.
    bool isCurrent(const Fetch& fetch) const;
    std::string loadingAddress_;
    Step step_ = Step::Content;

    // Playlists.
    std::optional<net::URL> mediaList_;
    std::vector<std::string> variants_;  // a master list's, highest bandwidth first
    std::size_t variant_ = 0;
    bool switching_ = false;
    std::vector<PlaylistSegment> segments_;
    std::vector<double> segmentStarts_;
    std::size_t nextSegment_ = 0;
    int attempts_ = 0;             // failed tries of the segment being loaded
    bool handedAny_ = false;       // a segment reached the player
    base::Date segmentStartedAt_;  // when the segment being loaded was asked for
    std::map<std::string, std::string> keys_;  // fetched AES-128 keys by address
    std::map<std::string, std::string> maps_;  // fetched initialisation sections by address and range
    std::shared_ptr<rt::Timer> retryTimer_;
    std::shared_ptr<rt::Timer> watchdog_;
    std::int64_t lastSequence_ = -1;
    double targetDuration_ = 0;
    bool segmentLoading_ = false;
    bool liveReloads_ = true;
    std::shared_ptr<rt::Timer> reloadTimer_;
    std::shared_ptr<net::URLConnection> reloadConnection_;

    // Files: their bytes go on to the decoder as they come. Only what tells
    // the kind, a list's text and an MP4's first bytes (its movie header)
    // are kept here.
    std::string head_;
    std::optional<double> movieDuration_;
    Mp3FrameReader mp3_;
    std::int64_t fileOffset_ = 0;  // where the bytes arriving now belong
    std::int64_t fileTotal_ = -1;
    std::int64_t skipUntil_ = 0;   // bytes before this are passed over (a restart without ranges)
    bool rangesWork_ = false;      // the server answered a range with 206
    bool sequential_ = true;       // every byte so far came in order from the first
    bool filePaused_ = false;      // the window was full: the load stopped
    bool endReported_ = false;

    void feedFileChunk(std::string_view chunk);
    void updateFilePlayable();
    void fileEnded();
    void pauseFile();
    bool roomToResume() const;
    void reportEnded();
};

}  // namespace media::internal
