/*
 * Finds time zones by name or abbreviation, holds the process-wide system zone and computes
 * offsets from GMT through ICU. A zone is no more than its name, and each offset request opens a
 * calendar for that name and closes it again. The system zone is copied in and out under a mutex,
 * so zones already handed out do not change when another one is set.
 */
#include "platform/foundation/TimeZone.h"

#include <array>
#include <mutex>
#include <utility>

#include <unicode/ucal.h>

#include "platform/foundation/internal/Icu.h"
#include "platform/runloop/Clock.h"

namespace fnd {
namespace {

struct SystemZone {
    std::mutex mutex;
    std::string name{TimeZone::kDefaultSystemZoneName};
};

// Built on first use, which C++ makes thread-safe, so other static initialisers may ask for the
// system zone too.
SystemZone& systemZone() {
    static SystemZone zone;
    return zone;
}

// The abbreviations the platform's table maps, as the platform maps them
// ("CST" is US Central there, not China).
constexpr std::array<std::pair<std::string_view, std::string_view>, 20> kAbbreviations{{
    {"GMT", "GMT"},
    {"UTC", "UTC"},
    {"BST", "Europe/London"},
    {"CET", "Europe/Paris"},
    {"CEST", "Europe/Paris"},
    {"EET", "Europe/Istanbul"},
    {"MSK", "Europe/Moscow"},
    {"IST", "Asia/Calcutta"},
    {"ICT", "Asia/Bangkok"},
    {"HKT", "Asia/Hong_Kong"},
    {"SGT", "Asia/Singapore"},
    {"JST", "Asia/Tokyo"},
    {"KST", "Asia/Seoul"},
    {"EST", "America/New_York"},
    {"EDT", "America/New_York"},
    {"CST", "America/Chicago"},
    {"CDT", "America/Chicago"},
    {"MST", "America/Denver"},
    {"PST", "America/Los_Angeles"},
    {"PDT", "America/Los_Angeles"},
}};

}  // namespace

std::optional<TimeZone> TimeZone::timeZoneWithName(std::string_view name) {
    if (name.empty()) {
        return std::nullopt;
    }
    std::u16string id = icu::toUtf16(name);
    std::u16string canonical(128, u'\0');
    UBool isSystem = false;
    UErrorCode status = U_ZERO_ERROR;
    // The call serves as a check that ICU accepts the name; the canonical form is not used.
    // isSystem is not consulted, so custom ids such as "GMT+08:00" pass as well.
    ucal_getCanonicalTimeZoneID(id.data(), static_cast<int32_t>(id.size()), canonical.data(),
                                static_cast<int32_t>(canonical.size()), &isSystem, &status);
    if (U_FAILURE(status)) {
        return std::nullopt;
    }
    // The name is kept as given. Two aliases of one zone, such as "Asia/Calcutta" and
    // "Asia/Kolkata", therefore compare as different.
    return TimeZone(std::string(name));
}

std::optional<TimeZone> TimeZone::timeZoneWithAbbreviation(std::string_view abbreviation) {
    for (const auto& [abbr, zone] : kAbbreviations) {
        // The comparison is exact: "CST" is found, "cst" is not.
        if (abbr == abbreviation) {
            return TimeZone(std::string(zone));
        }
    }
    return std::nullopt;
}

TimeZone TimeZone::GMT() { return TimeZone("GMT"); }

TimeZone TimeZone::systemTimeZone() {
    auto& zone = systemZone();
    std::lock_guard lock(zone.mutex);
    return TimeZone(zone.name);
}

void TimeZone::setSystemTimeZone(const TimeZone& timeZone) {
    auto& zone = systemZone();
    std::lock_guard lock(zone.mutex);
    zone.name = timeZone.name();
}

// ICU gives both offsets in milliseconds. For New York in July they are -18000000 and 3600000,
// together -14400000, so the result is -14400 seconds. A failure gives 0, which a caller can't
// tell from GMT.
int TimeZone::secondsFromGMT(base::Date date) const {
    std::u16string id = icu::toUtf16(name_);
    UErrorCode status = U_ZERO_ERROR;
    UCalendar* calendar = ucal_open(id.data(), static_cast<int32_t>(id.size()), "en_US", UCAL_GREGORIAN, &status);
    if (U_FAILURE(status)) {
        return 0;
    }
    ucal_setMillis(calendar, icu::toUDate(date.timeIntervalSince1970()), &status);
    int32_t offset = ucal_get(calendar, UCAL_ZONE_OFFSET, &status) + ucal_get(calendar, UCAL_DST_OFFSET, &status);
    // Closed before status is examined, so the calendar is released on the failure path too.
    ucal_close(calendar);
    return U_FAILURE(status) ? 0 : offset / 1000;
}

int TimeZone::secondsFromGMT() const { return secondsFromGMT(rt::now()); }

}  // namespace fnd
