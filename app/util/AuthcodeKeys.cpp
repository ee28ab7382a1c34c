/*
 * Reads each key from the user defaults on every call, so a newly stored key takes effect at the
 * next call, and uses the built-in default otherwise.
 */
#include "app/util/AuthcodeKeys.h"

#include "platform/foundation/UserDefaults.h"

namespace {

// The values shared with the servers (the local backend plays them).
constexpr std::string_view kDefaultWebLoginKey = "Qm3Xt8Rv2Lp7Ws4Kb9Nh6Jd1Fg5Zc0Ya8Ue3Io7Py2Tr6Eq4Wn9Mk1Hs5Bx0Vl3Gd7W";
constexpr std::string_view kDefaultCashierTokenKey = "Lm7Pq2Wx9Zr4Tk8Nb3Vc6Hy1Jd5Gf0Ks7Ua2Ie9Ro4Mw8Xn3Bt6Cp1Ql5Dz0Ev7S";

std::string setting(std::string_view name, std::string_view fallback) {
    auto value = fnd::UserDefaults::standardUserDefaults()->stringForKey(name);
    // A stored empty string counts as unset, so a blank setting never yields an empty key.
    return value && !value->empty() ? *value : std::string(fallback);
}

}  // namespace

std::string AuthcodeKeys::webLoginKey() {
    return setting(kWebLoginKeySetting, kDefaultWebLoginKey);
}

std::string AuthcodeKeys::cashierTokenKey() {
    return setting(kCashierTokenKeySetting, kDefaultCashierTokenKey);
}

// Uses the same constants as the getters' fallback, so registering these does not change what they
// return.
base::Dictionary AuthcodeKeys::registrationDefaults() {
    base::Dictionary defaults;
    defaults.set(std::string(kWebLoginKeySetting), std::string(kDefaultWebLoginKey));
    defaults.set(std::string(kCashierTokenKeySetting), std::string(kDefaultCashierTokenKey));
    return defaults;
}
