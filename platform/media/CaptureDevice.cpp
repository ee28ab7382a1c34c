/*
 * Simulates media permissions and one camera's lock, torch and flash on a single mutex-guarded
 * state. Device handles carry no data of their own; instance and static methods all reach the same
 * state. A mode change takes effect only after the flash has been made available and the
 * configuration locked. Log entries are written, and access handlers queued, after the mutex is
 * released, so neither runs under it.
 */
#include "platform/media/CaptureDevice.h"

#include <map>
#include <mutex>
#include <utility>

#include "platform/media/MediaLog.h"
#include "platform/runloop/Dispatch.h"

namespace media {
namespace {

// A media type without an entry behaves like these defaults: undetermined, with a user who will
// say yes.
struct Access {
    AuthorizationStatus status = AuthorizationStatus::NotDetermined;
    bool userGrants = true;
};

struct State {
    std::mutex mutex;
    // The transparent comparator lets a string_view be looked up without building a string;
    // inserting still needs one.
    std::map<std::string, Access, std::less<>> access;
    bool flash = false;
    bool locked = false;
    TorchMode torch = TorchMode::Off;
    FlashMode flashMode = FlashMode::Off;
};

// Takes an int so that the torch and flash enums, which number their modes alike, can share it.
const char* modeName(int mode) {
    switch (mode) {
        case 0: return "off";
        case 1: return "on";
        default: return "auto";
    }
}

// Allocated once and never destroyed, so the mutex and settings remain usable while other static
// objects are torn down at exit.
State& state() {
    static State* s = new State();
    return *s;
}

}  // namespace

AuthorizationStatus CaptureDevice::authorizationStatusForMediaType(std::string_view mediaType) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    // Uses find rather than the subscript operator, so asking for a status adds no entry.
    auto it = s.access.find(mediaType);
    return it == s.access.end() ? AuthorizationStatus::NotDetermined : it->second.status;
}

// Only the first request on an undetermined type consults the scripted answer and stores it; later
// ones repeat the stored status. A first request for "vide" logs "askAccess" with "vide granted",
// the next logs "access". A restricted type counts as not granted and is logged as denied.
void CaptureDevice::requestAccessForMediaType(std::string_view mediaType, std::function<void(bool granted)> handler) {
    bool granted = false;
    bool asked = false;
    {
        State& s = state();
        std::lock_guard lock(s.mutex);
        Access& access = s.access[std::string(mediaType)];
        if (access.status == AuthorizationStatus::NotDetermined) {
            asked = true;
            access.status = access.userGrants ? AuthorizationStatus::Authorized : AuthorizationStatus::Denied;
        }
        granted = access.status == AuthorizationStatus::Authorized;
    }
    MediaLog::shared().record("camera", asked ? "askAccess" : "access",
                              std::string(mediaType) + (granted ? " granted" : " denied"));
    if (!handler) return;
    // The answer is captured by value, so a status changed before the queue runs the handler does
    // not alter what it receives.
    rt::DispatchQueue::global()->async([handler = std::move(handler), granted] { handler(granted); });
}

bool CaptureDevice::hasFlash() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    return s.flash;
}

bool CaptureDevice::hasTorch() { return hasFlash(); }

std::shared_ptr<CaptureDevice> CaptureDevice::defaultDeviceWithMediaType(std::string_view mediaType) {
    if (mediaType != kMediaTypeVideo) return nullptr;
    // The device's state lives in the shared state, so every handle is the same camera.
    static std::shared_ptr<CaptureDevice> camera(new CaptureDevice());
    return camera;
}

bool CaptureDevice::lockForConfiguration() {
    {
        State& s = state();
        std::lock_guard lock(s.mutex);
        // The lock is a flag, not a count: locking twice and unlocking once leaves the device
        // unlocked.
        s.locked = true;
    }
    MediaLog::shared().record("camera", "lockForConfiguration");
    return true;
}

void CaptureDevice::unlockForConfiguration() {
    {
        State& s = state();
        std::lock_guard lock(s.mutex);
        s.locked = false;
    }
    MediaLog::shared().record("camera", "unlockForConfiguration");
}

bool CaptureDevice::isLockedForConfiguration() const {
    State& s = state();
    std::lock_guard lock(s.mutex);
    return s.locked;
}

TorchMode CaptureDevice::torchMode() const {
    State& s = state();
    std::lock_guard lock(s.mutex);
    return s.torch;
}

FlashMode CaptureDevice::flashMode() const {
    State& s = state();
    std::lock_guard lock(s.mutex);
    return s.flashMode;
}

bool CaptureDevice::setTorchMode(TorchMode mode) {
    bool changed = false;
    {
        State& s = state();
        std::lock_guard lock(s.mutex);
        // Acceptance, not difference: setting the mode already in force still returns true. A
        // refused call is logged too, for example "on refused".
        changed = s.locked && s.flash;
        if (changed) s.torch = mode;
    }
    MediaLog::shared().record("camera", "setTorchMode",
                              std::string(modeName(static_cast<int>(mode))) + (changed ? "" : " refused"));
    return changed;
}

bool CaptureDevice::setFlashMode(FlashMode mode) {
    bool changed = false;
    {
        State& s = state();
        std::lock_guard lock(s.mutex);
        changed = s.locked && s.flash;
        if (changed) s.flashMode = mode;
    }
    MediaLog::shared().record("camera", "setFlashMode",
                              std::string(modeName(static_cast<int>(mode))) + (changed ? "" : " refused"));
    return changed;
}

// Leaves the scripted answer alone, so putting a type back to undetermined makes the next request
// ask again with that answer.
void CaptureDevice::setAuthorizationStatus(std::string_view mediaType, AuthorizationStatus status) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.access[std::string(mediaType)].status = status;
}

// Has no effect on a status already determined, since the answer is read only while a request
// finds the type undetermined.
void CaptureDevice::setUserGrantsAccess(std::string_view mediaType, bool grants) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.access[std::string(mediaType)].userGrants = grants;
}

void CaptureDevice::setFlashAvailable(bool available) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.flash = available;
}

void CaptureDevice::resetForTesting() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    // Dropping the entries is enough to restore the access defaults, as the next use of a type
    // recreates them.
    s.access.clear();
    s.flash = false;
    s.locked = false;
    s.torch = TorchMode::Off;
    s.flashMode = FlashMode::Off;
}

}  // namespace media
