#pragma once

#include <optional>
#include <string>

#include "platform/base/Value.h"

// What a finished sign-in leaves on this device, and the push binding that
// follows it.
class SignInRecord {
public:
    enum class Kind { Password, Social };

    // Writes the user record from the reply's "data" ("uid", "uname",
    // "avatar", "sessionid", each only when present; numbers as their
    // text): "username" is the account text ("000" after a social sign-in),
    // "userType" is `userType`. A password sign-in keeps the MD5 hex of the
    // password in the keychain stand-in; a social one stores no password and
    // drops any digest left from before. False when the file could not be
    // written.
    static bool write(const base::Dictionary& data, Kind kind, const std::string& userType,
                      const std::string& accountText, const std::string& passwordText);

    // Writes a new registration into the record key by key, keeping the
    // other keys: "userId" ("uid"), "nickname" ("uname"), "username" (the
    // account), the MD5 hex of the password (in the keychain stand-in, never
    // in the file), "userType" "0", "headerImage" "" and "sessionid"; a
    // reply value that is missing removes its key.
    static void writeRegistration(const base::Dictionary& data, const std::string& accountText,
                                  const std::string& passwordText);

    // The push binding of the signed-in user `uid`: "user_id" and
    // "channel_id" (the push service's ids), "device", "norvekt_version",
    // "platform" "1", "os" and "uid", in that order, each only when known.
    // Without a push user id the member list ends at its first member, so
    // the body is an empty object (still sent).
    static std::optional<base::Dictionary> pushBindingBody(const std::string& pushUserId,
                                                           const std::string& pushChannelId, const std::string& uid);
};
