#pragma once

// Time texts of the application database, from rt::now().

#include <cstdint>
#include <ctime>
#include <string>

#include "platform/runloop/Clock.h"

namespace storage_internal {

inline std::int64_t nowSeconds() {
    return static_cast<std::int64_t>(rt::now().timeIntervalSince1970());
}

// The text SQLite's datetime() gives: "YYYY-MM-DD HH:MM:SS" in UTC.
inline std::string stampOf(std::int64_t secondsSince1970) {
    std::time_t t = static_cast<std::time_t>(secondsSince1970);
    std::tm parts{};
    gmtime_r(&t, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &parts);
    return text;
}

inline std::string nowStamp() { return stampOf(nowSeconds()); }

}  // namespace storage_internal
