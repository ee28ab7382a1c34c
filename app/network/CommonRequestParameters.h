#pragma once

#include <string>

#include "platform/base/Value.h"

// The parameters the host wrappers add to requests for the application's
// servers: "version", "platform", "all_api_phone", "all_api_os",
// "all_api_version", "all_api_uid" (all texts). The device model and system
// version are read from the current device (ui::Device).
class CommonRequestParameters {
public:
    // The six, in order, with the values of this moment (the user id is read
    // from the personal-information file now).
    static base::Dictionary values();
    // A copy of `parameters` with each of the six added when absent.
    static base::Dictionary addedWhenAbsent(const base::Dictionary* parameters);
    // A copy of `parameters` with "version" and "platform" always set.
    static base::Dictionary withVersionAndPlatform(const base::Dictionary* parameters);

    // The bundle's short version ("CFBundleShortVersionString").
    static std::string applicationVersion();
    // The system version read as a 32-bit float, printed with "%f" ("8.1" →
    // "8.100000").
    static std::string systemVersionAsFloat();
    // The signed-in user's id, or "" when nobody is signed in.
    static std::string userIdOrEmpty();
};
