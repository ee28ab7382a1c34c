#pragma once

// The movie player (MPMoviePlayerController): plays an address it reads
// through platform/net (an HLS playlist and its segments, an MP4 file, an
// MP3 file; see internal/MediaSource.h), decoded on a worker of its own
// (internal/MediaDecoder.h): its view shows the picture due, its sound goes
// to the audio output. When the medium has sound, its clock is the sound
// clock (the sound played out, internal/AudioOutput.h); without sound it is
// the main clock. While it plays, time moves on only as far as the medium
// has arrived, and stalls there until more comes; the picture due at the
// clock's time is taken from the decoder (pictures whose time has passed are
// dropped, and counted) and sound is queued a little ahead of it. Every call
// is written to the media log under "moviePlayer".
//
// Notifications (object: the player), posted on the main thread:
// - prepared-to-play did change, when the first picture (or, for sound
//   alone, the first sound) is decoded;
// - load state did change (Unknown, Playable, PlaythroughOK once everything
//   is in, Stalled when playback caught up with the bytes);
// - playback state did change;
// - playback did finish, with the reason (0 ended, 1 error with "error", 2
//   the user's Done control in the full-screen control style). stop() and a
//   new content address finish nothing.
//
// Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Date.h"
#include "platform/base/Object.h"
#include "platform/foundation/Error.h"
#include "platform/net/URL.h"
#include "platform/ui/geometry/Geometry.h"

namespace rt {
class Timer;
}

namespace ui {
class Image;
class View;
}

namespace media {

namespace internal {
class AudioVoice;
class MediaSource;
class MediaDecoder;
}
class MoviePlayerView;

enum class MoviePlaybackState { Stopped = 0, Playing = 1, Paused = 2, Interrupted = 3, SeekingForward = 4, SeekingBackward = 5 };
enum class MovieFinishReason { PlaybackEnded = 0, PlaybackError = 1, UserExited = 2 };
enum class MovieControlStyle { None = 0, Embedded = 1, Fullscreen = 2 };
enum class MovieScalingMode { None = 0, AspectFit = 1, AspectFill = 2, Fill = 3 };
enum class MovieSourceType { Unknown = 0, File = 1, Streaming = 2 };
enum class MovieRepeatMode { None = 0, One = 1 };

// Load states are a set of bits.
inline constexpr unsigned kMovieLoadStateUnknown = 0;
inline constexpr unsigned kMovieLoadStatePlayable = 1u << 0;
inline constexpr unsigned kMovieLoadStatePlaythroughOK = 1u << 1;
inline constexpr unsigned kMovieLoadStateStalled = 1u << 2;

inline constexpr std::string_view kMediaPlaybackIsPreparedToPlayDidChangeNotification =
    "MPMediaPlaybackIsPreparedToPlayDidChangeNotification";
inline constexpr std::string_view kMoviePlayerLoadStateDidChangeNotification =
    "MPMoviePlayerLoadStateDidChangeNotification";
inline constexpr std::string_view kMoviePlayerPlaybackStateDidChangeNotification =
    "MPMoviePlayerPlaybackStateDidChangeNotification";
inline constexpr std::string_view kMoviePlayerPlaybackDidFinishNotification =
    "MPMoviePlayerPlaybackDidFinishNotification";
// userInfo of the finish: the reason as an integer, and on an error the
// error's dictionary (domain, code, userInfo: see movieErrorFromUserInfo).
inline constexpr std::string_view kMoviePlayerPlaybackDidFinishReasonUserInfoKey =
    "MPMoviePlayerPlaybackDidFinishReasonUserInfoKey";
inline constexpr std::string_view kMoviePlayerPlaybackDidFinishErrorUserInfoKey = "error";

// The finish notification's reason, and its error when it has one.
std::optional<MovieFinishReason> finishReasonFromUserInfo(const base::Value& userInfo);
std::optional<fnd::Error> movieErrorFromUserInfo(const base::Value& userInfo);

class MoviePlayerController : public base::Object, public std::enable_shared_from_this<MoviePlayerController> {
public:
    // initWithContentURL: (nothing loads until prepareToPlay or play).
    static std::shared_ptr<MoviePlayerController> create(std::optional<net::URL> contentURL = std::nullopt);
    ~MoviePlayerController() override;
    std::string className() const override { return "MPMoviePlayerController"; }

    const std::optional<net::URL>& contentURL() const { return contentURL_; }
    // A new address stops what plays (posting the state changes, no finish)
    // and waits for prepareToPlay or play.
    void setContentURL(std::optional<net::URL> url);

    MovieSourceType movieSourceType() const { return sourceType_; }
    void setMovieSourceType(MovieSourceType type);
    MovieControlStyle controlStyle() const { return controlStyle_; }
    // The full-screen style shows a Done control on the view.
    void setControlStyle(MovieControlStyle style);
    MovieScalingMode scalingMode() const { return scalingMode_; }
    void setScalingMode(MovieScalingMode mode);
    MovieRepeatMode repeatMode() const { return repeatMode_; }
    void setRepeatMode(MovieRepeatMode mode);
    // Plays by itself once prepared (the default).
    bool shouldAutoplay() const { return autoplay_; }
    void setShouldAutoplay(bool autoplay);
    bool useApplicationAudioSession() const { return useApplicationAudioSession_; }
    void setUseApplicationAudioSession(bool use);
    bool isFullscreen() const { return fullscreen_; }
    void setFullscreen(bool fullscreen);

    // The player's view: the current picture (black, with the playing time,
    // before there is one), and the Done control in the full-screen style.
    // Made on first use.
    std::shared_ptr<MoviePlayerView> view();

    // The picture due now, converted at the size last asked for; nothing
    // before the first is decoded.
    const std::shared_ptr<const ui::Image>& currentPicture() const { return picture_; }
    // Where on the timeline the current picture belongs.
    double currentPictureTime() const { return pictureTime_; }
    // Pictures dropped because the clock had passed them (since the medium
    // was loaded).
    std::size_t droppedPictureCount() const;
    // The medium's bytes the player holds now: the decoder's input (what is
    // still to decode and a small back buffer) and the segment loading.
    std::size_t heldMediaBytes() const;
    // The clock follows the sound played out (the medium has sound).
    bool soundLeads() const { return voice_ && mediumHasSound_; }
    // The picture's own size in pixels (0 × 0 until known: sound alone).
    ui::Size naturalSize() const;
    // The size, in pixels, the views draw the picture at: later pictures are
    // converted to it.
    void setPictureSize(int width, int height);
    // Another view showing the picture (the AV player's layer), redrawn
    // with the player's own view as pictures come.
    void addPictureView(std::weak_ptr<ui::View> view);

    void prepareToPlay();
    // Prepared as the main loop has taken it in (the prepared notification
    // has been posted), never sooner: what the decoder's worker has got to
    // shows here only once the player has acted on it, so the player's
    // state does not depend on how fast the worker runs.
    bool isPreparedToPlay() const { return preparedPosted_; }
    void play();
    void pause();
    // Stops loading and playing; the next play starts from the beginning.
    void stop();
    // The Done control: stops and finishes with the user-exited reason.
    void userExited();

    double currentPlaybackTime() const;
    // A seek, kept within 0 and the duration when that is known.
    void setCurrentPlaybackTime(double seconds);
    // 0 while unknown, and for a live stream.
    double duration() const;
    // Seconds from the start that have arrived.
    double playableDuration() const;
    MoviePlaybackState playbackState() const { return playbackState_; }
    unsigned loadState() const { return loadState_; }

    MoviePlayerController(const MoviePlayerController&) = delete;
    MoviePlayerController& operator=(const MoviePlayerController&) = delete;

private:
    explicit MoviePlayerController(std::optional<net::URL> contentURL);

    void log(std::string name, std::string detail = {}) const;
    void startLoading();
    void stopLoading();
    void sourceChanged();
    // The source and the worker have got far enough to play (read from the
    // worker's flags; the player takes it in on the main loop).
    bool readyToPrepare() const;
    // The read-ahead window has room for the next segment.
    bool wantsMoreInput() const;
    bool hasRoomToResume() const;
    void sourceFailed(const fnd::Error& error);

    // Moves the clock's reading into position_ (at now).
    void foldClock();
    // Decides from the position, the playable end and the state whether time
    // runs, stalls or ends, and sets the timer for the next such moment.
    void update();
    void updateClock();
    // The sound clock plays while the clock runs, and is paused otherwise.
    void syncVoice();
    void reachedEnd();
    void setPlaybackState(MoviePlaybackState state);
    void setLoadState(unsigned state);
    void post(std::string_view name, base::Value userInfo = {});
    void finish(MovieFinishReason reason, const fnd::Error* error = nullptr);
    void cancelTimer();

    // The decoder's side.
    void startDecoder();
    void decoderChanged();
    // Takes the picture and the sound due now from the decoder.
    void present();
    // The frame timer runs while the clock does.
    void syncFrameTimer();
    void redrawPictureViews();

    std::optional<net::URL> contentURL_;
    MovieSourceType sourceType_ = MovieSourceType::Unknown;
    MovieControlStyle controlStyle_ = MovieControlStyle::Embedded;
    MovieScalingMode scalingMode_ = MovieScalingMode::AspectFit;
    MovieRepeatMode repeatMode_ = MovieRepeatMode::None;
    bool autoplay_ = true;
    bool useApplicationAudioSession_ = true;
    bool fullscreen_ = false;
    std::shared_ptr<MoviePlayerView> view_;

    std::shared_ptr<internal::MediaSource> source_;
    bool preparedPosted_ = false;
    MoviePlaybackState playbackState_ = MoviePlaybackState::Stopped;
    unsigned loadState_ = kMovieLoadStateUnknown;

    // The position at positionDate_; while running_ the clock adds to it.
    double position_ = 0;
    base::Date positionDate_;
    bool running_ = false;
    // Where the running clock stops: the end of what has arrived.
    double runUntil_ = 0;
    std::shared_ptr<rt::Timer> timer_;

    std::shared_ptr<internal::MediaDecoder> decoder_;
    // The player's sound, and its clock, which leads (soundLeads()) when
    // the medium had sound as the player took in that it was prepared;
    // kept for the medium, so the clock never changes source with how far
    // the worker has got.
    std::shared_ptr<internal::AudioVoice> voice_;
    bool mediumHasSound_ = false;
    bool fileInputOpen_ = false;
    std::shared_ptr<const ui::Image> picture_;
    double pictureTime_ = 0;
    std::shared_ptr<rt::Timer> frameTimer_;
    std::vector<std::weak_ptr<ui::View>> pictureViews_;
    int pictureWidth_ = 0;
    int pictureHeight_ = 0;
};

}  // namespace media
