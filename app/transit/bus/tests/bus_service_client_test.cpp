// The bus service's client as the backend receives it: each operation's
// address, its keys in order before the device parameters, the sign of the
// uid sent, the fixed "DeviceID", names as UTF-8 with their byte
// length; the two reply checks; the toggles; failures as nothing.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "BusServiceFixture.h"
#include "app/transit/bus/service/NewBusQuestData.h"
#include "app/util/Utility.h"
#include "platform/base/Json.h"

using namespace transit_test;

namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// expectBody appends these after an operation's own keys. The comparison is between ordered lists,
// so their order here matters as much as their names.
const std::vector<std::string> kDeviceKeys = {"all_api_phone", "all_api_os", "all_api_version", "all_api_uid"};

// Computed with Utility::settingSign, so the tests check which uid was signed and not how a
// signature is built.
std::string signOf(const std::string& uid) { return Utility::settingSign(base::Value(uid)); }

class BusClientTest : public BusServiceTest {
protected:
    // The body count is asserted first because the checks below read bodies[0]. A failed ASSERT
    // leaves only this helper, so the calling loop goes on with its next case.
    void expectBody(const std::string& operation, const Pairs& own) {
        SCOPED_TRACE(operation);
        const auto bodies = busBodies(operation);
        ASSERT_EQ(bodies.size(), 1u);
        std::vector<std::string> keys;
        for (const auto& [key, value] : own) {
            keys.push_back(key);
            // A null pointer means the key has no text value. It is tested before it is read, so
            // the failure prints "(none)" instead of crashing.
            const std::string* sent = bodies[0].findString(key);
            EXPECT_TRUE(sent && *sent == value) << key << " sent " << (sent ? *sent : "(none)");
        }
        // Comparing the whole list also catches an extra, missing or misplaced key, which the
        // value checks above would let through. For searchLine the list is "name" followed by the
        // four device keys.
        keys.insert(keys.end(), kDeviceKeys.begin(), kDeviceKeys.end());
        EXPECT_EQ(keysOf(bodies[0]), keys);
    }
};

TEST_F(BusClientTest, EachOperationPostsItsKeysInOrderToItsAddress) {
    struct Case {
        std::string operation;
        std::function<std::optional<base::Value>(NewBusQuestData&)> call;
        Pairs keys;
    };
    // The pairs are written in the order the keys must be sent, since expectBody compares
    // positions too. Each operation appears once, which lets expectBody demand exactly one body
    // for it.
    const std::vector<Case> cases = {
        {"searchLine", [](auto& c) { return c.getBusRouteList("1路"); }, {{"name", "1路"}}},
        {"searchStation", [](auto& c) { return c.getBusStationList("鼓楼"); }, {{"name", "鼓楼"}}},
        {"getVicinity", [](auto& c) { return c.getBUsNearStationOrRoute("29.87", "121.55"); },
         {{"lat", "29.87"}, {"lng", "121.55"}}},
        {"setFavoriteLine", [](auto& c) { return c.getBusSaveORCancelRoute("20001", "1001"); },
         {{"uid", "20001"}, {"sign", signOf("20001")}, {"Gid", "1001"}}},
        {"setFavoriteStation", [](auto& c) { return c.getBusSaveORCancelStation("20001", "2001"); },
         {{"uid", "20001"}, {"sign", signOf("20001")}, {"Gid", "2001"}}},
        {"getFavoriteList", [](auto& c) { return c.getBusSaveStationORRouteList("20001"); },
         {{"uid", "20001"}, {"sign", signOf("20001")}}},
        // Without a user the details send "0", signed like any uid.
        {"getLineInfo", [](auto& c) { return c.getBusRouteDetail("0", "1001", "29.87", "121.55"); },
         {{"uid", "0"}, {"sign", signOf("0")}, {"LID", "1001"}, {"DeviceID", "12345678"}, {"lat", "29.87"},
          {"lng", "121.55"}}},
        {"getStationInfo", [](auto& c) { return c.getBusStationDetail("20001", "2001", "29.87", "121.55"); },
         {{"uid", "20001"}, {"sign", signOf("20001")}, {"SID", "2001"}, {"DeviceID", "12345678"},
          {"lat", "29.87"}, {"lng", "121.55"}}},
        {"setReport", [](auto& c) { return c.sendReportData("2001", "2", "站名错了", "13800000000"); },
         {{"key", "2001"}, {"type", "2"}, {"content", "站名错了"}, {"tel", "13800000000"}}},
    };
    for (const auto& c : cases) {
        NewBusQuestData client;
        EXPECT_TRUE(busReplySucceeded(c.call(client))) << c.operation;
        expectBody(c.operation, c.keys);
    }
    // If both uids gave the same sign, the sign pairs in the table could not show that the right
    // uid was signed.
    EXPECT_NE(signOf("0"), signOf("20001"));
    // The server has kept the requests of all the cases above, so one pass at the end covers them
    // together.
    for (const auto& request : server.requests()) {
        EXPECT_EQ(request.method, "POST");
        EXPECT_EQ(request.header("Host"), "api.quvimarsk.test");
    }
}

TEST_F(BusClientTest, TheSenderAddsTheSignedInUserToTheFixedDeviceId) {
    // Signing in changes "all_api_uid" only. "DeviceID" must keep its fixed text and not take the
    // user's id.
    signIn("20001");
    NewBusQuestData().getBusStationDetail("20001", "2001", "1", "2");
    const auto body = busBodies("getStationInfo").at(0);
    EXPECT_EQ(body.get("DeviceID"), base::Value("12345678"));
    EXPECT_EQ(body.get("all_api_uid"), base::Value("20001"));
}

TEST_F(BusClientTest, AChineseNameGoesAsUtf8WithItsByteLength) {
    const std::string name = "天一广场东站";
    NewBusQuestData().getBusStationList(name);
    const auto requests = requestsFor(kBusPath + "searchStation");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_NE(requests[0].body.find(name), std::string::npos) << requests[0].body;
    // size() counts bytes. The six characters of the name take three bytes each, 18 in all, so a
    // length counted in characters would be 12 too small.
    EXPECT_EQ(requests[0].header("Content-Length"), std::to_string(requests[0].body.size()));
    EXPECT_EQ(busBodies("searchStation")[0].get("name"), base::Value(name));
}

TEST_F(BusClientTest, SearchesAndDetailsNeedAnEmptyMessageTogglesAndListsOnlyTheCode) {
    struct Case {
        const char* reply;
        bool succeeded;
        bool accepted;
    };
    // Success depends on the code alone: 0, "0" and false pass, while "00", true and a missing
    // code do not. Acceptance also needs "errorMsg" to be present as empty text, so a missing,
    // null or filled message turns a succeeded reply into one that is not accepted.
    const Case cases[] = {
        {R"({"errorCode":0,"errorMsg":""})", true, true},
        {R"({"errorCode":"0","errorMsg":""})", true, true},
        {R"({"errorCode":0})", true, false},
        // A false reads "0" as any number does.
        {R"({"errorCode":false,"errorMsg":""})", true, true},
        {R"({"errorCode":true,"errorMsg":""})", false, false},
        {R"({"errorCode":"0","errorMsg":"查询失败"})", true, false},
        {R"({"errorCode":0,"errorMsg":null})", true, false},
        {R"({"errorCode":1,"errorMsg":""})", false, false},
        {R"({"errorCode":"00","errorMsg":""})", false, false},
        {R"({"errorMsg":""})", false, false},
        {R"([0])", false, false},
    };
    for (const auto& c : cases) {
        const auto reply = base::json::parse(c.reply);
        EXPECT_EQ(busReplySucceeded(reply), c.succeeded) << c.reply;
        EXPECT_EQ(busReplyAccepted(reply), c.accepted) << c.reply;
    }
    // A request that failed gives no value at all. It counts as not succeeded, so a client's
    // result can go into the check without being tested first.
    EXPECT_FALSE(busReplySucceeded(std::nullopt));
    // The seed replies: a search refused by its message, one without it.
    EXPECT_FALSE(busReplyAccepted(NewBusQuestData().getBusRouteList("refused")));
    // Kept in a variable so that both checks judge the same reply.
    auto noMessage = NewBusQuestData().getBusRouteList("nomsg");
    EXPECT_TRUE(busReplySucceeded(noMessage));
    EXPECT_FALSE(busReplyAccepted(noMessage));
}

TEST_F(BusClientTest, AToggleSentTwiceSavesThenRemovesAndNeedsAUser) {
    // The order of the calls matters from here on, because the server remembers the marks between
    // them.
    NewBusQuestData client;
    auto first = client.getBusSaveORCancelRoute("20001", "1001");
    // Must stop the test on failure, because the next line reads through the optional.
    ASSERT_TRUE(busReplySucceeded(first));
    EXPECT_EQ(first->get("data").get("is_favorite"), base::Value(1));
    auto second = client.getBusSaveORCancelRoute("20001", "1001");
    ASSERT_TRUE(busReplySucceeded(second));
    EXPECT_EQ(second->get("data").get("is_favorite"), base::Value(0));
    // Lines and stops, and users, keep their own marks.
    EXPECT_EQ(client.getBusSaveORCancelStation("20001", "1001")->get("data").get("is_favorite"), base::Value(1));
    // User 20001 has already set and removed the mark on this line. A first toggle by 20002 still
    // gives 1, so the two marks are separate.
    EXPECT_EQ(client.getBusSaveORCancelRoute("20002", "1001")->get("data").get("is_favorite"), base::Value(1));
    EXPECT_FALSE(busReplySucceeded(client.getBusSaveORCancelRoute("0", "1001")));
}

TEST_F(BusClientTest, NoReplyAnErrorStatusAnEmptyBodyOrTextThatIsNotJsonGiveNothing) {
    // The first body would pass busReplySucceeded if it were read, so that case shows that the
    // error status alone is enough to give nothing.
    const std::vector<backend::Reply> failures = {
        backend::Reply{.status = 500, .body = R"({"errorCode":0})"},
        backend::Reply::json(""),
        backend::Reply::html("<html>busy</html>"),
        backend::Reply::malformedJson(),
        backend::Reply{.fault = backend::Fault::CloseWithoutReply},
    };
    for (std::size_t i = 0; i < failures.size(); ++i) {
        // The route is set again on each pass, so the search that follows meets the failure at
        // index i. The index is printed because it tells which reply failed.
        server.route("host.new", "POST", kBusPath + "searchLine", failures[i]);
        EXPECT_FALSE(NewBusQuestData().getBusRouteList("1").has_value()) << i;
    }
}

}  // namespace
