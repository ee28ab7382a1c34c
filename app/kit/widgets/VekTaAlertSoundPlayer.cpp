/*
 * Plays system sounds by identifier or by file, and vibrates. The file overload finds the path,
 * makes a sound from it and hands it to the identifier overload.
 */
#include "app/kit/widgets/VekTaAlertSoundPlayer.h"

#include "platform/base/Format.h"
#include "platform/foundation/Bundle.h"

void VekTaAlertSoundPlayer::playSystemSound(media::SystemSoundID sound, bool needVibrateWhenMute) {
    if (needVibrateWhenMute) {
        media::audioServicesPlayAlertSound(sound);
    } else {
        media::audioServicesPlaySystemSound(sound);
    }
}

void VekTaAlertSoundPlayer::playSystemSound(const std::string& fileName, const std::optional<std::string>& bundleName,
                                            bool needVibrateWhenMute) {
    const auto path = soundFileFullPath(fileName, bundleName);
    if (!path) return;
    media::SystemSoundID sound = 0;
    // Nothing was created on failure, so there is nothing to dispose of.
    if (media::audioServicesCreateSystemSoundID(*path, &sound) != media::kAudioServicesNoError) return;
    // One sound per play: it is disposed of once it has played.
    media::audioServicesAddSystemSoundCompletion(sound, [](media::SystemSoundID finished) {
        // Uses the identifier it is given, so it captures nothing. It is registered before the
        // play starts, so even a very short sound finds it in place.
        media::audioServicesDisposeSystemSoundID(finished);
    });
    playSystemSound(sound, needVibrateWhenMute);
}

std::optional<std::string> VekTaAlertSoundPlayer::soundFileFullPath(const std::string& fileName,
                                                                    const std::optional<std::string>& bundleName) {
    auto bundle = fnd::Bundle::mainBundle();
    if (!bundle) return std::nullopt;
    // The path is joined without looking for the file; a missing one shows only when the sound is
    // created.
    if (bundleName) return bundle->resourcePath() + "/" + base::format("%@/%@", *bundleName, fileName);
    return bundle->pathForResource(fileName);
}

void VekTaAlertSoundPlayer::vibrate() { media::audioServicesPlaySystemSound(media::kSystemSoundIDVibrate); }
