/*
 * Keeps the process's one audio session as a few fields behind a mutex. Changing the category or
 * the activation sets the field under the lock and writes to the media log after releasing it. A
 * permission request settles its answer at once under the lock, then delivers it from a background
 * queue. A simulated route change touches none of these fields and only posts a notification.
 */
#include "platform/media/AudioSession.h"

#include <array>
#include <utility>

#include "platform/foundation/NotificationCenter.h"
#include "platform/media/MediaLog.h"
#include "platform/runloop/Dispatch.h"

namespace media {
namespace {

constexpr std::string_view kAudioSessionFacility = "audioSession";

// The match is exact, so a name in another case or an empty one is unknown.
bool isKnownCategory(std::string_view category) {
    constexpr std::array<std::string_view, 5> kCategories = {
        kAudioSessionCategoryAmbient, kAudioSessionCategorySoloAmbient, kAudioSessionCategoryPlayback,
        kAudioSessionCategoryRecord, kAudioSessionCategoryPlayAndRecord};
    for (auto known : kCategories) {
        if (known == category) return true;
    }
    return false;
}

}  // namespace

AudioSession& AudioSession::sharedInstance() {
    // Allocated once and not deleted, so the session is still there for code that runs during
    // static destruction.
    static AudioSession* session = new AudioSession();
    return *session;
}

void AudioSession::resetForTesting() {
    AudioSession& session = sharedInstance();
    std::lock_guard lock(session.mutex_);
    session.category_ = std::string(kAudioSessionCategorySoloAmbient);
    session.active_ = false;
    session.permission_ = RecordPermission::Undetermined;
    session.userGrants_ = true;
    session.prompts_ = 0;
}

// A refused category leaves the stored one as it was, and the refusal is logged.
bool AudioSession::setCategory(std::string_view category, fnd::Error* error) {
    if (!isKnownCategory(category)) {
        MediaLog::shared().record(std::string(kAudioSessionFacility), "setCategoryRefused", std::string(category));
        fnd::report(error, fnd::Error::withDescription(kOSStatusErrorDomain, kAudioSessionBadParameter,
                                                       "Unknown audio session category: " + std::string(category)));
        return false;
    }
    {
        std::lock_guard lock(mutex_);
        category_ = std::string(category);
    }
    MediaLog::shared().record(std::string(kAudioSessionFacility), "setCategory", std::string(category));
    return true;
}

std::string AudioSession::category() const {
    // The copy is made under the lock, so a later setCategory() does not change what the caller
    // holds.
    std::lock_guard lock(mutex_);
    return category_;
}

// Succeeds for either value, so the error argument stays unnamed and is not written.
bool AudioSession::setActive(bool active, fnd::Error*) {
    {
        std::lock_guard lock(mutex_);
        active_ = active;
    }
    MediaLog::shared().record(std::string(kAudioSessionFacility), "setActive", active ? "YES" : "NO");
    return true;
}

bool AudioSession::isActive() const {
    std::lock_guard lock(mutex_);
    return active_;
}

AudioSession::RecordPermission AudioSession::recordPermission() const {
    std::lock_guard lock(mutex_);
    return permission_;
}

void AudioSession::requestRecordPermission(std::function<void(bool granted)> response) {
    bool granted = false;
    bool asked = false;
    {
        std::lock_guard lock(mutex_);
        // The test and the change share one lock, so two first requests at once count one prompt.
        // With userGrants_ false, the first request logs "askRecordPermission" and the second
        // "recordPermission", both "denied", and prompts_ stays at 1.
        if (permission_ == RecordPermission::Undetermined) {
            asked = true;
            ++prompts_;
            permission_ = userGrants_ ? RecordPermission::Granted : RecordPermission::Denied;
        }
        granted = permission_ == RecordPermission::Granted;
    }
    MediaLog::shared().record(std::string(kAudioSessionFacility), asked ? "askRecordPermission" : "recordPermission",
                              granted ? "granted" : "denied");
    // Calling an empty function would throw; the permission is settled by now even without a
    // listener.
    if (!response) return;
    rt::DispatchQueue::global()->async([response = std::move(response), granted] { response(granted); });
}

// Setting Undetermined makes the next request ask again; the prompt count carries on.
void AudioSession::setRecordPermission(RecordPermission permission) {
    std::lock_guard lock(mutex_);
    permission_ = permission;
}

// Read only while the permission is undetermined, so it does not alter an answer already given.
void AudioSession::setUserGrantsRecordPermission(bool grants) {
    std::lock_guard lock(mutex_);
    userGrants_ = grants;
}

int AudioSession::recordPermissionPrompts() const {
    std::lock_guard lock(mutex_);
    return prompts_;
}

void AudioSession::simulateRouteChange(int reason) {
    base::Dictionary info;
    info.set(std::string(kAudioSessionRouteChangeReasonKey), static_cast<std::int64_t>(reason));
    // Posted without holding the mutex, so an observer may call back into the session.
    fnd::NotificationCenter::defaultCenter().postNotificationName(kAudioSessionRouteChangeNotification, {},
                                                                  base::Value(std::move(info)));
}

}  // namespace media
