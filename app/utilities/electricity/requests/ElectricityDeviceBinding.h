#pragma once

// Binds an electricity account number to this device on the power-grid
// information server: a blocking GET of "?method=BingElecToDevice" with the
// device identifier as "user_id" and the number as "elec_id". Each value is
// escaped on its own, so a typed number holding "&" or "=" stays one value.
// The reply is dropped and failures are ignored.

#include <string>
#include <string_view>

class ElectricityDeviceBinding {
public:
    static std::string address(std::string_view deviceId, std::string_view accountNumber);
    // Blocks the calling worker thread for the exchange.
    static void bind(std::string_view deviceId, std::string_view accountNumber);
};
