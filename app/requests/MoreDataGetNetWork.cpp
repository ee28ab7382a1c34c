/*
 * Turns arguments into form text, posts it to the metro, power or vote addresses and returns the
 * reply parsed as JSON. Each query goes through post(), which uses one shared HttpConnectModath,
 * so each blocks its thread and shows the activity indicator. The getPowerPoint overloads also
 * unwrap the reply's "data" entry through dataOf, while the others return the whole reply. Vote
 * queries add an identifier taken from the bundle's path.
 */
#include "app/requests/MoreDataGetNetWork.h"

#include <vector>

#include "app/network/ServerSettings.h"
#include "app/requests/SynchronousPost.h"
#include "platform/base/Format.h"
#include "platform/foundation/Bundle.h"

namespace {

// The vote calls send the density as "0".
constexpr std::string_view kDensity = "0";

// Power and metro calls go to the kNewHost setting, vote calls to kOldHost, so changing one
// setting leaves the other group alone.
std::string powerBase() { return ServerSettings::value(ServerSettings::kNewHost) + "/dianli/main/wangDian"; }
std::string voteBase() { return ServerSettings::value(ServerSettings::kOldHost) + "/news/main"; }

std::string powerMethod(std::string_view method) { return base::format("%@/%@", powerBase(), method); }
std::string voteMethod(std::string_view method) { return base::format("%@/%@", voteBase(), method); }

// {"data": [1]} gives [1]; a reply that is an array, or a dictionary without "data", gives
// nothing. The entry is copied out because the reply it belongs to ends with this function.
std::optional<base::Value> dataOf(std::optional<base::Value> reply) {
    if (!reply) return std::nullopt;
    const base::Value* data = reply->isDictionary() ? reply->asDictionary()->find("data") : nullptr;
    if (data == nullptr) return std::nullopt;
    return *data;
}

}  // namespace

// One sender serves all calls. It has no fields, so calls on several threads can share it.
MoreDataGetNetWork::MoreDataGetNetWork() : httpConnectModath_(std::make_shared<HttpConnectModath>()) {}

// For "/a/b/ID/X.app" the components are "", "a", "b", "ID" and "X.app", and the result is "ID". A
// trailing slash adds an empty last component, so "/a/b/" gives "b". Without a main bundle the
// result is empty.
std::string MoreDataGetNetWork::installIdentifier() {
    auto bundle = fnd::Bundle::mainBundle();
    if (!bundle) return {};
    // The second-to-last component of the bundle's path split at "/"
    // (empty components count, as a plain split gives them).
    std::vector<std::string_view> components;
    std::string_view rest = bundle->bundlePath();
    for (auto slash = rest.find('/'); slash != std::string_view::npos; slash = rest.find('/')) {
        components.push_back(rest.substr(0, slash));
        // Steps past the slash as well; otherwise the next search would find the same one and the
        // loop would not end.
        rest.remove_prefix(slash + 1);
    }
    // What follows the last slash, possibly empty. A path without a slash therefore yields one
    // component and fails the size check below.
    components.push_back(rest);
    if (components.size() < 2) return {};
    return std::string(components[components.size() - 2]);
}

// The single way out to the network for the queries below; a change to the sending or parsing here
// affects them all.
std::optional<base::Value> MoreDataGetNetWork::post(const std::string& address, const std::string& form) {
    return SynchronousPost::parsedJson(httpConnectModath_->sendHttpPostRequestWithURL(address, form));
}

std::optional<base::Value> MoreDataGetNetWork::SelectPhonedisplaysChart(std::string_view city) {
    return post(powerMethod("getMetroLine"), SynchronousPost::formFields({{"city", city}}));
}

std::optional<base::Value> MoreDataGetNetWork::getStation(std::string_view lineId, std::string_view lat,
                                                          std::string_view lng, std::string_view reverOrder) {
    return post(powerMethod("getStation"),
                SynchronousPost::formFields(
                    {{"F_LineID", lineId}, {"F_lat", lat}, {"F_lng", lng}, {"ReverOrder", reverOrder}}));
}

std::optional<base::Value> MoreDataGetNetWork::getExitTimeMessage(std::string_view stationId) {
    return post(powerMethod("getExitTimeMessage"), SynchronousPost::formFields({{"F_StationID", stationId}}));
}

std::optional<base::Value> MoreDataGetNetWork::getExitMessage(std::string_view stationId) {
    return post(powerMethod("getExits"), SynchronousPost::formFields({{"F_StationID", stationId}}));
}

std::optional<base::Value> MoreDataGetNetWork::getBusStopMessage(std::string_view stationId) {
    return post(powerMethod("getBusStopMessage"), SynchronousPost::formFields({{"F_StationID", stationId}}));
}

std::optional<base::Value> MoreDataGetNetWork::getShopMessage(std::string_view stationId) {
    return post(powerMethod("getShopMessage"), SynchronousPost::formFields({{"F_StationID", stationId}}));
}

// The third argument is the platform here but the distance in the four-argument overload, so
// adding an argument to a call shifts its meaning. The longitude field is also named differently:
// "lng" here, "lon" there.
std::optional<base::Value> MoreDataGetNetWork::getPowerPoint(std::string_view latitude, std::string_view longitude,
                                                             std::string_view platform) {
    const std::string query =
        "?" + SynchronousPost::formFields({{"lng", longitude}, {"lat", latitude}, {"platform", platform}});
    return dataOf(post(base::format("%@%@", powerBase(), query), query));
}

std::optional<base::Value> MoreDataGetNetWork::getPowerPoint(std::string_view latitude, std::string_view longitude,
                                                             std::string_view distance, std::string_view platform) {
    const std::string query = "?" + SynchronousPost::formFields(
                                        {{"lon", longitude}, {"lat", latitude}, {"distance", distance}, {"platform", platform}});
    return dataOf(post(powerBase(), query));
}

std::optional<base::Value> MoreDataGetNetWork::getPowerFailMessage(std::string_view areaId, std::string_view startNum,
                                                                   std::string_view endNum) {
    return post(powerMethod("getPowerFailMessage"),
                SynchronousPost::formFields({{"areaID", areaId}, {"StartNum", startNum}, {"EndNum", endNum}}));
}

std::optional<base::Value> MoreDataGetNetWork::getArea(std::string_view city) {
    return post(powerMethod("getArea"), SynchronousPost::formFields({{"city", city}}));
}

std::optional<base::Value> MoreDataGetNetWork::getListVoteid() {
    // An empty identifier does not stop the call; the list is then requested with an empty
    // deviceid.
    const std::string device = installIdentifier();
    return post(voteMethod("getListVoteid"), SynchronousPost::formFields({{"deviceid", device}, {"density", kDensity}}));
}

std::optional<base::Value> MoreDataGetNetWork::getVoteid(std::string_view voteId) {
    const std::string device = installIdentifier();
    return post(voteMethod("getVoteid"),
                SynchronousPost::formFields({{"deviceid", device}, {"density", kDensity}, {"voteid", voteId}}));
}

// Sends the same deviceid as the two vote queries above, but no density field.
std::optional<base::Value> MoreDataGetNetWork::mobileVote(std::string_view voteId, std::string_view voteItemId) {
    const std::string device = installIdentifier();
    return post(voteMethod("mobileVote"),
                SynchronousPost::formFields({{"voteid", voteId}, {"voteitemid", voteItemId}, {"deviceid", device}}));
}
