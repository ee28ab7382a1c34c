#pragma once

#include <filesystem>

#include "backend/ServiceTime.h"

namespace backend {

class Server;

// The live channel lists, whose rows name the programme on air now:
//   GET host.new /Json?method=livePay&type=1   television
//   GET host.new /Json?method=livePay&type=2   radio
// The channels are the reply files' (Json@method=livePay@type=N.json under
// `dataDir`'s host.new/GET); each row's "livename", "startTime" and
// "endTime" ("HH:MM") are what the channel's programme guide
// (ProgrammeGuide) has on air at the clock's time in the service city, so
// the list and the channel's page agree.
class LiveListings {
public:
    // False (nothing registered) when a list file is missing or not JSON.
    static bool install(Server& server, const std::filesystem::path& dataDir, ServiceClock clock = {});
};

}  // namespace backend
