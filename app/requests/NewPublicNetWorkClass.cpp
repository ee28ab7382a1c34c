/*
 * Sends the older screens' requests, each as one blocking exchange, along two routes. Most calls
 * go through the shared connection object and SynchronousPost::parsedJson, either by way of
 * postParsed, which joins a host setting to a path, or directly when there is no body or the host
 * comes from elsewhere. The comment queries and the click statistics bypass that object: they
 * build a complete address, with its values encoded one by one, and issue their own GET. The
 * methods keep no results between calls, so whatever a later request needs must be passed in
 * again.
 */
#include "app/requests/NewPublicNetWorkClass.h"

#include "app/network/QueryString.h"
#include "app/network/ReplyText.h"
#include "app/network/ServerSettings.h"
#include "app/requests/SynchronousPost.h"
#include "app/storage/GlobalStatus.h"
#include "app/util/Utility.h"
#include "platform/base/Format.h"
#include "platform/foundation/Bundle.h"
#include "platform/net/URLConnection.h"
#include "platform/runloop/Clock.h"
#include "platform/ui/app/Screen.h"

namespace {

// A plain GET with the old service's XML content type, sent synchronously.
net::SynchronousReply getSynchronously(const std::string& address) {
    net::URLRequest request(net::URL::withString(address));
    request.setValue(std::string("text/xml; charset=utf-8"), "Content-Type");
    return net::URLConnection::sendSynchronousRequest(request);
}

// The reply body parsed whatever the status (error pages are JSON too).
std::optional<base::Value> getParsed(const std::string& address) {
    // Only a missing body ends the call early. The status is not tested here, so an error reply
    // whose body is JSON comes back as a value and the caller has to look inside it.
    const auto reply = getSynchronously(address);
    if (!reply.data) return std::nullopt;
    return replyJSON(reply.response.get(), *reply.data);
}

std::string encoded(std::string_view value) { return QueryString::encodeComponent(value); }

// The method and idKey go in unencoded and must be fixed names; the four values are encoded. For
// "GetNewsComment", "newsid", id "12", type "1", page "2" and size "20" the result is "<old
// host>/Json?method=GetNewsComment&newsid=12&typeid=1&page=2&pagesize=20".
std::string commentAddress(std::string_view method, std::string_view idKey, std::string_view id,
                           std::string_view typeId, std::string_view page, std::string_view pageSize) {
    return base::format("%@/Json?method=%@&%@=%@&typeid=%@&page=%@&pagesize=%@",
                        ServerSettings::value(ServerSettings::kOldHost), method, idKey, encoded(id),
                        encoded(typeId), encoded(page), encoded(pageSize));
}

}  // namespace

NewPublicNetWorkClass::NewPublicNetWorkClass() : httpConnectModath_(std::make_shared<NewPublicNetWorkConnectModth>()) {}

// The hostRole is the key of a setting, not a host name, and is looked up on every call. The path
// must start with a slash, since nothing is put between the two, and it may already carry a query,
// as "/json?method=getchannelads" does.
std::optional<base::Value> NewPublicNetWorkClass::postParsed(std::string_view hostRole, std::string_view path,
                                                            const base::Dictionary& body) {
    const std::string address = ServerSettings::value(hostRole) + std::string(path);
    return SynchronousPost::parsedJson(httpConnectModath_->sendNewPublicPostRequestWithURL(address, body));
}

// The parsed reply is dropped, here and in the other void calls, so a failed exchange looks the
// same to the caller as a successful one. The call still blocks until the exchange is over.
void NewPublicNetWorkClass::sendBindInformation(const base::Dictionary& body) {
    postParsed(ServerSettings::kContentPlatformHost, "/mcenter/push/bind/", body);
}

void NewPublicNetWorkClass::sendBindCarInformation(const base::Dictionary& body) {
    postParsed(ServerSettings::kContentPlatformHost, "/taxi/main/adduser/", body);
}

void NewPublicNetWorkClass::sendCancelBindInformation(const base::Dictionary& body) {
    postParsed(ServerSettings::kContentPlatformHost, "/mcenter/push/cancelbind/", body);
}

// Despite the "get" in its name this posts a deletion and returns nothing, so the caller cannot
// learn from it whether the order is gone.
void NewPublicNetWorkClass::getCancelOrderinfo(const base::Dictionary& body) {
    postParsed(ServerSettings::kContentPlatformHost, "/taxi/main/deleteorder/", body);
}

std::optional<base::Value> NewPublicNetWorkClass::getOrderinfo(const base::Dictionary& body) {
    return postParsed(ServerSettings::kContentPlatformHost, "/taxi/main/getorderinfo/", body);
}

void NewPublicNetWorkClass::sendStatisticsCarInformation(const base::Dictionary& body) {
    postParsed(ServerSettings::kContentPlatformHost, "/taxi/main/statapirequest/", body);
}

// The operation is named in the address and only the channel goes in the body. The id is taken as
// a base::Value, which leaves the choice between text and number to the caller.
std::optional<base::Value> NewPublicNetWorkClass::getInforAdvertisementData(const base::Value& channelId) {
    base::Dictionary body;
    body.set("channelId", channelId);
    return postParsed(ServerSettings::kOldHost, "/json?method=getchannelads", body);
}

// The three electricity calls differ only in the last path segment: selectaccount, createaccount
// or deleteaccount. The body is passed on unchecked, so its keys are the caller's responsibility.
std::optional<base::Value> NewPublicNetWorkClass::getElectrictyBudingData(const base::Dictionary& body) {
    return postParsed(ServerSettings::kOldHost, "/urecord/electricPower/selectaccount", body);
}

std::optional<base::Value> NewPublicNetWorkClass::sendElectrictyBudingData(const base::Dictionary& body) {
    return postParsed(ServerSettings::kOldHost, "/urecord/electricPower/createaccount", body);
}

std::optional<base::Value> NewPublicNetWorkClass::deleteElectrictyBudingData(const base::Dictionary& body) {
    return postParsed(ServerSettings::kOldHost, "/urecord/electricPower/deleteaccount", body);
}

// The water calls mirror the electricity ones under "waterAffair"; mixing up the two path groups
// would act on the other kind of account.
std::optional<base::Value> NewPublicNetWorkClass::getShuiWuBudingData(const base::Dictionary& body) {
    return postParsed(ServerSettings::kOldHost, "/urecord/waterAffair/selectaccount", body);
}

std::optional<base::Value> NewPublicNetWorkClass::sendShuiWuBudingData(const base::Dictionary& body) {
    return postParsed(ServerSettings::kOldHost, "/urecord/waterAffair/createaccount", body);
}

std::optional<base::Value> NewPublicNetWorkClass::deleteShuiWuBudingData(const base::Dictionary& body) {
    return postParsed(ServerSettings::kOldHost, "/urecord/waterAffair/deleteaccount", body);
}

// The sign is computed from the same userId that is sent as "uid", so the two must not be filled
// from different users. Being static, it can build a body before any request object exists.
base::Dictionary NewPublicNetWorkClass::favouriteKeys(const std::string& userId, const std::string& newsId,
                                                      std::string_view newsType) {
    return base::Dictionary{{"uid", userId},
                            {"newsid", newsId},
                            {"newstype", std::string(newsType)},
                            {"sign", Utility::settingSign(base::Value(userId))}};
}

// Listing goes through "/json" with a method name, while adding, deleting and checking a favourite
// have paths of their own below "/news/favs".
std::optional<base::Value> NewPublicNetWorkClass::getNewsBudingData(const base::Dictionary& body) {
    return postParsed(ServerSettings::kOldHost, "/json?method=getcollectednews", body);
}

std::optional<base::Value> NewPublicNetWorkClass::sendNewsBudingData(const base::Dictionary& body) {
    return postParsed(ServerSettings::kOldHost, "/news/favs/addfav", body);
}

std::optional<base::Value> NewPublicNetWorkClass::deleteNewsBudingData(const base::Dictionary& body) {
    return postParsed(ServerSettings::kOldHost, "/news/favs/delfav", body);
}

std::optional<base::Value> NewPublicNetWorkClass::isSaveNewsBudingData(const base::Dictionary& body) {
    return postParsed(ServerSettings::kOldHost, "/news/favs/isfav", body);
}

std::optional<base::Value> NewPublicNetWorkClass::getGIFData() {
    // The cast drops the fraction, so 1700000000.9 becomes 1700000000. The address therefore
    // changes once a second, and two calls within the same second ask for the same one.
    const auto seconds = static_cast<long>(rt::now().timeIntervalSince1970());
    const std::string address =
        ServerSettings::value(ServerSettings::kNewHost) + base::format("/main/headIcon/view?time=%ld", seconds);
    return SynchronousPost::parsedJson(httpConnectModath_->sendNewPublicPostRequestWithURL(address));
}

// The whole query is fixed text, so nothing needs encoding and the overload without a body is
// enough.
std::optional<base::Value> NewPublicNetWorkClass::getTicketsADData() {
    const std::string address =
        ServerSettings::value(ServerSettings::kNewHost) + "/api/default?method=QueryAd&Position=4&App=1";
    return SynchronousPost::parsedJson(httpConnectModath_->sendNewPublicPostRequestWithURL(address));
}

std::optional<base::Value> NewPublicNetWorkClass::getServerTime() {
    const std::string address = ServerSettings::value(ServerSettings::kNewHost) + "/serviceapi/coach/servertime";
    return SynchronousPost::parsedJson(httpConnectModath_->sendNewPublicPostRequestWithURL(address));
}

// An empty result does not prove that the payment was refused: the reply may have been lost after
// the server acted. Check the order's state before sending the same payment again.
std::optional<base::Value> NewPublicNetWorkClass::getBusTicketsUserMoneyData(const base::Dictionary& body) {
    return postParsed(ServerSettings::kNewHost, "/serviceapi/coach/balancepay", body);
}

std::optional<base::Value> NewPublicNetWorkClass::getWeiXinprepayID(const std::string& orderText) {
    return postParsed(ServerSettings::kNewHost, "/serviceapi/coach/wxprepay", base::Dictionary{{"ordernum", orderText}});
}

// Both weibo calls post to one address, and the "method" entry in the body selects the operation.
// The host comes from GlobalStatus rather than from a ServerSettings key, which is why postParsed
// cannot be used. The four arguments share one type, so their order needs care: comment, user id,
// user name, weibo id.
std::optional<base::Value> NewPublicNetWorkClass::saveWeiBoComment(std::string_view comment, std::string_view userID,
                                                                  std::string_view userName,
                                                                  std::string_view weiBoId) {
    base::Dictionary body;
    body.set("method", "sendComment");
    body.set("weiboid", std::string(weiBoId));
    body.set("commuserid", std::string(userID));
    body.set("comminfo", std::string(comment));
    body.set("commusername", std::string(userName));
    const std::string address = "http://" + GlobalStatus::currentWSHost() + "/weibo/Api";
    return SynchronousPost::parsedJson(httpConnectModath_->sendNewPublicPostRequestWithURL(address, body));
}

std::optional<base::Value> NewPublicNetWorkClass::forwardCountWithWeiBoID(std::string_view weiBoId) {
    base::Dictionary body;
    body.set("method", "acountReportCount");
    body.set("weiboid", std::string(weiBoId));
    const std::string address = "http://" + GlobalStatus::currentWSHost() + "/weibo/Api";
    return SynchronousPost::parsedJson(httpConnectModath_->sendNewPublicPostRequestWithURL(address, body));
}

// Goes through getParsed instead of the connection object, so a value in the result does not mean
// the status was 200.
std::optional<base::Value> NewPublicNetWorkClass::getInforCommentData(std::string_view newsId, std::string_view typeId,
                                                                     std::string_view page,
                                                                     std::string_view pageSize) {
    return getParsed(commentAddress("GetNewsComment", "newsid", newsId, typeId, page, pageSize));
}

std::optional<base::Value> NewPublicNetWorkClass::getProgramCommentData(std::string_view programId,
                                                                       std::string_view typeId,
                                                                       std::string_view page,
                                                                       std::string_view pageSize) {
    return getParsed(commentAddress("GetProgramComment", "programid", programId, typeId, page, pageSize));
}

void NewPublicNetWorkClass::sendModelStatistics(std::string_view module) {
    const ui::Device& device = ui::Device::currentDevice();
    auto bundle = fnd::Bundle::mainBundle();
    // Without a main bundle the version is empty, and the click is still reported with "version="
    // left blank.
    const std::string version = bundle ? bundle->shortVersion() : std::string();
    // Milliseconds are kept as a double and printed with "%f", which adds six decimals:
    // 1700000000.5 seconds goes out as "1700000000500.000000".
    const double milliseconds = rt::now().timeIntervalSince1970() * 1000.0;
    // Only host and path are escaped as an address. The query is added afterwards from values
    // encoded one by one; escaping the finished address instead would run over values that are
    // already encoded.
    const std::string base =
        QueryString::escapeAddressOnce(ServerSettings::value(ServerSettings::kContentPlatformHost) + "/main/stat/moduleclick");
    const std::string address =
        base::format("%@?module=%@&version=%@&platform=1&os=%@&device=%@&time=%@", base, encoded(module),
                     encoded(version), encoded(device.systemVersion()), encoded(device.model()),
                     encoded(base::format("%f", milliseconds)));
    // The reply is neither parsed nor checked, so a lost click goes unnoticed, but the calling
    // thread still waits for the exchange to end.
    getSynchronously(address);
}
