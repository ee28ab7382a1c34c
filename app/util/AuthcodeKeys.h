#pragma once

// The keys of the authcode encoding (AuthBase64.h), kept as settings rather
// than in the code of the features that use them: each is read from the
// user defaults under its setting name and falls back to the value shared
// with the servers of the maker's platform. The application registers
// registrationDefaults() at start; a deployment (or a test) stores another
// key under the setting name to replace it. Keys are secrets shared with the
// servers: never log them.

#include <string>
#include <string_view>

#include "platform/base/Value.h"

class AuthcodeKeys {
public:
    // The user-defaults names of the keys.
    static constexpr std::string_view kWebLoginKeySetting = "QVAuthcodeWebLoginKey";
    static constexpr std::string_view kCashierTokenKeySetting = "QVAuthcodeCashierTokenKey";

    // The 67-character key of the web modules' single-sign-on query.
    static std::string webLoginKey();
    // The 64-character key of the cashier's order token, purchase request
    // and purchase reply.
    static std::string cashierTokenKey();

    // Both settings with their default values, for UserDefaults::registerDefaults.
    static base::Dictionary registrationDefaults();
};
