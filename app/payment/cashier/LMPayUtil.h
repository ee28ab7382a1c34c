#pragma once

#include <optional>
#include <string>
#include <string_view>

// The application's own URL schemes for the payment clients' returns, read
// from the main bundle's URL types ("CFBundleURLTypes" of Info.plist).
class LMPayUtil {
public:
    // The first scheme of the first URL type whose "CFBundleURLName" equals
    // `name` without regard to case; nothing when none does.
    static std::optional<std::string> readURLSchemePlist(std::string_view name);
};
