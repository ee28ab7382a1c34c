#pragma once

// The map SDK's fixed projection and coordinate conversion.
//
// Map points: a spherical-Mercator plane of kMapWorldSize units on each
// side, x growing east from longitude −180, y growing south from the
// projection's northern edge. The numbers never change between releases,
// so points that were saved (a transit plan keeps its step lines as map
// points) still land on the same coordinates when read back.
//
// GPS conversion: the map draws in the same datum as the device reports
// (WGS 84), so converting a GPS position gives the position unchanged. The
// call exists because owners must not assume that; a datum shift would
// live here alone.

#include "platform/sdk/location/Location.h"

namespace sdk {

inline constexpr double kMapWorldSize = 268435456.0;  // 2^28

struct MapPoint {
    double x = 0;
    double y = 0;

    bool operator==(const MapPoint&) const = default;
};

// Latitudes beyond ±85.05112878° (where the square plane ends) are clamped.
MapPoint mapPointForCoordinate(LocationCoordinate2D coordinate);
LocationCoordinate2D coordinateForMapPoint(MapPoint point);

// A device (GPS) position in the map's coordinates: the same position.
LocationCoordinate2D coordinateFromGPS(LocationCoordinate2D gps);

}  // namespace sdk
