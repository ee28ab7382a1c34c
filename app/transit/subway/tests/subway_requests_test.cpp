/*
 * Checks the subway requests against a recording test server. One table lists, for each call, the
 * back end, the path, the body format and the expected body; a single loop routes a reply, makes
 * the call and compares what the server recorded. A second test covers replies that must give no
 * value. To cover a further request, add a row to the table; the loop needs a change only for a
 * new body format.
 */
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/requests/MoreDataGetNetWork.h"
#include "app/requests/tests/RequestsFixture.h"
#include "app/transit/subway/MoreDataGetSubWayNetWork.h"

using namespace requests_test;

namespace {

// The calls are expected to give back this whole object, "errorCode" included, not just its
// "data".
const std::string kSubwayOk = R"({"errorCode":0,"errorMsg":"","data":{"n":1}})";

// Decides how the loop reads and compares the body, and how the reply is encoded.
enum class SubwayBody { Form, Json, GzipJson };

struct SubwayRequestCase {
    std::string name;
    // Wraps the call with its arguments, so methods with different parameters fit in one table.
    std::function<std::optional<base::Value>()> call;
    // The server's key for a back end; together with the target it says where the request must
    // arrive.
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
    // Gives no value if the bytes do not inflate, which the caller has to check before reading the
    // text.
    if (kind == SubwayBody::GzipJson) return backend::inflate(request.body);
    return request.body;
}

}  // namespace

TEST_F(SubwayRequestsTest, EveryRequestGoesToItsBackEndWithItsSenderAndBodyAndGivesTheParsedReply) {
    const std::string device = MoreDataGetNetWork::installIdentifier();
    // With an empty identifier the expected "deviceid=" bodies would also match a request that
    // lost it.
    ASSERT_FALSE(device.empty());
    const std::string ws = "/service/gettraininfo.asmx/";
    // The lambdas refer to the fixture's subway object, so they are only good within this test. In
    // the form bodies the order of the fields counts. The "shops" row passes "7&F_StationID=8" to
    // show that a value is escaped: & becomes %26 and = becomes %3D, so it stays one field and
    // does not add a second.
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
        {"polls", [&] { return subway.getListVoteid(); }, "host.old", "/news/main/PollNewsList", SubwayBody::Form,
         "deviceid=" + device + "&density=0"},
        {"poll", [&] { return subway.getVoteid("12"); }, "host.old", "/news/main/PollNewsList", SubwayBody::Form,
         "deviceid=" + device + "&density=0&voteid=12"},
        {"vote", [&] { return subway.mobileVote("12", "3"); }, "host.old", "/news/main/vote/mobileVote",
         SubwayBody::Form, "voteid=12&voteitemid=3&deviceid=" + device},
    };
    for (const auto& c : cases) {
        // Names the row in a failure message, as the checks below are shared by the whole table.
        SCOPED_TRACE(c.name);
        const bool gzip = c.kind == SubwayBody::GzipJson;
        // Routed anew for each row, right before its call; "polls" and "poll" even share one path
        // and differ only in the body. The gzip rows also get a compressed reply, sent without the
        // header that would announce it, so the call has to inflate it unprompted.
        server.route(c.role, "POST", c.target,
                     gzip ? backend::Reply{.body = kSubwayOk, .encoding = backend::Encoding::GzipWithoutHeader}
                          : backend::Reply::json(kSubwayOk));
        // Both sides are parsed values, so spacing in the reply text plays no part.
        EXPECT_EQ(c.call(), base::json::parse(kSubwayOk));
        const auto request = last();
        EXPECT_EQ(request.target, c.target);
        if (c.kind == SubwayBody::Form) {
            // Compared as raw text, which pins field order and escaping; the JSON bodies below are
            // parsed first, so their key order and spacing are free.
            EXPECT_EQ(request.body, c.body);
            EXPECT_EQ(request.header("Content-Type"), "application/x-www-form-urlencoded");
        } else {
            const auto body = receivedBody(request, c.kind);
            // An ASSERT leaves the test function, so a body that cannot be read also ends the run
            // for the rows after it.
            ASSERT_TRUE(body);
            EXPECT_EQ(base::json::parse(*body), base::json::parse(c.body));
        }
        // The gzip rows are left out: their content type is not pinned here.
        if (c.kind == SubwayBody::Json) {
            EXPECT_EQ(request.header("Content-Type"), "application/json");
        }
    }
}

TEST_F(SubwayRequestsTest, AStatusOtherThan200OrAReplyThatIsNotJsonGivesNothing) {
    // The body is valid JSON, so the status alone must make the result empty.
    server.route("host.contentPlatform", "POST", "/subway/price/index", backend::Reply::json(kSubwayOk, 500));
    EXPECT_EQ(subway.getSubTicketPrice("a", "b"), std::nullopt);
    // The opposite case: here the text that is not JSON is the reason.
    server.route("host.trainInfoWs", "POST", "/service/gettraininfo.asmx/getExits", backend::Reply::text("<html/>"));
    EXPECT_EQ(subway.getExitMessage("7"), std::nullopt);
    // The status rule again, for a call that posts a form instead of JSON.
    server.route("host.old", "POST", "/news/main/PollNewsList", backend::Reply::text(kSubwayOk, 500));
    EXPECT_EQ(subway.getListVoteid(), std::nullopt);
}
