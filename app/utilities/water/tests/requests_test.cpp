// The water service's requests as the backend receives them, the replies
// they give back, and the reply test the water screens share.

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "app/network/ServerSettings.h"
#include "app/storage/tests/StorageFixture.h"
#include "app/utilities/water/ShuiWuGetDataClass.h"
#include "backend/Server.h"
#include "platform/base/Json.h"
#include "platform/net/HostMap.h"

namespace {

// The members' order matters: hosts is declared after server, so it is destroyed first and the
// host mapping ends before the server it leads to goes away. Each test gets a new pair of both.
class WaterRequestsTest : public StorageFixture {
protected:
    WaterRequestsTest() {
        EXPECT_TRUE(server.start());
        // The scope takes the port, which is read only after start() has run.
        hosts = std::make_unique<net::HostMap::Scope>(server.port());
    }
    // The body of a destructor runs before the members are destroyed, so the settings are reset
    // while the server and the mapping still exist.
    ~WaterRequestsTest() override { ServerSettings::resetToDefaults(); }

    backend::Server server;
    std::unique_ptr<net::HostMap::Scope> hosts;
};

// One row of the table below: the call to make and the exact path and form text the server has to
// have seen for it.
struct RequestCase {
    const char* name;
    std::function<std::optional<base::Value>(ShuiWuGetDataClass&)> call;
    const char* path;
    const char* body;
};

}  // namespace

TEST_F(WaterRequestsTest, EachRequestPostsItsFormToItsPathAndGivesTheParsedReply) {
    // The bodies are compared as text, so the order of the fields counts too. The arguments need
    // not come in that order: the news call takes the channel "5" and then the page "1", and sends
    // page=1&channelId=5.
    const RequestCase cases[] = {
        {"channels", [](auto& c) { return c.getShuiWuInfor("1"); }, "/serviceapi/wateraffairs/channels", "type=1"},
        {"news", [](auto& c) { return c.getShuiWuInforListWithId("5", "1"); }, "/serviceapi/wateraffairs/news",
         "page=1&channelId=5"},
        {"notices", [](auto& c) { return c.getGongShuiListData("7", "2"); }, "/serviceapi/wateraffairs/notice",
         "page=2&channelId=7"},
        {"price", [](auto& c) { return c.getWaterPriceData(); }, "/waterQuery/waterprice", ""},
        {"outlets", [](auto& c) { return c.getPowerPoint("30.27", "120.15", "2"); }, "/water/main/wangDian",
         "lat=30.27&lng=120.15&distance=2&platform=1"},
        {"payments", [](auto& c) { return c.getPaymentRecordData("1234567"); }, "/waterquery/PayRecord",
         "uid=1234567"},
        {"arrears", [](auto& c) { return c.getParrearageRecordData("1234567"); }, "/waterQuery/arrearagerecord",
         "uid=1234567"},
        {"address", [](auto& c) { return c.getAddressData("1234567"); }, "/waterQuery/getaddress", "uid=1234567"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ShuiWuGetDataClass requests;
        const auto reply = c.call(requests);
        EXPECT_TRUE(isAcceptedWaterReply(reply));
        // The server serves all the rows, so the request just made is the last one in its list.
        const auto seen = server.requests();
        // An assertion that stops the test, because back() on an empty list is undefined.
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(seen.back().method, "POST");
        EXPECT_EQ(seen.back().path(), c.path);  // the exact case of each path
        EXPECT_EQ(seen.back().body, c.body);
        EXPECT_EQ(seen.back().header("Content-Type"), "application/x-www-form-urlencoded");
    }
}

TEST_F(WaterRequestsTest, ATypedAmpersandOrEqualsStaysInsideItsOwnField) {
    // The typed text has a space, an ampersand and an equals sign. Sent as it stands it would read
    // as two uid fields, "12 34" and "9"; escaped, it stays one.
    ShuiWuGetDataClass().getAddressData("12 34&uid=9");
    const auto seen = server.requests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].body, "uid=12%2034%26uid%3D9");
    // Decoding the body as a form has to give the one field back with the text as typed.
    const auto pairs = seen[0].formPairs();
    ASSERT_EQ(pairs.size(), 1u);
    EXPECT_EQ(pairs[0].second, "12 34&uid=9");
}

TEST_F(WaterRequestsTest, AServerFaultOrATextThatIsNotJsonGivesNothing) {
    // Status 500 with a JSON body, from the seed data.
    EXPECT_FALSE(ShuiWuGetDataClass().getAddressData("5005005"));
    // The price request is normally answered with JSON, as the table test shows, so its route is
    // replaced before the call.
    server.route("host.old", "POST", "/waterQuery/waterprice", backend::Reply::html("not json"));
    EXPECT_FALSE(ShuiWuGetDataClass().getWaterPriceData());
}

TEST_F(WaterRequestsTest, TheOutageNoticesAreAGetOfTheOutageChannelsFirstPageWhateverTheKind) {
    // Both kinds have to give the same query, since the argument does not show in the request.
    for (const char* kind : {"1", "2"}) {
        SCOPED_TRACE(kind);
        const auto reply = ShuiWuGetDataClass().getTingDianListData(kind);
        // Stops the test here, as the next line reads through the reply.
        ASSERT_TRUE(reply && reply->isDictionary());
        EXPECT_TRUE(reply->asDictionary()->find("data"));
        const auto seen = server.requests();
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(seen.back().method, "GET");
        EXPECT_EQ(seen.back().path(), "/dianli/main/RegularNewsList");
        EXPECT_EQ(seen.back().query(), std::optional<std::string_view>("channelid=5&page=1"));
    }
    server.route("host.new", "GET", "/dianli/main/RegularNewsList", backend::Reply::html("not json"));
    EXPECT_FALSE(ShuiWuGetDataClass().getTingDianListData("1"));
}

// Needs neither server nor storage, because the check looks only at the value it is given.
TEST(WaterReplyTest, OnlyAnErrorCodeThatReadsZeroPasses) {
    const struct {
        const char* reply;
        // The text "00" is refused although it equals zero as a number, so a text code has to be
        // exactly "0". A list around an accepted dictionary is refused as well.
        bool accepted;
    } cases[] = {
        {R"({"errorCode": 0})", true},       {R"({"errorCode": "0"})", true},
        {R"({"errorCode": 1})", false},      {R"({"errorCode": "00"})", false},
        {R"({"errorMsg": ""})", false},      {R"({"errorCode": null})", false},
        {R"([{"errorCode": 0}])", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isAcceptedWaterReply(base::json::parse(c.reply)), c.accepted) << c.reply;
    }
    // A request that failed gives no value at all, and that is refused like a wrong code.
    EXPECT_FALSE(isAcceptedWaterReply(std::nullopt));
}
