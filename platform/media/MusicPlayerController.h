#pragma once

#include <mutex>

namespace media {

// The application's music player (MPMusicPlayerController), kept for its
// volume only: a stored value from 0 to 1 (nothing sounds), written to the
// media log under "musicPlayer". It is the phone's volume: every sound the
// application makes is scaled by it. Safe from any thread.
class MusicPlayerController {
public:
    static MusicPlayerController& applicationMusicPlayer();
    // Back to the start volume, 0.5.
    static void resetForTesting();

    float volume() const;
    // Kept within 0 and 1.
    void setVolume(float volume);

    // The phone's volume buttons, for which the window has keys: the volume
    // this player holds stands for the phone's own, so a press moves it a
    // step of 1/16 up or down (within 0 and 1), as the phone does, and shows
    // the phone's volume overlay (ui::VolumeOverlay). Main thread.
    enum class VolumeButton { Up, Down };
    static constexpr int kVolumeSteps = 16;
    void pressVolumeButton(VolumeButton button);

private:
    MusicPlayerController() = default;

    mutable std::mutex mutex_;
    float volume_ = 0.5f;
};

}  // namespace media
