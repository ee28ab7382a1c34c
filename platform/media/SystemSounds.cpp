/*
 * Keeps a registry of sound ids and logs what is done with them instead of playing anything.
 * Creating a sound stores its file name under a new id; both play calls meet in played, which logs
 * the name and posts any completion to the main loop. The registry's mutex guards the map and the
 * id counter, and is released before logging or running a completion.
 */
#include "platform/media/SystemSounds.h"

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

#include "platform/media/MediaLog.h"
#include "platform/runloop/RunLoop.h"

namespace media {
namespace {

constexpr std::string_view kSoundFacility = "sound";
// One above the vibrate id, so the first sounds created do not collide with it.
constexpr SystemSoundID kFirstSoundID = 4096;

struct Sound {
    std::string name;
    // Shared so that a posted call can tell by pointer whether its completion is still the current
    // one; std::function objects cannot be compared with each other.
    std::shared_ptr<std::function<void(SystemSoundID)>> completion;
};

struct Registry {
    std::mutex mutex;
    std::map<SystemSoundID, Sound> sounds;
    SystemSoundID next = kFirstSoundID;
};

Registry& registry() {
    static Registry* r = new Registry();
    return *r;
}

std::optional<std::string> pathOf(std::string_view fileURL) {
    constexpr std::string_view kScheme = "file://";
    if (fileURL.rfind(kScheme, 0) == 0) fileURL.remove_prefix(kScheme.size());
    if (fileURL.empty() || fileURL.find("://") != std::string_view::npos) return std::nullopt;
    return std::string(fileURL);
}

std::string lastComponent(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The sound's name and completion, when the id is known.
std::optional<Sound> lookup(SystemSoundID soundID) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    auto it = r.sounds.find(soundID);
    if (it == r.sounds.end()) return std::nullopt;
    // Returns a copy, so callers can use it after the lock is gone.
    return it->second;
}

void played(SystemSoundID soundID, std::string_view how) {
    // Handled before the lookup because the vibrate id has no registry entry.
    if (soundID == kSystemSoundIDVibrate) {
        MediaLog::shared().record(std::string(kSoundFacility), "vibrate");
        return;
    }
    auto sound = lookup(soundID);
    if (!sound) return;
    MediaLog::shared().record(std::string(kSoundFacility), std::string(how), sound->name);
    if (sound->completion) {
        // Runs without the registry locked, so a completion may itself play, remove or dispose
        // sounds. The captured pointer keeps the function alive even if it removes itself while
        // running.
        rt::RunLoop::main().post([completion = sound->completion, soundID] {
            // Dropped when the completion was removed meanwhile.
            if (lookup(soundID) && lookup(soundID)->completion == completion) (*completion)(soundID);
        });
    }
}

}  // namespace

OSStatus audioServicesCreateSystemSoundID(std::string_view fileURL, SystemSoundID* outSoundID) {
    if (outSoundID == nullptr) return kAudioServicesBadParameter;
    const auto path = pathOf(fileURL);
    if (!path) {
        MediaLog::shared().record(std::string(kSoundFacility), "createRefused", std::string(fileURL));
        return kAudioServicesSystemSoundUnspecifiedError;
    }
    Registry& r = registry();
    std::string name = lastComponent(*path);
    {
        std::lock_guard lock(r.mutex);
        *outSoundID = r.next++;
        r.sounds[*outSoundID] = Sound{name, nullptr};
    }
    MediaLog::shared().record(std::string(kSoundFacility), "create", std::move(name));
    return kAudioServicesNoError;
}

void audioServicesPlaySystemSound(SystemSoundID soundID) { played(soundID, "play"); }

void audioServicesPlayAlertSound(SystemSoundID soundID) { played(soundID, "alert"); }

OSStatus audioServicesAddSystemSoundCompletion(SystemSoundID soundID, std::function<void(SystemSoundID)> completion) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    auto it = r.sounds.find(soundID);
    if (it == r.sounds.end()) return kAudioServicesBadParameter;
    // A second add replaces the first; the new pointer also makes an already posted call to the
    // old completion drop out.
    it->second.completion = std::make_shared<std::function<void(SystemSoundID)>>(std::move(completion));
    return kAudioServicesNoError;
}

void audioServicesRemoveSystemSoundCompletion(SystemSoundID soundID) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    if (auto it = r.sounds.find(soundID); it != r.sounds.end()) it->second.completion.reset();
}

OSStatus audioServicesDisposeSystemSoundID(SystemSoundID soundID) {
    std::string name;
    {
        Registry& r = registry();
        std::lock_guard lock(r.mutex);
        auto it = r.sounds.find(soundID);
        if (it == r.sounds.end()) return kAudioServicesBadParameter;
        // Copied before the erase because the log entry is written afterwards, outside the lock.
        name = it->second.name;
        r.sounds.erase(it);
    }
    MediaLog::shared().record(std::string(kSoundFacility), "dispose", std::move(name));
    return kAudioServicesNoError;
}

void resetSystemSoundsForTesting() {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    r.sounds.clear();
    // Ids handed out before the reset will be issued again.
    r.next = kFirstSoundID;
}

}  // namespace media
