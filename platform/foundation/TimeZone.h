#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/base/Date.h"

namespace fnd {

// A time zone by its ICU/Olson name ("Asia/Shanghai", "GMT"). A plain value.
// The system zone is Asia/Shanghai unless a test or the application sets
// another one; every calendar and formatter without an explicit zone uses it.
class TimeZone {
public:
    // A zone by name; nothing when ICU does not know the name.
    static std::optional<TimeZone> timeZoneWithName(std::string_view name);
    // A zone by abbreviation ("GMT", "UTC", "CST", "HKT"...), from the small
    // table the platform offers; nothing for an unknown abbreviation, so the
    // caller can fall back to a default zone.
    static std::optional<TimeZone> timeZoneWithAbbreviation(std::string_view abbreviation);
    static TimeZone GMT();

    // The zone of the device. Settable so that tests fix it.
    static TimeZone systemTimeZone();
    static TimeZone localTimeZone() { return systemTimeZone(); }
    static void setSystemTimeZone(const TimeZone& zone);
    static constexpr std::string_view kDefaultSystemZoneName = "Asia/Shanghai";

    const std::string& name() const { return name_; }
    // Offset from GMT at that moment, daylight saving included.
    int secondsFromGMT(base::Date date) const;
    // Offset at the current date (rt::now(), so tests' virtual clock counts).
    int secondsFromGMT() const;

    bool operator==(const TimeZone&) const = default;

private:
    explicit TimeZone(std::string name) : name_(std::move(name)) {}
    std::string name_;
};

}  // namespace fnd
