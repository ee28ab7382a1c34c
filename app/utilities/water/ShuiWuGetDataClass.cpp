/*
 * Turns each water query into one blocking request and hands back the parsed JSON. Most queries
 * only name a path and their form fields and leave the sending to post, which uses the shared
 * sender httpConnectModath_; the outage notices build a GET address and go round it.
 * isAcceptedWaterReply is the separate check a caller makes before reading the data.
 */
#include "app/utilities/water/ShuiWuGetDataClass.h"

#include "app/network/ServerSettings.h"
#include "app/requests/NewPublicNetWorkConnectModth.h"
#include "app/requests/SynchronousPost.h"
#include "app/util/TextURLConversions.h"

ShuiWuGetDataClass::ShuiWuGetDataClass() : httpConnectModath_(std::make_shared<NewPublicNetWorkConnectModth>()) {}

ShuiWuGetDataClass::~ShuiWuGetDataClass() = default;

// The host is looked up on each call, so a changed setting takes effect with the next request. The
// path is appended as it is and therefore has to begin with a slash.
std::optional<base::Value> ShuiWuGetDataClass::post(std::string_view path, const std::string& form) {
    const std::string address = ServerSettings::value(ServerSettings::kOldHost) + std::string(path);
    return SynchronousPost::parsedJson(httpConnectModath_->sendShuiWuHttpPostRequestWithURL(address, form));
}

std::optional<base::Value> ShuiWuGetDataClass::getShuiWuInfor(std::string_view type) {
    return post("/serviceapi/wateraffairs/channels", SynchronousPost::formFields({{"type", type}}));
}

std::optional<base::Value> ShuiWuGetDataClass::getShuiWuInforListWithId(std::string_view channelId,
                                                                        std::string_view page) {
    return post("/serviceapi/wateraffairs/news", SynchronousPost::formFields({{"page", page}, {"channelId", channelId}}));
}

std::optional<base::Value> ShuiWuGetDataClass::getGongShuiListData(std::string_view channelId, std::string_view page) {
    return post("/serviceapi/wateraffairs/notice",
                SynchronousPost::formFields({{"page", page}, {"channelId", channelId}}));
}

std::optional<base::Value> ShuiWuGetDataClass::getWaterPriceData() { return post("/waterQuery/waterprice", {}); }

std::optional<base::Value> ShuiWuGetDataClass::getPowerPoint(std::string_view latitude, std::string_view longitude,
                                                             std::string_view distance) {
    // The coordinates and the distance are sent as received, without a range check; only
    // "platform" is fixed.
    return post("/water/main/wangDian",
                SynchronousPost::formFields(
                    {{"lat", latitude}, {"lng", longitude}, {"distance", distance}, {"platform", "1"}}));
}

// The parameter is unnamed because the address is the same for any kind. The field here is spelled
// "channelid", unlike "channelId" in the posts above.
std::optional<base::Value> ShuiWuGetDataClass::getTingDianListData(std::string_view) {
    const std::string address = ServerSettings::value(ServerSettings::kNewHost) +
                                "/dianli/main/RegularNewsList?" +
                                SynchronousPost::formFields({{"channelid", "5"}, {"page", "1"}});
    return SynchronousPost::parsedJson(SynchronousPost::sendForText(ToNSURLRequest::toURLRequest(address)));
}

std::optional<base::Value> ShuiWuGetDataClass::getPaymentRecordData(std::string_view account) {
    // This path has a small "q" where the other account queries have "waterQuery". URL paths can
    // be case-sensitive, so keep each spelling.
    return post("/waterquery/PayRecord", SynchronousPost::formFields({{"uid", account}}));
}

std::optional<base::Value> ShuiWuGetDataClass::getParrearageRecordData(std::string_view account) {
    return post("/waterQuery/arrearagerecord", SynchronousPost::formFields({{"uid", account}}));
}

std::optional<base::Value> ShuiWuGetDataClass::getAddressData(std::string_view account) {
    return post("/waterQuery/getaddress", SynchronousPost::formFields({{"uid", account}}));
}

bool isAcceptedWaterReply(const std::optional<base::Value>& reply) {
    // The dictionary test comes before the lookup, so an absent reply or a bare array is refused
    // without being searched.
    if (!reply || !reply->isDictionary()) return false;
    const base::Value* code = reply->find("errorCode");
    // Comparing the description lets both 0 and "0" pass, while 1 or "00" fails.
    return code != nullptr && code->description() == "0";
}

