/*
 * Creates map items and carries out the hand-off to the Maps screen. An opening is logged as text,
 * appended to a process-wide record under a mutex, and then posted to the main loop, where the
 * screen is shown. The test accessors read and clear that same record.
 */
#include "platform/sdk/map/MapItem.h"

#include <mutex>

#include "platform/base/Format.h"
#include "platform/runloop/RunLoop.h"
#include "platform/sdk/StandInLog.h"
#include "platform/sdk/map/MapsApplication.h"

namespace sdk {

namespace {

struct MapsRecord {
    std::mutex mutex;
    std::vector<MapItem::Opening> openings;
};

// Allocated once and not deleted, so the mutex stays usable even for calls made while static
// objects are being destroyed.
MapsRecord& mapsRecord() {
    static MapsRecord* record = new MapsRecord();
    return *record;
}

}  // namespace

std::shared_ptr<MapItem> MapItem::mapItemForCurrentLocation() {
    // The constructor is private, which std::make_shared could not reach.
    std::shared_ptr<MapItem> item(new MapItem());
    item->currentLocation_ = true;
    return item;
}

std::shared_ptr<MapItem> MapItem::create(Placemark placemark) {
    std::shared_ptr<MapItem> item(new MapItem());
    item->placemark_ = std::move(placemark);
    return item;
}

std::string MapItem::description() const {
    if (currentLocation_ || !placemark_) return "current location";
    return base::format("%.6f,%.6f %s", placemark_->coordinate.latitude, placemark_->coordinate.longitude,
                        name_.c_str());
}

bool MapItem::openMapsWithItems(const std::vector<std::shared_ptr<MapItem>>& items,
                                const base::Dictionary& launchOptions) {
    base::Array described;
    // A null item is logged as an empty string, so the logged list keeps the length and order of
    // the items.
    for (const auto& item : items) described.push_back(base::Value(item ? item->description() : std::string()));
    StandInLog::shared().record("map", "openMaps",
                                base::Value(base::Dictionary{{"items", base::Value(std::move(described))},
                                                             {"options", base::Value(launchOptions)}}));
    {
        // The inner scope releases the mutex before the screen is posted. The record shares the
        // items by pointer, so a later setName shows in a kept opening but not in the log.
        auto& record = mapsRecord();
        std::lock_guard lock(record.mutex);
        record.openings.push_back({items, launchOptions});
    }
    // The Maps application comes to the front: its screen over the
    // application's, on the main loop whatever thread asked.
    rt::postToMainLoop([items, launchOptions] { MapsApplicationViewController::showOverKeyWindow(items, launchOptions); });
    return true;
}

std::vector<MapItem::Opening> MapItem::openingsForTesting() {
    auto& record = mapsRecord();
    std::lock_guard lock(record.mutex);
    std::vector<Opening> copy;
    for (const auto& opening : record.openings) copy.push_back({opening.items, opening.launchOptions});
    return copy;
}

void MapItem::resetForTesting() {
    auto& record = mapsRecord();
    std::lock_guard lock(record.mutex);
    record.openings.clear();
}

}  // namespace sdk
