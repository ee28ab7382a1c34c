/*
 * Checks what the request engine puts on the wire, and when it sends nothing, by calling it
 * against the in-process backend and reading the backend's log. A table row pairs a call with the
 * request it must produce; expectRows sends the rows one by one and compares the logged request
 * with the row. Calls that must be refused have rows of a second kind, which expect a local
 * failure or silence and leave the log empty. The tests share the fixture's backend, main loop and
 * personal-information file, so a test that needs a user has to write one with signIn before it
 * calls the engine.
 */
#include <functional>
#include <string>

#include "EngineFixture.h"
#include "app/network/QVHTTPRequestEngine.h"
#include "app/util/Utility.h"
#include "platform/base/Json.h"
#include "platform/foundation/Bundle.h"

namespace {

using enginetest::EngineTest;
using enginetest::Recorder;
using S = QVHTTPRequestEngine::Success;
using F = QVHTTPRequestEngine::Failure;

QVHTTPRequestEngine& engine() { return *QVHTTPRequestEngine::getInstance(); }

// A GET's query pairs as texts; a POST's JSON body as it was sent.
base::Value sentParameters(const backend::RecordedRequest& request) {
    // A body that does not parse becomes a null value, which matches no row's JSON object, so the
    // row fails in the comparison and the test goes on.
    if (request.method == "POST") return base::json::parse(request.body).value_or(base::Value());
    base::Dictionary result;
    // A query carries no types, so a number is expected as text here: page 1 from the same
    // dictionary is "1" after a GET but the number 1 in a POST body. The values are compared
    // decoded, as in the news detail row, where %E5%A5%BD is expected as "好".
    for (const auto& [key, value] : request.queryPairs()) result.set(key, value);
    return base::Value(result);
}

// One call and the request it must cause. The text fields are borrowed pointers, so a row built
// from a std::string needs that string to stay alive and unchanged until expectRows is done.
struct EndpointCase {
    const char* what;
    // Receives the recorder's two callbacks and passes them on to the engine call under test.
    std::function<void(S, F)> send;
    // Compared with the role the backend logged for the request, so a row tells which host was
    // addressed without spelling out its name.
    const char* role;
    const char* method;
    const char* target;  // path (and query when a full address carries one)
    const char* parameters;  // JSON of what the server receives (GET values as texts)
};

class EngineEndpointsTest : public EngineTest {
protected:
    // Sends the rows in table order. A failed EXPECT lets the next row run, while a failed ASSERT
    // leaves this function and skips the remaining rows; the calling test then carries on after
    // its expectRows call.
    void expectRows(const std::vector<EndpointCase>& cases) {
        for (const auto& c : cases) {
            // Puts the row's name into each failure message, since all rows fail on the same few
            // lines.
            SCOPED_TRACE(c.what);
            // onlyRequest expects exactly one log entry, so the request of the row before has to
            // be gone before this one is sent.
            server.clearLog();
            Recorder recorder;
            c.send(recorder.success(), recorder.failure());
            // Either callback ends the wait. The row is about the request that went out, so
            // whether the reply counted as a success is not compared here.
            ASSERT_TRUE(waitFor(recorder));
            auto request = onlyRequest();
            EXPECT_EQ(request.role, c.role);
            EXPECT_EQ(request.method, c.method);
            std::string target(request.path());
            // Only a GET row whose expected target holds a "?" is compared with its full target,
            // which also checks the order and encoding of the query. Other rows compare the path
            // alone and leave the query to the parameter check below.
            if (request.method == "GET" && std::string(c.target).find('?') != std::string::npos) target = request.target;
            EXPECT_EQ(target, c.target);
            // Both sides are compared as parsed values, so spacing in the JSON does not matter but
            // types do: "1" and 1 differ. The row's own text is dereferenced unchecked and must
            // therefore be valid JSON.
            EXPECT_EQ(sentParameters(request), *base::json::parse(c.parameters));
        }
    }
};

// Runs without signIn, which is why the push bind row expects the uid "0".
TEST_F(EngineEndpointsTest, start_up_news_live_transit_and_utility_rows_send_their_method_host_path_and_parameters) {
    // Shared by the calls that take a caller's dictionary. It mixes a non-ASCII text with a
    // number, so the rows show both the encoding and whether a number keeps its type.
    const base::Dictionary dict{{"line", "8路"}, {"page", 1}};
    // The url entry is expected to become the request path and not to travel as a parameter: the
    // food guide row wants /cate/list_3.json with "{}".
    const base::Dictionary cate{{"url", "/cate/list_3.json"}};
    // The one row through the new-host wrapper carries version and platform.
    const std::string areas =
        R"({"version":")" + fnd::Bundle::mainBundle()->shortVersion() + R"(","platform":"1"})";
    // The rows hold a pointer into areas, and some lambdas capture dict and cate by reference, so
    // these three must be named locals that outlive the table; a temporary string would be gone
    // before expectRows reads it.
    const std::vector<EndpointCase> cases = {
        {"delivery areas", [](S s, F f) { engine().getShouHuoCityInfo(s, f); }, "host.new", "GET",
         "/systemapi_v38/ucenter/getareas", areas.c_str()},
        {"start config", [](S s, F f) { engine().getStartConfig(s, f); }, "host.new", "GET", "/json/",
         R"({"method":"startconfig"})"},
        {"system config", [](S s, F f) { engine().getSystemConfig(s, f); }, "host.new", "GET", "/main/startup/getconfig", "{}"},
        {"main banner", [](S s, F f) { engine().getMainBanner(s, f); }, "host.new", "GET", "/main/banner/index/", "{}"},
        {"push bind without a user", [](S s, F f) { engine().baiduPushBind("p1", s, f); }, "host.new", "GET",
         "/ucenter/push/bind", R"({"user_id":"p1","platform":"1","os":"8.1","device":"iPhone","uid":"0"})"},
        {"abuse report", [](S s, F f) { engine().commentJubaoWithModule(2, "c9", 4, s, f); }, "host.old", "GET",
         "/main/startup/report", R"({"module":"2","id":"c9","report_tagid":"4"})"},
        {"channel list", [](S s, F f) { engine().getNewsChannelList(2, s, f); }, "host.new", "GET",
         "/news/main/channellist", R"({"newstype":"2"})"},
        {"channel banner", [](S s, F f) { engine().getChannelBannerWithID("7", s, f); }, "host.new", "GET",
         "/news/main/newsBannerList", R"({"channelId":"7"})"},
        {"channel page", [](S s, F f) { engine().getChannelInfoListWithID("12", 2, s, f); }, "host.new", "GET",
         "/news/main/RegularNewsList", R"({"channelid":"12","page":"2"})"},
        {"activity news", [](S s, F f) { engine().getHuoDongNewsList(3, s, f); }, "host.new", "GET",
         "/huodong/main/RegularNewsList", R"({"page":"3"})"},
        {"image news", [](S s, F f) { engine().getImageNewsList(1, s, f); }, "host.new", "GET",
         "/news/main/imageNewsList", R"({"page":"1"})"},
        {"video news", [](S s, F f) { engine().getVideoNewsList("5", 1, s, f); }, "host.new", "GET",
         "/news/main/videoNewsList", R"({"channelid":"5","page":"1"})"},
        {"subjects", [](S s, F f) { engine().getSubjectNewsList(1, s, f); }, "host.new", "GET",
         "/news/main/subjectnewslist", R"({"page":"1"})"},
        {"city focus channels", [](S s, F f) { engine().getCityFocusChannelList(s, f); }, "host.new", "GET",
         "/cityfocus/main/ChannelList", "{}"},
        {"city focus page", [](S s, F f) { engine().getCityFocusNewsListWithID("4", 2, s, f); }, "host.new", "GET",
         "/cityfocus/main/RegularNewsList", R"({"channelid":"4","page":"2"})"},
        {"news detail with its query", [](S s, F f) {
             // The address arrives with its query already encoded and must be sent on unchanged.
             // Encoding it a second time would turn %E5 into %25E5 and fail the full target
             // comparison.
             engine().getNewsDetail("http://api.quvimarsk.test/news/detail?id=3&t=%E5%A5%BD", s, f);
         }, "host.new", "GET", "/news/detail?id=3&t=%E5%A5%BD", R"({"id":"3","t":"好"})"},
        {"image detail", [](S s, F f) { engine().getImageNewsDetailList("http://api.quvimarsk.test/img/1", s, f); },
         "host.new", "GET", "/img/1", "{}"},
        {"video detail", [](S s, F f) { engine().getVideoNewsDetial("http://api.quvimarsk.test/v/1", s, f); },
         "host.new", "GET", "/v/1", "{}"},
        {"subject detail", [](S s, F f) { engine().getSubjectNewsDetailList("http://api.quvimarsk.test/s/1", s, f); },
         "host.new", "GET", "/s/1", "{}"},
        {"food guide", [&](S s, F f) { engine().getCateList(cate, s, f); }, "host.bcContent", "GET",
         "/cate/list_3.json", "{}"},
        {"comment count", [](S s, F f) { engine().getCommentsNum("12", 1, s, f); }, "host.new", "GET",
         "/news/main/commentnum", R"({"newsid":"12","newstype":"1"})"},
        {"activity comment count", [](S s, F f) { engine().getZWCommentsNum("12", 1, s, f); }, "host.new", "GET",
         "/huodong/main/commentnum", R"({"newsid":"12","newstype":"1"})"},
        {"activity comments", [](S s, F f) { engine().getHuodongCommentsListWithID("9", 2, 3, s, f); }, "host.new",
         "GET", "/huodong/main/commentlist", R"({"newsid":"9","page":"2","newstype":"3"})"},
        {"activity comments (twin)", [](S s, F f) { engine().getZWNewsCommentsListWithID("9", 2, 3, s, f); },
         "host.new", "GET", "/huodong/main/commentlist", R"({"newsid":"9","page":"2","newstype":"3"})"},
        {"video activity comments", [](S s, F f) { engine().getActiveCommentsListWithID("a1", 1, s, f); }, "host.new",
         "GET", "/video/activity/commentList", R"({"aid":"a1","page":"1"})"},
        {"live token", [](S s, F f) { engine().getToken("c1", "app", s, f); }, "host.live", "GET", "/api/token.php",
         R"({"channelid":"c1","appid":"app"})"},
        {"live address", [](S s, F f) { engine().getLiveUrl("t&k", s, f); }, "host.live", "GET", "/api/m3u8.php",
         R"({"token":"t&k"})"},
        {"video adverts", [&](S s, F f) { engine().getAd(dict, s, f); }, "host.ad", "GET", "/apis/Public/Video/",
         R"({"line":"8路","page":"1"})"},
        {"bus lines", [&](S s, F f) { engine().getBuslineList(dict, s, f); }, "host.new", "POST",
         "/systemapi_v38/transit/line", R"({"line":"8路","page":1})"},
        {"bus stations", [&](S s, F f) { engine().getBusStationList(dict, s, f); }, "host.new", "POST",
         "/systemapi_v38/transit/site", R"({"line":"8路","page":1})"},
        {"subway", [](S s, F f) { engine().getSubWay(s, f); }, "host.new", "GET", "/systemapi_v38/metro/lists", "{}"},
        {"real-time bus", [](S s, F f) { engine().getBusRealTimeRouteWithName("8路", "1", s, f); }, "host.new", "GET",
         "/bus/main/realTimeRoute", R"({"name":"8路","direction":"1"})"},
        {"ships", [&](S s, F f) { engine().getShipList(dict, s, f); }, "host.new", "POST", "/systemapi_v38/ship/shipsList",
         R"({"line":"8路","page":1})"},
        {"ship spaces", [&](S s, F f) { engine().getShipSpaceSelect(dict, s, f); }, "host.new", "POST",
         "/systemapi_v38/ship/shipsDetail", R"({"line":"8路","page":1})"},
        {"passengers", [&](S s, F f) { engine().getPassagerList(dict, s, f); }, "host.new", "POST",
         "/systemapi_v38/ship/passengerList", R"({"line":"8路","page":1})"},
        {"tickets", [&](S s, F f) { engine().getTicketList(dict, s, f); }, "host.new", "POST",
         "/systemapi_v38/ship/ticketsLists", R"({"line":"8路","page":1})"},
        {"order post", [&](S s, F f) { engine().payOrder(dict, s, f); }, "host.new", "POST",
         "/systemapi_v38/ship/orderPost", R"({"line":"8路","page":1})"},
        {"order pay", [&](S s, F f) { engine().submitOrder(dict, s, f); }, "host.new", "POST",
         "/systemapi_v38/ship/orderPay", R"({"line":"8路","page":1})"},
        {"order cancel", [&](S s, F f) { engine().cancelOrder(dict, s, f); }, "host.new", "POST",
         "/systemapi_v38/ship/orderQuxiao", R"({"line":"8路","page":1})"},
        {"my orders", [&](S s, F f) { engine().OrderList(dict, s, f); }, "host.new", "POST",
         "/systemapi_v38/ship/orderMyLists", R"({"line":"8路","page":1})"},
        {"add passenger", [&](S s, F f) { engine().addPassager(dict, s, f); }, "host.new", "POST",
         "/systemapi_v38/ship/passengerAdd", R"({"line":"8路","page":1})"},
        {"add ticket taker", [&](S s, F f) { engine().addGetTicketPeople(dict, s, f); }, "host.new", "POST",
         "/systemapi_v38/ship/ticketsAdd", R"({"line":"8路","page":1})"},
        {"tourism", [](S s, F f) { engine().getTravelListWithID(6, s, f); }, "url.tourism", "GET", "/travel/list",
         R"({"cateid":"6"})"},
        {"water", [](S s, F f) { engine().getWater(s, f); }, "host.new", "GET", "/systemapi_v38/news/water", "{}"},
        {"power", [](S s, F f) { engine().getWire(s, f); }, "host.new", "GET", "/systemapi_v38/news/power", "{}"},
        {"gas", [](S s, F f) { engine().getGas(s, f); }, "host.new", "GET", "/systemapi_v38/news/gas", "{}"},
        {"notices", [](S s, F f) { engine().getNotice(s, f); }, "host.new", "GET", "/systemapi_v38/news/notice", "{}"},
        {"cable order by smart card", [](S s, F f) {
             // The customer type decides which field takes the number: for this type 88 goes into
             // resCode, and customerCode is still sent, as an empty text.
             engine().getTVOrderSNWithCustomerType("智能卡号", "88", "30", "u1", s, f);
         }, "host.new", "GET", "/cabletv/main/confirmOrder",
         R"({"resCode":"88","customerCode":"","money":"30","uid":"u1"})"},
        {"cable order by user card", [](S s, F f) {
             // The mirror of the row above: the same number now goes into customerCode and resCode
             // is the empty one. Neither key may be left out, as the expected objects name both.
             engine().getTVOrderSNWithCustomerType("用户卡号", "88", "30", "u1", s, f);
         }, "host.new", "GET", "/cabletv/main/confirmOrder",
         R"({"resCode":"","customerCode":"88","money":"30","uid":"u1"})"},
        {"cable pay", [](S s, F f) { engine().getTVPayTNWithOrderSN("sn1", "有线", s, f); }, "host.new", "GET",
         "/pay/sandpay/purchase", R"({"ordersn":"sn1","ordertitle":"有线"})"},
        {"cable detail", [](S s, F f) { engine().getTVDetail("sn1", s, f); }, "host.new", "GET",
         "/cabletv/main/orderDetail", R"({"ordersn":"sn1"})"},
        {"user orders", [](S s, F f) { engine().getUserCenterOrderList("u1", s, f); }, "host.new", "GET",
         "/pay/main/OrderList", R"({"uid":"u1"})"},
        {"tip-off detail", [&](S s, F f) {
             // Here the caller supplies the full address and the dictionary becomes its query. The
             // expected role shows that the host in the address decides where the request goes.
             engine().getDiscloseDetailList("http://old.quvimarsk.test/disclosure/main/show", dict, s, f);
         }, "host.old", "GET", "/disclosure/main/show", R"({"line":"8路","page":"1"})"},
    };
    expectRows(cases);
}

// The counterpart of the test above with a user on disk. The calls take no user argument, yet the
// rows expect that user's id, and the comment posts the nickname and sign too.
TEST_F(EngineEndpointsTest, signed_in_rows_carry_the_user_and_the_comment_posts_its_name_and_sign) {
    // Has to come before expectRows, or the comment calls would be refused for want of a user and
    // the push bind would carry "0".
    signIn("10086", "小明");
    // The expected sign is computed from the user id as text under the settings now in force, so
    // the rows check which value is signed without fixing a digest that depends on the salt.
    const std::string sign = Utility::settingSign(base::Value("10086"));
    // Shared by three rows that differ only in call and path. The arguments "12", 0, 1 and "好"
    // become newsid, fid, newstype and message, and the two numbers stay JSON numbers because this
    // is a POST body.
    const std::string commentBody = R"({"newsid":"12","fid":0,"newstype":1,"message":"好","uid":"10086","uname":"小明","sign":")" + sign + R"("})";
    // The video activity post names its fields differently: the id is aid, the text is content,
    // and there is no newstype.
    const std::string activityBody = R"({"aid":"a1","fid":3,"content":"好","uid":"10086","uname":"小明","sign":")" + sign + R"("})";
    const std::vector<EndpointCase> cases = {
        {"news comments", [](S s, F f) { engine().getNewsCommentsListWithID("12", 1, 1, s, f); }, "host.new", "GET",
         "/news/main/commentlist", R"({"newsid":"12","page":"1","newstype":"1","uid":"10086"})"},
        {"push bind", [](S s, F f) { engine().baiduPushBind("p1", s, f); }, "host.new", "GET", "/ucenter/push/bind",
         R"({"user_id":"p1","platform":"1","os":"8.1","device":"iPhone","uid":"10086"})"},
        {"news comment", [](S s, F f) { engine().sendCommentWithID("12", 0, 1, "好", s, f); }, "host.new", "POST",
         "/news/main/comment", commentBody.c_str()},
        {"activity comment", [](S s, F f) { engine().sendZWCommentWithID("12", 0, 1, "好", s, f); }, "host.new", "POST",
         "/huodong/main/comment", commentBody.c_str()},
        {"activity comment (twin)", [](S s, F f) { engine().sendHuodongCommentWithID("12", 0, 1, "好", s, f); },
         "host.new", "POST", "/huodong/main/comment", commentBody.c_str()},
        {"video activity comment", [](S s, F f) { engine().sendActiveWithID("a1", 3, "好", s, f); }, "host.new", "POST",
         "/video/activity/comment", activityBody.c_str()},
    };
    expectRows(cases);
    // The rows take their expected sign from settingSign itself, so they would not notice a
    // malformed one; its shape is checked here on its own, 32 characters being the length of an
    // MD5 digest in hex.
    EXPECT_EQ(sign.size(), 32u);
    // npos means that no character lies outside the set, which rules out upper-case digits as
    // well.
    EXPECT_EQ(sign.find_first_not_of("0123456789abcdef"), std::string::npos);
}

// These calls take no callbacks, so there is no recorder to wait on and the backend's log is the
// only sign that they were sent.
TEST_F(EngineEndpointsTest, the_statistics_calls_send_without_callbacks) {
    engine().mainModuleClick(5);
    // Waiting for the first request before making the second call fixes the log order that the
    // indexes below depend on: entry 0 is the module click, entry 1 the news click.
    ASSERT_TRUE(server.waitForRequests(1, std::chrono::seconds(10)));
    engine().clickCount(2, std::string("n7"));
    ASSERT_TRUE(server.waitForRequests(2, std::chrono::seconds(10)));
    // Gives an unexpected third request time to arrive, so that the count below would catch it.
    settle();
    auto log = server.requests();
    // Stops the test here on a wrong count, because the entries are indexed next.
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].method, "POST");
    EXPECT_EQ(std::string(log[0].path()), "/main/stat/moduleclick");
    // The expected version is read from the bundle, so the check holds when the app's version
    // changes. Module and platform must be numbers in this body, not texts.
    EXPECT_EQ(*base::json::parse(log[0].body),
              *base::json::parse(R"({"module":5,"platform":1,"os":"8.1","device":"iPhone","version":")" +
                                 fnd::Bundle::mainBundle()->shortVersion() + R"("})"));
    // The news click carries its values in the query, and comparing the whole target also fixes
    // their order: news_type, then news_id.
    EXPECT_EQ(log[1].target, "/news/stat/click?news_type=2&news_id=n7");
}

// A call that must not reach the backend. With a failure code the failure callback has to run with
// that code; without one neither callback may run.
struct NotSentCase {
    const char* what;
    std::function<void(S, F)> send;
    std::optional<std::int64_t> failureCode;  // nothing: silence
};

// No user is signed in here, so a call can be refused for a missing id or for a missing user.
TEST_F(EngineEndpointsTest, calls_that_cannot_send_answer_waiting_screens_with_a_failure_and_stay_silent_otherwise) {
    // The rows also fix the order of the checks. News comments without an id lack a user as well,
    // yet expect kMissingIdentifier, so the id is looked at first; with the id "1" the same call
    // gets as far as kNoSignedInUser.
    const std::vector<NotSentCase> cases = {
        {"comment count without an id", [](S s, F f) { engine().getCommentsNum(std::nullopt, 1, s, f); }, std::nullopt},
        {"activity count without an id", [](S s, F f) { engine().getZWCommentsNum(std::nullopt, 1, s, f); },
         std::nullopt},
        {"click without an id", [](S, F) { engine().clickCount(1, std::nullopt); }, std::nullopt},
        {"news comments without an id", [](S s, F f) { engine().getNewsCommentsListWithID(std::nullopt, 1, 1, s, f); },
         QVHTTPRequestEngine::kMissingIdentifier},
        {"news comments without a user", [](S s, F f) { engine().getNewsCommentsListWithID("1", 1, 1, s, f); },
         QVHTTPRequestEngine::kNoSignedInUser},
        {"activity comments without an id",
         [](S s, F f) { engine().getHuodongCommentsListWithID(std::nullopt, 1, 1, s, f); },
         QVHTTPRequestEngine::kMissingIdentifier},
        {"activity comments (twin) without an id",
         [](S s, F f) { engine().getZWNewsCommentsListWithID(std::nullopt, 1, 1, s, f); },
         QVHTTPRequestEngine::kMissingIdentifier},
        {"video activity comments without an id",
         [](S s, F f) { engine().getActiveCommentsListWithID(std::nullopt, 1, s, f); },
         QVHTTPRequestEngine::kMissingIdentifier},
        {"comment without a user", [](S s, F f) { engine().sendCommentWithID("1", 0, 1, "x", s, f); },
         QVHTTPRequestEngine::kNoSignedInUser},
        {"activity comment without a user", [](S s, F f) { engine().sendZWCommentWithID("1", 0, 1, "x", s, f); },
         QVHTTPRequestEngine::kNoSignedInUser},
        {"activity comment (twin) without a user",
         [](S s, F f) { engine().sendHuodongCommentWithID("1", 0, 1, "x", s, f); }, QVHTTPRequestEngine::kNoSignedInUser},
        {"video activity comment without a user", [](S s, F f) { engine().sendActiveWithID("1", 0, "x", s, f); },
         QVHTTPRequestEngine::kNoSignedInUser},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh recorder for each row keeps the counts below about this call alone.
        Recorder recorder;
        c.send(recorder.success(), recorder.failure());
        // A silent row never answers, so waiting for a callback would not end by itself. Letting
        // the loop settle serves both kinds of row.
        settle();
        if (c.failureCode) {
            // Requires exactly one failure before the error is dereferenced below; zero would
            // leave the optional empty.
            ASSERT_EQ(recorder.answers().failures, 1);
            EXPECT_EQ(recorder.answers().error->domain, QVHTTPRequestEngine::kNotSentErrorDomain);
            EXPECT_EQ(recorder.answers().error->code, *c.failureCode);
            // Nothing was sent, so the failure callback is handed an empty operation, and code
            // that handles failures must not assume there is one.
            EXPECT_FALSE(recorder.answers().operation);
            // The flag starts out true and only a callback can clear it, so it means something
            // only after the count above has shown that one ran. A failure raised locally keeps to
            // the main thread too.
            EXPECT_TRUE(recorder.answers().allOnMainThread);
        }
        // Holds for both kinds of row: a refused call never reports success.
        EXPECT_EQ(recorder.answers().successes, 0);
        if (!c.failureCode) {
            EXPECT_EQ(recorder.answers().total(), 0);
        }
    }
    // The log is not cleared between the rows, so this one check covers them all.
    EXPECT_TRUE(server.requests().empty());
}

// A file that exists but holds no usable id counts as no user: both the text "(null)" and an empty
// id give the same code as having no file.
TEST_F(EngineEndpointsTest, a_user_id_of_null_text_or_empty_gets_no_comment_list) {
    for (const char* id : {"(null)", ""}) {
        SCOPED_TRACE(id);
        // Writes the file anew in each pass, so the second call meets the empty id and not the
        // text from the first.
        signIn(id);
        Recorder recorder;
        engine().getNewsCommentsListWithID("1", 1, 1, recorder.success(), recorder.failure());
        // These calls are expected to answer with a failure, so the test can wait for the callback
        // instead of settling after each one.
        ASSERT_TRUE(waitFor(recorder));
        EXPECT_EQ(recorder.answers().error->code, QVHTTPRequestEngine::kNoSignedInUser);
    }
    // A callback alone does not prove that nothing was sent, so background work gets time to
    // finish before the log is read.
    settle();
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(EngineEndpointsTest, two_comment_posts_by_one_user_carry_the_same_sign_and_a_user_without_nickname_sends_an_empty_name) {
    // Without a nickname argument signIn leaves the key out of the file altogether, which is the
    // case the last check is about.
    signIn("42");
    for (int i = 0; i < 2; ++i) {
        Recorder recorder;
        engine().sendCommentWithID("1", 0, 1, "x", recorder.success(), recorder.failure());
        // Each post is answered before the next is made, so the two do not overlap.
        ASSERT_TRUE(waitFor(recorder));
    }
    auto log = server.requests();
    ASSERT_EQ(log.size(), 2u);
    auto first = *base::json::parse(log[0].body);
    auto second = *base::json::parse(log[1].body);
    // Equal signs show that nothing that differs between two posts, such as a time or a counter,
    // goes into the sign.
    EXPECT_EQ(first.get("sign"), second.get("sign"));
    // Ties the shared sign to the id as text, "42", since two equal signs could still both be made
    // from something else.
    EXPECT_EQ(first.get("sign"), base::Value(Utility::settingSign(base::Value("42"))));
    // The missing nickname is sent as an empty text under uname.
    EXPECT_EQ(first.get("uname"), base::Value(""));
}

}  // namespace
