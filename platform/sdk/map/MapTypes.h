#pragma once

// Regions of the map (MKCoordinateSpan, MKCoordinateRegion and the map SDK's
// equivalents), in degrees.

#include "platform/sdk/location/Location.h"

namespace sdk {

struct CoordinateSpan {
    double latitudeDelta = 0;
    double longitudeDelta = 0;

    bool operator==(const CoordinateSpan&) const = default;
};

struct CoordinateRegion {
    LocationCoordinate2D center;
    CoordinateSpan span;

    bool operator==(const CoordinateRegion&) const = default;
};

inline CoordinateSpan coordinateSpanMake(double latitudeDelta, double longitudeDelta) {
    return {latitudeDelta, longitudeDelta};
}
inline CoordinateRegion coordinateRegionMake(LocationCoordinate2D center, CoordinateSpan span) {
    return {center, span};
}

}  // namespace sdk
