#pragma once

// Places handed to the platform's Maps application (MKMapItem and
// MKPlacemark): the device's current location, or a placemark at a
// coordinate with an optional address and a name. openMapsWithItems is the
// hand-off: nothing leaves the process; each opening is kept (items and
// launch options) for tests and logged under "map" as "openMaps" with the
// items' descriptions and the options. Safe from any thread.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Value.h"
#include "platform/sdk/location/Location.h"

namespace sdk {

struct Placemark {
    LocationCoordinate2D coordinate;
    // The address parts; none for a bare coordinate.
    std::optional<base::Dictionary> addressDictionary;
};

class MapItem {
public:
    // The launch options' keys and values, as the platform spells them.
    static constexpr const char* kLaunchOptionsDirectionsModeKey = "MKLaunchOptionsDirectionsModeKey";
    static constexpr const char* kLaunchOptionsDirectionsModeDriving = "MKLaunchOptionsDirectionsModeDriving";
    static constexpr const char* kLaunchOptionsDirectionsModeWalking = "MKLaunchOptionsDirectionsModeWalking";
    static constexpr const char* kLaunchOptionsShowsTrafficKey = "MKLaunchOptionsShowsTrafficKey";

    static std::shared_ptr<MapItem> mapItemForCurrentLocation();
    static std::shared_ptr<MapItem> create(Placemark placemark);

    bool isCurrentLocation() const { return currentLocation_; }
    // Null for the current location.
    const std::optional<Placemark>& placemark() const { return placemark_; }
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    // "current location", or "lat,lng" with six decimals and the name.
    std::string description() const;

    // Opens the Maps application on the items; true (the application is
    // always there).
    static bool openMapsWithItems(const std::vector<std::shared_ptr<MapItem>>& items,
                                  const base::Dictionary& launchOptions);

    struct Opening {
        std::vector<std::shared_ptr<MapItem>> items;
        base::Dictionary launchOptions;
    };
    static std::vector<Opening> openingsForTesting();
    static void resetForTesting();

private:
    MapItem() = default;

    bool currentLocation_ = false;
    std::optional<Placemark> placemark_;
    std::string name_;
};

}  // namespace sdk
