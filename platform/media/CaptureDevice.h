#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace media {

inline constexpr std::string_view kMediaTypeVideo = "vide";  // AVMediaTypeVideo
inline constexpr std::string_view kMediaTypeAudio = "soun";  // AVMediaTypeAudio

// AVCaptureTorchMode and AVCaptureFlashMode.
enum class TorchMode { Off = 0, On = 1, Auto = 2 };
enum class FlashMode { Off = 0, On = 1, Auto = 2 };

// AVAuthorizationStatus.
enum class AuthorizationStatus { NotDetermined = 0, Restricted = 1, Denied = 2, Authorized = 3 };

// Camera and microphone access and the flash (AVCaptureDevice). The access
// states are settings of the stand-in; a request while undetermined asks the
// user, who gives the answer the test scripted. Every request is written to
// the media log ("camera" facility).
//
// The default video device is an object too: its torch and flash modes are
// changed only while it is locked for configuration (a change without the
// lock is refused, as the platform refuses it), and only on a device that
// has them. Locks, unlocks and mode changes are written to the media log.
class CaptureDevice {
public:
    // defaultDeviceWithMediaType: — the one camera for video; nothing for
    // any other media type (the microphone has no torch).
    static std::shared_ptr<CaptureDevice> defaultDeviceWithMediaType(std::string_view mediaType);

    bool lockForConfiguration();
    void unlockForConfiguration();
    bool isLockedForConfiguration() const;
    TorchMode torchMode() const;
    FlashMode flashMode() const;
    // False (and nothing changes) without the lock or without a torch/flash.
    bool setTorchMode(TorchMode mode);
    bool setFlashMode(FlashMode mode);

    static AuthorizationStatus authorizationStatusForMediaType(std::string_view mediaType);
    // requestAccessForMediaType:completionHandler: — the handler runs on a
    // background queue, as on the device.
    static void requestAccessForMediaType(std::string_view mediaType, std::function<void(bool granted)> handler);

    // Whether the default video device has a flash and a torch (NO unless a
    // test says otherwise).
    static bool hasFlash();
    static bool hasTorch();

    // --- for tests -----------------------------------------------------------------
    static void setAuthorizationStatus(std::string_view mediaType, AuthorizationStatus status);
    // What the user answers when asked (default: allows).
    static void setUserGrantsAccess(std::string_view mediaType, bool grants);
    static void setFlashAvailable(bool available);
    // Everything undetermined, the user allowing, no flash, torch and flash
    // off, unlocked.
    static void resetForTesting();

private:
    CaptureDevice() = default;
};

}  // namespace media
