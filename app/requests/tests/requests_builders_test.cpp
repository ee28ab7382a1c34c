/*
 * Checks what the request builders put on the wire and what they make of the answer, using the
 * fixture's local server. A test usually routes a canned reply, calls a builder and compares its
 * result, then reads the recorded request through last(). The calls block, so that request is
 * already there when they return. Two tables cover the JSON and form builders; separate tests take
 * failures, host switching, comment queries, module clicks, power outlets and reverse geocoding.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "RequestsFixture.h"
#include "app/requests/MoreDataGetNetWork.h"
#include "app/requests/NewPublicNetWorkClass.h"
#include "app/requests/TVGPPostDatas.h"
#include "app/requests/XMLShowDatas.h"
#include "platform/foundation/Bundle.h"
#include "platform/ui/app/DeviceProfile.h"

using namespace requests_test;

namespace {

// A success envelope with a payload. Most builders must return it whole, while the power outlet
// calls must return just {"n":1}, so the payload has to differ from the envelope.
const std::string kOk = R"({"errorCode":0,"errorMsg":"","data":{"n":1}})";

// The base class is constructed first, so the server runs and the host map is in place before
// either builder object exists.
class BuildersTest : public RequestsFixture {
protected:
    NewPublicNetWorkClass newPublic;
    MoreDataGetNetWork moreData;
};

// One row of the JSON table: the call, the host role it must reach, the full target including any
// query, and the exact body.
struct PostCase {
    std::string name;
    std::function<std::optional<base::Value>()> call;
    std::string role;
    std::string target;
    std::string body;  // JSON text or form text, as expected on the wire
};

}  // namespace

TEST_F(BuildersTest, EveryJsonBuilderPostsTheCallersDictionaryToItsAddressAndParsesTheReply) {
    const base::Dictionary d{{"userid", "42"}, {"account", "0102"}};
    // Compared as text, not as parsed JSON, so the key order and the lack of spaces matter:
    // "userid" must stay ahead of "account".
    const std::string dj = R"({"userid":"42","account":"0102"})";
    // Wraps builders that return nothing so they fit the table's signature. The value "sent" tells
    // the loop below that there is no parsed reply to compare.
    auto none = [](std::function<void()> f) {
        return [f] {
            f();
            return std::optional<base::Value>(base::Value("sent"));
        };
    };
    // The rows capture the dictionary and fixture members by reference, which holds because the
    // table is used up within this test. An empty body string means the builder must post no
    // content. The time in the "gif" row requires the clock seen by the builder to stand still at
    // that value.
    const std::vector<PostCase> cases = {
        {"bind", none([&] { newPublic.sendBindInformation(d); }), "host.contentPlatform", "/mcenter/push/bind/", dj},
        {"bindCar", none([&] { newPublic.sendBindCarInformation(d); }), "host.contentPlatform", "/taxi/main/adduser/", dj},
        {"cancelBind", none([&] { newPublic.sendCancelBindInformation(d); }), "host.contentPlatform",
         "/mcenter/push/cancelbind/", dj},
        {"cancelOrder", none([&] { newPublic.getCancelOrderinfo(d); }), "host.contentPlatform",
         "/taxi/main/deleteorder/", dj},
        {"order", [&] { return newPublic.getOrderinfo(d); }, "host.contentPlatform", "/taxi/main/getorderinfo/", dj},
        {"carStats", none([&] { newPublic.sendStatisticsCarInformation(d); }), "host.contentPlatform",
         "/taxi/main/statapirequest/", dj},
        {"ads", [&] { return newPublic.getInforAdvertisementData(base::Value(7)); }, "host.old",
         "/json?method=getchannelads", R"({"channelId":7})"},
        {"elecGet", [&] { return newPublic.getElectrictyBudingData(d); }, "host.old",
         "/urecord/electricPower/selectaccount", dj},
        {"elecAdd", [&] { return newPublic.sendElectrictyBudingData(d); }, "host.old",
         "/urecord/electricPower/createaccount", dj},
        {"elecDel", [&] { return newPublic.deleteElectrictyBudingData(d); }, "host.old",
         "/urecord/electricPower/deleteaccount", dj},
        {"waterGet", [&] { return newPublic.getShuiWuBudingData(d); }, "host.old", "/urecord/waterAffair/selectaccount", dj},
        {"waterAdd", [&] { return newPublic.sendShuiWuBudingData(d); }, "host.old", "/urecord/waterAffair/createaccount", dj},
        {"waterDel", [&] { return newPublic.deleteShuiWuBudingData(d); }, "host.old", "/urecord/waterAffair/deleteaccount", dj},
        {"favList", [&] { return newPublic.getNewsBudingData(d); }, "host.old", "/json?method=getcollectednews", dj},
        {"favAdd", [&] { return newPublic.sendNewsBudingData(d); }, "host.old", "/news/favs/addfav", dj},
        {"favDel", [&] { return newPublic.deleteNewsBudingData(d); }, "host.old", "/news/favs/delfav", dj},
        {"favIs", [&] { return newPublic.isSaveNewsBudingData(d); }, "host.old", "/news/favs/isfav", dj},
        {"gif", [&] { return newPublic.getGIFData(); }, "host.new", "/main/headIcon/view?time=1709254800", ""},
        {"tickets", [&] { return newPublic.getTicketsADData(); }, "host.new",
         "/api/default?method=QueryAd&Position=4&App=1", ""},
        {"serverTime", [&] { return newPublic.getServerTime(); }, "host.new", "/serviceapi/coach/servertime", ""},
        {"weiboComment", [&] { return newPublic.saveWeiBoComment("好!", "42", "小明", "9"); }, "host.old", "/weibo/Api",
         R"({"method":"sendComment","weiboid":"9","commuserid":"42","comminfo":"好!","commusername":"小明"})"},
        {"weiboCount", [&] { return newPublic.forwardCountWithWeiBoID("9"); }, "host.old", "/weibo/Api",
         R"({"method":"acountReportCount","weiboid":"9"})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Several rows share a path, such as "/json" for "ads" and "favList". Clearing first also
        // means that a builder which goes to an earlier row's address finds no route there.
        server.clearRoutes();
        // The route is the path without its query: "/json?method=getchannelads" is registered as
        // "/json". Without a question mark find() gives npos and substr() keeps the whole target.
        // The query itself is checked below.
        server.route(c.role, "POST", c.target.substr(0, c.target.find('?')), backend::Reply::json(kOk));
        const auto result = c.call();
        // A missing result enters this branch as well and fails against the parsed reply; only the
        // "sent" marker skips the comparison.
        if (!result || *result != base::Value("sent")) {
            EXPECT_EQ(result, base::json::parse(kOk));
        }
        const auto request = last();
        EXPECT_EQ(request.role, c.role);
        EXPECT_EQ(request.target, c.target);
        EXPECT_EQ(request.body, c.body);
        EXPECT_EQ(request.header("Content-Type"), "application/json");
    }
}

// Three ways to end with nothing: good JSON under status 500, a reply that is HTML instead of
// JSON, and status 502 seen through a form builder.
TEST_F(BuildersTest, BuildersGiveNothingWithoutA200ReplyOrWithoutJson) {
    server.route("host.old", "POST", "/news/favs/isfav", backend::Reply::json(kOk, 500));
    EXPECT_EQ(newPublic.isSaveNewsBudingData({}), std::nullopt);
    server.route("host.old", "POST", "/news/favs/isfav", backend::Reply::html("<html/>"));
    EXPECT_EQ(newPublic.isSaveNewsBudingData({}), std::nullopt);
    server.route("host.new", "POST", "/dianli/main/wangDian/getArea", backend::Reply::text("oops", 502));
    EXPECT_EQ(moreData.getArea("大连"), std::nullopt);
}

TEST_F(BuildersTest, WeiboCallsFollowTheWebServiceHostIntoTheGridChannel) {
    // Only the grid host has a route, so a parsed reply already shows that the call moved there.
    // In the JSON table the same builder goes to "host.old".
    server.route("host.grid", "POST", "/weibo/Api", backend::Reply::json(kOk));
    GlobalStatus::enterGridChannel();
    EXPECT_EQ(newPublic.forwardCountWithWeiBoID("9"), base::json::parse(kOk));
    EXPECT_EQ(last().role, "host.grid");
}

TEST_F(BuildersTest, CommentGetsEncodeEachValueAndParseTheBodyWhateverTheStatus) {
    // The route names just the method part of the query, which keeps the two comment calls on this
    // path apart; the remaining fields are checked through the recorded target. Status 500 is
    // deliberate: unlike the JSON builders, these GETs must still return the parsed body.
    server.route("host.old", "GET", "/Json?method=GetNewsComment",
                 backend::Reply::json(R"({"errorCode":1,"errorMsg":"服务繁忙"})", 500));
    // The first argument tries to bring in a field of its own. Encoded as "12%26typeid%3D9" it
    // remains one value, and the real typeid stays 1.
    EXPECT_EQ(newPublic.getInforCommentData("12&typeid=9", "1", "2", "20"),
              base::json::parse(R"({"errorCode":1,"errorMsg":"服务繁忙"})"));
    const auto request = last();
    EXPECT_EQ(request.target, "/Json?method=GetNewsComment&newsid=12%26typeid%3D9&typeid=1&page=2&pagesize=20");
    EXPECT_EQ(request.header("Content-Type"), "text/xml; charset=utf-8");

    server.route("host.old", "GET", "/Json?method=GetProgramComment", backend::Reply::json(R"({"list":[]})"));
    EXPECT_EQ(newPublic.getProgramCommentData("5", "2", "1", "10"), base::json::parse(R"({"list":[]})"));
    EXPECT_EQ(last().target, "/Json?method=GetProgramComment&programid=5&typeid=2&page=1&pagesize=10");
}

TEST_F(BuildersTest, AModuleClickSendsItsQueryWithTheCodeEscaped) {
    ui::DeviceProfile device;
    device.systemVersion = "7.1";
    device.model = "iPhone";
    // Has to be in force before the call, since the "os" and "device" fields expected below are
    // the values set on this profile.
    ui::ScopedDeviceProfile profile(device);
    // The click returns nothing to its caller, so an empty 404 is enough; the test looks only at
    // the request.
    server.route("host.contentPlatform", "GET", "/main/stat/moduleclick", backend::Reply::text("", 404));
    newPublic.sendModelStatistics("news list&x=1");
    // Read from the bundle, so the expected target follows the application's version instead of
    // fixing one here.
    const std::string version = fnd::Bundle::mainBundle()->shortVersion();
    // In the module name the space becomes %20, "&" becomes %26 and "=" becomes %3D. The time is
    // the "gif" row's value times 1000, written with six decimals.
    EXPECT_EQ(last().target, "/main/stat/moduleclick?module=news%20list%26x%3D1&version=" + version +
                                 "&platform=1&os=7.1&device=iPhone&time=1709254800000.000000");
}

TEST_F(BuildersTest, PowerAndVoteFormsEncodeEachValue) {
    // The builders insert this identifier themselves, so the test has to ask for the same one. It
    // is joined below without encoding, which matches only while it holds no character that
    // encoding would change.
    const std::string device = MoreDataGetNetWork::installIdentifier();
    // With an empty identifier the expected "deviceid=" would match a builder that had lost it.
    ASSERT_FALSE(device.empty());
    struct FormCase {
        std::string name;
        std::function<std::optional<base::Value>()> call;
        std::string role;
        std::string target;
        std::string body;
    };
    // Bodies are compared literally, so field order counts: "deviceid" leads in the vote queries
    // but comes last in "mobileVote". Each Chinese character turns into three UTF-8 bytes, so 大连
    // becomes %E5%A4%A7%E8%BF%9E, and the "&city=x" typed after it stays inside the value.
    const std::vector<FormCase> cases = {
        {"lines", [&] { return moreData.SelectPhonedisplaysChart("大连&city=x"); }, "host.new",
         "/dianli/main/wangDian/getMetroLine", "city=%E5%A4%A7%E8%BF%9E%26city%3Dx"},
        {"station", [&] { return moreData.getStation("1", "38.9", "121.6", "0"); }, "host.new",
         "/dianli/main/wangDian/getStation", "F_LineID=1&F_lat=38.9&F_lng=121.6&ReverOrder=0"},
        {"exitTime", [&] { return moreData.getExitTimeMessage("7"); }, "host.new",
         "/dianli/main/wangDian/getExitTimeMessage", "F_StationID=7"},
        {"exits", [&] { return moreData.getExitMessage("7"); }, "host.new", "/dianli/main/wangDian/getExits",
         "F_StationID=7"},
        {"bus", [&] { return moreData.getBusStopMessage("7"); }, "host.new",
         "/dianli/main/wangDian/getBusStopMessage", "F_StationID=7"},
        {"shop", [&] { return moreData.getShopMessage("7"); }, "host.new", "/dianli/main/wangDian/getShopMessage",
         "F_StationID=7"},
        {"fail", [&] { return moreData.getPowerFailMessage("3", "0", "20"); }, "host.new",
         "/dianli/main/wangDian/getPowerFailMessage", "areaID=3&StartNum=0&EndNum=20"},
        {"area", [&] { return moreData.getArea("大连"); }, "host.new", "/dianli/main/wangDian/getArea",
         "city=%E5%A4%A7%E8%BF%9E"},
        {"votes", [&] { return moreData.getListVoteid(); }, "host.old", "/news/main/getListVoteid",
         "deviceid=" + device + "&density=0"},
        {"vote", [&] { return moreData.getVoteid("12"); }, "host.old", "/news/main/getVoteid",
         "deviceid=" + device + "&density=0&voteid=12"},
        {"mobileVote", [&] { return moreData.mobileVote("12", "3"); }, "host.old", "/news/main/mobileVote",
         "voteid=12&voteitemid=3&deviceid=" + device},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The paths in this table are all different, so routes can pile up without one row
        // answering for another.
        server.route(c.role, "POST", c.target, backend::Reply::json(kOk));
        EXPECT_EQ(c.call(), base::json::parse(kOk));
        const auto request = last();
        EXPECT_EQ(request.target, c.target);
        EXPECT_EQ(request.body, c.body);
        EXPECT_EQ(request.header("Content-Type"), "application/x-www-form-urlencoded");
    }
}

TEST_F(BuildersTest, PowerOutletsSendLongitudeAndLatitudeInAddressAndBodyAndReturnTheData) {
    server.route("host.new", "POST", "/dianli/main/wangDian", backend::Reply::json(kOk));
    // Latitude is the first argument but longitude is sent first. The result is the envelope's
    // "data" alone, and the three-argument form repeats its query, question mark included, as the
    // body.
    EXPECT_EQ(moreData.getPowerPoint("38.9", "121.6", "1"), base::json::parse(R"({"n":1})"));
    EXPECT_EQ(last().target, "/dianli/main/wangDian?lng=121.6&lat=38.9&platform=1");
    EXPECT_EQ(last().body, "?lng=121.6&lat=38.9&platform=1");

    // The extra argument is the distance. This form leaves the address bare, sends everything in
    // the body and names the longitude "lon" instead of "lng".
    EXPECT_EQ(moreData.getPowerPoint("38.9", "121.6", "500", "1"), base::json::parse(R"({"n":1})"));
    EXPECT_EQ(last().target, "/dianli/main/wangDian");
    EXPECT_EQ(last().body, "?lon=121.6&lat=38.9&distance=500&platform=1");

    // A success code without "data" must give nothing, not an empty value or the envelope.
    server.route("host.new", "POST", "/dianli/main/wangDian", backend::Reply::json(R"({"errorCode":0})"));
    EXPECT_EQ(moreData.getPowerPoint("38.9", "121.6", "1"), std::nullopt);
}

TEST_F(BuildersTest, ReverseGeocodingSendsThePointAndGivesThePlace) {
    TVGPPostDatas tvgp;
    XMLShowDatas xml;
    // No route is set in this test, so the answer is the backend's own reply for this method.
    EXPECT_EQ(tvgp.getTubaLat("38.9", "121.6", "15", "1", "1", "0", "qv"), "中山区人民路街道友好广场");
    // The body is taken apart with the fixture's own loop and key 5, so an error in the sender's
    // scrambling cannot cancel itself out. The "latlon" field shows the swapped order.
    EXPECT_EQ(unscrambleBody(last().body, 5),
              base::Value(base::Dictionary{{"latlon", "121.6,38.9"}, {"lat", "38.9"}, {"lon", "121.6"}, {"zoom", "15"},
                                           {"detail", "1"}, {"cn", "1"}, {"road", "0"}, {"customer", "qv"}}));
    EXPECT_EQ(last().target, "/api/map/map/getInverseGeocoding");
    EXPECT_EQ(xml.getTubaLat("38.9", "121.6", "15", "1", "1", "0", "qv"), "中山区人民路街道友好广场");
    const auto parts = xml.getTubaLatDic("38.9", "121.6", "15", "1", "1", "0", "qv");
    // Stops the test here if there is no dictionary, because the next line dereferences it.
    ASSERT_TRUE(parts);
    // The "display" part leaves out 人民路街道, which stands in the middle of the full place text
    // above.
    EXPECT_EQ(parts->get("display"), base::Value("中山区友好广场"));
}
