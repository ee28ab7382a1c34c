#pragma once

// Blocking JSON POSTs of the tip-off, statistics and game-centre screens to
// the address given. A result only on status 200; worker threads only; no
// state.

#include <optional>
#include <string>
#include <string_view>

#include "platform/base/Value.h"

class DiscloseConnectModth {
public:
    // JSON; JSON Content-Type and Accept.
    std::optional<std::string> sendDiscloseHttpPostRequestWithURL(std::string_view address,
                                                                  const base::Dictionary& body);
    // JSON; Content-Type "text/plain", Accept JSON.
    std::optional<std::string> sendDiscloseInforPostRequestWithURL(std::string_view address,
                                                                   const base::Dictionary& body);
    // JSON with a form Content-Type and the header "User_Agent: iphone"
    // (spelt with an underscore, as the statistics server reads it).
    std::optional<std::string> DiscloseStatisticsPostRequestWithURL(std::string_view address,
                                                                    const base::Dictionary& body);
    // JSON as Base64, scrambled with the weather and game-centre key,
    // gzip-compressed; "text/html", Accept JSON. The reply as it comes.
    std::optional<std::string> GameCentrePostRequestWithURL(std::string_view address, const base::Dictionary& body);
};
