#pragma once

#include <compare>

namespace base {

// Seconds, as the platform counts intervals.
using TimeInterval = double;

// A point in time: seconds since the platform's reference date,
// 2001-01-01 00:00:00 UTC. A plain value; what "now" is comes from the
// run loop layer's clock (rt::Clock::now()), so tests can move it.
class Date {
public:
    // Seconds between 1970-01-01 and 2001-01-01.
    static constexpr TimeInterval kReferenceSince1970 = 978307200.0;

    constexpr Date() = default;
    constexpr explicit Date(TimeInterval sinceReferenceDate) : seconds_(sinceReferenceDate) {}

    static constexpr Date fromTimeIntervalSince1970(TimeInterval t) { return Date(t - kReferenceSince1970); }
    // Far future and far past, as the platform's distantFuture / distantPast.
    static constexpr Date distantFuture() { return Date(63113904000.0); }
    static constexpr Date distantPast() { return Date(-63114076800.0); }

    constexpr TimeInterval timeIntervalSinceReferenceDate() const { return seconds_; }
    constexpr TimeInterval timeIntervalSince1970() const { return seconds_ + kReferenceSince1970; }
    constexpr TimeInterval timeIntervalSinceDate(Date other) const { return seconds_ - other.seconds_; }
    constexpr Date dateByAddingTimeInterval(TimeInterval t) const { return Date(seconds_ + t); }

    constexpr Date operator+(TimeInterval t) const { return Date(seconds_ + t); }
    constexpr Date operator-(TimeInterval t) const { return Date(seconds_ - t); }
    constexpr TimeInterval operator-(Date other) const { return seconds_ - other.seconds_; }
    constexpr auto operator<=>(const Date&) const = default;

private:
    TimeInterval seconds_ = 0;
};

}  // namespace base
