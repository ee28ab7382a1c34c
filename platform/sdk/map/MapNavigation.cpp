/*
 * Checks a navigation request, logs it and keeps a copy in a process-wide list guarded by a mutex,
 * which the test accessors read and clear.
 */
#include "platform/sdk/map/MapNavigation.h"

#include <cstdint>
#include <mutex>

#include "platform/base/Format.h"
#include "platform/sdk/StandInLog.h"

namespace sdk {

namespace {

struct NavigationRecord {
    std::mutex mutex;
    std::vector<NaviPara> handOffs;
};

// Allocated once and not deleted, so it outlives static destruction.
NavigationRecord& navigationRecord() {
    static NavigationRecord* record = new NavigationRecord();
    return *record;
}

}  // namespace

bool MapNavigation::openMapNavigation(const NaviPara& para) {
    // Checked before anything else, so a refused request leaves neither a log entry nor a kept
    // hand-off.
    if (!locationCoordinate2DIsValid(para.endPoint)) return false;
    StandInLog::shared().record(
        "map", "openNavigation",
        base::Value(base::Dictionary{
            {"end", base::format("%.6f,%.6f", para.endPoint.latitude, para.endPoint.longitude)},
            {"name", para.endName},
            {"type", static_cast<std::int64_t>(para.naviType)},
            {"appScheme", para.appScheme}}));
    auto& record = navigationRecord();
    std::lock_guard lock(record.mutex);
    record.handOffs.push_back(para);
    return true;
}

std::vector<NaviPara> MapNavigation::handOffsForTesting() {
    auto& record = navigationRecord();
    std::lock_guard lock(record.mutex);
    // The copy is made while the lock is still held, so the caller's list is unaffected by later
    // hand-offs.
    return record.handOffs;
}

void MapNavigation::resetForTesting() {
    auto& record = navigationRecord();
    std::lock_guard lock(record.mutex);
    record.handOffs.clear();
}

}  // namespace sdk
