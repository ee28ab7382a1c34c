/*
 * Checks that each subway call reaches the right service, in the right body form, and returns the
 * parsed reply. The table test sets a route for each row, makes the call and compares the recorded
 * request with the row, reading gzip bodies through receivedBody. The other tests cover replies
 * that give nothing and the answers the test server holds without a route from the test. Forms are
 * compared as text and JSON after parsing, so only the forms are bound to an order of fields.
 */
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "RequestsFixture.h"
#include "app/requests/MoreDataGetSubWayNetWork.h"

using namespace requests_test;

namespace {

// Calls return this whole reply, with errorCode and errorMsg, and not just its "data" part.
const std::string kSubwayOk = R"({"errorCode":0,"errorMsg":"","data":{"n":1}})";

enum class SubwayBody { Form, Json, GzipJson };

// One row of the table test; its lambda refers to the fixture's subway object and so must not
// outlive the test.
struct SubwayRequestCase {
    std::string name;
    std::function<std::optional<base::Value>()> call;
    std::string role;
    std::string target;
    SubwayBody kind;
    std::string body;  // form text or JSON text as it goes out (before gzip)
};

class SubwayRequestsTest : public RequestsFixture {
protected:
    MoreDataGetSubWayNetWork subway;
};

// The body the server received, read back as text (gzip bodies inflated).
std::optional<std::string> receivedBody(const backend::RecordedRequest& request, SubwayBody kind) {
    // Inflating can fail and then gives an empty optional, so the caller has to check before using
    // the text.
    if (kind == SubwayBody::GzipJson) return backend::inflate(request.body);
    return request.body;
}

}  // namespace

TEST_F(SubwayRequestsTest, EveryRequestGoesToItsBackEndWithItsSenderAndBodyAndGivesTheParsedReply) {
    const std::string ws = "/service/gettraininfo.asmx/";
    // The shops row passes "7&F_StationID=8" as the station. Its & and = must go out as %26 and
    // %3D, or the server would read a second F_StationID field. The targets that end in "?" are
    // sent with the question mark and nothing after it.
    const std::vector<SubwayRequestCase> cases = {
        {"station", [&] { return subway.getStation("1", "38.9", "121.6", "0"); }, "host.trainInfoWs",
         ws + "getStation", SubwayBody::Form, "F_LineID=1&F_lat=38.9&F_lng=121.6&ReverOrder=0"},
        {"newStation", [&] { return subway.getNewStation("1", "38.9", "121.6", "0"); }, "host.cityData",
         "/subway/station/getstation", SubwayBody::Json,
         R"({"line_id":"1","lat":"38.9","lng":"121.6","order":"0"})"},
        {"exitTime", [&] { return subway.getExitTimeMessage("7"); }, "host.trainInfoWs", ws + "getExitTimeMessage",
         SubwayBody::Form, "F_StationID=7"},
        {"exits", [&] { return subway.getExitMessage("7"); }, "host.trainInfoWs", ws + "getExits", SubwayBody::Form,
         "F_StationID=7"},
        {"newExits", [&] { return subway.getNewExitMessage("7"); }, "host.contentPlatform", "/subway/station/getexit",
         SubwayBody::Json, R"({"station_id":"7"})"},
        {"busStops", [&] { return subway.getBusStopMessage("7"); }, "host.trainInfoWs", ws + "getBusStopMessage",
         SubwayBody::Form, "F_StationID=7"},
        {"newBusStops", [&] { return subway.getNewBusStopMessage("7"); }, "host.contentPlatform",
         "/subway/station/getbus", SubwayBody::Json, R"({"station_id":"7"})"},
        {"shops", [&] { return subway.getShopMessage("7&F_StationID=8"); }, "host.trainInfoWs",
         ws + "getShopMessage", SubwayBody::Form, "F_StationID=7%26F_StationID%3D8"},
        {"newShops", [&] { return subway.getNewShopMessage("7"); }, "host.contentPlatform",
         "/subway/station/getlifeinfo", SubwayBody::Json, R"({"station_id":"7"})"},
        {"timetable", [&] { return subway.getTimeArriveAtStation("1", "7", "up"); }, "host.contentPlatform",
         "/subway/timecard/index?", SubwayBody::Json, R"({"line_id":"1","station_id":"7","direct":"up"})"},
        {"fare", [&] { return subway.getSubTicketPrice("a", "b"); }, "host.contentPlatform", "/subway/price/index?",
         SubwayBody::Json, R"({"start_id":"a","end_id":"b"})"},
        {"banner", [&] { return subway.getNewsMessage(); }, "host.cityData", "/main/banner/subway", SubwayBody::Form,
         ""},
        {"trainNews", [&] { return subway.SelectPhonedisplaysChart(); }, "host.contentPlatform",
         "/api/statistic/home/getTrainNews", SubwayBody::GzipJson, "{}"},
        {"homePicture", [&] { return subway.getLoadingImage("quvimarsk"); }, "host.contentPlatform",
         "/api/statistic/home/getIndexImg", SubwayBody::GzipJson, R"({"appName":"quvimarsk"})"},
    };
    // Routes are not cleared between rows, so each row needs a target of its own.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const bool gzip = c.kind == SubwayBody::GzipJson;
        // The gzip calls unpack their reply as well as packing their request, so the route has to
        // answer them in gzip.
        server.route(c.role, "POST", c.target,
                     gzip ? backend::Reply{.body = kSubwayOk, .encoding = backend::Encoding::GzipWithoutHeader}
                          : backend::Reply::json(kSubwayOk));
        EXPECT_EQ(c.call(), base::json::parse(kSubwayOk));
        const auto request = last();
        EXPECT_EQ(request.target, c.target);
        // The banner call sends an empty form and still has to carry the form content type.
        if (c.kind == SubwayBody::Form) {
            EXPECT_EQ(request.body, c.body);
            EXPECT_EQ(request.header("Content-Type"), "application/x-www-form-urlencoded");
        } else {
            const auto body = receivedBody(request, c.kind);
            // ASSERT ends the whole test here, so the rows after a body that cannot be read are
            // not run.
            ASSERT_TRUE(body);
            EXPECT_EQ(base::json::parse(*body), base::json::parse(c.body));
        }
        if (c.kind == SubwayBody::Json) {
            EXPECT_EQ(request.header("Content-Type"), "application/json");
        }
    }
}

TEST_F(SubwayRequestsTest, AStatusOtherThan200OrAReplyThatIsNotJsonGivesNothing) {
    // The body is the good reply from above, so only the status 500 can make the result empty.
    server.route("host.contentPlatform", "POST", "/subway/price/index", backend::Reply::json(kSubwayOk, 500));
    EXPECT_EQ(subway.getSubTicketPrice("a", "b"), std::nullopt);
    // Here the status is 200 and the parsing fails instead.
    server.route("host.trainInfoWs", "POST", "/service/gettraininfo.asmx/getExits", backend::Reply::text("<html/>"));
    EXPECT_EQ(subway.getExitMessage("7"), std::nullopt);
}

// No routes are set, so the answers come from the data the test server starts with.
TEST_F(SubwayRequestsTest, TheSeededServicesAnswerEachBackEndAndTheShopServiceIsDown) {
    const auto fare = subway.getSubTicketPrice("101", "105");
    ASSERT_TRUE(fare);
    // findDictionary gives a null pointer when the key is absent, and the next line dereferences
    // it.
    ASSERT_NE(fare->findDictionary("data"), nullptr);
    // The price is a string in the reply, not a number.
    EXPECT_EQ(*fare->findDictionary("data")->findString("price"), "3");
    const auto news = subway.SelectPhonedisplaysChart();  // gzip both ways
    ASSERT_TRUE(news);
    ASSERT_NE(news->asDictionary(), nullptr);
    // "data" is a list in the news reply, where the fare reply has a dictionary.
    EXPECT_NE(news->asDictionary()->findArray("data"), nullptr);
    EXPECT_TRUE(subway.getExitMessage("101"));
    EXPECT_TRUE(subway.getNewsMessage());
    EXPECT_EQ(subway.getShopMessage("101"), std::nullopt);  // status 500
}
