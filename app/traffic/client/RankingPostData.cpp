/*
 * Turns each operation's arguments into a dictionary of texts, posts it and parses the answer.
 * Traffic and accident operations go through postToTrafficServer, which adds the host to the path;
 * the car-park search uses another host and another sender method but the same parsing. Operations
 * tied to a user mostly start from Utility::signedUserBody and then add their own keys. The static
 * helpers supply values from settings and from two local files, read afresh on each call.
 */
#include "app/traffic/client/RankingPostData.h"

#include "app/account/record/InforResource.h"
#include "app/network/ServerSettings.h"
#include "app/network/VekOauthCommon.h"
#include "app/requests/NewPublicNetWorkConnectModth.h"
#include "app/util/Utility.h"
#include "platform/base/Format.h"
#include "platform/base/Json.h"
#include "platform/foundation/PropertyList.h"

namespace {

std::string trafficAddress(std::string_view path) {
    // Plain joining with nothing put between the parts; the path constants bring their own leading
    // slash.
    return ServerSettings::value(ServerSettings::kTrafficHost) + std::string(path);
}

RankingPostData::Reply parsedReply(const std::optional<std::string>& text) {
    // Keeps a missing reply apart from an empty one and spares the parser a null text.
    if (!text) return std::nullopt;
    return base::json::parse(*text);
}

// "img1", "img2", … in the pictures' order.
void setImages(base::Dictionary& body, const std::vector<std::string>& imageAddresses) {
    // Numbers start at 1 and follow the vector: two addresses give "img1" and "img2". An empty
    // vector adds no key at all.
    int number = 1;
    for (const auto& address : imageAddresses) body.set(base::format("img%d", number++), address);
}

// Presence decides, not content: an optional that holds an empty text still sends its key, and
// only an unset one leaves it out.
void setExtras(base::Dictionary& body, const std::optional<std::string>& audioUrl,
               const std::optional<std::string>& audioSecond, const std::optional<std::string>& xfContent,
               const std::optional<std::string>& content) {
    if (audioUrl) body.set("audio", *audioUrl);
    if (audioSecond) body.set("audio_second", *audioSecond);
    if (xfContent) body.set("xf_content", *xfContent);
    if (content) body.set("content", *content);
}

}  // namespace

// Defined here and not in the header, where the sender class is only declared: make_unique needs
// the complete type.
RankingPostData::RankingPostData() : rankRequest_(std::make_unique<NewPublicNetWorkConnectModth>()) {}

// Has to stay in this file even though it is defaulted, because unique_ptr can delete the sender
// only where its type is complete.
RankingPostData::~RankingPostData() = default;

// The single way to the traffic host. A new traffic operation should use it too, so that its
// address and parsing match the others.
RankingPostData::Reply RankingPostData::postToTrafficServer(std::string_view path, const base::Dictionary& body) {
    return parsedReply(rankRequest_->sendTrafficPublicPostRequestWithURL(trafficAddress(path), body));
}

RankingPostData::Reply RankingPostData::getRankingPage(const std::string& page, const std::string& size) {
    return postToTrafficServer(kLeaderboardPath, base::Dictionary{{"page", page}, {"size", size}});
}

RankingPostData::Reply RankingPostData::getStreetSearch(const std::string& streetName) {
    return postToTrafficServer(kSearchStreetPath, base::Dictionary{{"street_name", streetName}});
}

RankingPostData::Reply RankingPostData::getRecommendRoad() {
    return postToTrafficServer(kRecommendStreetPath, base::Dictionary());
}

RankingPostData::Reply RankingPostData::get_favorite_street(const std::string& uid) {
    // The empty id is tested here because this list can also be asked for without a user. The
    // other user operations pass their id on unchecked.
    base::Dictionary body = uid.empty() ? base::Dictionary{} : Utility::signedUserBody(uid);
    return postToTrafficServer(kFavoriteStreetPath, body);
}

RankingPostData::Reply RankingPostData::add_favorite_street(const std::string& streetId, const std::string& uid) {
    // signedUserBody is given the uid alone, so the street is added afterwards as a separate key.
    base::Dictionary body = Utility::signedUserBody(uid);
    body.set("street_id", streetId);
    return postToTrafficServer(kAddFavoriteStreetPath, body);
}

RankingPostData::Reply RankingPostData::cancel_favorite_street(const std::string& streetId,
                                                                const std::string& uid) {
    base::Dictionary body = Utility::signedUserBody(uid);
    body.set("street_id", streetId);
    return postToTrafficServer(kCancelFavoriteStreetPath, body);
}

RankingPostData::Reply RankingPostData::get_traffic_by_location(const std::string& latitude,
                                                                 const std::string& longitude,
                                                                 const std::optional<std::string>& lastId,
                                                                 const std::string& longType) {
    // The topic filter is read at each request, so a changed selection takes effect with the next
    // one without any notification.
    base::Dictionary body{{"map_type", "1"},
                          {"cate", topicCodes()},
                          {"baidu_lat", latitude},
                          {"baidu_lng", longitude},
                          {"long_type", longType}};
    if (doNotDisturbIsOn()) body.set("long", "5");
    // This list continues from the last entry's id instead of a page number. Leave it unset for
    // the first request; an empty text would still be sent as "last_id".
    if (lastId) body.set("last_id", *lastId);
    return postToTrafficServer(kByLocationPath, body);
}

RankingPostData::Reply RankingPostData::get_traffic_by_street(const std::string& streetId,
                                                               const std::string& page) {
    // Paged by number, unlike the location query, but under the same topic filter. The
    // do-not-disturb setting plays no part here.
    return postToTrafficServer(kByStreetPath, base::Dictionary{{"cate", topicCodes()},
                                                              {"street_id", streetId},
                                                              {"page", page},
                                                              {"size", std::string(kPageSize)}});
}

RankingPostData::Reply RankingPostData::get_traffic_by_userId(const std::string& uid, const std::string& page) {
    // Lists one user's own reports, so neither the topic filter nor the do-not-disturb setting is
    // applied.
    base::Dictionary body = Utility::signedUserBody(uid);
    body.set("page", page);
    body.set("size", std::string(kPageSize));
    return postToTrafficServer(kByUserPath, body);
}

RankingPostData::Reply RankingPostData::get_trafficDetail_Infor(const std::string& trafficId,
                                                                 const std::string& page) {
    return postToTrafficServer(
        kDetailPath, base::Dictionary{{"traffic_id", trafficId}, {"page", page}, {"size", std::string(kPageSize)}});
}

RankingPostData::Reply RankingPostData::uploadTrafficContent(
    const std::string& uid, const std::string& google_lat, const std::string& google_lng, const std::string& address,
    const std::string& cate, const std::vector<std::string>& imageArray, const std::optional<std::string>& audioUrl,
    const std::optional<std::string>& audio_second, const std::optional<std::string>& xf_content,
    const std::optional<std::string>& content) {
    base::Dictionary body = Utility::signedUserBody(uid);
    body.set("map_type", "1");
    // The position goes out under the "baidu_" keys whatever the parameters are called, and no
    // conversion happens here: callers must pass coordinates already in the system the server
    // expects under those keys.
    body.set("baidu_lat", google_lat);
    body.set("baidu_lng", google_lng);
    body.set("address", address);
    body.set("cate", cate);
    setImages(body, imageArray);
    setExtras(body, audioUrl, audio_second, xf_content, content);
    return postToTrafficServer(kSubmitReportPath, body);
}

RankingPostData::Reply RankingPostData::uploadCommentContent(
    const std::string& uid, const std::string& trafficId, const std::vector<std::string>& imageArray,
    const std::optional<std::string>& audioUrl, const std::optional<std::string>& audio_second,
    const std::optional<std::string>& xf_content, const std::optional<std::string>& content) {
    // A comment carries the id of the report it belongs to in place of a position, address and
    // topic. Pictures and optional parts are added by the same helpers as for a report.
    base::Dictionary body = Utility::signedUserBody(uid);
    body.set("traffic_id", trafficId);
    setImages(body, imageArray);
    setExtras(body, audioUrl, audio_second, xf_content, content);
    return postToTrafficServer(kAddCommentPath, body);
}

RankingPostData::Reply RankingPostData::get_traffic_push_close(const std::string& uid, const std::string& isClose) {
    base::Dictionary body = Utility::signedUserBody(uid);
    // Passed on as text without a check, so the caller chooses the value the server understands.
    body.set("is_close", isClose);
    return postToTrafficServer(kPushClosePath, body);
}

RankingPostData::Reply RankingPostData::get_user_settingUserId(const std::string& uid) {
    base::Dictionary body = Utility::signedUserBody(uid);
    return postToTrafficServer(kUserSettingPath, body);
}

RankingPostData::Reply RankingPostData::getAccidentHistory(const base::Dictionary& parameters) {
    // Nothing is added to the dictionary here, so the caller must put in the uid and the result of
    // accidentSign beforehand.
    return postToTrafficServer(kAccidentHistoryPath, parameters);
}

RankingPostData::Reply RankingPostData::getDataSubmit(
    const std::string& uid, const std::string& img_fore, const std::string& img_back, const std::string& img_crash,
    const std::string& img_license, const std::string& img_license2, const std::string& img_more,
    const std::string& a_plate, const std::string& a_phone, const std::string& b_plate, const std::string& b_phone,
    const std::string& map_type, const std::string& google_lat, const std::string& google_lng,
    const std::string& address, const std::string& sign) {
    // Read once, so both plates get the same prefix. Callers pass only the rest of the plate: with
    // prefix "XY", "12345" is sent as "XY12345", and a plate that already had its prefix would
    // carry it twice.
    const std::string prefix = platePrefix();
    // Sixteen arguments become eighteen keys, because latitude and longitude are each sent twice,
    // under the "baidu_" and the "gps_" names. The sign is taken as given and isn't computed here,
    // so it must belong to this same uid.
    base::Dictionary body{{"uid", uid},
                          {"img_fore", img_fore},
                          {"img_back", img_back},
                          {"img_crash", img_crash},
                          {"img_license", img_license},
                          {"img_license2", img_license2},
                          {"img_more", img_more},
                          {"a_plate", prefix + a_plate},
                          {"a_phone", a_phone},
                          {"b_plate", prefix + b_plate},
                          {"b_phone", b_phone},
                          {"map_type", map_type},
                          {"baidu_lat", google_lat},
                          {"baidu_lng", google_lng},
                          {"gps_lat", google_lat},
                          {"gps_lng", google_lng},
                          {"address", address},
                          {"sign", sign}};
    return postToTrafficServer(kAccidentSubmitPath, body);
}

RankingPostData::Reply RankingPostData::getClaimsList(const base::Dictionary& parameters) {
    return postToTrafficServer(kClaimsListPath, parameters);
}

// Both arguments are texts, so the compiler can't catch a swap: longitude comes first here, while
// the traffic operations take latitude first.
RankingPostData::Reply RankingPostData::getParkingData(const std::string& longitude, const std::string& latitude) {
    // Built by hand because trafficAddress always uses the traffic host.
    const std::string address = ServerSettings::value(ServerSettings::kMakerApiHost) + std::string(kParkingPath);
    return parsedReply(
        rankRequest_->sendNewPublicPostRequestWithURL(address, base::Dictionary{{"lon", longitude}, {"lat", latitude}}));
}

std::string RankingPostData::accidentSign(const std::string& uid) {
    // The order matters: the uid is hashed alone, the salt is appended to that hex text, and the
    // result is hashed again. Joining the salt to the uid before the first hash would give a
    // different sign.
    return VekOauthCommon::md5HexDigest(base::Value(VekOauthCommon::md5HexDigest(base::Value(uid)) +
                                                    ServerSettings::value(ServerSettings::kAccidentSignSalt)));
}

std::string RankingPostData::platePrefix() {
    // Shared by the accident form's labels and the submission, so the user sees the same prefix
    // that is sent.
    return ServerSettings::value(ServerSettings::kCityPlateCharacter) +
           ServerSettings::value(ServerSettings::kCityPlateLetter);
}

std::string RankingPostData::topicCodes() {
    // "0" stands for no topic until the first shown one replaces it, so a
    // shown topic 0 ahead of the others is taken over by the next.
    std::string codes = "0";
    auto filter = fnd::dictionaryWithContentsOfFile(InforResource::dataFilePath(kTopicFilterFile));
    if (!filter) return codes;
    // A filter of "3" = "1", "5" = "0", "7" = "1" gives "3" at the first key, skips the second and
    // ends as "3,7".
    for (const auto& [code, shown] : *filter) {
        const std::string* flag = shown.asString();
        // Only the text "1" counts as shown. An entry of another type, such as a number or a
        // boolean, yields no text and is skipped.
        if (!flag || *flag != "1") continue;
        if (codes == "0") {
            codes = code;
        } else {
            codes += "," + code;
        }
    }
    return codes;
}

bool RankingPostData::doNotDisturbIsOn() {
    auto settings = fnd::dictionaryWithContentsOfFile(InforResource::dataFilePath(kDoNotDisturbFile));
    // A missing or unreadable file means the setting is off, as does a file without a "closeTag"
    // text.
    if (!settings) return false;
    const std::string* closeTag = settings->findString("closeTag");
    // The pointer is tested before it is read, since the key may be absent.
    return closeTag && *closeTag == "1";
}
