#pragma once

// Where the players' sound goes, and the clock that sound keeps.
//
// Each player that makes sound holds an AudioVoice: a queue of its sound
// (16-bit stereo at 44.1 kHz, volume applied) and its sound clock, the time
// on the player's timeline of the next sample to be played out. The output
// mixes every playing voice and plays the mix out; a voice's clock moves on
// exactly as far as its samples are played out, so the sound clock is the
// samples played, and what waits in the queue does not count. A voice whose
// queue runs dry plays silence and its clock moves on (sound that comes late
// is then cut to the clock); a paused voice keeps its queue and its clock.
//
// Who plays the mix out:
// - SDL2's audio device, whose callback (on SDL's thread) pulls the mix,
//   when the installed clock is the real one and a device opens (without a
//   display the dummy driver is asked for);
// - otherwise the output itself, on the main thread, as the installed clock
//   moves (the virtual clock of tests, or real time when no device opens):
//   each time a voice is asked for its clock or handed sound, what the clock
//   moved on since is played out. A test can hold that and play sound out
//   explicitly instead (holdForTesting, playOutForTesting), and keep what is
//   played (captureForTesting).
//
// Voices are made and used on the main thread; the device's callback is the
// only other thread, and the output's one lock guards what both touch. SDL
// calls the callback under its own device lock, so the output never calls
// into SDL while it holds its lock.

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/base/Date.h"

namespace rt {
class Clock;
}

namespace media::internal {

// One stretch of the mix played out while tests keep it: the timeline time
// of the first playing voice's first sample, the main clock's reading then,
// and the samples as played (volumes applied, voices summed).
struct PlayedSound {
    double mediaTime = 0;
    double clockTime = 0;
    std::vector<std::int16_t> samples;
};

// The players keep this much sound queued ahead of their sound clock: more
// than a device buffer plus a turn of a player's frame timer, so the device
// does not run dry between two turns.
inline constexpr double kSoundLeadSeconds = 0.1;

class AudioOutput;

class AudioVoice {
public:
    ~AudioVoice();

    // The sound clock: the timeline time of the next sample to be played out.
    double clock();
    // Queues sound that starts at `mediaTime`, scaled by `volume` (0 to 1):
    // what lies before the end of the queue (or before the clock) is cut,
    // a gap before it is filled with silence.
    void queue(double mediaTime, const std::vector<std::int16_t>& samples, float volume);
    // Plays on from `at`: a voice whose clock reads `at` keeps its queue (a
    // playing one may be a device buffer past it); any other is emptied and
    // its clock set to `at`.
    void start(double at);
    // Stops playing out, keeping the queue and the clock.
    void pause();
    // Drops the queue; the clock reads `at` (a seek).
    void reset(double at);

    AudioVoice(const AudioVoice&) = delete;
    AudioVoice& operator=(const AudioVoice&) = delete;

private:
    friend class AudioOutput;
    explicit AudioVoice(AudioOutput& output) : output_(output) {}

    // Under the output's lock.
    double clockLocked() const;
    // How far the clock has moved into what the device took but has not yet
    // reached (at most behind_; 0 while paused).
    double intoBufferLocked() const;
    void resetLocked(double at);
    // Plays out `frames` frames, adding them (when `mix` is given) into it;
    // `inBuffer` when a device took them as one buffer, now.
    void playOutLocked(std::size_t frames, std::int32_t* mix, bool inBuffer = false);

    AudioOutput& output_;
    bool playing_ = false;
    // The clock is anchor_ plus the frames played out since it was set, less
    // what of the device's buffers it has not reached yet: a device takes
    // 1024 frames (23 ms) at a time, and between its calls the clock moves
    // through them with time (as ffplay's clock does) instead of standing
    // and then jumping a buffer.
    double anchor_ = 0;
    std::int64_t playedFrames_ = 0;
    double behind_ = 0;  // seconds taken by the device, not yet reached
    std::optional<base::Date> movingSince_;  // when the clock began moving through behind_
    std::deque<std::int16_t> queued_;  // interleaved stereo
};

class AudioOutput {
public:
    static AudioOutput& shared();

    // A new voice, paused at 0. The output forgets it when it is released.
    std::shared_ptr<AudioVoice> addVoice();

    // --- tests ---------------------------------------------------------------
    // Keeps what is played out (the output plays out itself, no device) until
    // turned off; clears what was kept; turning it off also ends a hold.
    void captureForTesting(bool capture);
    const std::vector<PlayedSound>& captured() const { return captured_; }
    // While held, sound is played out only by playOutForTesting, however the
    // clock moves: a test decides how much sound was played.
    void holdForTesting(bool hold);
    void playOutForTesting(double seconds);
    // Plays out one buffer of `frames` frames as SDL's device callback does,
    // at the clock's now (hold the output first, so that the clock itself
    // plays nothing out).
    void takeDeviceBufferForTesting(std::size_t frames);

    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

private:
    friend class AudioVoice;
    AudioOutput() = default;

    // True when SDL's device plays the mix out.
    bool deviceLocked();
    // Opens and starts SDL's device the first time a voice starts under the
    // real clock. Called without mutex_ held: SDL is never called under it.
    void openDevice();
    static void deviceCallback(void* self, std::uint8_t* stream, int length);
    // Plays out what the installed clock moved on since the last call,
    // unless the device plays or a test holds the output.
    void followClockLocked();
    // Plays out `frames` frames of every playing voice (`inBuffer`: taken
    // as one device buffer).
    void playOutLocked(std::size_t frames, bool inBuffer = false);
    std::vector<std::shared_ptr<AudioVoice>> playingVoicesLocked();

    std::mutex mutex_;
    std::vector<std::weak_ptr<AudioVoice>> voices_;
    bool capture_ = false;
    bool hold_ = false;
    std::vector<PlayedSound> captured_;
    // The clock followed: which clock, from when, and frames played since.
    const rt::Clock* followed_ = nullptr;
    base::Date followedFrom_;
    std::int64_t followedFrames_ = 0;
    // What tests asked to play out while held, and the frames that made.
    double testSeconds_ = 0;
    std::int64_t testFrames_ = 0;
    bool triedDevice_ = false;
    std::uint32_t device_ = 0;
    // The device plays the mix out (the last time the main thread looked:
    // the real clock, no capture, a device open).
    bool devicePlays_ = false;
};

}  // namespace media::internal
