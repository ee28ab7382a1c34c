/*
 * Plays one medium by joining a source that reads bytes, a decoder that turns them into pictures
 * and sound, and a clock kept in position_, positionDate_, running_ and runUntil_. Source events
 * hand bytes to the decoder; progress on either side leads to sourceChanged(), which announces
 * preparation once and then calls update(). update() works out afresh whether time runs, stalls or
 * ends, and brings the sound voice and the frame timer into line. Code that moves the position or
 * changes the state folds the clock first. Notifications can call back into the player, so members
 * are tested again after posting.
 */
#include "platform/media/MoviePlayerController.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "platform/base/Guard.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/media/MediaLog.h"
#include "platform/media/MovieError.h"
#include "platform/media/MoviePlayerView.h"
#include "platform/media/MusicPlayerController.h"
#include "platform/media/internal/AudioOutput.h"
#include "platform/media/internal/MediaDecoder.h"
#include "platform/media/internal/MediaSource.h"
#include "platform/ui/image/Image.h"
#include "platform/runloop/Clock.h"
#include "platform/runloop/RunLoop.h"
#include "platform/runloop/RunLoopMode.h"
#include "platform/runloop/Timer.h"

namespace media {

namespace {

constexpr const char* kFacility = "moviePlayer";
// Positions closer than this to the playable end count as there.
constexpr double kEpsilon = 1e-6;
// How often, while the clock runs, the picture and the sound due are taken
// from the decoder: twice a frame of the served 25-frame pictures.
constexpr double kFrameInterval = 0.02;
// Before the first picture is shown, one this far ahead of the clock is
// shown already (a segment's sound may start a little before its picture).
constexpr double kFirstPictureSlack = 0.1;

// Fixed to three decimals for the log: 12.5 becomes "12.500".
std::string seconds(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", value);
    return text;
}

// The form movieErrorFromUserInfo() reads back; the three keys must stay the same in both.
base::Dictionary errorDictionary(const fnd::Error& error) {
    return base::Dictionary{{"domain", error.domain}, {"code", error.code}, {"userInfo", error.userInfo}};
}

}  // namespace

std::optional<MovieFinishReason> finishReasonFromUserInfo(const base::Value& userInfo) {
    const auto reason = userInfo[std::string(kMoviePlayerPlaybackDidFinishReasonUserInfoKey)].asInt();
    // The range is tested before the cast, so a missing reason or a value such as 3 gives nothing
    // instead of an enum value without a name.
    if (!reason || *reason < 0 || *reason > 2) return std::nullopt;
    return static_cast<MovieFinishReason>(*reason);
}

std::optional<fnd::Error> movieErrorFromUserInfo(const base::Value& userInfo) {
    const base::Value& entry = userInfo[std::string(kMoviePlayerPlaybackDidFinishErrorUserInfoKey)];
    const std::string* domain = entry.findString("domain");
    const auto code = entry["code"].asInt();
    // Domain and code are both required; a missing userInfo only leaves the error's details empty.
    if (!domain || !code) return std::nullopt;
    base::Dictionary details;
    if (const auto* info = entry["userInfo"].asDictionary()) details = *info;
    return fnd::Error(*domain, *code, std::move(details));
}

MoviePlayerController::MoviePlayerController(std::optional<net::URL> contentURL) : contentURL_(std::move(contentURL)) {}

MoviePlayerController::~MoviePlayerController() {
    // The timers were also handed to the main run loop, so they are invalidated here and not
    // merely released. Nothing is posted from here: post() needs shared_from_this(), which no
    // longer works during destruction.
    if (timer_) timer_->invalidate();
    if (frameTimer_) frameTimer_->invalidate();
    if (source_) source_->cancel();
}

std::shared_ptr<MoviePlayerController> MoviePlayerController::create(std::optional<net::URL> contentURL) {
    // The constructor is private, which rules out make_shared. The player has to be owned by a
    // shared_ptr, since its callbacks use weak_from_this() and post() uses shared_from_this().
    std::shared_ptr<MoviePlayerController> player(new MoviePlayerController(std::move(contentURL)));
    player->log("init", player->contentURL_ ? player->contentURL_->absoluteString() : std::string());
    return player;
}

void MoviePlayerController::log(std::string name, std::string detail) const {
    MediaLog::shared().record(kFacility, std::move(name), std::move(detail));
}

// --- settings ------------------------------------------------------------------

void MoviePlayerController::setContentURL(std::optional<net::URL> url) {
    log("setContentURL", url ? url->absoluteString() : std::string());
    // Must come before the position is cleared: stopLoading() folds the running clock into
    // position_ and would overwrite the 0. The new address is in place before the state changes
    // are posted, so observers already read it.
    stopLoading();
    position_ = 0;
    contentURL_ = std::move(url);
    setPlaybackState(MoviePlaybackState::Stopped);
    setLoadState(kMovieLoadStateUnknown);
}

void MoviePlayerController::setMovieSourceType(MovieSourceType type) {
    sourceType_ = type;
    log("setMovieSourceType", std::to_string(static_cast<int>(type)));
}

void MoviePlayerController::setControlStyle(MovieControlStyle style) {
    controlStyle_ = style;
    log("setControlStyle", std::to_string(static_cast<int>(style)));
    // Without a view the style is only remembered; view() applies it when it makes one.
    if (view_) view_->showDoneControl(style == MovieControlStyle::Fullscreen);
}

void MoviePlayerController::setScalingMode(MovieScalingMode mode) {
    scalingMode_ = mode;
    log("setScalingMode", std::to_string(static_cast<int>(mode)));
}

void MoviePlayerController::setRepeatMode(MovieRepeatMode mode) {
    repeatMode_ = mode;
    log("setRepeatMode", std::to_string(static_cast<int>(mode)));
}

void MoviePlayerController::setShouldAutoplay(bool autoplay) {
    autoplay_ = autoplay;
    log("setShouldAutoplay", autoplay ? "1" : "0");
}

void MoviePlayerController::setUseApplicationAudioSession(bool use) {
    useApplicationAudioSession_ = use;
    log("setUseApplicationAudioSession", use ? "1" : "0");
}

void MoviePlayerController::setFullscreen(bool fullscreen) {
    fullscreen_ = fullscreen;
    log("setFullscreen", fullscreen ? "1" : "0");
}

std::shared_ptr<MoviePlayerView> MoviePlayerController::view() {
    if (!view_) {
        // The player owns the view, so the view is handed only a weak reference back.
        view_ = MoviePlayerView::create(weak_from_this());
        view_->showDoneControl(controlStyle_ == MovieControlStyle::Fullscreen);
    }
    return view_;
}

// --- playing ----------------------------------------------------------------

bool MoviePlayerController::readyToPrepare() const {
    // Both sides are needed: a source that is prepared, and a first frame out of the decoder.
    return source_ && source_->isPrepared() && decoder_ && decoder_->hasFirstFrame();
}

ui::Size MoviePlayerController::naturalSize() const {
    if (!decoder_) return {};
    return ui::Size(decoder_->naturalWidth(), decoder_->naturalHeight());
}

void MoviePlayerController::setPictureSize(int width, int height) {
    // The size is kept even without a decoder; startDecoder() passes it to the next one.
    if (width == pictureWidth_ && height == pictureHeight_) return;
    pictureWidth_ = width;
    pictureHeight_ = height;
    if (decoder_) decoder_->setPictureSize(width, height);
}

void MoviePlayerController::prepareToPlay() {
    log("prepareToPlay");
    // A source that exists is left alone, so calling this again while loading or playing does not
    // start over.
    if (contentURL_ && !source_) startLoading();
}

void MoviePlayerController::play() {
    log("play");
    if (!contentURL_) return;
    foldClock();
    // Holds only while the finished medium is still loaded: with a duration of 10, a stopped
    // player at 10 passes the test and starts from 0. After stop() there is no source, and the
    // medium is loaded again below.
    if (playbackState_ == MoviePlaybackState::Stopped && source_ && source_->isComplete() &&
        position_ >= duration() - kEpsilon) {
        position_ = 0;  // played to its end: a new play starts again
        if (decoder_) decoder_->seek(0);
        if (voice_) voice_->reset(0);
    }
    if (!source_) startLoading();
    // Playing may be set long before anything can play. update() then leaves the clock still, and
    // sourceChanged() calls it again once the medium is prepared.
    setPlaybackState(MoviePlaybackState::Playing);
    update();
}

void MoviePlayerController::pause() {
    log("pause");
    // Folding keeps the time reached; update() then halts the clock and the sound. The source goes
    // on loading. A pause before the medium is prepared also holds back autoplay, which acts only
    // on the Stopped state.
    foldClock();
    setPlaybackState(MoviePlaybackState::Paused);
    update();
}

void MoviePlayerController::stop() {
    log("stop");
    stopLoading();
    position_ = 0;
    // Assigned directly, so unlike setContentURL() this posts no load state change.
    loadState_ = kMovieLoadStateUnknown;
    setPlaybackState(MoviePlaybackState::Stopped);
}

void MoviePlayerController::userExited() {
    log("done");
    // The position reached is kept here, where stop() sets it to 0. The state change is posted
    // before the finish.
    foldClock();
    stopLoading();
    setPlaybackState(MoviePlaybackState::Stopped);
    finish(MovieFinishReason::UserExited);
}

double MoviePlayerController::currentPlaybackTime() const {
    // A clock that is not running reads as position_ alone. While it runs, position_ is not past
    // runUntil_, because updateClock() starts it only before the end; the clamp below relies on
    // that. With 3 and 8 as bounds, a sound clock of 2.9 reads 3 and one of 8.2 reads 8.
    if (!running_) return position_;
    // The sound played out; it never goes back before where the clock was
    // started, nor past what has arrived.
    if (soundLeads()) return std::clamp(voice_->clock(), position_, runUntil_);
    // Whole microseconds: the clock's dates are far from zero, and their
    // differences carry rounding that would show in whole-second texts.
    const double elapsed = std::round((rt::now() - positionDate_) * 1e6) / 1e6;
    return std::min(position_ + elapsed, runUntil_);
}

void MoviePlayerController::setCurrentPlaybackTime(double target) {
    log("seek", seconds(target));
    // Only stops the old run from counting further; the folded position is replaced by the target
    // below.
    foldClock();
    target = std::max(0.0, target);
    // A length of 0 means unknown, so then only the lower bound applies.
    if (const double length = duration(); length > 0) target = std::min(target, length);
    position_ = target;
    // The clock starts again from the target (which may lie past what has
    // arrived) when it is brought up to date below.
    running_ = false;
    if (decoder_) {
        // Within what is held the decoder seeks by itself; past it the source
        // reads again from the segment that holds the target.
        const auto from = decoder_->heldFrom();
        // With input held from 12 and 30 seconds playable, a target of 20 is held and one of 5 or
        // 45 is not.
        const bool held = from && target >= *from - kEpsilon && source_ && target <= source_->playableSeconds();
        std::optional<double> restart;
        if (!held && source_) restart = source_->restartAt(target);
        // An empty result means the source did not restart, and the decoder seeks just as it does
        // for a held target.
        if (restart) {
            decoder_->restartInputs(target);
        } else {
            decoder_->seek(target);
        }
    }
    // The sound clock has to move to the target too, or a medium with sound would go on reading
    // the old time.
    if (voice_) voice_->reset(target);
    update();
}

double MoviePlayerController::duration() const {
    if (!source_ || !source_->duration()) return 0;
    return *source_->duration();
}

double MoviePlayerController::playableDuration() const { return source_ ? source_->playableSeconds() : 0; }

// --- loading ----------------------------------------------------------------

void MoviePlayerController::startLoading() {
    log("load", contentURL_->absoluteString());
    // The player owns the source and the decoder, so their callbacks hold it only weakly; a strong
    // reference would make a cycle that keeps all of them alive.
    internal::MediaSource::Events events;
    events.changed = base::guard(weak_from_this(), [](MoviePlayerController& self) { self.sourceChanged(); });
    events.failed = base::guard(weak_from_this(),
                                [](MoviePlayerController& self, const fnd::Error& error) { self.sourceFailed(error); });
    // The decoder is there before the source starts, because the segment and file callbacks drop
    // their bytes when there is none.
    startDecoder();
    events.segment = base::guard(weak_from_this(), [](MoviePlayerController& self,
                                                      internal::MediaSource::Segment& segment) {
        if (!self.decoder_) return;
        using Format = internal::MediaDecoder::InputFormat;
        // Whatever is neither fragmented MP4 nor ADTS goes in as a transport stream.
        const Format format = segment.format == internal::MediaSource::SegmentFormat::FragmentedMp4 ? Format::FragmentedMp4
                              : segment.format == internal::MediaSource::SegmentFormat::Adts  ? Format::Adts
                                                                                              : Format::TransportStream;
        // The bytes are moved out of the source's segment, not copied, so the segment no longer
        // has them after this call.
        self.decoder_->addInput(segment.start, format, std::move(segment.bytes), segment.discontinuity);
    });
    events.fileBytes = base::guard(weak_from_this(), [](MoviePlayerController& self, std::string_view more) {
        if (!self.decoder_) return;
        // A plain file is one input, opened at 0 by its first bytes and extended by the later
        // ones. The flag also tells the ended callback whether there is an input to close.
        if (!self.fileInputOpen_) {
            self.fileInputOpen_ = true;
            self.decoder_->beginInput(0, internal::MediaDecoder::InputFormat::File);
        }
        self.decoder_->appendInput(more);
    });
    // This callback has to return an answer, so it locks the player itself; once the player is
    // gone the answer is no.
    events.wantsMore = [weak = weak_from_this()] {
        const auto self = weak.lock();
        return self && self->wantsMoreInput();
    };
    events.roomToResume = [weak = weak_from_this()] {
        const auto self = weak.lock();
        return self && self->hasRoomToResume();
    };
    events.ended = base::guard(weak_from_this(), [](MoviePlayerController& self) {
        if (!self.decoder_) return;
        // The open file input is closed before the medium is declared over. Segments went in whole
        // and leave nothing open.
        if (self.fileInputOpen_) self.decoder_->endInput();
        self.decoder_->endOfMedium();
    });
    source_ = internal::MediaSource::start(*contentURL_, std::move(events));
    // play() gets here before it sets Playing; setPlaybackState() passes the flag on again right
    // afterwards.
    source_->setLiveReloads(playbackState_ == MoviePlaybackState::Playing);
}

void MoviePlayerController::startDecoder() {
    internal::MediaDecoder::Events events;
    events.changed = base::guard(weak_from_this(), [](MoviePlayerController& self) { self.decoderChanged(); });
    events.failed = base::guard(weak_from_this(), [](MoviePlayerController& self, const std::string& reason) {
        // The failure is reported with the address that failed, and takes the same path as a
        // loading error.
        if (!self.contentURL_) return;
        self.sourceFailed(movieDecodeError(self.contentURL_->absoluteString(), reason));
    });
    events.reposition = base::guard(weak_from_this(), [](MoviePlayerController& self, std::int64_t offset) {
        if (!self.decoder_ || !self.source_) return;
        // The decoder asks for the file's bytes from another offset. Its input is moved first, so
        // that the bytes the source then delivers are taken as starting at that offset.
        self.decoder_->restartFileAt(offset);
        self.source_->readFileFrom(offset);
    });
    decoder_ = internal::MediaDecoder::start(std::move(events));
    decoder_->setPictureSize(pictureWidth_, pictureHeight_);
    // Each load gets a voice of its own, made and dropped together with the decoder.
    voice_ = internal::AudioOutput::shared().addVoice();
    fileInputOpen_ = false;
}

void MoviePlayerController::addPictureView(std::weak_ptr<ui::View> view) {
    const auto shown = view.lock();
    // Views that are gone are cleared out on each add, and a view added twice is kept once.
    std::erase_if(pictureViews_, [&](const std::weak_ptr<ui::View>& kept) {
        const auto other = kept.lock();
        return !other || other == shown;
    });
    pictureViews_.push_back(std::move(view));
}

bool MoviePlayerController::wantsMoreInput() const {
    if (!decoder_ || !source_) return false;
    // ffplay's read thread waits while its queues are full: the same window,
    // by bytes and by seconds ahead of the clock.
    return decoder_->bytesAhead() < internal::kReadAheadBytes &&
           source_->playableSeconds() - currentPlaybackTime() < internal::kReadAheadSeconds;
}

bool MoviePlayerController::hasRoomToResume() const {
    if (!decoder_ || !source_) return false;
    // Stricter than wantsMoreInput(): a whole step must be free in bytes and in seconds, so
    // reading does not flip on and off at the edge. If the window were 30 seconds and the step 5,
    // this would hold only at 25 seconds ahead or less.
    return decoder_->bytesAhead() + internal::kResumeStepBytes <= internal::kReadAheadBytes &&
           source_->playableSeconds() - currentPlaybackTime() + internal::kResumeStepSeconds <=
               internal::kReadAheadSeconds;
}

std::size_t MoviePlayerController::heldMediaBytes() const {
    return (decoder_ ? decoder_->heldBytes() : 0) + (source_ ? source_->loadingBytes() : 0);
}

void MoviePlayerController::decoderChanged() {
    if (!decoder_) return;
    if (source_) {
        // A movie header the source did not see (at the file's end) gave the
        // decoder the length.
        if (!source_->duration() && decoder_->mediumDuration() > 0) source_->learnDuration(decoder_->mediumDuration());
        // The decoder may have used up input, which can make room for more reading.
        source_->resume();
    }
    if (!decoder_) return;
    // Until the medium is prepared, the decoder's progress may be the last thing missing.
    // Observers of the notifications posted there may stop the player, hence the test that
    // follows.
    if (!preparedPosted_) {
        sourceChanged();
        if (!decoder_) return;
    }
    present();
}

void MoviePlayerController::present() {
    if (!decoder_) return;
    const double now = currentPlaybackTime();
    // With the clock at 0, a first picture at 0.08 is shown at once, while one at 0.2 waits until
    // the clock reaches 0.1. Once there is a picture, later ones wait for their own time.
    if (auto picture = picture_ ? decoder_->takePicture(now) : decoder_->takeEarliestPicture(now + kFirstPictureSlack)) {
        picture_ = std::move(picture->image);
        pictureTime_ = picture->time;
        redrawPictureViews();
    }
    // As the clock moves on, fewer seconds lie ahead of it, so reading may have room again.
    if (source_) source_->resume();
    // A clock that stands still can still show a picture, as after a seek while paused, but queues
    // no sound.
    if (!running_ || !decoder_) return;
    if (soundLeads() && now >= runUntil_ - kEpsilon) {
        // The sound clock reached the end of what has arrived: stall or end.
        update();
        return;
    }
    // Read afresh on each pass, so a volume change reaches the sound queued from then on.
    const float volume = MusicPlayerController::applicationMusicPlayer().volume();
    // voice_ needs no test of its own, because startDecoder() and stopLoading() make and drop it
    // with decoder_.
    for (auto& sound : decoder_->takeSound(now + internal::kSoundLeadSeconds)) {
        voice_->queue(sound.time, sound.samples, volume);
    }
}

std::size_t MoviePlayerController::droppedPictureCount() const {
    return decoder_ ? decoder_->droppedPictures() : 0;
}

void MoviePlayerController::redrawPictureViews() {
    if (view_) view_->setNeedsDisplay();
    for (const auto& weak : pictureViews_) {
        if (const auto view = weak.lock()) view->setNeedsDisplay();
    }
}

void MoviePlayerController::syncFrameTimer() {
    if (!running_ || !decoder_) {
        if (frameTimer_) frameTimer_->invalidate();
        frameTimer_.reset();
        return;
    }
    // A running timer is kept, so repeated updates do not shift its beat.
    if (frameTimer_) return;
    frameTimer_ = rt::Timer::timer(kFrameInterval, rt::Repeats::Yes,
                                   base::guard(weak_from_this(), [](MoviePlayerController& self, rt::Timer&) {
                                       self.present();
                                   }));
    // Pictures move on while the user drags a slider.
    rt::RunLoop::main().addTimer(frameTimer_, rt::kCommonModes);
    // Shows what is due now instead of one interval later. present() may come back here through
    // update(); frameTimer_ is already set by then, so the inner call does not add a second timer.
    present();
}

void MoviePlayerController::stopLoading() {
    // Folding comes first, because reading the sound clock needs voice_ and mediumHasSound_, which
    // are cleared below. The position, playback state and load state are left to the callers, and
    // nothing is posted from here.
    foldClock();
    cancelTimer();
    running_ = false;
    if (source_) source_->cancel();
    source_.reset();
    // Leaving a medium stops its worker and frees its decoder.
    decoder_.reset();
    voice_.reset();
    mediumHasSound_ = false;
    fileInputOpen_ = false;
    picture_.reset();
    // With the decoder gone this ends the frame timer.
    syncFrameTimer();
    redrawPictureViews();
    preparedPosted_ = false;
}

void MoviePlayerController::sourceChanged() {
    // Held for the whole call, so that comparing it with source_ after each notification shows
    // whether an observer stopped or replaced the medium.
    const auto source = source_;
    if (!source) return;
    if (!preparedPosted_ && readyToPrepare()) {
        // Set before posting, so observers find isPreparedToPlay() true and a nested call does not
        // announce it twice.
        preparedPosted_ = true;
        // The medium's streams are known once its first input is opened,
        // before its first picture or sound.
        mediumHasSound_ = decoder_->hasAudio();
        log("prepared", seconds(duration()));
        post(kMediaPlaybackIsPreparedToPlayDidChangeNotification);
        if (source_ != source) return;  // an observer moved on to another address
        setLoadState(source->isComplete() ? kMovieLoadStatePlayable | kMovieLoadStatePlaythroughOK
                                          : kMovieLoadStatePlayable);
        if (source_ != source) return;
        // Only a stopped player starts by itself: after play() it is Playing already, and after
        // pause() it stays paused.
        if (autoplay_ && playbackState_ == MoviePlaybackState::Stopped) {
            log("autoplay");
            setPlaybackState(MoviePlaybackState::Playing);
        }
    } else if (source->isComplete() && !(loadState_ & kMovieLoadStateStalled)) {
        // A stalled state is left for updateClock() to clear when time really runs again.
        setLoadState(kMovieLoadStatePlayable | kMovieLoadStatePlaythroughOK);
    }
    // Newly arrived media can end a stall or push runUntil_ further out, so the clock is worked
    // out again.
    if (source_ == source) update();
}

void MoviePlayerController::sourceFailed(const fnd::Error& error) {
    log("error", error.localizedDescription());
    // The error is used again after this has released the source and the decoder, so the caller's
    // object must outlive the call. The address stays, and a later play() loads it anew.
    stopLoading();
    setPlaybackState(MoviePlaybackState::Stopped);
    finish(MovieFinishReason::PlaybackError, &error);
}

// --- the clock --------------------------------------------------------------

void MoviePlayerController::foldClock() {
    if (!running_) return;
    // Position and date move together, or the elapsed time would count twice: position 4 taken at
    // date 100 becomes 6.5 at date 102.5.
    position_ = currentPlaybackTime();
    positionDate_ = rt::now();
}

void MoviePlayerController::cancelTimer() {
    if (timer_) timer_->invalidate();
    timer_.reset();
}

void MoviePlayerController::update() {
    // Goes first, since the other two follow the running_ it settles.
    updateClock();
    syncVoice();
    syncFrameTimer();
}

void MoviePlayerController::syncVoice() {
    if (!voice_) return;
    if (running_ && soundLeads()) {
        // Starts from the same position_ that currentPlaybackTime() uses as the lower bound for
        // the sound clock.
        voice_->start(position_);
    } else {
        voice_->pause();
    }
}

// Each call begins with the clock halted and no timer pending, then decides anew, so it can be
// called at any moment and repeatedly.
void MoviePlayerController::updateClock() {
    foldClock();
    cancelTimer();
    running_ = false;
    // Being prepared implies a source: stopLoading() clears both, so source_ needs no test below.
    if (playbackState_ != MoviePlaybackState::Playing || !isPreparedToPlay()) return;

    const bool complete = source_->isComplete();
    // A complete medium runs to its stated duration even if slightly less is playable: 10 and 9.96
    // give 10. Otherwise the end is what has arrived so far.
    const double end = complete && source_->duration() ? *source_->duration() : source_->playableSeconds();
    if (position_ >= end - kEpsilon) {
        if (complete) {
            // The end is told on a later turn, as the platform tells it: a
            // seek to the end followed by play ends once, after the play.
            timer_ = rt::Timer::oneShot(0, base::guard(weak_from_this(), [](MoviePlayerController& self) {
                self.timer_.reset();
                // Tested again because the state, the source or the position may have changed
                // since the timer was set.
                if (self.playbackState_ == MoviePlaybackState::Playing && self.source_ &&
                    self.source_->isComplete() && self.position_ >= self.duration() - kEpsilon) {
                    self.reachedEnd();
                }
            }));
            rt::RunLoop::main().addTimer(timer_, rt::kCommonModes);
        } else {
            // The clock stays halted at this position until sourceChanged() or another call brings
            // update() round again.
            setLoadState(kMovieLoadStateStalled);
        }
        return;
    }
    // These three describe one run: from position 4 with 10 seconds arrived, runUntil_ is 10 and
    // the timer below fires after 6.
    running_ = true;
    positionDate_ = rt::now();
    runUntil_ = end;
    // When the main clock reaches the end of what has arrived. The sound
    // clock may be behind it (a device that plays slower): then the clock
    // runs on and this is looked at again; the frame timer notices a sound
    // clock that gets there first.
    timer_ = rt::Timer::timer(end - position_, rt::Repeats::No,
                              base::guard(weak_from_this(), [](MoviePlayerController& self, rt::Timer&) {
                                  self.timer_.reset();
                                  // The main clock is set exactly on the end, so a timer firing a
                                  // hair early does not leave a sliver to play. running_ is
                                  // cleared so that the fold in update() keeps this value.
                                  if (!self.soundLeads()) {
                                      self.position_ = self.runUntil_;
                                      self.running_ = false;
                                  }
                                  self.update();
                              }));
    // Playback goes on while the user drags a slider.
    rt::RunLoop::main().addTimer(timer_, rt::kCommonModes);
    // Comes after the clock was started, so observers of the change find time running.
    if (loadState_ & kMovieLoadStateStalled) {
        setLoadState(complete ? kMovieLoadStatePlayable | kMovieLoadStatePlaythroughOK : kMovieLoadStatePlayable);
    }
}

void MoviePlayerController::reachedEnd() {
    if (repeatMode_ == MovieRepeatMode::One) {
        log("repeat");
        // A repeat stays in the Playing state and posts no finish; clock, decoder and sound all go
        // back to 0 together.
        position_ = 0;
        if (decoder_) decoder_->seek(0);
        if (voice_) voice_->reset(0);
        update();
        return;
    }
    // The source stays loaded and the position rests exactly on the duration, which is how play()
    // knows to start again from 0.
    position_ = duration();
    log("ended", seconds(position_));
    setPlaybackState(MoviePlaybackState::Stopped);
    finish(MovieFinishReason::PlaybackEnded);
}

// --- notifications ------------------------------------------------------------

void MoviePlayerController::setPlaybackState(MoviePlaybackState state) {
    // A live list is read again only while it plays.
    if (source_) source_->setLiveReloads(state == MoviePlaybackState::Playing);
    // Setting the same state again posts nothing. A new one is stored before posting, so observers
    // read the new value.
    if (playbackState_ == state) return;
    playbackState_ = state;
    post(kMoviePlayerPlaybackStateDidChangeNotification);
}

void MoviePlayerController::setLoadState(unsigned state) {
    if (loadState_ == state) return;
    loadState_ = state;
    post(kMoviePlayerLoadStateDidChangeNotification);
}

void MoviePlayerController::post(std::string_view name, base::Value userInfo) {
    // The strong reference keeps the player alive while observers run, even if one of them lets go
    // of the last other one.
    auto self = shared_from_this();
    fnd::NotificationCenter::defaultCenter().postNotificationName(
        name, base::Value(std::static_pointer_cast<base::Object>(self)), std::move(userInfo));
}

void MoviePlayerController::finish(MovieFinishReason reason, const fnd::Error* error) {
    log("finish", std::to_string(static_cast<int>(reason)));
    base::Dictionary info;
    info.set(std::string(kMoviePlayerPlaybackDidFinishReasonUserInfoKey), static_cast<int>(reason));
    // The entry is present only for a finish with an error; without it movieErrorFromUserInfo()
    // returns nothing.
    if (error) info.set(std::string(kMoviePlayerPlaybackDidFinishErrorUserInfoKey), errorDictionary(*error));
    post(kMoviePlayerPlaybackDidFinishNotification, std::move(info));
}

}  // namespace media
