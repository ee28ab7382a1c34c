/*
 * Keeps the key and started flag, and posts the permission answer to the delegate through the main
 * loop.
 */
#include "platform/sdk/map/MapManager.h"

#include "platform/base/Guard.h"
#include "platform/runloop/RunLoop.h"
#include "platform/sdk/StandInLog.h"

namespace sdk {

bool MapManager::start(const std::string& key, std::weak_ptr<MapGeneralDelegate> delegate) {
    started_ = !key.empty();
    key_ = key;
    StandInLog::shared().record("map", "start", base::Dictionary{{"key", key}, {"started", started_}});
    // Worked out now and captured by value, so a stop() before the main loop runs does not alter
    // the answer.
    const int state = started_ ? kPermissionGranted : kPermissionMissingKey;
    rt::postToMainLoop(base::guard(std::move(delegate),
                                   [state](MapGeneralDelegate& d) { d.didGetPermissionState(state); }));
    return started_;
}

void MapManager::stop() {
    started_ = false;
    StandInLog::shared().record("map", "stop");
}

}  // namespace sdk
