/*
 * Runs the request senders against a recording test server and checks both ends of each exchange:
 * the request as it arrived and the value handed back to the caller. A test sets a route or
 * handler for a host role and path, calls a sender, then reads the request through last(), so the
 * call has to come before last(). The table test covers the ordinary exchange, with
 * expectHeadersInOrder and expectBody judging what arrived. The later tests take up status codes,
 * charsets, host choice, scramble keys and values that a sender adds itself.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "RequestsFixture.h"
#include "app/account/record/InforResource.h"
#include "app/requests/DiscloseConnectModth.h"
#include "app/requests/HttpConnectModath.h"
#include "app/requests/NewPublicNetWorkConnectModth.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/SearchPaths.h"
#include "platform/foundation/StringEncoding.h"
#include "platform/net/NetworkActivity.h"
#include "platform/ui/app/DeviceProfile.h"

using namespace requests_test;

namespace {

// What the server should find in the request body; the form of the reply is a separate matter.
// GameCentre scrambles what it sends and hands its reply back as received, while Weather sends
// plain JSON and unscrambles only the reply.
enum class Body { None, Form, Json, GzipJson, ScrambledCityData, ScrambledWeather };

// One row of the table test. The calls are lambdas that capture by reference, so the senders, the
// address and the dictionary must outlive the table.
struct SenderCase {
    std::string name;
    std::function<std::optional<std::string>()> call;
    // The back end that must receive the request, by the test server's name for it: addresses at
    // api.quvimarsk.test land on host.new.
    std::string role;
    std::string path;
    std::vector<std::pair<std::string, std::string>> headers;  // in the order they must go out
    Body body;
    backend::Reply reply;
    // std::nullopt means that the sender gave nothing, which does not compare equal to an empty
    // reply text.
    std::optional<std::string> result;
};

// Built on first use and shared by reference, so the dictionary that is sent and the one that is
// expected are the same object. The value "a&b=c" holds characters that would split a form, and it
// has to come through JSON unchanged.
const base::Dictionary& sampleDictionary() {
    static const base::Dictionary dictionary{{"city", "大连"}, {"page", 1}, {"q", "a&b=c"}};
    return dictionary;
}
// The senders that take a string get this text ready made, and it must arrive byte for byte, with
// 大连 as raw UTF-8 and not percent-escaped.
const std::string kForm = "city=大连&page=1";

const std::vector<std::pair<std::string, std::string>> kFormHeaders = {
    {"Content-Type", "application/x-www-form-urlencoded"}};
const std::vector<std::pair<std::string, std::string>> kJsonHeaders = {{"Content-Type", "application/json"},
                                                                       {"Accept", "application/json"}};
// Shared by the city-data senders that take a dictionary and unpack a gzip reply: UBike and the
// geocoding call.
const std::vector<std::pair<std::string, std::string>> kCityDataHeaders = {
    {"Content-Type", "text/html"}, {"Accept", "application/json"}, {"Accept-Encoding", "gzip"}};

// The senders under test return the plain text for such a reply, so they have to inflate it
// themselves: gzipped("bikes") must come back as "bikes".
backend::Reply gzipped(std::string text) {
    return backend::Reply{.body = std::move(text), .encoding = backend::Encoding::GzipWithoutHeader};
}

// Checks the value of each expected header and that their names appear in the given order. Other
// headers may stand between them, because only the relative order counts.
void expectHeadersInOrder(const backend::RecordedRequest& request,
                          const std::vector<std::pair<std::string, std::string>>& expected) {
    const auto names = request.headerNames();
    std::size_t from = 0;
    for (const auto& [name, value] : expected) {
        EXPECT_EQ(request.header(name), value) << name;
        // The search starts after the previous match and compares names exactly, so a name in
        // different letter case counts as missing here. With Content-Type at index 2, the search
        // for Accept starts at index 3.
        auto at = std::find(names.begin() + static_cast<std::ptrdiff_t>(from), names.end(), name);
        EXPECT_NE(at, names.end()) << name << " missing, misspelt or out of order";
        // After a miss the start stays where it was, so one missing header does not make the ones
        // after it fail too.
        if (at != names.end()) from = static_cast<std::size_t>(at - names.begin()) + 1;
    }
}

// JSON is compared after parsing, so key order and spacing are free, while a form must match as
// text.
void expectBody(const backend::RecordedRequest& request, Body body) {
    switch (body) {
        case Body::None: EXPECT_EQ(request.body, ""); break;
        case Body::Form: EXPECT_EQ(request.body, kForm); break;
        case Body::Json: EXPECT_EQ(base::json::parse(request.body), base::Value(sampleDictionary())); break;
        case Body::GzipJson: {
            const auto inflated = backend::inflate(request.body);
            // Stops before the dereference below if the body is not gzip. ASSERT leaves only this
            // function: the length checks are skipped, but the calling test goes on with its next
            // row.
            ASSERT_TRUE(inflated);
            EXPECT_EQ(base::json::parse(*inflated), base::Value(sampleDictionary()));
            break;
        }
        // The second argument is the scramble key: 5 for the city-data services and 7 for the
        // weather kind, unless a test changes the setting.
        case Body::ScrambledCityData: EXPECT_EQ(unscrambleBody(request.body, 5), base::Value(sampleDictionary())); break;
        case Body::ScrambledWeather: EXPECT_EQ(unscrambleBody(request.body, 7), base::Value(sampleDictionary())); break;
    }
    if (body != Body::None) {
        // The length must count the bytes as sent, after any compression or scrambling, and not
        // those of the original text.
        EXPECT_EQ(request.header("Content-Length"), std::to_string(request.body.size()));
        // The header must occur once; a sender that sets it beside the one from the transport
        // would give two.
        EXPECT_EQ(request.headerValues("Content-Length").size(), 1u);
    }
}

// GoogleTest builds this fixture anew for each test, so the three senders carry no member state
// from one test to the next.
class SendersTest : public RequestsFixture {
protected:
    HttpConnectModath http;
    NewPublicNetWorkConnectModth newPublic;
    DiscloseConnectModth disclose;
};

}  // namespace

TEST_F(SendersTest, EachSenderPostsItsBodyWithItsHeadersToItsHostAndDecodesTheReply) {
    // Senders that take a whole address are given this one. The others take a short name and add
    // the host and the path before it: "news/list" arrives as "/g/news/list", and "/GetTuan" as
    // "/service/posttvtuan.asmx/GetTuan".
    const std::string any = "http://api.quvimarsk.test/any/where";
    const auto& d = sampleDictionary();
    // Headers and body are separate columns because they need not agree: URLB sends a form under
    // application/json, and DiscloseStatistics sends JSON under the form type. The reply texts
    // differ from row to row, and the URL row keeps its spaces and line end to show that nothing
    // is trimmed.
    std::vector<SenderCase> cases = {
        {"URLB", [&] { return http.sendHttpPostRequestWithURLB("news/list", kForm); }, "host.siblingApi",
         "/g/news/list", kJsonHeaders, Body::Form, backend::Reply::text("b"), "b"},
        {"U", [&] { return http.sendHttPostRequestWithU("/GetTuan", kForm); }, "host.makerWs",
         "/service/posttvtuan.asmx/GetTuan",
         {{"Content-Type", "application/x-www-form-urlencoded"}, {"Accept", "application/json"}}, Body::Form,
         backend::Reply::text("u"), "u"},
        {"URL", [&] { return http.sendHttpPostRequestWithURL(any, kForm); }, "host.new", "/any/where", kFormHeaders,
         Body::Form, backend::Reply::text("  whole reply, as received\n"), "  whole reply, as received\n"},
        {"SubWay", [&] { return http.sendHttpPostRequestWithURLSubWay(any, kForm); }, "host.new", "/any/where",
         kFormHeaders, Body::Form, backend::Reply::text("s"), "s"},
        {"Toupiao", [&] { return http.sendHttpPostRequestWithURLToupiao(any, kForm); }, "host.new", "/any/where",
         kFormHeaders, Body::Form, backend::Reply::text("t"), "t"},
        {"Bike", [&] { return http.sendHttpPostRequestWithURLBike("station", kForm); }, "host.cityData",
         "/api/bike/station", {{"Content-Type", "text/html"}}, Body::Form, backend::Reply::text("k"), "k"},
        {"UBike", [&] { return http.sendHttPostRequestWithUBike("near", d); }, "host.cityData", "/api/bike/near",
         kCityDataHeaders, Body::GzipJson, gzipped("bikes"), "bikes"},
        {"PostImage", [&] { return http.sendPostImage(any, d); }, "host.new", "/any/where",
         {{"Content-Type", "text/html"}}, Body::GzipJson, gzipped("img"), "img"},
        {"Violation", [&] { return http.sendHttpPostRequestWithViolation(any, d); }, "host.new", "/any/where",
         kJsonHeaders, Body::Json, backend::Reply::text("v"), "v"},
        {"ViolationEncryption", [&] { return http.sendPostRequestWithViolationEncryption(any, d); }, "host.new",
         "/any/where", kJsonHeaders, Body::ScrambledCityData, backend::Reply::text("not decoded"), "not decoded"},
        {"NewPublic without body", [&] { return newPublic.sendNewPublicPostRequestWithURL(any); }, "host.new",
         "/any/where", kJsonHeaders, Body::None, backend::Reply::text("n"), "n"},
        {"NewPublic", [&] { return newPublic.sendNewPublicPostRequestWithURL(any, d); }, "host.new", "/any/where",
         kJsonHeaders, Body::Json, backend::Reply::text("p"), "p"},
        {"Weather", [&] { return newPublic.sendNewWeatherPostRequestWithURL(any, d); }, "host.new", "/any/where",
         kJsonHeaders, Body::Json, scrambledTextReply(R"({"temp":"晴"})", 7), R"({"temp":"晴"})"},
        {"ShuiWu", [&] { return newPublic.sendShuiWuHttpPostRequestWithURL(any, kForm); }, "host.new",
         "/any/where", kFormHeaders, Body::Form, backend::Reply::text("w"), "w"},
        {"Disclose", [&] { return disclose.sendDiscloseHttpPostRequestWithURL(any, d); }, "host.new",
         "/any/where", kJsonHeaders, Body::Json, backend::Reply::text("d"), "d"},
        {"DiscloseInfor", [&] { return disclose.sendDiscloseInforPostRequestWithURL(any, d); }, "host.new",
         "/any/where", {{"Content-Type", "text/plain"}, {"Accept", "application/json"}}, Body::Json,
         backend::Reply::text("i"), "i"},
        {"DiscloseStatistics", [&] { return disclose.DiscloseStatisticsPostRequestWithURL(any, d); }, "host.new",
         "/any/where", {{"Content-Type", "application/x-www-form-urlencoded"}, {"User_Agent", "iphone"}},
         Body::Json, backend::Reply::text("x"), "x"},
        {"GameCentre", [&] { return disclose.GameCentrePostRequestWithURL(any, d); }, "host.new", "/any/where",
         {{"Content-Type", "text/html"}, {"Accept", "application/json"}}, Body::ScrambledWeather,
         backend::Reply::text("raw"), "raw"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Many rows share host.new and /any/where, so the routes and the log are emptied to keep
        // an earlier row's reply or request from passing for this one's.
        server.clearRoutes();
        server.clearLog();
        server.route(c.role, "POST", c.path, c.reply);
        // EXPECT and not ASSERT, so a failing row is reported under its name and the remaining
        // rows still run.
        EXPECT_EQ(c.call(), c.result);
        const auto request = last();
        EXPECT_EQ(request.method, "POST");
        EXPECT_EQ(request.role, c.role);
        EXPECT_EQ(request.target, c.path);
        expectHeadersInOrder(request, c.headers);
        expectBody(request, c.body);
    }
}

TEST_F(SendersTest, AFormBodyCountsUtf8BytesAndTheIndicatorShowsOnlyDuringTheCall) {
    bool indicatorDuringCall = false;
    // The handler runs while the sender is still waiting for its reply, which is the only moment
    // when the indicator can be seen from inside the call.
    server.handle("host.new", "POST", "/form", [&](const backend::RecordedRequest&) {
        indicatorDuringCall = net::NetworkActivity::isIndicatorVisible();
        return backend::Reply::text("ok");
    });
    // In bytes: 5 for "name=", 6 for 张三, 6 for "&city=" and 6 for 大连, 23 in all. Counted in
    // characters it would be 15, and a server trusting that length would cut the form short.
    const std::string form = "name=张三&city=大连";
    EXPECT_EQ(http.sendHttpPostRequestWithURL("http://api.quvimarsk.test/form", form), "ok");
    EXPECT_TRUE(indicatorDuringCall);
    EXPECT_FALSE(net::NetworkActivity::isIndicatorVisible());
    EXPECT_EQ(last().header("Content-Length"), std::to_string(form.size()));
    EXPECT_EQ(form.size(), 23u);  // 5 Chinese characters of 3 bytes, not 1
}

TEST_F(SendersTest, OnlyStatus200GivesAResultAndAFailedExchangeGivesNothing) {
    // The 404 carries a well-formed body with errorCode 0, so the status alone has to decide;
    // /closed ends the exchange with no status at all.
    server.route("host.new", "POST", "/missing", backend::Reply::text(R"({"errorCode":0})", 404));
    server.route("host.new", "POST", "/closed", backend::Reply{.fault = backend::Fault::CloseWithoutReply});
    for (const char* path : {"/missing", "/closed"}) {
        SCOPED_TRACE(path);
        const std::string address = std::string("http://api.quvimarsk.test") + path;
        EXPECT_EQ(http.sendHttpPostRequestWithURL(address, "a=1"), std::nullopt);
        EXPECT_EQ(newPublic.sendNewPublicPostRequestWithURL(address, {}), std::nullopt);
        EXPECT_EQ(disclose.sendDiscloseHttpPostRequestWithURL(address, {}), std::nullopt);
        EXPECT_EQ(http.sendPostImage(address, {}), std::nullopt);
    }
    // An address that is no URL is not sent at all.
    EXPECT_EQ(http.sendHttpPostRequestWithURL("http://api.quvimarsk.test/with space", "a=1"), std::nullopt);
}

// Before, the senders read every reply as UTF-8, so a reply in the
// charset it named came back as nothing.
TEST_F(SendersTest, AReplyIsReadInTheCharsetItNames) {
    struct Case {
        const char* charset;
        fnd::StringEncoding encoding;
        std::string text;
    };
    // Each text holds something its charset writes differently from UTF-8. 𠀀 lies outside GBK and
    // needs the four-byte form of GB18030, and the ü of ISO-8859-1 is a single byte that is not
    // valid UTF-8 on its own.
    const Case cases[] = {
        {"GBK", fnd::StringEncoding::GBK, R"({"errorCode":1,"errorMsg":"参数错误"})"},
        {"GB18030", fnd::StringEncoding::GB18030, R"({"errorCode":0,"city":"大连𠀀"})"},
        {"ISO-8859-1", fnd::StringEncoding::ISOLatin1, R"({"errorCode":1,"errorMsg":"Ungültig"})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.charset);
        // The converted bytes are dereferenced without a check, so a text added to the table must
        // be expressible in its charset.
        server.route("host.new", "POST", "/charset",
                     backend::Reply{.contentType = std::string("application/json; charset=") + c.charset,
                                    .body = base::toString(*fnd::dataUsingEncoding(c.text, c.encoding))});
        EXPECT_EQ(http.sendHttpPostRequestWithURL("http://api.quvimarsk.test/charset", "a=1"), c.text);
    }
}

// The sender returns the fixed word "sucess", spelt so, and not the reply. Error code 3, HTML and
// an empty body all count as placed; only another status or a broken exchange gives nothing.
TEST_F(SendersTest, TheTaxiOrderIsPlacedOnStatus200WhateverTheReplySays) {
    struct Case {
        backend::Reply reply;
        std::optional<std::string> result;
    };
    const std::vector<Case> cases = {
        {backend::Reply::json(R"({"errorCode":0,"errorMsg":""})"), "sucess"},
        {backend::Reply::json(R"({"errorCode":3,"errorMsg":"司机已接单"})"), "sucess"},
        {backend::Reply::html("<string>ok</string>"), "sucess"},
        {backend::Reply::text(""), "sucess"},
        {backend::Reply::json(R"({"errorCode":0,"errorMsg":""})", 500), std::nullopt},
        {backend::Reply{.fault = backend::Fault::CloseWithoutReply}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply.body);
        server.route("host.contentPlatform", "POST", "/taxi/order", c.reply);
        EXPECT_EQ(http.sendHttpPostRequestWithURLCar("http://content.quvimarsk.test/taxi/order", "a=1"), c.result);
    }
    // Each case sends the same form to the same address, so one look at the request after the loop
    // is enough.
    EXPECT_EQ(last().body, "a=1");
    EXPECT_EQ(last().header("Content-Type"), "application/x-www-form-urlencoded");
}

TEST_F(SendersTest, TaxiCallsUseTheNamedHostUnlessTheHostListSaysTagOne) {
    // Both hosts answer the same path with different texts, so the text returned shows which host
    // was called.
    server.route("host.taxiHost", "POST", "/Communicate.asmx/CallCar", backend::Reply::text("named"));
    server.route("host.taxiIp", "POST", "/Communicate.asmx/CallCar", backend::Reply::text("by address"));
    const std::string list = fnd::documentsDirectory() + "/HOSTList.plist";
    // getResultData gives raw bytes; the lambda turns them into text and a missing result into the
    // word "nothing", which neither route sends.
    auto call = [&] {
        auto data = http.getResultData("CallCar", "phone=1");
        return data ? base::toString(*data) : std::string("nothing");
    };
    // Has to run before the loop, which writes the list file.
    EXPECT_EQ(call(), "named");  // no list
    // Tag 1 comes first and is followed by 2 and 0, so going back to the named host also proves
    // that the file is read again for each call and the choice is not kept.
    for (auto [tag, expected] : {std::pair{1, "by address"}, std::pair{2, "named"}, std::pair{0, "named"}}) {
        ASSERT_TRUE(fnd::writePropertyListToFile(base::Value(base::Dictionary{{"tag", tag}}), list,
                                                 fnd::Atomically::Yes));
        EXPECT_EQ(call(), expected) << tag;
    }
    EXPECT_EQ(last().header("Accept"), "application/json");
    EXPECT_EQ(last().body, "phone=1");
}

// The same reply is read in three ways: as one line of text, as a dictionary of parts and, for
// getLonLat, as the bare coordinate value.
TEST_F(SendersTest, CityDataGeocodingRoundTripsThroughTheScrambledGzipBodies) {
    // The seed reply in backend/data answers getInverseGeocoding.
    const base::Dictionary query{{"latlon", "121.6,38.9"}, {"cn", "1"}};
    EXPECT_EQ(http.sendHttPostRequestWithTuBa("getInverseGeocoding", query), "中山区人民路街道友好广场");
    const auto request = last();
    EXPECT_EQ(request.role, "host.cityData");
    EXPECT_EQ(request.target, "/api/map/map/getInverseGeocoding");
    EXPECT_EQ(unscrambleBody(request.body, 5), base::Value(query));
    expectHeadersInOrder(request, kCityDataHeaders);

    const auto parts = http.sendHttPostRequestDicWithTuBa("getInverseGeocoding", query);
    ASSERT_TRUE(parts);
    // "usered" is the full place with its street, while "display" leaves out 人民路街道 and keeps the
    // district and the point of interest.
    EXPECT_EQ(*parts, (base::Dictionary{{"usered", "中山区人民路街道友好广场"}, {"display", "中山区友好广场"},
                                        {"dist", "中山区"}}));

    server.route("host.cityData", "POST", "/api/map/map/getLonLat",
                 scrambledReply(R"({"item":{"lonlat":"121.6,38.9"}})", 5));
    EXPECT_EQ(http.sendHttPostRequestWithTest("getLonLat", query), base::Value("121.6,38.9"));
}

// The text sender has two kinds of failure. If no text can be unpacked it gives nothing; if there
// is text but no place in it, it gives the apology. A caller therefore cannot take a returned text
// as proof of a found place. The other two senders give nothing in the cases tried here.
TEST_F(SendersTest, CityDataRepliesWithoutAPlaceOrWithoutGzipAreTold) {
    server.route("host.cityData", "POST", "/api/map/map/noPoi",
                 scrambledReply(R"({"item":{"dist":"中山区","town":"人民路街道"}})", 5));
    EXPECT_EQ(http.sendHttPostRequestWithTuBa("noPoi", {}), "抱歉！定位失败。");
    EXPECT_EQ(http.sendHttPostRequestDicWithTuBa("noPoi", {}), std::nullopt);
    EXPECT_EQ(http.sendHttPostRequestWithTest("noPoi", {}), std::nullopt);

    // Not gzip: there is no text to decode at all.
    server.route("host.cityData", "POST", "/api/map/map/plain", backend::Reply::text("plain"));
    EXPECT_EQ(http.sendHttPostRequestWithTuBa("plain", {}), std::nullopt);
    EXPECT_EQ(http.sendHttPostRequestDicWithTuBa("plain", {}), std::nullopt);
    // Gzip that does not unscramble to JSON: the failure text.
    server.route("host.cityData", "POST", "/api/map/map/garbage", gzipped("%%%"));
    EXPECT_EQ(http.sendHttPostRequestWithTuBa("garbage", {}), "抱歉！定位失败。");
}

TEST_F(SendersTest, TheScrambleKeysAreSettings) {
    ASSERT_TRUE(ServerSettings::isSecret(ServerSettings::kCityDataScrambleKey));
    // The sender already exists when the key changes, so the key must be looked up at call time
    // and not stored when the sender is built.
    ASSERT_TRUE(ServerSettings::setValue(ServerSettings::kCityDataScrambleKey, "3"));
    server.route("host.cityData", "POST", "/api/map/map/getInverseGeocoding",
                 scrambledReply(R"({"item":{"dist":"a","town":"b","poi":"c"}})", 3));
    // The three parts are joined as district, town and point of interest with nothing between
    // them: "a", "b" and "c" give "abc".
    EXPECT_EQ(http.sendHttPostRequestWithTuBa("getInverseGeocoding", {{"k", "v"}}), "abc");
    EXPECT_EQ(unscrambleBody(last().body, 3), base::Value(base::Dictionary{{"k", "v"}}));

    // The weather key is a setting of its own; changing the city-data key to 3 does not stand in
    // for it.
    ASSERT_TRUE(ServerSettings::setValue(ServerSettings::kWeatherScrambleKey, "2"));
    server.route("host.new", "POST", "/weather", scrambledTextReply(R"({"w":1})", 2));
    EXPECT_EQ(newPublic.sendNewWeatherPostRequestWithURL("http://api.quvimarsk.test/weather", {}),
              std::string(R"({"w":1})"));
}

TEST_F(SendersTest, TheStatisticsLogIsSentAndForgotten) {
    // The server answers with 500 on purpose: the sender reports no result, so a refused log entry
    // must not disturb the caller.
    server.route("host.cityData", "POST", "/api/statistic/home/writelog", backend::Reply::text("", 500));
    http.sendHttPostRequestWithStatistics({{"module", "power"}});
    const auto request = last();
    EXPECT_EQ(request.target, "/api/statistic/home/writelog");
    EXPECT_EQ(request.header("Content-Type"), "text/html");
    EXPECT_EQ(base::json::parse(*backend::inflate(request.body)), base::Value(base::Dictionary{{"module", "power"}}));
}

// The device and user fields are laid over the caller's dictionary: "forged" becomes "9.3" and uid
// "1" becomes "10086", while the plate passes through untouched.
TEST_F(SendersTest, TrafficPostsCarryTheDeviceOverTheCallersValuesAndNeedAReplyText) {
    ui::DeviceProfile device;
    device.systemVersion = "9.3";
    device.model = "iPod touch";
    // It needs a name to last until the end of the test; an unnamed object would be destroyed at
    // the end of this statement.
    ui::ScopedDeviceProfile profile(device);
    // The uid in the request comes from this file's userId, so the file must exist before the
    // call.
    ASSERT_TRUE(fnd::writePropertyListToFile(base::Value(base::Dictionary{{"userId", "10086"}}),
                                             InforResource::dataFilePath(InforResource::kPersonalInfoFileName),
                                             fnd::Atomically::Yes));
    server.route("host.new", "POST", "/traffic", backend::Reply::text("done"));
    const base::Dictionary body{{"plate", "辽B12345"}, {"all_api_os", "forged"}, {"all_api_uid", "1"}};
    EXPECT_EQ(newPublic.sendTrafficPublicPostRequestWithURL("http://api.quvimarsk.test/traffic", body), "done");
    // The whole dictionary is compared, so an extra field fails as well. The version goes out as a
    // number with six decimals, which turns "9.3" into "9.300000".
    EXPECT_EQ(base::json::parse(last().body), base::Value(base::Dictionary{{"plate", "辽B12345"},
                                                                          {"all_api_os", "9.3"},
                                                                          {"all_api_uid", "10086"},
                                                                          {"all_api_phone", "iPod touch"},
                                                                          {"all_api_version", "9.300000"}}));

    // Status 200 is not enough for this sender: an empty reply text counts as no result.
    server.route("host.new", "POST", "/traffic", backend::Reply::text(""));
    EXPECT_EQ(newPublic.sendTrafficPublicPostRequestWithURL("http://api.quvimarsk.test/traffic", {}), std::nullopt);
}
