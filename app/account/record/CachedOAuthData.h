#pragma once

// The social clients' cached authorisation ("authData"): one object, kept
// as a secret in the keychain stand-in (service and account "authData"),
// never in the user defaults. A copy an older version left in the user
// defaults under the same key is dropped whenever the item is removed.
// Signing out removes it (InforResource::logOut).

#include <optional>
#include <string_view>

#include "platform/base/Value.h"

class CachedOAuthData {
public:
    static constexpr std::string_view kKey = "authData";

    // Replaces the cached object; false when it could not be archived or
    // the keychain refused it.
    static bool store(const base::Value& data);
    // The cached object; nothing when none is kept or it cannot be read.
    static std::optional<base::Value> cached();
    // Removes the cached object from the keychain and any older copy from
    // the user defaults; false when either is still kept (the keychain or
    // the defaults file could not be rewritten, as on a full disk).
    static bool remove();
};
