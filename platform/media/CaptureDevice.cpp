#include "platform/media/CaptureDevice.h"

#include <map>
#include <mutex>
#include <utility>

#include "platform/media/MediaLog.h"
#include "platform/runloop/Dispatch.h"

namespace media {
namespace {

struct Access {
    AuthorizationStatus status = AuthorizationStatus::NotDetermined;
    bool userGrants = true;
};

struct State {
    std::mutex mutex;
    std::map<std::string, Access, std::less<>> access;
    bool flash = false;
};

State& state() {
    static State* s = new State();
    return *s;
}

}  // namespace

AuthorizationStatus CaptureDevice::authorizationStatusForMediaType(std::string_view mediaType) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    auto it = s.access.find(mediaType);
    return it == s.access.end() ? AuthorizationStatus::NotDetermined : it->second.status;
}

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
    rt::DispatchQueue::global()->async([handler = std::move(handler), granted] { handler(granted); });
}

bool CaptureDevice::hasFlash() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    return s.flash;
}

bool CaptureDevice::hasTorch() { return hasFlash(); }

void CaptureDevice::setAuthorizationStatus(std::string_view mediaType, AuthorizationStatus status) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.access[std::string(mediaType)].status = status;
}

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
    s.access.clear();
    s.flash = false;
}

}  // namespace media
