#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/foundation/Error.h"

namespace media {

inline constexpr std::string_view kAudioSessionCategoryAmbient = "AVAudioSessionCategoryAmbient";
inline constexpr std::string_view kAudioSessionCategorySoloAmbient = "AVAudioSessionCategorySoloAmbient";
inline constexpr std::string_view kAudioSessionCategoryPlayback = "AVAudioSessionCategoryPlayback";
inline constexpr std::string_view kAudioSessionCategoryRecord = "AVAudioSessionCategoryRecord";
inline constexpr std::string_view kAudioSessionCategoryPlayAndRecord = "AVAudioSessionCategoryPlayAndRecord";

// Posted on the main thread when the audio route changes; userInfo holds the
// reason under kAudioSessionRouteChangeReasonKey.
inline constexpr std::string_view kAudioSessionRouteChangeNotification = "AVAudioSessionRouteChangeNotification";
inline constexpr std::string_view kAudioSessionRouteChangeReasonKey = "AVAudioSessionRouteChangeReasonKey";

// The error domain of audio services, and the code of a bad argument.
inline constexpr std::string_view kOSStatusErrorDomain = "NSOSStatusErrorDomain";
inline constexpr std::int64_t kAudioSessionBadParameter = -50;

// The application's audio session (AVAudioSession): category, activation and
// the microphone permission. Nothing plays; every call is written to the
// media log. The permission is a setting of the stand-in: undetermined (the
// user is asked, and gives the answer the test scripted), denied or granted.
class AudioSession {
public:
    enum class RecordPermission { Undetermined, Denied, Granted };

    static AudioSession& sharedInstance();
    // Back to a fresh session: solo ambient, inactive, permission
    // undetermined, the user granting when asked.
    static void resetForTesting();

    // setCategory:error: — an unknown category is refused with a -50 error.
    bool setCategory(std::string_view category, fnd::Error* error = nullptr);
    std::string category() const;
    // setActive:error:
    bool setActive(bool active, fnd::Error* error = nullptr);
    bool isActive() const;

    RecordPermission recordPermission() const;
    // requestRecordPermission: — the first time asks the user; afterwards the
    // stored answer. The block runs on a background queue, as on the device:
    // callers hop to the main queue for anything on screen.
    void requestRecordPermission(std::function<void(bool granted)> response);

    // --- for tests -----------------------------------------------------------------
    void setRecordPermission(RecordPermission permission);
    // What the user answers when asked.
    void setUserGrantsRecordPermission(bool grants);
    // How often the user was asked.
    int recordPermissionPrompts() const;
    // The route changes (a headset unplugged: reason 2): the notification is
    // posted on the calling thread.
    void simulateRouteChange(int reason);

private:
    AudioSession() = default;

    mutable std::mutex mutex_;
    std::string category_{kAudioSessionCategorySoloAmbient};
    bool active_ = false;
    RecordPermission permission_ = RecordPermission::Undetermined;
    bool userGrants_ = true;
    int prompts_ = 0;
};

}  // namespace media
