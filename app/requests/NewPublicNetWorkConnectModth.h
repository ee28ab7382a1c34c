#pragma once

// Blocking POSTs of the user centre, weather, water, transit and traffic
// data classes: JSON and form bodies, the scrambled weather replies and the
// traffic posts that carry the device parameters. A result only on status
// 200; worker threads only; no state.

#include <optional>
#include <string>
#include <string_view>

#include "platform/base/Value.h"

class NewPublicNetWorkConnectModth {
public:
    // No body; JSON Content-Type and Accept.
    std::optional<std::string> sendNewPublicPostRequestWithURL(std::string_view address);
    // The dictionary as JSON; JSON Content-Type and Accept.
    std::optional<std::string> sendNewPublicPostRequestWithURL(std::string_view address, const base::Dictionary& body);
    // As the previous; the reply unscrambled with the weather key and
    // Base64-decoded (nothing when that fails).
    std::optional<std::string> sendNewWeatherPostRequestWithURL(std::string_view address, const base::Dictionary& body);
    // Form text as given; the activity indicator shows during the call.
    std::optional<std::string> sendShuiWuHttpPostRequestWithURL(std::string_view address, std::string_view postString);
    // A copy of the dictionary with "all_api_phone" (device model),
    // "all_api_os" (system version), "all_api_version" (system version as
    // "%f") and "all_api_uid" (the signed-in user's id or "") set over the
    // caller's values, as JSON; the reply text only when it is not empty.
    std::optional<std::string> sendTrafficPublicPostRequestWithURL(std::string_view address,
                                                                   const base::Dictionary& body);
};
