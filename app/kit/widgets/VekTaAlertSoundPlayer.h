#pragma once

#include <optional>
#include <string>

#include "platform/media/SystemSounds.h"

// Short sounds and vibration (the period picker plays "page-flip-20.mp3" on
// each turn of its wheels). Class operations only; main thread.
class VekTaAlertSoundPlayer {
public:
    // With needVibrateWhenMute the sound plays as an alert sound (a muted
    // phone vibrates instead); without it as a plain system sound.
    static void playSystemSound(media::SystemSoundID sound, bool needVibrateWhenMute);
    // A sound file of the main bundle (in the folder `bundleName` of its
    // resources when given): a system sound is made for this one play and
    // disposed of when it has finished. A file that cannot be found plays
    // nothing.
    static void playSystemSound(const std::string& fileName, const std::optional<std::string>& bundleName,
                                bool needVibrateWhenMute);
    // With a bundle name "<resources>/<bundle>/<file>"; without one the main
    // bundle's resource of that full name, nothing when it has none.
    static std::optional<std::string> soundFileFullPath(const std::string& fileName,
                                                        const std::optional<std::string>& bundleName);
    // System sound 4095, the phone's vibration.
    static void vibrate();
};
