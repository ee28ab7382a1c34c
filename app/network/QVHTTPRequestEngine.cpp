/*
 * Turns app-level requests into an address plus parameters and hands them to the inherited GET or
 * POST. Small helpers join a host from ServerSettings with an endpoint path, while some methods
 * take a complete address from the caller or the settings. Comment posts and the news comment list
 * also read the signed-in user from InforResource, and calls that cannot be sent go through
 * answerNotSent or simply return. Two private methods, getCommentList and sendNewsComment, hold
 * the work shared by near-identical public ones. The class adds no data members, so calls need no
 * set order here; a value one reply gives for a later call is carried by the caller.
 */
#include "app/network/QVHTTPRequestEngine.h"

#include "app/account/record/InforResource.h"
#include "app/network/CommonRequestParameters.h"
#include "app/network/NullSafe.h"
#include "app/network/QVHTTPDomain.h"
#include "app/network/ServerSettings.h"
#include "app/util/Utility.h"
#include "platform/runloop/Dispatch.h"
#include "platform/ui/app/Screen.h"

namespace {

// The host helpers join plainly and add no slash: a setting "H" and the path "/json/" give
// "H/json/", while "json/" would give "Hjson/". The setting is looked up on each call, not kept
// here. The path is copied into a std::string because std::string has no + for a string_view up to
// C++23.
std::string newHost(std::string_view path) { return ServerSettings::value(ServerSettings::kNewHost) + std::string(path); }
// Used by commentJubaoWithModule alone in this class; QVHTTPDomain has its own wrappers for
// requests to the old host.
std::string oldHost(std::string_view path) { return ServerSettings::value(ServerSettings::kOldHost) + std::string(path); }
std::string liveHost(std::string_view path) { return ServerSettings::value(ServerSettings::kLiveHost) + std::string(path); }
std::string adHost(std::string_view path) { return ServerSettings::value(ServerSettings::kAdHost) + std::string(path); }
// Serves getCateList, whose items carry only the part of the address after the host.
std::string contentHost(std::string_view path) {
    return ServerSettings::value(ServerSettings::kContentHost) + std::string(path);
}

// The signed-in user's fields of a comment post.
void addCommenter(base::Dictionary& parameters, const PersonalInfo& user) {
    // Adds to the caller's dictionary in place, so it must run before the dictionary is sent. The
    // keys "uid", "uname" and "sign" do not clash with those the two posting methods put in first.
    parameters.set("uid", user.userId);
    // A user without a nickname still sends "uname", as an empty string, so the key is present in
    // either case.
    parameters.set("uname", user.nickname.value_or(std::string()));
    // The signature is made from the same userId that goes out as "uid". Change both together, or
    // the pair no longer belongs to one user.
    parameters.set("sign", Utility::settingSign(base::Value(user.userId)));
}

}  // namespace

// The shared_ptr itself lives on the heap and is not deleted, so one reference remains and the
// engine outlives static destruction at exit. C++ runs the initialiser of a local static once,
// even when threads race for the first call. Callers get a copy of the pointer to the same engine.
std::shared_ptr<QVHTTPRequestEngine> QVHTTPRequestEngine::getInstance() {
    static auto* shared = new std::shared_ptr<QVHTTPRequestEngine>(std::make_shared<QVHTTPRequestEngine>());
    return *shared;
}

// The code is both stored in the error and used to pick the text. The choice has two arms:
// kMissingIdentifier gets the first text and any other value the sign-in text, so a new
// NotSentCode needs an arm of its own here.
fnd::Error QVHTTPRequestEngine::notSentError(NotSentCode code) {
    const char* text = code == kMissingIdentifier ? "The request was not sent: its identifier is missing."
                                                  : "The request was not sent: no user is signed in.";
    return fnd::Error::withDescription(kNotSentErrorDomain, code, text);
}

// Takes the failure by reference and copies it into the queued block, since the caller's own
// parameter is gone by the time the block runs. The error is built at once, before queuing. The
// callback gets nullptr as its first argument because no request was made. An empty callback ends
// here and queues nothing.
void QVHTTPRequestEngine::answerNotSent(NotSentCode code, const Failure& failure) {
    if (!failure) return;
    // On a later turn of the main queue, as every answer of the engine.
    rt::DispatchQueue::main()->async([failure, error = notSentError(code)] { failure(nullptr, error); });
}

// ---- start-up, settings and statistics ----

void QVHTTPRequestEngine::getShouHuoCityInfo(Success success, Failure failure) {
    // Goes through the domain wrapper so that "version" and "platform" are set. It passes the bare
    // path, because the wrapper puts the host in front itself; using newHost here would double the
    // host.
    QVHTTPDomain_New::GET("/systemapi_v38/ucenter/getareas", nullptr, std::move(success), std::move(failure));
}

void QVHTTPRequestEngine::getStartConfig(Success success, Failure failure) {
    // The path "/json/" does not name the action; the "method" parameter does, so it must stay in
    // the request.
    GET(newHost("/json/"), base::Dictionary{{"method", "startconfig"}}, std::move(success), std::move(failure));
}

void QVHTTPRequestEngine::getSystemConfig(Success success, Failure failure) {
    GET(newHost("/main/startup/getconfig"), nullptr, std::move(success), std::move(failure));
}

void QVHTTPRequestEngine::getMainBanner(Success success, Failure failure) {
    GET(newHost("/main/banner/index/"), nullptr, std::move(success), std::move(failure));
}

// Two identifiers travel here: "user_id" is the push identifier from the caller, "uid" the
// account's. Without a signed-in user the request still goes out, with "uid" set to "0", so no
// sign-in is needed first.
void QVHTTPRequestEngine::baiduPushBind(const std::string& pushUserId, Success success, Failure failure) {
    const ui::Device& device = ui::Device::currentDevice();
    auto user = InforResource::getPersonalInfo();
    base::Dictionary parameters{{"user_id", pushUserId},
                                {"platform", 1},
                                {"os", device.systemVersion()},
                                {"device", device.model()},
                                {"uid", user ? user->userId : std::string("0")}};
    GET(newHost("/ucenter/push/bind"), parameters, std::move(success), std::move(failure));
}

// Both callbacks are null, so the caller learns nothing of a failed send. The request describes
// the device and the application version, with no user field among its parameters.
void QVHTTPRequestEngine::mainModuleClick(std::int64_t module) {
    const ui::Device& device = ui::Device::currentDevice();
    base::Dictionary parameters{{"module", module},
                                {"platform", 1},
                                {"os", device.systemVersion()},
                                {"device", device.model()},
                                {"version", CommonRequestParameters::applicationVersion()}};
    POST(newHost("/main/stat/moduleclick"), parameters, nullptr, nullptr);
}

void QVHTTPRequestEngine::clickCount(std::int64_t newsType, const std::optional<std::string>& newsId) {
    // No callbacks: nobody waits, so an absent id sends nothing at all.
    if (!newsId) return;
    // The keys have an underscore here, "news_type" and "news_id", while the comment requests use
    // "newstype" and "newsid". Only an absent id is held back above; a present but empty one is
    // sent.
    GET(newHost("/news/stat/click"), base::Dictionary{{"news_type", newsType}, {"news_id", *newsId}}, nullptr,
        nullptr);
}

void QVHTTPRequestEngine::commentJubaoWithModule(std::int64_t module, const std::string& itemId,
                                                 std::int64_t reportTagId, Success success, Failure failure) {
    // This report goes to the old host, unlike the requests around it, so it follows a change of
    // kOldHost and not of kNewHost.
    GET(oldHost("/main/startup/report"),
        base::Dictionary{{"module", module}, {"id", itemId}, {"report_tagid", reportTagId}}, std::move(success),
        std::move(failure));
}

// ---- news ----

void QVHTTPRequestEngine::getNewsChannelList(std::int64_t newsType, Success success, Failure failure) {
    GET(newHost("/news/main/channellist"), base::Dictionary{{"newstype", newsType}}, std::move(success),
        std::move(failure));
}

void QVHTTPRequestEngine::getChannelBannerWithID(const std::string& channelId, Success success, Failure failure) {
    // The key is spelt "channelId" here, but "channelid" in the news lists that take a channel.
    // Keep each spelling when sharing code between them.
    GET(newHost("/news/main/newsBannerList"), base::Dictionary{{"channelId", channelId}}, std::move(success),
        std::move(failure));
}

void QVHTTPRequestEngine::getChannelInfoListWithID(const std::string& channelId, std::int64_t page, Success success,
                                                   Failure failure) {
    // The page number is passed on as given; neither its start nor its range is checked, so paging
    // is kept by the caller.
    GET(newHost("/news/main/RegularNewsList"), base::Dictionary{{"channelid", channelId}, {"page", page}},
        std::move(success), std::move(failure));
}

void QVHTTPRequestEngine::getHuoDongNewsList(std::int64_t page, Success success, Failure failure) {
    GET(newHost("/huodong/main/RegularNewsList"), base::Dictionary{{"page", page}}, std::move(success),
        std::move(failure));
}

void QVHTTPRequestEngine::getImageNewsList(std::int64_t page, Success success, Failure failure) {
    GET(newHost("/news/main/imageNewsList"), base::Dictionary{{"page", page}}, std::move(success),
        std::move(failure));
}

void QVHTTPRequestEngine::getVideoNewsList(const std::string& channelId, std::int64_t page, Success success,
                                           Failure failure) {
    GET(newHost("/news/main/videoNewsList"), base::Dictionary{{"channelid", channelId}, {"page", page}},
        std::move(success), std::move(failure));
}

void QVHTTPRequestEngine::getSubjectNewsList(std::int64_t page, Success success, Failure failure) {
    GET(newHost("/news/main/subjectnewslist"), base::Dictionary{{"page", page}}, std::move(success),
        std::move(failure));
}

void QVHTTPRequestEngine::getCityFocusChannelList(Success success, Failure failure) {
    GET(newHost("/cityfocus/main/ChannelList"), nullptr, std::move(success), std::move(failure));
}

void QVHTTPRequestEngine::getCityFocusNewsListWithID(const std::string& channelId, std::int64_t page,
                                                     Success success, Failure failure) {
    GET(newHost("/cityfocus/main/RegularNewsList"), base::Dictionary{{"channelid", channelId}, {"page", page}},
        std::move(success), std::move(failure));
}

void QVHTTPRequestEngine::getNewsDetail(std::string_view address, Success success, Failure failure) {
    // No host is put in front, here and in the three detail methods that follow. The caller must
    // supply a complete address: a bare path such as "/news/1" would go out without a host.
    GET(address, nullptr, std::move(success), std::move(failure));
}

void QVHTTPRequestEngine::getImageNewsDetailList(std::string_view address, Success success, Failure failure) {
    GET(address, nullptr, std::move(success), std::move(failure));
}

void QVHTTPRequestEngine::getVideoNewsDetial(std::string_view address, Success success, Failure failure) {
    GET(address, nullptr, std::move(success), std::move(failure));
}

void QVHTTPRequestEngine::getSubjectNewsDetailList(std::string_view address, Success success, Failure failure) {
    GET(address, nullptr, std::move(success), std::move(failure));
}

void QVHTTPRequestEngine::getCateList(const base::Dictionary& item, Success success, Failure failure) {
    // The item's "url" entry must be a path, the opposite of the detail methods: with the content
    // host "H", an entry "/a/b" gives "H/a/b", while a full address would end up with two hosts.
    GET(contentHost(stringObjectForKey(item, "url")), nullptr, std::move(success), std::move(failure));
}

// ---- comments ----

void QVHTTPRequestEngine::getCommentsNum(const std::optional<std::string>& newsId, std::int64_t newsType,
                                         Success success, Failure failure) {
    // Its callers pass no failure callback and wait for nothing: stay silent.
    if (!newsId) return;
    GET(newHost("/news/main/commentnum"), base::Dictionary{{"newsid", *newsId}, {"newstype", newsType}},
        std::move(success), std::move(failure));
}

void QVHTTPRequestEngine::getZWCommentsNum(const std::optional<std::string>& newsId, std::int64_t newsType,
                                           Success success, Failure failure) {
    // Returns before anything is sent, even when a failure callback was passed, so a caller must
    // not wait for an answer when its id may be absent.
    if (!newsId) return;
    GET(newHost("/huodong/main/commentnum"), base::Dictionary{{"newsid", *newsId}, {"newstype", newsType}},
        std::move(success), std::move(failure));
}

void QVHTTPRequestEngine::getNewsCommentsListWithID(const std::optional<std::string>& newsId, std::int64_t page,
                                                    std::int64_t type, Success success, Failure failure) {
    // The identifier is checked before the user. When both are missing the caller therefore gets
    // kMissingIdentifier, not kNoSignedInUser.
    if (!newsId) return answerNotSent(kMissingIdentifier, failure);
    auto user = InforResource::getPersonalInfo();
    // Stricter than the posting methods: a stored user whose id is not usable counts as nobody
    // signed in. The null test must come first, as the second test reads through user.
    if (!user || !user->hasUsableUserId()) return answerNotSent(kNoSignedInUser, failure);
    base::Dictionary parameters{{"newsid", *newsId}, {"page", page}, {"newstype", type}, {"uid", user->userId}};
    GET(newHost("/news/main/commentlist"), parameters, std::move(success), std::move(failure));
}

// Shared by the two "huodong" comment lists. Unlike getNewsCommentsListWithID it sends no "uid"
// and does not look at the account, so these lists can be requested without a sign-in.
void QVHTTPRequestEngine::getCommentList(std::string_view path, const std::optional<std::string>& newsId,
                                         std::int64_t page, std::int64_t type, Success success, Failure failure) {
    // The list screens keep a loading indicator up until an answer comes.
    if (!newsId) return answerNotSent(kMissingIdentifier, failure);
    GET(newHost(path), base::Dictionary{{"newsid", *newsId}, {"page", page}, {"newstype", type}}, std::move(success),
        std::move(failure));
}

void QVHTTPRequestEngine::getHuodongCommentsListWithID(const std::optional<std::string>& newsId, std::int64_t page,
                                                       std::int64_t type, Success success, Failure failure) {
    // Same path and parameters as getZWNewsCommentsListWithID, so both send the same request; a
    // change meant for one of them needs a separate path or argument.
    getCommentList("/huodong/main/commentlist", newsId, page, type, std::move(success), std::move(failure));
}

void QVHTTPRequestEngine::getZWNewsCommentsListWithID(const std::optional<std::string>& newsId, std::int64_t page,
                                                      std::int64_t type, Success success, Failure failure) {
    getCommentList("/huodong/main/commentlist", newsId, page, type, std::move(success), std::move(failure));
}

void QVHTTPRequestEngine::getActiveCommentsListWithID(const std::optional<std::string>& activityId,
                                                      std::int64_t page, Success success, Failure failure) {
    if (!activityId) return answerNotSent(kMissingIdentifier, failure);
    // Activities use the key "aid" and have no "newstype", which is why this does not go through
    // getCommentList.
    GET(newHost("/video/activity/commentList"), base::Dictionary{{"aid", *activityId}, {"page", page}},
        std::move(success), std::move(failure));
}

void QVHTTPRequestEngine::sendNewsComment(std::string_view path, const std::string& newsId, std::int64_t fid,
                                          std::int64_t type, const std::string& comment, Success success,
                                          Failure failure) {
    // Read once; the sending screens hold a "sending" flag until an answer.
    auto user = InforResource::getPersonalInfo();
    // The check comes before addCommenter, which reads the user's fields through *user. The
    // failure callback is still whole here, since it is moved only in the final POST.
    if (!user) return answerNotSent(kNoSignedInUser, failure);
    // The comment text goes out as given: an empty text is not held back, so any such check
    // belongs to the sending screen.
    base::Dictionary parameters{{"newsid", newsId}, {"fid", fid}, {"newstype", type}, {"message", comment}};
    addCommenter(parameters, *user);
    POST(newHost(path), parameters, std::move(success), std::move(failure));
}

void QVHTTPRequestEngine::sendCommentWithID(const std::string& newsId, std::int64_t fid, std::int64_t type,
                                            const std::string& comment, Success success, Failure failure) {
    // The path is what tells the news comment from the other two senders below, which both post to
    // "/huodong/main/comment".
    sendNewsComment("/news/main/comment", newsId, fid, type, comment, std::move(success), std::move(failure));
}

void QVHTTPRequestEngine::sendZWCommentWithID(const std::string& newsId, std::int64_t fid, std::int64_t type,
                                              const std::string& comment, Success success, Failure failure) {
    sendNewsComment("/huodong/main/comment", newsId, fid, type, comment, std::move(success), std::move(failure));
}

void QVHTTPRequestEngine::sendHuodongCommentWithID(const std::string& newsId, std::int64_t fid, std::int64_t type,
                                                   const std::string& comment, Success success, Failure failure) {
    sendNewsComment("/huodong/main/comment", newsId, fid, type, comment, std::move(success), std::move(failure));
}

void QVHTTPRequestEngine::sendActiveWithID(const std::string& activityId, std::int64_t fid,
                                           const std::string& comment, Success success, Failure failure) {
    auto user = InforResource::getPersonalInfo();
    if (!user) return answerNotSent(kNoSignedInUser, failure);
    // Built apart from sendNewsComment because the keys differ: "aid" for "newsid", "content" for
    // "message", and no "newstype". The commenter's fields are added by the same helper, so the
    // signature rule is shared.
    base::Dictionary parameters{{"aid", activityId}, {"fid", fid}, {"content", comment}};
    addCommenter(parameters, *user);
    POST(newHost("/video/activity/comment"), parameters, std::move(success), std::move(failure));
}

// ---- live television and video adverts ----

void QVHTTPRequestEngine::getToken(const std::string& channelId, const std::string& appId, Success success,
                                   Failure failure) {
    GET(liveHost("/api/token.php"), base::Dictionary{{"channelid", channelId}, {"appid", appId}}, std::move(success),
        std::move(failure));
}

void QVHTTPRequestEngine::getLiveUrl(const std::string& token, Success success, Failure failure) {
    // Sends the token it is given and does not call getToken itself, so the caller must have a
    // token first.
    GET(liveHost("/api/m3u8.php"), base::Dictionary{{"token", token}}, std::move(success), std::move(failure));
}

void QVHTTPRequestEngine::getAd(const base::Dictionary& parameters, Success success, Failure failure) {
    // The caller's dictionary is the whole parameter set; this method neither adds nor checks a
    // key.
    GET(adHost("/apis/Public/Video/"), parameters, std::move(success), std::move(failure));
}

// ---- transit, ship tickets and travel ----

void QVHTTPRequestEngine::getBuslineList(const base::Dictionary& parameters, Success success, Failure failure) {
    // Here and in the ship ticket methods below, the dictionary is handed on unchanged. A missing
    // or misspelt key is not noticed before sending, so the key names are settled where the
    // dictionary is built.
    POST(newHost("/systemapi_v38/transit/line"), parameters, std::move(success), std::move(failure));
}

void QVHTTPRequestEngine::getBusStationList(const base::Dictionary& parameters, Success success, Failure failure) {
    POST(newHost("/systemapi_v38/transit/site"), parameters, std::move(success), std::move(failure));
}

void QVHTTPRequestEngine::getSubWay(Success success, Failure failure) {
    GET(newHost("/systemapi_v38/metro/lists"), nullptr, std::move(success), std::move(failure));
}

void QVHTTPRequestEngine::getBusRealTimeRouteWithName(const std::string& name, const std::string& direction,
                                                      Success success, Failure failure) {
    GET(newHost("/bus/main/realTimeRoute"), base::Dictionary{{"name", name}, {"direction", direction}},
        std::move(success), std::move(failure));
}

// The ship ticket calls, from this list to the passenger and order methods, are independent of
// each other in the engine. No order or passenger is remembered between them, so the caller
// repeats what the next step needs in its own dictionary.
void QVHTTPRequestEngine::getShipList(const base::Dictionary& parameters, Success success, Failure failure) {
    POST(newHost("/systemapi_v38/ship/shipsList"), parameters, std::move(success), std::move(failure));
}

void QVHTTPRequestEngine::getShipSpaceSelect(const base::Dictionary& parameters, Success success, Failure failure) {
    POST(newHost("/systemapi_v38/ship/shipsDetail"), parameters, std::move(success), std::move(failure));
}

void QVHTTPRequestEngine::getPassagerList(const base::Dictionary& parameters, Success success, Failure failure) {
    POST(newHost("/systemapi_v38/ship/passengerList"), parameters, std::move(success), std::move(failure));
}

void QVHTTPRequestEngine::getTicketList(const base::Dictionary& parameters, Success success, Failure failure) {
    POST(newHost("/systemapi_v38/ship/ticketsLists"), parameters, std::move(success), std::move(failure));
}

void QVHTTPRequestEngine::payOrder(const base::Dictionary& parameters, Success success, Failure failure) {
    POST(newHost("/systemapi_v38/ship/orderPost"), parameters, std::move(success), std::move(failure));
}

void QVHTTPRequestEngine::submitOrder(const base::Dictionary& parameters, Success success, Failure failure) {
    POST(newHost("/systemapi_v38/ship/orderPay"), parameters, std::move(success), std::move(failure));
}

void QVHTTPRequestEngine::cancelOrder(const base::Dictionary& parameters, Success success, Failure failure) {
    POST(newHost("/systemapi_v38/ship/orderQuxiao"), parameters, std::move(success), std::move(failure));
}

void QVHTTPRequestEngine::OrderList(const base::Dictionary& parameters, Success success, Failure failure) {
    POST(newHost("/systemapi_v38/ship/orderMyLists"), parameters, std::move(success), std::move(failure));
}

void QVHTTPRequestEngine::addPassager(const base::Dictionary& parameters, Success success, Failure failure) {
    POST(newHost("/systemapi_v38/ship/passengerAdd"), parameters, std::move(success), std::move(failure));
}

void QVHTTPRequestEngine::addGetTicketPeople(const base::Dictionary& parameters, Success success, Failure failure) {
    POST(newHost("/systemapi_v38/ship/ticketsAdd"), parameters, std::move(success), std::move(failure));
}

void QVHTTPRequestEngine::getTravelListWithID(std::int64_t cateId, Success success, Failure failure) {
    // The kTourismPage setting is used as the entire address, not as a host, so no path is joined
    // to it; "cateid" alone selects what is asked for.
    GET(ServerSettings::value(ServerSettings::kTourismPage), base::Dictionary{{"cateid", cateId}}, std::move(success),
        std::move(failure));
}

// ---- utilities, cable television and orders ----

void QVHTTPRequestEngine::getWater(Success success, Failure failure) {
    GET(newHost("/systemapi_v38/news/water"), nullptr, std::move(success), std::move(failure));
}

void QVHTTPRequestEngine::getWire(Success success, Failure failure) {
    GET(newHost("/systemapi_v38/news/power"), nullptr, std::move(success), std::move(failure));
}

void QVHTTPRequestEngine::getGas(Success success, Failure failure) {
    GET(newHost("/systemapi_v38/news/gas"), nullptr, std::move(success), std::move(failure));
}

void QVHTTPRequestEngine::getNotice(Success success, Failure failure) {
    GET(newHost("/systemapi_v38/news/notice"), nullptr, std::move(success), std::move(failure));
}

void QVHTTPRequestEngine::getTVOrderSNWithCustomerType(const std::string& customerType, const std::string& code,
                                                       const std::string& money, const std::string& uid,
                                                       Success success, Failure failure) {
    // Both strings start empty and at most one is filled, yet both keys are sent each time. With
    // the type "用户卡号" and the code "8001" the request has "customerCode" = "8001" and "resCode" =
    // "".
    std::string resCode;
    std::string customerCode;
    // The match is on the exact text, so the labels the caller passes must equal these literals
    // character for character, and this source must keep the same encoding as theirs.
    if (customerType == "用户卡号") customerCode = code;
    else if (customerType == "智能卡号") resCode = code;
    // The amount stays the caller's string and is not parsed or rounded. The "uid" also comes from
    // the caller; the stored account is not consulted, so no sign-in failure can arise here.
    base::Dictionary parameters{{"resCode", resCode}, {"customerCode", customerCode}, {"money", money}, {"uid", uid}};
    GET(newHost("/cabletv/main/confirmOrder"), parameters, std::move(success), std::move(failure));
}

void QVHTTPRequestEngine::getTVPayTNWithOrderSN(const std::string& orderSN, const std::string& title,
                                                Success success, Failure failure) {
    // Needs an order number that already exists on the caller's side; this method does not create
    // one. The keys are all lower case, "ordersn" and "ordertitle".
    GET(newHost("/pay/sandpay/purchase"), base::Dictionary{{"ordersn", orderSN}, {"ordertitle", title}},
        std::move(success), std::move(failure));
}

void QVHTTPRequestEngine::getTVDetail(const std::string& orderSN, Success success, Failure failure) {
    GET(newHost("/cabletv/main/orderDetail"), base::Dictionary{{"ordersn", orderSN}}, std::move(success),
        std::move(failure));
}

void QVHTTPRequestEngine::getUserCenterOrderList(const std::string& uid, Success success, Failure failure) {
    // Lists orders for whichever id the caller passes, without comparing it with the signed-in
    // user or testing for an empty one.
    GET(newHost("/pay/main/OrderList"), base::Dictionary{{"uid", uid}}, std::move(success), std::move(failure));
}

void QVHTTPRequestEngine::getDiscloseDetailList(std::string_view address, const base::Dictionary& parameters,
                                                Success success, Failure failure) {
    // Combines the two pass-through forms: the address must already be complete, and the caller's
    // parameters are sent with it as they are.
    GET(address, parameters, std::move(success), std::move(failure));
}
