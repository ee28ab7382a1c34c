#pragma once

// Requests of the power service (metro lines, stations, exits, bus stops,
// shops, outlets, power-cut notices and areas) and of the vote module: form
// posts through HttpConnectModath::sendHttpPostRequestWithURL whose replies
// are parsed as JSON. Every form value is percent-encoded on its own, so
// typed text cannot add or change fields. Blocking: worker threads only; one
// object serves one thread at a time. Nothing when no reply came (status
// other than 200, failed exchange) or the reply is not JSON.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/requests/HttpConnectModath.h"
#include "platform/base/Value.h"

class MoreDataGetNetWork {
public:
    MoreDataGetNetWork();

    // ---- the power service (new API host "/dianli/main/wangDian/<method>") ----
    std::optional<base::Value> SelectPhonedisplaysChart(std::string_view city);  // getMetroLine
    std::optional<base::Value> getStation(std::string_view lineId, std::string_view lat, std::string_view lng,
                                          std::string_view reverOrder);
    std::optional<base::Value> getExitTimeMessage(std::string_view stationId);
    std::optional<base::Value> getExitMessage(std::string_view stationId);  // getExits
    std::optional<base::Value> getBusStopMessage(std::string_view stationId);
    std::optional<base::Value> getShopMessage(std::string_view stationId);
    // Outlets near a point: the reply's "data". The query goes both in the
    // address and as the body, leading "?" included.
    std::optional<base::Value> getPowerPoint(std::string_view latitude, std::string_view longitude,
                                             std::string_view platform);
    std::optional<base::Value> getPowerPoint(std::string_view latitude, std::string_view longitude,
                                             std::string_view distance, std::string_view platform);
    std::optional<base::Value> getPowerFailMessage(std::string_view areaId, std::string_view startNum,
                                                   std::string_view endNum);
    std::optional<base::Value> getArea(std::string_view city);

    // ---- the vote service (old API host "/news/main/<method>") ----
    std::optional<base::Value> getListVoteid();
    std::optional<base::Value> getVoteid(std::string_view voteId);
    std::optional<base::Value> mobileVote(std::string_view voteId, std::string_view voteItemId);

    // The install identifier the votes send as "deviceid": the name of the
    // folder that holds the application bundle.
    static std::string installIdentifier();

    const std::shared_ptr<HttpConnectModath>& httpConnectModath() const { return httpConnectModath_; }

private:
    std::optional<base::Value> post(const std::string& address, const std::string& form);

    std::shared_ptr<HttpConnectModath> httpConnectModath_;
};
