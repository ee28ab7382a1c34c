/*
 * Converts between coordinates and map points with the spherical Mercator formulas, one function
 * being the inverse of the other within the clamped latitudes.
 */
#include "platform/sdk/map/MapProjection.h"

#include <algorithm>
#include <cmath>

namespace sdk {

namespace {
constexpr double kProjectionPi = 3.14159265358979323846;
constexpr double kMaxMercatorLatitude = 85.05112878;
}  // namespace

MapPoint mapPointForCoordinate(LocationCoordinate2D coordinate) {
    // At a pole sinLat would reach ±1 and the logarithm below would not be finite. Latitude 0
    // gives log(1) = 0, so y is half the world size, 134217728.
    const double latitude = std::clamp(coordinate.latitude, -kMaxMercatorLatitude, kMaxMercatorLatitude);
    const double x = (coordinate.longitude + 180.0) / 360.0 * kMapWorldSize;
    const double sinLat = std::sin(latitude * kProjectionPi / 180.0);
    const double y = (0.5 - std::log((1 + sinLat) / (1 - sinLat)) / (4 * kProjectionPi)) * kMapWorldSize;
    return {x, y};
}

LocationCoordinate2D coordinateForMapPoint(MapPoint point) {
    const double longitude = point.x / kMapWorldSize * 360.0 - 180.0;
    // Runs from π at y = 0 to −π at the southern edge; atan(sinh(π)) is about 85.0511°, the clamp
    // limit.
    const double n = kProjectionPi * (1 - 2 * point.y / kMapWorldSize);
    const double latitude = std::atan(std::sinh(n)) * 180.0 / kProjectionPi;
    return {latitude, longitude};
}

LocationCoordinate2D coordinateFromGPS(LocationCoordinate2D gps) { return gps; }

}  // namespace sdk
