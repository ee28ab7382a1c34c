#include "platform/media/internal/AudioOutput.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/media/internal/MediaDecoder.h"
#include "platform/runloop/Clock.h"

namespace media::internal {

namespace {

// A playing voice may be this far past where the player starts it: the
// device's thread played a buffer out between the player reading the clock
// and starting the voice again.
constexpr double kDeviceSlackSeconds = 0.05;
// A gap in a player's sound longer than this is not filled with silence: its
// sound starts again at the clock.
constexpr double kLongestFilledGap = 1.0;

std::int64_t framesIn(double seconds) { return std::llround(seconds * kOutputSampleRate); }

}  // namespace

// --- a voice ---------------------------------------------------------------

AudioVoice::~AudioVoice() = default;

double AudioVoice::clockLocked() const {
    return anchor_ + double(playedFrames_) / kOutputSampleRate - behind_ + intoBufferLocked();
}

double AudioVoice::intoBufferLocked() const {
    if (!playing_ || !movingSince_) return 0;
    return std::clamp(rt::now() - *movingSince_, 0.0, behind_);
}

void AudioVoice::resetLocked(double at) {
    queued_.clear();
    anchor_ = at;
    playedFrames_ = 0;
    behind_ = 0;
    movingSince_.reset();
}

double AudioVoice::clock() {
    std::lock_guard lock(output_.mutex_);
    output_.followClockLocked();
    return clockLocked();
}

void AudioVoice::queue(double mediaTime, const std::vector<std::int16_t>& samples, float volume) {
    std::lock_guard lock(output_.mutex_);
    output_.followClockLocked();
    const double queuedEnd = clockLocked() + double(queued_.size() / kOutputChannels) / kOutputSampleRate;
    const std::int64_t offset = framesIn(mediaTime - queuedEnd);
    std::size_t skip = 0;
    if (offset < 0) {
        skip = std::size_t(-offset) * kOutputChannels;
        if (skip >= samples.size()) return;  // all of it is past
    } else if (offset > 0 && mediaTime - queuedEnd <= kLongestFilledGap) {
        queued_.insert(queued_.end(), std::size_t(offset) * kOutputChannels, std::int16_t(0));
    }
    const float gain = std::clamp(volume, 0.0f, 1.0f);
    for (std::size_t i = skip; i < samples.size(); ++i) queued_.push_back(std::int16_t(float(samples[i]) * gain));
}

void AudioVoice::start(double at) {
    // Before taking the output's lock: opening the device calls into SDL.
    output_.openDevice();
    std::lock_guard lock(output_.mutex_);
    output_.followClockLocked();
    const double clock = clockLocked();
    const bool sameTime = std::abs(clock - at) < 1e-6;
    const bool playedOnJustNow = playing_ && clock >= at && clock - at < kDeviceSlackSeconds;
    if (!sameTime && !playedOnJustNow) resetLocked(at);
    if (!playing_ && behind_ > 0) movingSince_ = rt::now();
    playing_ = true;
    output_.deviceLocked();
}

void AudioVoice::pause() {
    std::lock_guard lock(output_.mutex_);
    output_.followClockLocked();
    // The clock stands where it read; the rest of the device's buffer is
    // moved through once it plays again.
    behind_ -= intoBufferLocked();
    movingSince_.reset();
    playing_ = false;
}

void AudioVoice::reset(double at) {
    std::lock_guard lock(output_.mutex_);
    output_.followClockLocked();
    resetLocked(at);
}

void AudioVoice::playOutLocked(std::size_t frames, std::int32_t* mix, bool inBuffer) {
    const std::size_t available = std::min(frames * kOutputChannels, queued_.size());
    if (mix) {
        for (std::size_t i = 0; i < available; ++i) mix[i] += queued_[i];
    }
    queued_.erase(queued_.begin(), queued_.begin() + std::ptrdiff_t(available));
    // A queue that ran dry played silence: the clock moves on all the same.
    playedFrames_ += std::int64_t(frames);
    if (inBuffer) {
        // What is left of the last buffer and the new one are moved through
        // from now: the clock reads the same just before and after.
        behind_ = behind_ - intoBufferLocked() + double(frames) / kOutputSampleRate;
        movingSince_ = rt::now();
    }
}

// --- the output ------------------------------------------------------------

AudioOutput& AudioOutput::shared() {
    // Never destroyed: SDL's thread may call the device's callback until
    // the process is gone.
    static AudioOutput* output = new AudioOutput;
    return *output;
}

std::shared_ptr<AudioVoice> AudioOutput::addVoice() {
    std::shared_ptr<AudioVoice> voice(new AudioVoice(*this));
    std::lock_guard lock(mutex_);
    followClockLocked();
    std::erase_if(voices_, [](const std::weak_ptr<AudioVoice>& kept) { return kept.expired(); });
    voices_.push_back(voice);
    return voice;
}

std::vector<std::shared_ptr<AudioVoice>> AudioOutput::playingVoicesLocked() {
    std::vector<std::shared_ptr<AudioVoice>> playing;
    for (const auto& weak : voices_) {
        if (auto voice = weak.lock(); voice && voice->playing_) playing.push_back(std::move(voice));
    }
    return playing;
}

bool AudioOutput::deviceLocked() {
    devicePlays_ = device_ != 0 && !capture_ && !rt::clock().asVirtual();
    return devicePlays_;
}

void AudioOutput::openDevice() {
    {
        std::lock_guard lock(mutex_);
        if (triedDevice_ || capture_ || rt::clock().asVirtual()) return;
        triedDevice_ = true;
    }
    // SDL is called with mutex_ released: SDL holds its device lock while
    // it calls deviceCallback, which takes mutex_, so taking SDL's lock
    // (pausing, opening, closing the device) under mutex_ would invert the
    // order and could deadlock.
    if (!std::getenv("SDL_AUDIODRIVER") && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
    SDL_AudioSpec wanted{};
    wanted.freq = kOutputSampleRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = kOutputChannels;
    wanted.samples = 1024;
    wanted.callback = &AudioOutput::deviceCallback;
    wanted.userdata = this;
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (device == 0) return;
    {
        std::lock_guard lock(mutex_);
        device_ = device;
    }
    SDL_PauseAudioDevice(device, 0);
}

void AudioOutput::deviceCallback(void* self, std::uint8_t* stream, int length) {
    auto& output = *static_cast<AudioOutput*>(self);
    const std::size_t frames = std::size_t(length) / (kOutputChannels * sizeof(std::int16_t));
    // Kept from call to call: SDL's thread allocates once.
    thread_local std::vector<std::int32_t> mix;
    mix.assign(frames * kOutputChannels, 0);
    {
        std::lock_guard lock(output.mutex_);
        // Under a virtual clock or while tests keep the sound, the output
        // plays out by itself and the device is silent.
        if (output.devicePlays_) {
            for (const auto& voice : output.playingVoicesLocked()) voice->playOutLocked(frames, mix.data(), true);
        }
    }
    auto* out = reinterpret_cast<std::int16_t*>(stream);
    for (std::size_t i = 0; i < mix.size(); ++i) out[i] = std::int16_t(std::clamp(mix[i], -32768, 32767));
}

void AudioOutput::followClockLocked() {
    const bool devicePlays = deviceLocked();
    rt::Clock& clock = rt::clock();
    const base::Date now = clock.now();
    if (followed_ != &clock || now < followedFrom_) {
        // A new clock (each test installs its own): follow it from now.
        followed_ = &clock;
        followedFrom_ = now;
        followedFrames_ = 0;
        return;
    }
    const std::int64_t due = framesIn(now - followedFrom_);
    const std::int64_t frames = due - followedFrames_;
    followedFrames_ = due;
    if (frames <= 0 || hold_ || devicePlays) return;
    playOutLocked(std::size_t(frames));
}

void AudioOutput::playOutLocked(std::size_t frames, bool inBuffer) {
    const auto playing = playingVoicesLocked();
    if (playing.empty()) return;
    if (!capture_) {
        for (const auto& voice : playing) voice->playOutLocked(frames, nullptr, inBuffer);
        return;
    }
    PlayedSound played{playing.front()->clockLocked(), rt::now().timeIntervalSince1970(), {}};
    std::vector<std::int32_t> mix(frames * kOutputChannels, 0);
    for (const auto& voice : playing) voice->playOutLocked(frames, mix.data(), inBuffer);
    played.samples.resize(mix.size());
    std::transform(mix.begin(), mix.end(), played.samples.begin(),
                   [](std::int32_t sample) { return std::int16_t(std::clamp(sample, -32768, 32767)); });
    captured_.push_back(std::move(played));
}

void AudioOutput::captureForTesting(bool capture) {
    std::lock_guard lock(mutex_);
    followClockLocked();
    capture_ = capture;
    if (!capture) hold_ = false;
    captured_.clear();
}

void AudioOutput::holdForTesting(bool hold) {
    std::lock_guard lock(mutex_);
    followClockLocked();
    hold_ = hold;
    testSeconds_ = 0;
    testFrames_ = 0;
}

void AudioOutput::playOutForTesting(double seconds) {
    std::lock_guard lock(mutex_);
    followClockLocked();
    // Whole frames, rounded on the sum: many short stretches add up to the
    // seconds they were asked for.
    testSeconds_ += std::max(0.0, seconds);
    const std::int64_t due = framesIn(testSeconds_);
    if (due > testFrames_) playOutLocked(std::size_t(due - testFrames_));
    testFrames_ = std::max(testFrames_, due);
}

void AudioOutput::takeDeviceBufferForTesting(std::size_t frames) {
    std::lock_guard lock(mutex_);
    followClockLocked();
    playOutLocked(frames, true);
}

}  // namespace media::internal
