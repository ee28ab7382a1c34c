/*
 * Keeps no volume of its own: both calls go straight to the shared application music player.
 */
#include "app/video/players/VekTaAudioOperation.h"

#include "platform/media/MusicPlayerController.h"

float VekTaAudioOperation::systemVolume() { return media::MusicPlayerController::applicationMusicPlayer().volume(); }

void VekTaAudioOperation::setSystemVolume(float volume) {
    media::MusicPlayerController::applicationMusicPlayer().setVolume(volume);
}
