#include "platform/media/internal/AudioOutput.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>

#include "platform/media/internal/MediaDecoder.h"
#include "platform/runloop/Clock.h"

namespace media::internal {

namespace {

constexpr double kMostQueuedSeconds = 2.0;

}  // namespace

AudioOutput& AudioOutput::shared() {
    static AudioOutput output;
    return output;
}

bool AudioOutput::openDevice() {
    if (tried_) return device_ != 0;
    tried_ = true;
    if (!std::getenv("SDL_AUDIODRIVER") && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    SDL_AudioSpec wanted{};
    wanted.freq = kOutputSampleRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = kOutputChannels;
    wanted.samples = 1024;
    device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (device_ == 0) return false;
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void AudioOutput::play(double mediaTime, const std::vector<std::int16_t>& samples, float volume) {
    const float gain = std::clamp(volume, 0.0f, 1.0f);
    std::vector<std::int16_t> scaled(samples.size());
    std::transform(samples.begin(), samples.end(), scaled.begin(),
                   [gain](std::int16_t sample) { return std::int16_t(float(sample) * gain); });
    if (capture_) {
        captured_.push_back(PlayedSound{mediaTime, rt::now().timeIntervalSince1970(), std::move(scaled)});
        return;
    }
    if (!openDevice()) return;
    const auto most = std::uint32_t(kMostQueuedSeconds * kOutputSampleRate * kOutputChannels * sizeof(std::int16_t));
    if (SDL_GetQueuedAudioSize(device_) > most) return;
    SDL_QueueAudio(device_, scaled.data(), std::uint32_t(scaled.size() * sizeof(std::int16_t)));
}

void AudioOutput::clear() {
    if (device_) SDL_ClearQueuedAudio(device_);
}

void AudioOutput::captureForTesting(bool capture) {
    capture_ = capture;
    captured_.clear();
}

}  // namespace media::internal
