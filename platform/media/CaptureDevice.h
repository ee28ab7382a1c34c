#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace media {

inline constexpr std::string_view kMediaTypeVideo = "vide";  // AVMediaTypeVideo
inline constexpr std::string_view kMediaTypeAudio = "soun";  // AVMediaTypeAudio

// AVAuthorizationStatus.
enum class AuthorizationStatus { NotDetermined = 0, Restricted = 1, Denied = 2, Authorized = 3 };

// Camera and microphone access and the flash (AVCaptureDevice). The access
// states are settings of the stand-in; a request while undetermined asks the
// user, who gives the answer the test scripted. Every request is written to
// the media log ("camera" facility).
class CaptureDevice {
public:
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
    // Everything undetermined, the user allowing, no flash.
    static void resetForTesting();
};

}  // namespace media
