/*
 * Turns each subway, banner and poll request into a blocking post and returns the parsed reply. A
 * member joins its path to a host with one of the address helpers, which read the setting at that
 * moment, then gives address and body to postForm, postJson or postGzipJson. Those three share one
 * connection object and one parser, and differ only in how the body travels. Several station
 * queries exist twice, as a form post to the train web service and as a dictionary post to another
 * host under other keys.
 */
#include "app/requests/MoreDataGetSubWayNetWork.h"

#include "app/network/ServerSettings.h"
#include "app/requests/MoreDataGetNetWork.h"
#include "app/requests/SynchronousPost.h"
#include "platform/base/Format.h"

namespace {

// The polls send the density as "0".
constexpr std::string_view kPollDensity = "0";

// The method name becomes the last path segment as it stands, with no encoding: "getStation" gives
// "<host>/service/gettraininfo.asmx/getStation". Pass only fixed names here, not input.
std::string trainInfoMethod(std::string_view method) {
    return base::format("%@/service/gettraininfo.asmx/%@",
                        ServerSettings::value(ServerSettings::kTrainInfoWebServiceHost), method);
}
// Nothing is put between host and path, so the path has to bring its own leading slash. The same
// holds for the two helpers below.
std::string contentPath(std::string_view path) {
    return ServerSettings::value(ServerSettings::kContentPlatformHost) + std::string(path);
}
std::string cityDataPath(std::string_view path) {
    return ServerSettings::value(ServerSettings::kCityDataHost) + std::string(path);
}
// The vote module's prefix is added here, so "/PollNewsList" becomes "<old
// host>/news/main/PollNewsList" and callers leave "/news/main" out.
std::string pollPath(std::string_view path) {
    return ServerSettings::value(ServerSettings::kOldHost) + "/news/main" + std::string(path);
}

}  // namespace

MoreDataGetSubWayNetWork::MoreDataGetSubWayNetWork() : httpConnectModath_(std::make_shared<HttpConnectModath>()) {}

// Sends the form text as given, so it must already be encoded, normally by
// SynchronousPost::formFields. A failed exchange and a reply that is not JSON both end as an empty
// optional.
std::optional<base::Value> MoreDataGetSubWayNetWork::postForm(const std::string& address, const std::string& form) {
    return SynchronousPost::parsedJson(httpConnectModath_->sendHttpPostRequestWithURLSubWay(address, form));
}

// Takes the fields as a dictionary, so callers pass raw values and must not percent-encode them
// first.
std::optional<base::Value> MoreDataGetSubWayNetWork::postJson(const std::string& address,
                                                              const base::Dictionary& body) {
    return SynchronousPost::parsedJson(httpConnectModath_->sendHttpPostRequestWithViolation(address, body));
}

// Although the connection's method is called sendPostImage, what it gets here is an ordinary
// dictionary of fields, not picture data.
std::optional<base::Value> MoreDataGetSubWayNetWork::postGzipJson(const std::string& address,
                                                                  const base::Dictionary& body) {
    return SynchronousPost::parsedJson(httpConnectModath_->sendPostImage(address, body));
}

std::optional<base::Value> MoreDataGetSubWayNetWork::getStation(std::string_view lineId, std::string_view lat,
                                                                std::string_view lng, std::string_view reverOrder) {
    return postForm(trainInfoMethod("getStation"),
                    SynchronousPost::formFields(
                        {{"F_LineID", lineId}, {"F_lat", lat}, {"F_lng", lng}, {"ReverOrder", reverOrder}}));
}

// Asks with the same four values as getStation, but on the city-data host and under other keys:
// "ReverOrder" becomes "order". The coordinates stay strings, so their digits go out exactly as
// the caller wrote them.
std::optional<base::Value> MoreDataGetSubWayNetWork::getNewStation(std::string_view lineId, std::string_view lat,
                                                                   std::string_view lng, std::string_view reverOrder) {
    return postJson(cityDataPath("/subway/station/getstation"),
                    {{"line_id", std::string(lineId)},
                     {"lat", std::string(lat)},
                     {"lng", std::string(lng)},
                     {"order", std::string(reverOrder)}});
}

// The web service's station queries all send the id as "F_StationID"; only the method name in the
// address tells them apart.
std::optional<base::Value> MoreDataGetSubWayNetWork::getExitTimeMessage(std::string_view stationId) {
    return postForm(trainInfoMethod("getExitTimeMessage"), SynchronousPost::formFields({{"F_StationID", stationId}}));
}

std::optional<base::Value> MoreDataGetSubWayNetWork::getExitMessage(std::string_view stationId) {
    return postForm(trainInfoMethod("getExits"), SynchronousPost::formFields({{"F_StationID", stationId}}));
}

// The dictionary counterparts name the id "station_id" and go to the content platform, so key and
// host have to change together when a query moves from one service to the other.
std::optional<base::Value> MoreDataGetSubWayNetWork::getNewExitMessage(std::string_view stationId) {
    return postJson(contentPath("/subway/station/getexit"), {{"station_id", std::string(stationId)}});
}

std::optional<base::Value> MoreDataGetSubWayNetWork::getBusStopMessage(std::string_view stationId) {
    return postForm(trainInfoMethod("getBusStopMessage"), SynchronousPost::formFields({{"F_StationID", stationId}}));
}

std::optional<base::Value> MoreDataGetSubWayNetWork::getNewBusStopMessage(std::string_view stationId) {
    return postJson(contentPath("/subway/station/getbus"), {{"station_id", std::string(stationId)}});
}

std::optional<base::Value> MoreDataGetSubWayNetWork::getShopMessage(std::string_view stationId) {
    return postForm(trainInfoMethod("getShopMessage"), SynchronousPost::formFields({{"F_StationID", stationId}}));
}

std::optional<base::Value> MoreDataGetSubWayNetWork::getNewShopMessage(std::string_view stationId) {
    return postJson(contentPath("/subway/station/getlifeinfo"), {{"station_id", std::string(stationId)}});
}

std::optional<base::Value> MoreDataGetSubWayNetWork::getTimeArriveAtStation(std::string_view lineId,
                                                                            std::string_view stationId,
                                                                            std::string_view direct) {
    // The path ends in "?" with no query after it, as the service expects.
    return postJson(contentPath("/subway/timecard/index?"), {{"line_id", std::string(lineId)},
                                                             {"station_id", std::string(stationId)},
                                                             {"direct", std::string(direct)}});
}

// The order of the arguments matters: the first goes out as "start_id", the second as "end_id",
// and both are plain text, so a swap compiles unnoticed.
std::optional<base::Value> MoreDataGetSubWayNetWork::getSubTicketPrice(std::string_view startId,
                                                                       std::string_view endId) {
    return postJson(contentPath("/subway/price/index?"),
                    {{"start_id", std::string(startId)}, {"end_id", std::string(endId)}});
}

// There are no fields to send, but the request is still a post, with an empty form.
std::optional<base::Value> MoreDataGetSubWayNetWork::getNewsMessage() {
    return postForm(cityDataPath("/main/banner/subway"), "");
}

// Posts an empty dictionary; the address alone says what is wanted, and it asks for train news
// rather than a chart.
std::optional<base::Value> MoreDataGetSubWayNetWork::SelectPhonedisplaysChart() {
    return postGzipJson(contentPath("/api/statistic/home/getTrainNews"), {});
}

std::optional<base::Value> MoreDataGetSubWayNetWork::getLoadingImage(std::string_view appName) {
    return postGzipJson(contentPath("/api/statistic/home/getIndexImg"), {{"appName", std::string(appName)}});
}

// Uses the same address as getVoteid; leaving out "voteid" is what makes this the request for the
// list.
std::optional<base::Value> MoreDataGetSubWayNetWork::getListVoteid() {
    const std::string device = MoreDataGetNetWork::installIdentifier();
    return postForm(pollPath("/PollNewsList"),
                    SynchronousPost::formFields({{"deviceid", device}, {"density", kPollDensity}}));
}

std::optional<base::Value> MoreDataGetSubWayNetWork::getVoteid(std::string_view voteId) {
    const std::string device = MoreDataGetNetWork::installIdentifier();
    return postForm(pollPath("/PollNewsList"), SynchronousPost::formFields(
                                                   {{"deviceid", device}, {"density", kPollDensity}, {"voteid", voteId}}));
}

// Sends the same install identifier as the poll queries, but no density. Both ids are plain text,
// so the compiler does not catch them being passed in the wrong order.
std::optional<base::Value> MoreDataGetSubWayNetWork::mobileVote(std::string_view voteId, std::string_view voteItemId) {
    const std::string device = MoreDataGetNetWork::installIdentifier();
    return postForm(pollPath("/vote/mobileVote"),
                    SynchronousPost::formFields({{"voteid", voteId}, {"voteitemid", voteItemId}, {"deviceid", device}}));
}
