/*
 * Checks coordinates, prints a fix and measures the distance between two fixes on a sphere.
 */
#include "platform/sdk/location/Location.h"

#include <cmath>

#include "platform/base/Format.h"

namespace sdk {

namespace {
constexpr double kEarthMeanRadius = 6371009.0;
constexpr double kPi = 3.14159265358979323846;

double radians(double degrees) { return degrees * kPi / 180.0; }
}  // namespace

bool locationCoordinate2DIsValid(LocationCoordinate2D c) {
    // Both limits are inclusive, so a pole or the 180 degree meridian is valid.
    return std::isfinite(c.latitude) && std::isfinite(c.longitude) && std::fabs(c.latitude) <= 90.0 &&
           std::fabs(c.longitude) <= 180.0;
}

std::string Location::description() const {
    return base::format("<%+.8f,%+.8f> +/- %.2fm", coordinate_.latitude, coordinate_.longitude, horizontalAccuracy_);
}

double Location::distanceFromLocation(const Location& other) const {
    // Haversine: stable for the short distances the screens compare.
    const double lat1 = radians(coordinate_.latitude);
    const double lat2 = radians(other.coordinate_.latitude);
    const double dLat = lat2 - lat1;
    // Needs no wrapping: 179 to -179 gives -358, but the squared sine of half of that equals the
    // one for 1 degree, so the short way round is measured.
    const double dLng = radians(other.coordinate_.longitude - coordinate_.longitude);
    const double h = std::sin(dLat / 2) * std::sin(dLat / 2) +
                     std::cos(lat1) * std::cos(lat2) * std::sin(dLng / 2) * std::sin(dLng / 2);
    // Rounding can push h just above 1 for opposite points, where asin would give NaN.
    return 2 * kEarthMeanRadius * std::asin(std::min(1.0, std::sqrt(h)));
}

}  // namespace sdk
