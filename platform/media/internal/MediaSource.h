#pragma once

// The loading half of the media source (MediaFormats.h is the reading
// half): one medium loaded through platform/net on the main loop, and what
// of it has arrived. The movie player plays from it; a later AV player is
// meant to as well.
//
// What it loads, by what the first bytes are:
// - an HLS playlist: a master list's first variant, then the media list's
//   segments one after another, in order (each must be a transport stream).
//   Without "#EXT-X-ENDLIST" the list is live: it has no duration and is
//   loaded again every target duration for new segments;
// - an MP4 file: prepared once its movie header is in; its duration is the
//   header's, and as much of it is playable as its bytes have arrived;
// - an MP3 file: prepared once its first frame is in; its frames give what
//   is playable and, once the file is in, the duration;
// - anything else, an HTTP status of 400 or more, or a failed load: the
//   source fails with an error of the movie player's domain.
//
// Main thread only. The owner hears of every change through `changed` and
// of the one failure through `failed`; nothing is reported after cancel().

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/Error.h"
#include "platform/media/internal/MediaFormats.h"
#include "platform/net/URL.h"

namespace rt {
class Timer;
}
namespace net {
class URLConnection;
}

namespace media::internal {

class MediaSource : public std::enable_shared_from_this<MediaSource> {
public:
    enum class Kind { Unknown, Playlist, Mp4, Mp3 };

    struct Events {
        std::function<void()> changed;
        std::function<void(const fnd::Error&)> failed;
        // The bytes themselves, for the decoder: each transport-stream
        // segment whole as it arrives, with where it starts on the timeline;
        // a file's bytes as they arrive; and the end of the medium (the last
        // segment of a list that ended, or the file's last byte). Reported
        // before `changed`.
        std::function<void(double start, const std::string& bytes)> segment;
        std::function<void(std::string_view more)> fileBytes;
        std::function<void()> ended;
    };

    // Starts loading `url` on the main loop.
    static std::shared_ptr<MediaSource> start(const net::URL& url, Events events);
    ~MediaSource();

    // Stops every load and the live reloads; nothing is reported afterwards.
    void cancel();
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
    enum class Step { Content, Variant, Segment, Reload };

    MediaSource(const net::URL& url, Events events);

    void load(const std::string& address, Step step);
    // From the current fetch.
    void received(Step step, const std::string& bytes, std::int64_t expectedLength);
    void finished(Step step, const std::string& bytes);
    void failedLoading(const fnd::Error& error);

    // Tells what the medium is from its first bytes; false (and failed) when
    // it is nothing playable.
    bool decideKind(const std::string& bytes);
    void feedMp3(const std::string& bytes);
    void readContentSoFar(const std::string& bytes, std::int64_t expectedLength);
    void readContent(const std::string& bytes);
    void readPlaylist(const std::string& bytes, Step step);
    void addSegments(const Playlist& playlist);
    void loadNextSegment();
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
    Step step_ = Step::Content;

    // Playlists.
    std::optional<net::URL> mediaList_;
    std::vector<PlaylistSegment> segments_;
    std::size_t nextSegment_ = 0;
    std::int64_t lastSequence_ = -1;
    double targetDuration_ = 0;
    bool segmentLoading_ = false;
    bool liveReloads_ = true;
    std::shared_ptr<rt::Timer> reloadTimer_;
    std::shared_ptr<net::URLConnection> reloadConnection_;

    // Files.
    std::optional<double> movieDuration_;
    Mp3FrameReader mp3_;
    std::size_t mp3Fed_ = 0;
    std::size_t fileFed_ = 0;  // bytes handed to fileBytes
    bool endReported_ = false;

    void feedFile(const std::string& bytes);
    void reportEnded();
};

}  // namespace media::internal
