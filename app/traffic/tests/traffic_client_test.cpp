// The traffic server's client as the backend receives it: every
// operation's body key by key in order, the device parameters after them
// (not for car parks), the topic codes and do-not-disturb read from their
// files, the optional keys, the accident sign and plate prefix from the
// settings, and what comes back for failed and refused replies.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/account/record/InforResource.h"
#include "app/kit/tests/backend_screen_fixture.h"
#include "app/network/ServerSettings.h"
#include "app/traffic/client/RankingPostData.h"
#include "app/traffic/models/TrafficServerReply.h"
#include "app/util/Utility.h"
#include "platform/base/Digest.h"
#include "platform/base/Json.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/PropertyList.h"

namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// expectBody appends this list to the expected keys and compares sequences, so the order of these
// four names is part of what is tested.
const std::vector<std::string> kDeviceKeys = {"all_api_phone", "all_api_os", "all_api_version", "all_api_uid"};

// Each test calls RankingPostData directly and then reads the request that the fixture recorded
// for the path. The checks are therefore made on the body as sent, not on the client's state.
class TrafficClientTest : public kit_test::BackendScreenTest {
protected:
    // The body of the last request to the path, as sent.
    base::Dictionary lastBody(const std::string& path) {
        const auto requests = requestsFor(path);
        // EXPECT is used here because a fatal ASSERT cannot return from a function with a result.
        // Each check is followed by a fallback value, so a missing request ends as an empty
        // dictionary.
        EXPECT_FALSE(requests.empty()) << path;
        if (requests.empty()) return {};
        auto parsed = base::json::parse(requests.back().body);
        EXPECT_TRUE(parsed && parsed->asDictionary()) << requests.back().body;
        // The dictionary is copied out because `parsed` is local and its contents end with this
        // function.
        return parsed && parsed->asDictionary() ? *parsed->asDictionary() : base::Dictionary();
    }

    // The operation's own keys and values in order, then (for the traffic
    // server) the four device parameters.
    void expectBody(const std::string& path, const Pairs& own, bool withDevice = true) {
        SCOPED_TRACE(path);
        const base::Dictionary body = lastBody(path);
        std::vector<std::string> expectedKeys;
        for (const auto& [key, value] : own) {
            expectedKeys.push_back(key);
            const std::string* sent = body.findString(key);
            // A key that was not sent is reported as "(none)", so a null pointer is never
            // dereferenced, and the loop goes on to list the other mismatches.
            EXPECT_TRUE(sent && *sent == value) << key << " sent " << (sent ? *sent : "(none)");
        }
        if (withDevice) expectedKeys.insert(expectedKeys.end(), kDeviceKeys.begin(), kDeviceKeys.end());
        // Comparing the whole key list catches extra, missing and reordered keys, which the value
        // loop alone would not. For get_favorite_street it must be uid, sign and then the four
        // device keys, six in all.
        EXPECT_EQ(body.keys(), expectedKeys);
    }

    // Replaces the named file with these values. A failed write is recorded as a failure but only
    // leaves this helper, because ASSERT returns from the function it stands in, so the calling
    // test carries on.
    static void writeDocumentsPlist(std::string_view name, const base::Dictionary& values) {
        ASSERT_TRUE(fnd::writePropertyListToFile(base::Value(values), InforResource::dataFilePath(name),
                                                 fnd::Atomically::Yes));
    }

    // The result is not checked, so it makes no difference to a test whether the file was there
    // before.
    static void removeDocumentsFile(std::string_view name) {
        fnd::FileManager::defaultManager().removeItemAtPath(InforResource::dataFilePath(name));
    }

    // The expected sign comes from the shared helper itself. Tests that use it prove that the sign
    // for the right user is sent, not how it is computed.
    static std::string sign(const std::string& uid) { return Utility::settingSign(base::Value(uid)); }
};

// Signing in comes first because the last check expects 5001 as the device's user. The table also
// counts on there being no filter or do-not-disturb file: "cate" is "0" and "long" is absent.
TEST_F(TrafficClientTest, EveryOperationSendsItsKeysInOrderThenTheDeviceParameters) {
    signIn("5001");
    const std::string s = sign("5001");
    RankingPostData client;
    // The request is kept as a function so that it is made inside the loop, just before its own
    // body is checked.
    struct Case {
        std::function<RankingPostData::Reply()> call;
        std::string path;
        Pairs body;
    };
    // The lambdas hold `client` by reference, so it has to be declared before the table and
    // outlive it. Several calls pass no page size, yet "size" is expected as "10", which the
    // client supplies. The accident history sends the caller's dictionary as given, so its "abc"
    // sign must arrive unaltered.
    const std::vector<Case> cases = {
        {[&] { return client.getRankingPage("2", "10"); }, "/api/traffic/get_leaderboard",
         {{"page", "2"}, {"size", "10"}}},
        {[&] { return client.getStreetSearch("中山"); }, "/api/traffic/search_street", {{"street_name", "中山"}}},
        {[&] { return client.getRecommendRoad(); }, "/api/traffic/get_recommend_street", {}},
        {[&] { return client.get_favorite_street("5001"); }, "/api/traffic/get_favorite_street",
         {{"uid", "5001"}, {"sign", s}}},
        {[&] { return client.add_favorite_street("318", "5001"); }, "/api/traffic/add_favorite_street",
         {{"uid", "5001"}, {"sign", s}, {"street_id", "318"}}},
        {[&] { return client.cancel_favorite_street("318", "5001"); }, "/api/traffic/cancel_favorite_street",
         {{"uid", "5001"}, {"sign", s}, {"street_id", "318"}}},
        {[&] { return client.get_traffic_by_location("29.874556", "121.550357", "1207", "1"); },
         "/api/traffic/get_traffic_by_location",
         {{"map_type", "1"}, {"cate", "0"}, {"baidu_lat", "29.874556"}, {"baidu_lng", "121.550357"},
          {"long_type", "1"}, {"last_id", "1207"}}},
        {[&] { return client.get_traffic_by_street("301", "2"); }, "/api/traffic/get_traffic_by_street",
         {{"cate", "0"}, {"street_id", "301"}, {"page", "2"}, {"size", "10"}}},
        {[&] { return client.get_traffic_by_userId("5001", "1"); }, "/api/traffic/get_my_traffic_list",
         {{"uid", "5001"}, {"sign", s}, {"page", "1"}, {"size", "10"}}},
        {[&] { return client.get_trafficDetail_Infor("1207", "3"); }, "/api/traffic/get_traffic_info",
         {{"traffic_id", "1207"}, {"page", "3"}, {"size", "10"}}},
        {[&] { return client.get_traffic_push_close("5001", "1"); }, "/api/traffic/set_push_close",
         {{"uid", "5001"}, {"sign", s}, {"is_close", "1"}}},
        {[&] { return client.get_user_settingUserId("5001"); }, "/api/traffic/get_user_setting",
         {{"uid", "5001"}, {"sign", s}}},
        {[&] { return client.getAccidentHistory(base::Dictionary{{"uid", "5001"}, {"sign", "abc"}}); },
         "/api/accident/user_history", {{"uid", "5001"}, {"sign", "abc"}}},
        {[&] { return client.getClaimsList(base::Dictionary()); }, "/api/accident/claims_list", {}},
    };
    for (const auto& c : cases) {
        const auto reply = c.call();
        // The reply is dereferenced on the next line, so an empty one has to stop the test here.
        ASSERT_TRUE(reply) << c.path;
        EXPECT_TRUE(trafficReplySucceeded(*reply)) << c.path;
        expectBody(c.path, c.body);
        EXPECT_EQ(requestsFor(c.path).back().header("Content-Type"), "application/json");
    }
    // The signed-in user's id goes as the device's user.
    EXPECT_EQ(*lastBody("/api/traffic/get_leaderboard").findString("all_api_uid"), "5001");
}

// The arguments run longitude, then latitude, the reverse of get_traffic_by_location. Swapping
// them would still compile, since both are strings, and only the body check would notice.
TEST_F(TrafficClientTest, CarParksGoLongitudeFirstToTheMakerHostWithoutDeviceParameters) {
    const auto reply = RankingPostData().getParkingData("121.55", "29.87");
    ASSERT_TRUE(reply);
    // Exactly one request is required before index 0 is used below.
    ASSERT_EQ(requestsFor("/parking_v38/main/index").size(), 1u);
    EXPECT_EQ(requestsFor("/parking_v38/main/index")[0].role, "host.makerApi");
    // With the last argument false, the body must hold "lon" and "lat" and nothing else.
    expectBody("/parking_v38/main/index", {{"lon", "121.55"}, {"lat", "29.87"}}, false);
    EXPECT_EQ(reply->asDictionary()->findDictionary("data")->findArray("dataList")->size(), 3u);
}

// One file is rewritten step by step, and the codes are read back from what is sent after each
// change.
TEST_F(TrafficClientTest, TheTopicCodesComeFromTheFilterFileInItsKeyOrder) {
    // Sends one street request and one location request and requires the same "cate" in both, so
    // each expectation below covers the two operations. A new client is built for every call, so a
    // rewritten file has to take effect without any client being kept.
    const auto cateSent = [this] {
        RankingPostData().get_traffic_by_street("301", "1");
        // The string is copied because the dictionary returned by lastBody is gone at the end of
        // the statement.
        const std::string byStreet = *lastBody("/api/traffic/get_traffic_by_street").findString("cate");
        RankingPostData().get_traffic_by_location("1", "2", std::nullopt, "1");
        EXPECT_EQ(*lastBody("/api/traffic/get_traffic_by_location").findString("cate"), byStreet);
        return byStreet;
    };
    EXPECT_EQ(cateSent(), "0");  // no file

    base::Dictionary topics;
    // A topic's key is its code and its value is "1" for shown or "0" for hidden; here codes 1 to
    // 7 are all hidden.
    for (int code = 1; code <= 7; ++code) topics.set(std::to_string(code), "0");
    writeDocumentsPlist(RankingPostData::kTopicFilterFile, topics);
    EXPECT_EQ(cateSent(), "0");  // every topic off

    topics.set("3", "1");
    topics.set("5", "1");
    writeDocumentsPlist(RankingPostData::kTopicFilterFile, topics);
    // Five of the seven topics stay at "0", so the two shown codes are joined by a comma in key
    // order.
    EXPECT_EQ(cateSent(), "3,5");

    // A shown topic 0 first stands for no topic: the next shown code takes
    // its place rather than following it.
    writeDocumentsPlist(RankingPostData::kTopicFilterFile, base::Dictionary{{"0", "1"}, {"3", "1"}, {"5", "0"}});
    // Topic 0 is shown and comes first, 3 is shown and replaces it, and 5 is hidden, which leaves
    // "3" and not "0,3".
    EXPECT_EQ(cateSent(), "3");
    writeDocumentsPlist(RankingPostData::kTopicFilterFile, base::Dictionary{{"0", "1"}, {"5", "0"}});
    // With no other shown code to replace it, topic 0 stays, and the result equals that of no
    // selection.
    EXPECT_EQ(cateSent(), "0");

    // The file exists but cannot be parsed, which must give the same "0" as having no file at all.
    ASSERT_TRUE(fnd::writeDataToFile(std::string_view("not a property list"),
                                     InforResource::dataFilePath(RankingPostData::kTopicFilterFile),
                                     fnd::Atomically::Yes));
    EXPECT_EQ(cateSent(), "0");  // unreadable
}

// The position of "long" matters as well as its presence, because expectBody compares the keys in
// order.
TEST_F(TrafficClientTest, DoNotDisturbAddsLongFiveBeforeTheLastIdOnlyWhenCloseTagIsOne) {
    struct Case {
        const char* name;
        std::function<void()> prepare;
        bool withLong;
    };
    // Each case sets up the file completely by removing or overwriting it, so none depends on what
    // the one before left behind.
    const std::vector<Case> cases = {
        {"no file", [] { removeDocumentsFile(RankingPostData::kDoNotDisturbFile); }, false},
        {"closeTag 1", [] { writeDocumentsPlist(RankingPostData::kDoNotDisturbFile, {{"closeTag", "1"}}); }, true},
        {"closeTag 0", [] { writeDocumentsPlist(RankingPostData::kDoNotDisturbFile, {{"closeTag", "0"}}); }, false},
        {"no closeTag", [] { writeDocumentsPlist(RankingPostData::kDoNotDisturbFile, {{"other", "1"}}); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.prepare();
        RankingPostData().get_traffic_by_location("29.1", "121.2", "0", "2");
        // The list is built in sending order, so "long" has to be added after "long_type" and
        // before "last_id". A paging id of "0" is still a given value and is sent.
        Pairs expected = {{"map_type", "1"}, {"cate", "0"}, {"baidu_lat", "29.1"}, {"baidu_lng", "121.2"},
                          {"long_type", "2"}};
        if (c.withLong) expected.push_back({"long", "5"});
        expected.push_back({"last_id", "0"});
        expectBody("/api/traffic/get_traffic_by_location", expected);
    }
}

// An absent paging id and an empty user id both leave out their keys altogether; neither is sent
// as an empty string.
TEST_F(TrafficClientTest, WithoutACallersIdOrUserTheirKeysStayOut) {
    // The first load has no paging id yet.
    RankingPostData().get_traffic_by_location("29.1", "121.2", std::nullopt, "1");
    EXPECT_FALSE(lastBody("/api/traffic/get_traffic_by_location").contains("last_id"));

    // Nobody signed in: no "uid" and no "sign"; the server refuses, and the
    // refusal comes back as it is.
    const auto refused = RankingPostData().get_favorite_street("");
    // An empty list of own keys means the body is exactly the four device keys, so "all_api_uid"
    // is still present with nobody signed in.
    expectBody("/api/traffic/get_favorite_street", {});
    ASSERT_TRUE(refused);
    EXPECT_FALSE(trafficReplySucceeded(*refused));
    // The code arrives here as a string, while the refusal in the last test carries a number; both
    // have to count as not succeeded.
    EXPECT_EQ(*refused->asDictionary()->findString("errorCode"), "1001");
    EXPECT_EQ(*refused->asDictionary()->findString("errorMsg"), "请先登录");
}

// Three uploads cover every extra given, typed text alone, and a recording without typed text. An
// extra that is not given must leave no key, which the full key comparison confirms.
TEST_F(TrafficClientTest, UploadsNumberTheirPicturesAndSendOnlyTheExtrasGiven) {
    const std::string s = sign("5001");
    // Picture keys count from 1 in the order of the list, so the three addresses become img1, img2
    // and img3, between "cate" and "audio".
    RankingPostData().uploadTrafficContent("5001", "29.1", "121.2", "中山东路", "0", {"http://u/1", "http://u/2", "http://u/3"},
                                           "http://u/a.mp3", "7", "前方拥堵", "车多");
    expectBody("/api/traffic/sub_form", {{"uid", "5001"},
                                         {"sign", s},
                                         {"map_type", "1"},
                                         {"baidu_lat", "29.1"},
                                         {"baidu_lng", "121.2"},
                                         {"address", "中山东路"},
                                         {"cate", "0"},
                                         {"img1", "http://u/1"},
                                         {"img2", "http://u/2"},
                                         {"img3", "http://u/3"},
                                         {"audio", "http://u/a.mp3"},
                                         {"audio_second", "7"},
                                         {"xf_content", "前方拥堵"},
                                         {"content", "车多"}});

    // No recording, no pictures: only the typed text of the four.
    TrafficPostExtras textOnly;
    textOnly.content = "车多";
    // The empty picture list must add no "img" key, and the three unset extras no audio keys and
    // no "xf_content".
    RankingPostData().uploadCommentContent("5001", "1207", {}, textOnly);
    expectBody("/api/traffic/add_comment", {{"uid", "5001"}, {"sign", s}, {"traffic_id", "1207"}, {"content", "车多"}});

    // A recording without typed text.
    RankingPostData().uploadCommentContent("5001", "1207", {"http://u/1"}, {"http://u/a.mp3", "7", "拥堵", std::nullopt});
    expectBody("/api/traffic/add_comment", {{"uid", "5001"},
                                            {"sign", s},
                                            {"traffic_id", "1207"},
                                            {"img1", "http://u/1"},
                                            {"audio", "http://u/a.mp3"},
                                            {"audio_second", "7"},
                                            {"xf_content", "拥堵"}});
}

// The salt and both plate settings have to be stored before the sign is made and the form is sent,
// since the results depend on them.
TEST_F(TrafficClientTest, TheAccidentSubmissionPrefixesBothPlatesAndSignsWithTheAccidentSalt) {
    ASSERT_TRUE(ServerSettings::setValue(ServerSettings::kAccidentSignSalt, "abcdef"));
    ASSERT_TRUE(ServerSettings::setValue(ServerSettings::kCityPlateCharacter, "浙"));
    ASSERT_TRUE(ServerSettings::setValue(ServerSettings::kCityPlateLetter, "B"));
    // The expected value is worked out here independently: the MD5 hex of the id, followed by the
    // salt, is hashed again.
    const std::string expectedSign = base::digest::md5Hex(base::digest::md5Hex("5001") + "abcdef");
    EXPECT_EQ(RankingPostData::accidentSign("5001"), expectedSign);
    EXPECT_EQ(expectedSign.size(), 32u);

    ASSERT_TRUE(RankingPostData().getDataSubmit("5001", "f", "b", "c", "l", "l2", "m", "12345", "13800000001", "A6789",
                                                "13800000002", "1", "29.1", "121.2", "中山东路",
                                                RankingPostData::accidentSign("5001")));
    // Both settings go before each plate as typed: 浙, B and 12345 give 浙B12345. A plate that
    // already begins with a letter gets them too, so A6789 becomes 浙BA6789. The one pair of
    // coordinates is sent twice, under the "baidu" and the "gps" keys.
    expectBody("/api/accident/user_sub", {{"uid", "5001"},         {"img_fore", "f"},        {"img_back", "b"},
                                          {"img_crash", "c"},      {"img_license", "l"},     {"img_license2", "l2"},
                                          {"img_more", "m"},       {"a_plate", "浙B12345"},  {"a_phone", "13800000001"},
                                          {"b_plate", "浙BA6789"}, {"b_phone", "13800000002"}, {"map_type", "1"},
                                          {"baidu_lat", "29.1"},   {"baidu_lng", "121.2"},   {"gps_lat", "29.1"},
                                          {"gps_lng", "121.2"},    {"address", "中山东路"},  {"sign", expectedSign}});
}

// The caller can tell two outcomes apart: no value when there was no usable answer, and the parsed
// reply when the server answered, even with a refusal.
TEST_F(TrafficClientTest, AFailedEmptyOrNonJsonReplyGivesNothingAndARefusalComesBackUnchanged) {
    const std::string path(RankingPostData::kLeaderboardPath);
    struct Case {
        const char* name;
        backend::Reply reply;
        bool answered;
    };
    // The status 500 case carries a body that would otherwise count as success, so only the status
    // can be the reason for its empty result.
    const std::vector<Case> cases = {
        {"status 500", backend::Reply::json(R"({"errorCode":0,"data":[]})", 500), false},
        {"empty body", backend::Reply::json(""), false},
        {"not JSON", backend::Reply::text("<html>busy</html>"), false},
        {"refusal, code as number", backend::Reply::json(R"({"errorCode":2,"errorMsg":"参数错误"})"), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The route is set again for every case, so each request meets that case's reply.
        server.route("host.traffic", "POST", path, c.reply);
        const auto reply = RankingPostData().getRankingPage("1", "10");
        EXPECT_EQ(reply.has_value(), c.answered);
        // Only the refusal case gets this far. The comparison holds its body as a literal, so a
        // further answered case with another body would need its own expected value.
        if (reply) {
            EXPECT_FALSE(trafficReplySucceeded(*reply));
            EXPECT_EQ(*reply, *base::json::parse(R"({"errorCode":2,"errorMsg":"参数错误"})"));
        }
    }
    // The car-park search: an empty body is no JSON either.
    server.route("host.makerApi", "POST", RankingPostData::kParkingPath, backend::Reply::json(""));
    // The parking call goes to another host, so its empty reply is routed and checked separately.
    EXPECT_FALSE(RankingPostData().getParkingData("1", "2"));
}

}  // namespace
