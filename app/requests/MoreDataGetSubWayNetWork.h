#pragma once

// Requests of the subway data services and of the vote module's polls: one
// blocking member per request, each composing its body, posting it through
// HttpConnectModath and returning the reply parsed as JSON. Nothing when no
// reply came (status other than 200, failed exchange) or the reply is not
// JSON; no member says why.
//
// Four back ends, each a setting: the train-information web service (form
// posts to "/service/gettraininfo.asmx/<method>"), the content platform, the
// city-data server and the old application host (the polls). Form values are
// percent-encoded one by one, so a typed value cannot add or change fields;
// ids of letters and digits go out unchanged.
//
// Blocking: worker threads only; one object serves one thread at a time.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/requests/HttpConnectModath.h"
#include "platform/base/Value.h"

class MoreDataGetSubWayNetWork {
public:
    MoreDataGetSubWayNetWork();

    // ---- subway stations, exits, buses, shops, timetables, fares ----
    std::optional<base::Value> getStation(std::string_view lineId, std::string_view lat, std::string_view lng,
                                          std::string_view reverOrder);
    std::optional<base::Value> getNewStation(std::string_view lineId, std::string_view lat, std::string_view lng,
                                             std::string_view reverOrder);
    std::optional<base::Value> getExitTimeMessage(std::string_view stationId);
    std::optional<base::Value> getExitMessage(std::string_view stationId);  // getExits
    std::optional<base::Value> getNewExitMessage(std::string_view stationId);
    std::optional<base::Value> getBusStopMessage(std::string_view stationId);
    std::optional<base::Value> getNewBusStopMessage(std::string_view stationId);
    std::optional<base::Value> getShopMessage(std::string_view stationId);
    std::optional<base::Value> getNewShopMessage(std::string_view stationId);
    std::optional<base::Value> getTimeArriveAtStation(std::string_view lineId, std::string_view stationId,
                                                      std::string_view direct);
    std::optional<base::Value> getSubTicketPrice(std::string_view startId, std::string_view endId);

    // ---- the subway banner, train news and the home picture ----
    std::optional<base::Value> getNewsMessage();
    std::optional<base::Value> SelectPhonedisplaysChart();  // train news, gzip JSON
    std::optional<base::Value> getLoadingImage(std::string_view appName);

    // ---- the vote module's polls (old host "/news/main") ----
    std::optional<base::Value> getListVoteid();
    std::optional<base::Value> getVoteid(std::string_view voteId);
    std::optional<base::Value> mobileVote(std::string_view voteId, std::string_view voteItemId);

    const std::shared_ptr<HttpConnectModath>& httpConnectModath() const { return httpConnectModath_; }

private:
    std::optional<base::Value> postForm(const std::string& address, const std::string& form);
    std::optional<base::Value> postJson(const std::string& address, const base::Dictionary& body);
    std::optional<base::Value> postGzipJson(const std::string& address, const base::Dictionary& body);

    std::shared_ptr<HttpConnectModath> httpConnectModath_;
};
