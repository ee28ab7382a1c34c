#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace media {

// Audio services' short sounds and vibration (AudioServices…). Nothing is
// decoded or played: each call is written to the media log ("sound"
// facility) as "create NAME", "play NAME", "alert NAME", "vibrate",
// "dispose NAME", where NAME is the sound file's last path component. The
// file itself is not read, so a sound the bundle lacks is not detected here.
using SystemSoundID = std::uint32_t;
using OSStatus = std::int32_t;

// kSystemSoundID_Vibrate: plays as a vibration.
inline constexpr SystemSoundID kSystemSoundIDVibrate = 4095;
inline constexpr OSStatus kAudioServicesNoError = 0;
// kAudioServicesSystemSoundUnspecifiedError: the address is not a file.
inline constexpr OSStatus kAudioServicesSystemSoundUnspecifiedError = -1500;
// kAudioServicesBadSpecifierSizeError-like refusal of a missing out-argument.
inline constexpr OSStatus kAudioServicesBadParameter = -50;

// AudioServicesCreateSystemSoundID: `fileURL` is "file://…" text or a path.
OSStatus audioServicesCreateSystemSoundID(std::string_view fileURL, SystemSoundID* outSoundID);
// AudioServicesPlaySystemSound; the vibrate id vibrates; an unknown or
// disposed id does nothing.
void audioServicesPlaySystemSound(SystemSoundID soundID);
// AudioServicesPlayAlertSound: the sound, with a vibration on a phone.
void audioServicesPlayAlertSound(SystemSoundID soundID);
// AudioServicesAddSystemSoundCompletion: `completion` runs on the main loop
// on the turn after each play of the sound, until removed or disposed.
OSStatus audioServicesAddSystemSoundCompletion(SystemSoundID soundID, std::function<void(SystemSoundID)> completion);
void audioServicesRemoveSystemSoundCompletion(SystemSoundID soundID);
OSStatus audioServicesDisposeSystemSoundID(SystemSoundID soundID);

// For tests: forgets every sound (ids start again).
void resetSystemSoundsForTesting();

}  // namespace media
