/*
 * Turns each bus operation into a small dictionary body and funnels it through one step that
 * builds the address, sends the body and parses the answer. The calls made for a user start from
 * the signed body and append their own fields after it, which keeps the key order. The free
 * functions at the end judge what comes back; a lost or unreadable reply arrives there as nothing
 * and fails the same checks as a refusal.
 */
#include "app/transit/bus/service/NewBusQuestData.h"

#include "app/account/record/InforResource.h"
#include "app/network/ServerSettings.h"
#include "app/requests/NewPublicNetWorkConnectModth.h"
#include "app/util/Utility.h"
#include "platform/base/Json.h"

NewBusQuestData::NewBusQuestData() : busRequest_(std::make_unique<NewPublicNetWorkConnectModth>()) {}

// Defined here, where the sender's type is complete; the header only declares it, and the
// unique_ptr could not delete it there.
NewBusQuestData::~NewBusQuestData() = default;

std::optional<base::Value> NewBusQuestData::post(const std::string& operation, const base::Dictionary& body) {
    // The path ends with a slash, so the operation must not start with one: "searchLine" gives
    // "/serviceapi/bus/searchLine" after the host.
    const std::string address = ServerSettings::value(ServerSettings::kNewHost) + kServicePath + operation;
    auto text = busRequest_->sendTrafficPublicPostRequestWithURL(address, body);
    if (!text) return std::nullopt;
    auto parsed = base::json::parse(*text);
    if (!parsed) return std::nullopt;
    return std::move(*parsed);
}

std::optional<base::Value> NewBusQuestData::getBusRouteList(const std::string& name) {
    return post("searchLine", {{"name", name}});
}

std::optional<base::Value> NewBusQuestData::getBusStationList(const std::string& name) {
    return post("searchStation", {{"name", name}});
}

std::optional<base::Value> NewBusQuestData::getBUsNearStationOrRoute(const std::string& lat, const std::string& lng) {
    return post("getVicinity", {{"lat", lat}, {"lng", lng}});
}

std::optional<base::Value> NewBusQuestData::getBusSaveORCancelRoute(const std::string& uid, const std::string& lineId) {
    auto body = Utility::signedUserBody(uid);
    body.set("Gid", lineId);
    return post("setFavoriteLine", body);
}

std::optional<base::Value> NewBusQuestData::getBusSaveORCancelStation(const std::string& uid,
                                                                     const std::string& stopId) {
    auto body = Utility::signedUserBody(uid);
    body.set("Gid", stopId);
    return post("setFavoriteStation", body);
}

std::optional<base::Value> NewBusQuestData::getBusSaveStationORRouteList(const std::string& uid) {
    return post("getFavoriteList", Utility::signedUserBody(uid));
}

std::optional<base::Value> NewBusQuestData::getBusRouteDetail(const std::string& uid, const std::string& lineId,
                                                              const std::string& lat, const std::string& lng) {
    auto body = Utility::signedUserBody(uid);
    body.set("LID", lineId);
    body.set("DeviceID", kDeviceID);
    body.set("lat", lat);
    body.set("lng", lng);
    return post("getLineInfo", body);
}

std::optional<base::Value> NewBusQuestData::getBusStationDetail(const std::string& uid, const std::string& stopId,
                                                                const std::string& lat, const std::string& lng) {
    auto body = Utility::signedUserBody(uid);
    body.set("SID", stopId);
    body.set("DeviceID", kDeviceID);
    body.set("lat", lat);
    body.set("lng", lng);
    return post("getStationInfo", body);
}

std::optional<base::Value> NewBusQuestData::sendReportData(const std::string& key, const std::string& type,
                                                           const std::string& content, const std::string& tel) {
    return post("setReport", {{"key", key}, {"type", type}, {"content", content}, {"tel", tel}});
}

// The null test covers both no reply and a reply that is an array or a plain value, so the other
// overload sees only real objects.
bool busReplySucceeded(const std::optional<base::Value>& reply) {
    const base::Dictionary* dictionary = reply ? reply->asDictionary() : nullptr;
    return dictionary != nullptr && busReplySucceeded(*dictionary);
}

// Compares texts so that 0 and "0" both pass while 3 fails; a missing code, a null or an array
// fails too.
bool busReplySucceeded(const base::Dictionary& reply) {
    const base::Value* code = reply.find("errorCode");
    // The text form of a number (a JSON false included) or of a text.
    return code != nullptr && (code->isString() || code->isNumber()) && code->description() == "0";
}

bool busReplyAccepted(const std::optional<base::Value>& reply) {
    if (!busReplySucceeded(reply)) return false;
    // The dereference relies on the check above, which fails when there is no reply. The message
    // must be there as a text: {"errorCode":0} alone passes busReplySucceeded() but not this.
    const std::string* message = reply->findString("errorMsg");
    return message != nullptr && message->empty();
}

// Never gives an empty text, so the details have a uid to sign even when nobody is signed in.
std::string busUserIdOrZero() {
    std::string uid = InforResource::signedInUserId();
    return uid.empty() ? "0" : uid;
}
