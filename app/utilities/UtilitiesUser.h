#pragma once

#include <string>
#include <string_view>

// Whose weather cities and remembered accounts the device keeps: the
// signed-in user's id, or kSignedOutKey when nobody is signed in (no
// personal record, an empty id or the text "(null)").
class UtilitiesUser {
public:
    static constexpr std::string_view kSignedOutKey = "未登录";

    // The store key of the current user.
    static std::string key();
    // Whether the key is a user id: only then do server requests that need
    // a user go out.
    static bool isSignedIn(std::string_view key) { return key != kSignedOutKey; }
};
