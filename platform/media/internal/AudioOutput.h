#pragma once

// Where the players' sound goes: SDL2's audio device (16-bit stereo at
// 44.1 kHz), opened on first use. Without a display the dummy driver is
// asked for, so headless runs and tests open no sound card; when no device
// opens, the sound is dropped and the pictures play on. Tests can keep what
// is played instead (captureForTesting) and read it back.
//
// Main thread only.

#include <cstdint>
#include <vector>

namespace media::internal {

// One hand-over of sound: where on its player's timeline it starts, the
// main clock's reading when it was handed over, and the samples as played
// (volume applied).
struct PlayedSound {
    double mediaTime = 0;
    double clockTime = 0;
    std::vector<std::int16_t> samples;
};

// The players hand sound to the output this far ahead of its time: the
// device's queue then holds the sound from now to now + the lead, so it never
// runs dry between two turns of a player's frame timer, and what the device
// plays at a moment is the sound of that moment.
inline constexpr double kSoundLeadSeconds = 0.1;

class AudioOutput {
public:
    static AudioOutput& shared();

    // Plays interleaved stereo samples at the output's rate, scaled by
    // `volume` (0 to 1). More than two seconds waiting in the device is
    // not added to.
    void play(double mediaTime, const std::vector<std::int16_t>& samples, float volume);
    // Drops what waits to be played (pause, seek, stop).
    void clear();

    // --- tests ---------------------------------------------------------------
    // Keeps what is played (no device) until turned off; clears what was kept.
    void captureForTesting(bool capture);
    const std::vector<PlayedSound>& captured() const { return captured_; }

private:
    AudioOutput() = default;
    bool openDevice();

    bool capture_ = false;
    std::vector<PlayedSound> captured_;
    bool tried_ = false;
    std::uint32_t device_ = 0;
};

}  // namespace media::internal
