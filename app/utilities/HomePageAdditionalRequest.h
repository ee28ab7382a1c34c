#pragma once

// The two background requests the home page starts when its view first
// loads: the refresh of the local table of all weather cities (which the
// weather city search reads) and the saving of the user centre's delivery
// areas to "ShouHuoCity.plist". Neither shows anything nor reports a
// failure; a failed refresh is tried again at the next start.

#include <memory>
#include <optional>
#include <string_view>

#include "platform/base/Value.h"

class HomePageAdditionalRequest {
public:
    static constexpr std::string_view kUpdateTimeKey = "WeatherUpdateCity";
    static constexpr std::string_view kAreasFileName = "ShouHuoCity.plist";

    // The shared instance, made on first use and kept for the whole run.
    static const std::shared_ptr<HomePageAdditionalRequest>& getInstance();

    // Runs reloadAllCityData on a detached thread and returns at once.
    void sendWeatherAllCityStorage();
    // Blocks: asks the weather service for all cities and, when the list's
    // "updatetime" differs from the stored one, replaces the table in one
    // transaction and stores the new time only after it was committed.
    void reloadAllCityData();
    // Asks the request engine for the delivery areas and returns at once;
    // the reply is handled on the main thread (saveShouHuoCityReply).
    void reloadAllShouHuoCityData();

    // Reading the replies (separate so that the rules are testable without a
    // server). Both keep the old state on anything but an accepted reply.
    void storeAllCityReply(const std::optional<base::Value>& reply);
    void saveShouHuoCityReply(const base::Value* reply);
};
