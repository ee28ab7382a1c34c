#pragma once

// Positions as the phone's location service reports them (CLLocation,
// CLLocationCoordinate2D, CLHeading).

#include <string>

#include "platform/base/Date.h"
#include "platform/base/Object.h"

namespace sdk {

// Degrees of latitude and longitude (WGS 84).
struct LocationCoordinate2D {
    double latitude = 0;
    double longitude = 0;

    bool operator==(const LocationCoordinate2D&) const = default;
};

inline LocationCoordinate2D locationCoordinate2DMake(double latitude, double longitude) {
    return {latitude, longitude};
}
// Latitude within ±90 and longitude within ±180 (CLLocationCoordinate2DIsValid).
bool locationCoordinate2DIsValid(LocationCoordinate2D coordinate);

// Accuracy constants in metres (kCLLocationAccuracy…); the two "best" values
// are markers, not distances.
using LocationAccuracy = double;
inline constexpr LocationAccuracy kLocationAccuracyBestForNavigation = -2;
inline constexpr LocationAccuracy kLocationAccuracyBest = -1;
inline constexpr LocationAccuracy kLocationAccuracyNearestTenMeters = 10;
inline constexpr LocationAccuracy kLocationAccuracyHundredMeters = 100;
inline constexpr LocationAccuracy kLocationAccuracyKilometer = 1000;
inline constexpr LocationAccuracy kLocationAccuracyThreeKilometers = 3000;
// kCLDistanceFilterNone: every movement is reported.
inline constexpr double kDistanceFilterNone = -1;

// One fix. A plain value carried by shared pointer, so that it can travel in
// a notification's user info like the platform's object.
class Location : public base::Object {
public:
    Location() = default;
    explicit Location(LocationCoordinate2D coordinate, double horizontalAccuracy = 65, base::Date timestamp = {})
        : coordinate_(coordinate), horizontalAccuracy_(horizontalAccuracy), timestamp_(timestamp) {}

    std::string className() const override { return "CLLocation"; }
    // "<+lat,+lng> +/- acc m", as the platform prints a location.
    std::string description() const override;

    LocationCoordinate2D coordinate() const { return coordinate_; }
    double altitude() const { return altitude_; }
    void setAltitude(double metres) { altitude_ = metres; }
    double horizontalAccuracy() const { return horizontalAccuracy_; }
    double verticalAccuracy() const { return verticalAccuracy_; }
    void setVerticalAccuracy(double metres) { verticalAccuracy_ = metres; }
    // Degrees from north; negative when unknown.
    double course() const { return course_; }
    void setCourse(double degrees) { course_ = degrees; }
    // Metres per second; negative when unknown.
    double speed() const { return speed_; }
    void setSpeed(double metresPerSecond) { speed_ = metresPerSecond; }
    base::Date timestamp() const { return timestamp_; }

    // Great-circle distance in metres over a sphere of the earth's mean
    // radius (distanceFromLocation:).
    double distanceFromLocation(const Location& other) const;

private:
    LocationCoordinate2D coordinate_;
    double altitude_ = 0;
    double horizontalAccuracy_ = 65;
    double verticalAccuracy_ = -1;
    double course_ = -1;
    double speed_ = -1;
    base::Date timestamp_;
};

// Where the device points (CLHeading), in degrees.
struct Heading {
    double magneticHeading = 0;
    double trueHeading = 0;
    double headingAccuracy = 0;

    bool operator==(const Heading&) const = default;
};

}  // namespace sdk
