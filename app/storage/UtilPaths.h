#pragma once

// Util's paths of the application's files and its single-key access to the
// personal-information file "personalInfoFile.plist" (the signed-in user
// and the user's personal switches such as "isDownLoad" and "fontSize").
// Class-level functions without state.

#include <optional>
#include <string>
#include <string_view>

#include "platform/base/Value.h"

class UtilPaths {
public:
    // The named file in the Documents folder; nothing for an empty name.
    static std::optional<std::string> documentFilePath(std::string_view fileName);
    // A resource of the application bundle by its full file name; nothing
    // when the bundle has none.
    static std::optional<std::string> bundleFilePath(std::string_view fileName);
    // A new path in the temporary folder named "<prefix>-<UUID>".
    static std::string pathForTemporaryFileWithPrefix(std::string_view prefix);

    // The value under the key; nothing when the file is missing, is not a
    // dictionary or lacks the key.
    static std::optional<base::Value> personalInfoValueForKey(std::string_view key);
    // Stores the value under the key (nothing removes it) and rewrites the
    // file atomically with mode 0600. A file that exists but is not a
    // dictionary is left unchanged. Passwords never go into this file in
    // clear: the keys "password" and "payPassWord" are refused.
    static void setPersonalInfoValue(std::optional<base::Value> value, std::string_view key);

    // Keys whose values must never be written to the file in clear.
    static bool isSecretKey(std::string_view key);
};
