#pragma once

#include <optional>
#include <string>

#include "platform/base/Object.h"
#include "platform/ui/geometry/Geometry.h"

// A place of the transit and parking searches: a search result, the
// device's own position or a stored history entry. x is the latitude and
// y the longitude. Writers fill the name, the address and the position;
// the kind, the area code and the place id are part of the record for
// whoever has them.
class POI : public base::Object {
public:
    // The district of a place whose area code names none.
    static constexpr const char* kUnknownDistrict = "中国";

    std::optional<std::string> name;
    std::optional<std::string> address;
    std::optional<std::string> type;
    // The area code; its first four characters name the district.
    std::optional<std::string> code;
    double x = 0;
    double y = 0;
    std::optional<std::string> pid;
    int poiType = 0;

    std::string className() const override { return "POI"; }
    // "name:<name>,position:{<x>, <y>}".
    std::string description() const override;

    // x and y as one point, latitude first.
    ui::Point position() const { return {x, y}; }
    // The district the "cityCode" resource gives for the code's first four
    // characters (the whole code when it is shorter); kUnknownDistrict for
    // no code or an unknown one. The resource is read once per process.
    std::string district() const;
};
