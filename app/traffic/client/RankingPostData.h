#pragma once

// The client of the traffic server (road reports, comments, streets, the
// reporters' ranking, the accident service) and of the car-park search on
// the maker's API host. Each operation builds its body (every value a
// text, keys in the order the server documents), sends one blocking JSON
// POST and returns the reply parsed, or nothing when no reply came (no
// connection, a status other than 200, an empty body) or the text is not
// JSON. A reply whose "errorCode" is not "0" comes back as it is: the
// callers decide what a refusal shows.
//
// The traffic server's operations carry the device parameters
// ("all_api_phone", "all_api_os", "all_api_version", "all_api_uid") after
// their own keys; the car-park search does not.
//
// Identity on the traffic server is "uid" plus a sign that anyone holding
// the salt can compute: that is the server's protocol, kept as it is.
//
// Blocks its thread: callers run it on a worker thread and hand the reply
// to the main thread. One object per request; no state.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Value.h"

class NewPublicNetWorkConnectModth;

// The optional tail of a report or a comment as the sending screens collect
// it; each key goes only when given.
struct TrafficPostExtras {
    std::optional<std::string> audioUrl;     // "audio"
    std::optional<std::string> audioSecond;  // "audio_second"
    std::optional<std::string> xfContent;    // "xf_content": text recognised from the recording
    std::optional<std::string> content;      // "content": typed text
};

// A minor-accident submission: the six photos' uploaded addresses, both
// parties' plates (without the city's prefix, which the client adds) and
// phone numbers, the position and its address, and the accident sign.
struct AccidentSubmission {
    std::string uid;
    std::string imgFore, imgBack, imgCrash, imgLicense, imgLicense2, imgMore;
    std::string aPlate, aPhone, bPlate, bPhone;
    std::string mapType = "1";
    std::string latitude, longitude;
    std::string address;
    std::string sign;
};

class RankingPostData {
public:
    static constexpr std::string_view kLeaderboardPath = "/api/traffic/get_leaderboard";
    static constexpr std::string_view kSearchStreetPath = "/api/traffic/search_street";
    static constexpr std::string_view kRecommendStreetPath = "/api/traffic/get_recommend_street";
    static constexpr std::string_view kFavoriteStreetPath = "/api/traffic/get_favorite_street";
    static constexpr std::string_view kAddFavoriteStreetPath = "/api/traffic/add_favorite_street";
    static constexpr std::string_view kCancelFavoriteStreetPath = "/api/traffic/cancel_favorite_street";
    static constexpr std::string_view kByLocationPath = "/api/traffic/get_traffic_by_location";
    static constexpr std::string_view kByStreetPath = "/api/traffic/get_traffic_by_street";
    static constexpr std::string_view kByUserPath = "/api/traffic/get_my_traffic_list";
    static constexpr std::string_view kDetailPath = "/api/traffic/get_traffic_info";
    static constexpr std::string_view kSubmitReportPath = "/api/traffic/sub_form";
    static constexpr std::string_view kAddCommentPath = "/api/traffic/add_comment";
    static constexpr std::string_view kPushClosePath = "/api/traffic/set_push_close";
    static constexpr std::string_view kUserSettingPath = "/api/traffic/get_user_setting";
    static constexpr std::string_view kAccidentHistoryPath = "/api/accident/user_history";
    static constexpr std::string_view kAccidentSubmitPath = "/api/accident/user_sub";
    static constexpr std::string_view kClaimsListPath = "/api/accident/claims_list";
    static constexpr std::string_view kParkingPath = "/parking_v38/main/index";

    // Documents files that the topic filter and the "more" screen write.
    static constexpr std::string_view kTopicFilterFile = "norvektTraffic.plist";
    static constexpr std::string_view kDoNotDisturbFile = "Traffic_wurao.plist";
    // Every paged list asks for this many entries.
    static constexpr std::string_view kPageSize = "10";

    using Reply = std::optional<base::Value>;

    RankingPostData();
    ~RankingPostData();

    Reply getRankingPage(const std::string& page, const std::string& size);
    Reply getStreetSearch(const std::string& streetName);
    // Only the device parameters.
    Reply getRecommendRoad();
    // Without a user ("" id) no "uid" and no "sign" go.
    Reply get_favorite_street(const std::string& uid);
    Reply add_favorite_street(const std::string& streetId, const std::string& uid);
    Reply cancel_favorite_street(const std::string& streetId, const std::string& uid);
    // "long" "5" goes while do-not-disturb is on; "last_id" only when the
    // caller has one.
    Reply get_traffic_by_location(const std::string& latitude, const std::string& longitude,
                                  const std::optional<std::string>& lastId, const std::string& longType);
    Reply get_traffic_by_street(const std::string& streetId, const std::string& page);
    Reply get_traffic_by_userId(const std::string& uid, const std::string& page);
    Reply get_trafficDetail_Infor(const std::string& trafficId, const std::string& page);
    // `imageArray`: the uploaded pictures' addresses in order (the
    // thumbnails' `imagefile`, read by the caller on the main thread), sent
    // as "img1", "img2", …; the last four go only when given.
    Reply uploadTrafficContent(const std::string& uid, const std::string& google_lat, const std::string& google_lng,
                               const std::string& address, const std::string& cate,
                               const std::vector<std::string>& imageArray, const std::optional<std::string>& audioUrl,
                               const std::optional<std::string>& audio_second,
                               const std::optional<std::string>& xf_content, const std::optional<std::string>& content);
    Reply uploadCommentContent(const std::string& uid, const std::string& trafficId,
                               const std::vector<std::string>& imageArray, const std::optional<std::string>& audioUrl,
                               const std::optional<std::string>& audio_second,
                               const std::optional<std::string>& xf_content, const std::optional<std::string>& content);
    // Both forms with the tail as the sending screens collect it.
    Reply uploadTrafficContent(const std::string& uid, const std::string& google_lat, const std::string& google_lng,
                               const std::string& address, const std::string& cate,
                               const std::vector<std::string>& imageArray, const TrafficPostExtras& extras) {
        return uploadTrafficContent(uid, google_lat, google_lng, address, cate, imageArray, extras.audioUrl,
                                    extras.audioSecond, extras.xfContent, extras.content);
    }
    Reply uploadCommentContent(const std::string& uid, const std::string& trafficId,
                               const std::vector<std::string>& imageArray, const TrafficPostExtras& extras) {
        return uploadCommentContent(uid, trafficId, imageArray, extras.audioUrl, extras.audioSecond, extras.xfContent,
                                    extras.content);
    }
    Reply get_traffic_push_close(const std::string& uid, const std::string& isClose);
    Reply get_user_settingUserId(const std::string& uid);
    // The caller's dictionary as it is ("uid" and the accident sign).
    Reply getAccidentHistory(const base::Dictionary& parameters);
    // Sixteen texts; the city's plate prefix goes before both plates.
    Reply getDataSubmit(const std::string& uid, const std::string& img_fore, const std::string& img_back,
                        const std::string& img_crash, const std::string& img_license, const std::string& img_license2,
                        const std::string& img_more, const std::string& a_plate, const std::string& a_phone,
                        const std::string& b_plate, const std::string& b_phone, const std::string& map_type,
                        const std::string& google_lat, const std::string& google_lng, const std::string& address,
                        const std::string& sign);
    // The same with the form as the accident screen collects it.
    Reply getDataSubmit(const AccidentSubmission& s) {
        return getDataSubmit(s.uid, s.imgFore, s.imgBack, s.imgCrash, s.imgLicense, s.imgLicense2, s.imgMore, s.aPlate,
                             s.aPhone, s.bPlate, s.bPhone, s.mapType, s.latitude, s.longitude, s.address, s.sign);
    }
    Reply getClaimsList(const base::Dictionary& parameters);
    // Longitude first; the maker's API host, no device parameters. Its
    // reply carries "errorMsg" ("" on success) and "data"."dataList".
    Reply getParkingData(const std::string& longitude, const std::string& latitude);

    // The accident service's sign of a user id: the lower-case hex MD5 of
    // (the lower-case hex MD5 of the id followed by the accident salt).
    static std::string accidentSign(const std::string& uid);
    // The service city's plate prefix (province character, city letter).
    static std::string platePrefix();
    // The enabled topic codes joined by "," in the filter file's key order;
    // "0" when the file is missing, unreadable or enables none.
    static std::string topicCodes();
    // Whether the do-not-disturb file says "closeTag" "1".
    static bool doNotDisturbIsOn();

    // The sender every request goes through.
    const std::unique_ptr<NewPublicNetWorkConnectModth>& rankRequest() const { return rankRequest_; }

private:
    Reply postToTrafficServer(std::string_view path, const base::Dictionary& body);

    std::unique_ptr<NewPublicNetWorkConnectModth> rankRequest_;
};
