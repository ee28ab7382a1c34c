#pragma once

// The map SDK's own-position object (BMKUserLocation-like): the last fix and
// heading of a user-location service, carried by shared pointer so it can
// travel in a notification's user info.

#include <memory>
#include <optional>
#include <string>

#include "platform/base/Object.h"
#include "platform/sdk/location/Location.h"

namespace sdk {

class UserLocation : public base::Object {
public:
    UserLocation() = default;
    UserLocation(std::shared_ptr<Location> location, std::optional<Heading> heading, bool updating)
        : location_(std::move(location)), heading_(heading), updating_(updating) {}

    std::string className() const override { return "UserLocation"; }
    std::string description() const override;

    // Null until the first fix.
    const std::shared_ptr<Location>& location() const { return location_; }
    const std::optional<Heading>& heading() const { return heading_; }
    bool isUpdating() const { return updating_; }
    std::string title() const { return title_; }
    void setTitle(std::string title) { title_ = std::move(title); }

private:
    std::shared_ptr<Location> location_;
    std::optional<Heading> heading_;
    bool updating_ = false;
    std::string title_ = "我的位置";
};

}  // namespace sdk
