#pragma once

#include <mutex>

namespace media {

// The application's music player (MPMusicPlayerController), kept for its
// volume only: a stored value from 0 to 1 (nothing sounds), written to the
// media log under "musicPlayer". Safe from any thread.
class MusicPlayerController {
public:
    static MusicPlayerController& applicationMusicPlayer();
    // Back to the start volume, 0.5.
    static void resetForTesting();

    float volume() const;
    // Kept within 0 and 1.
    void setVolume(float volume);

private:
    MusicPlayerController() = default;

    mutable std::mutex mutex_;
    float volume_ = 0.5f;
};

}  // namespace media
