/*
 * Plays one MP3 file with two timers: a one-shot timer as long as the file decides when play ends,
 * and a short repeating one moves decoded sound into an output voice. play() starts both; stop(),
 * finish() and reportDecodeError() each clear playing_, drop the end timer and call
 * stopDecoding(). The callbacks hold the player weakly, so a pending one does not keep it alive.
 * The scripted failure is shared by all players and is used up by the play() that takes it.
 */
#include "platform/media/AudioPlayer.h"

#include <cstdint>
#include <mutex>
#include <optional>
#include <utility>

#include "platform/base/Format.h"
#include "platform/foundation/FileManager.h"
#include "platform/base/Guard.h"
#include "platform/media/MediaLog.h"
#include "platform/media/internal/AudioOutput.h"
#include "platform/media/internal/MediaDecoder.h"
#include "platform/media/internal/MediaFormats.h"
#include "platform/runloop/RunLoopMode.h"
#include "platform/runloop/Clock.h"
#include "platform/runloop/RunLoop.h"
#include "platform/runloop/Timer.h"

namespace media {

namespace {

constexpr const char* kAudioPlayerFacility = "audioPlayer";
// How often, while playing, the sound due is handed to the output.
constexpr double kSoundInterval = 0.02;

// The code is optional rather than a number with a special value, so 0 can be scripted too.
struct ScriptedDecodeError {
    std::mutex mutex;
    std::optional<std::int64_t> code;
};

ScriptedDecodeError& scriptedDecodeError() {
    static ScriptedDecodeError script;
    return script;
}

// Reads and clears the code under one lock, so one scripted failure reaches one play.
std::optional<std::int64_t> takeScriptedDecodeError() {
    auto& script = scriptedDecodeError();
    std::lock_guard lock(script.mutex);
    return std::exchange(script.code, std::nullopt);
}

// How long the file plays, or nothing when it holds no MP3 frame.
std::optional<double> mp3Duration(const base::Data& bytes) {
    internal::Mp3FrameReader reader;
    reader.append(base::toString(bytes));
    reader.finish();
    if (reader.failed() || reader.frames() == 0) return std::nullopt;
    return reader.seconds();
}

}  // namespace

std::shared_ptr<AudioPlayer> AudioPlayer::createWithContentsOfFile(const std::string& path, fnd::Error* error) {
    const auto bytes = fnd::dataWithContentsOfFile(path, error);
    // An unreadable file skips the parse, so both kinds of failure meet in an empty duration.
    const auto duration = bytes ? mp3Duration(*bytes) : std::nullopt;
    MediaLog::shared().record(kAudioPlayerFacility, "init", fnd::lastPathComponent(path) + (duration ? "" : " failed"));
    if (!duration) {
        // Written only when the bytes were read: a failed read was already given `error` to fill,
        // and its reason must not be replaced.
        if (bytes && error) *error = fnd::Error(kErrorDomain, kErrorNotAudioFile);
        return nullptr;
    }
    return std::shared_ptr<AudioPlayer>(new AudioPlayer(path, *duration));
}

AudioPlayer::~AudioPlayer() {
    if (endTimer_) endTimer_->invalidate();
    if (soundTimer_) soundTimer_->invalidate();
}

// Reads the file again, as the bytes used for the duration were not kept. If that read fails there
// is no sound, but the end timer play() has already set still finishes the play on time.
void AudioPlayer::startDecoding() {
    const auto bytes = fnd::dataWithContentsOfFile(path_);
    if (!bytes) return;
    internal::MediaDecoder::Events events;
    events.failed = base::guard(weak_from_this(), [](AudioPlayer& self, const std::string&) {
        // A failure that arrives after stop() finds playing_ false and is dropped.
        if (self.playing_) self.reportDecodeError(kErrorNotAudioFile);
    });
    decoder_ = internal::MediaDecoder::start(std::move(events));
    // The whole file goes in as one piece, then the input and the medium are closed, since nothing
    // more will follow.
    decoder_->beginInput(0, internal::MediaDecoder::InputFormat::File);
    decoder_->appendInput(base::toString(*bytes));
    decoder_->endInput();
    decoder_->endOfMedium();
    voice_ = internal::AudioOutput::shared().addVoice();
    voice_->start(0);
    soundTimer_ = rt::Timer::timer(kSoundInterval, rt::Repeats::Yes,
                                   base::guard(weak_from_this(), [](AudioPlayer& self, rt::Timer&) { self.playDue(); }));
    rt::RunLoop::main().addTimer(soundTimer_, rt::kCommonModes);
}

void AudioPlayer::stopDecoding() {
    if (soundTimer_) soundTimer_->invalidate();
    soundTimer_.reset();
    decoder_.reset();
    voice_.reset();
}

// Asks the decoder for sound up to the voice's own clock plus a lead. The volume goes along with
// each piece as it is queued, so a new volume takes effect with the next piece.
void AudioPlayer::playDue() {
    if (!decoder_ || !voice_ || !playing_) return;
    for (auto& sound : decoder_->takeSound(voice_->clock() + internal::kSoundLeadSeconds)) {
        voice_->queue(sound.time, sound.samples, volume_);
    }
}

void AudioPlayer::setVolume(float volume) {
    // Limits the volume to 0 through 1: 1.5 is stored as 1 and logged as "1.00", -0.2 becomes 0.
    volume_ = volume < 0 ? 0 : (volume > 1 ? 1 : volume);
    MediaLog::shared().record(kAudioPlayerFacility, "volume", base::format("%.2f", static_cast<double>(volume_)));
}

double AudioPlayer::currentTime() const {
    return playing_ ? rt::now().timeIntervalSinceDate(base::Date(startedAt_)) : 0;
}

bool AudioPlayer::prepareToPlay() {
    prepared_ = true;
    MediaLog::shared().record(kAudioPlayerFacility, "prepare");
    return true;
}

bool AudioPlayer::play() {
    MediaLog::shared().record(kAudioPlayerFacility, "play", fnd::lastPathComponent(path_));
    if (playing_) return true;
    prepared_ = true;
    playing_ = true;
    startedAt_ = rt::now().timeIntervalSinceReferenceDate();
    std::weak_ptr<AudioPlayer> weak = weak_from_this();
    // The scripted failure replaces both the end timer and the decoding. Its timer sits in
    // endTimer_, so stop() cancels it as well.
    if (auto code = takeScriptedDecodeError()) {
        // The failure shows once decoding starts: on the next turn.
        endTimer_ = rt::Timer::scheduledTimer(0, rt::Repeats::No, [weak, code = *code](rt::Timer&) {
            if (auto self = weak.lock()) self->reportDecodeError(code);
        });
        return true;
    }
    endTimer_ = rt::Timer::scheduledTimer(duration_, rt::Repeats::No, [weak](rt::Timer&) {
        if (auto self = weak.lock()) self->finish();
    });
    startDecoding();
    return true;
}

void AudioPlayer::stop() {
    MediaLog::shared().record(kAudioPlayerFacility, "stop");
    playing_ = false;
    if (endTimer_) endTimer_->invalidate();
    endTimer_.reset();
    stopDecoding();
}

void AudioPlayer::finish() {
    // Must come before playing_ is cleared and the decoder dropped, as playDue() does nothing
    // without them; it hands over the last sound due.
    playDue();
    playing_ = false;
    endTimer_.reset();
    stopDecoding();
    MediaLog::shared().record(kAudioPlayerFacility, "finish");
    // Keep the player alive while its delegate may release it.
    auto self = shared_from_this();
    if (auto delegate = delegate_.lock()) delegate->audioPlayerDidFinishPlaying(*self, true);
}

// Resets all playing state before the delegate is called, so the delegate may call play() again
// from inside the report.
void AudioPlayer::reportDecodeError(std::int64_t code) {
    playing_ = false;
    if (endTimer_) endTimer_->invalidate();
    endTimer_.reset();
    stopDecoding();
    MediaLog::shared().record(kAudioPlayerFacility, "decodeError", base::format("%lld", static_cast<long long>(code)));
    auto self = shared_from_this();
    if (auto delegate = delegate_.lock()) delegate->audioPlayerDecodeErrorDidOccur(*self, fnd::Error(kErrorDomain, code));
}

void AudioPlayer::scriptNextDecodeError(std::int64_t code) {
    auto& script = scriptedDecodeError();
    std::lock_guard lock(script.mutex);
    script.code = code;
}

void AudioPlayer::resetForTesting() {
    auto& script = scriptedDecodeError();
    std::lock_guard lock(script.mutex);
    script.code.reset();
}

}  // namespace media
