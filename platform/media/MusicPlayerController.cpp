/*
 * Holds one volume behind a mutex; button presses go through setVolume, which limits, stores and
 * logs the value.
 */
#include "platform/media/MusicPlayerController.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/media/MediaLog.h"
#include "platform/ui/alerts/VolumeOverlay.h"

namespace media {

MusicPlayerController& MusicPlayerController::applicationMusicPlayer() {
    static MusicPlayerController* player = new MusicPlayerController();
    return *player;
}

void MusicPlayerController::resetForTesting() {
    auto& player = applicationMusicPlayer();
    std::lock_guard lock(player.mutex_);
    player.volume_ = 0.5f;
}

float MusicPlayerController::volume() const {
    std::lock_guard lock(mutex_);
    return volume_;
}

void MusicPlayerController::setVolume(float volume) {
    // NaN needs its own case because std::clamp would pass it through.
    const float kept = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    {
        std::lock_guard lock(mutex_);
        volume_ = kept;
    }
    char text[16];
    std::snprintf(text, sizeof text, "%.2f", kept);
    MediaLog::shared().record("musicPlayer", "setVolume", text);
}

void MusicPlayerController::pressVolumeButton(VolumeButton button) {
    // On the step grid, so presses up and down come back to the same values.
    const float step = std::round(volume() * kVolumeSteps) + (button == VolumeButton::Up ? 1 : -1);
    setVolume(step / kVolumeSteps);
    ui::VolumeOverlay::shared().show(volume());
}

}  // namespace media
