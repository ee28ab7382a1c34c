// The weather service's replies turned into page models, the reply test,
// and the weather and user-record requests as the backend receives them.

#include <gtest/gtest.h>

#include <functional>

#include "app/account/record/InforResource.h"
#include "app/network/ServerSettings.h"
#include "app/storage/tests/StorageFixture.h"
#include "app/util/Utility.h"
#include "app/utilities/CarAndQueryUserData.h"
#include "app/utilities/UtilitiesUser.h"
#include "app/utilities/WeatherModels.h"
#include "app/utilities/WeatherPostData.h"
#include "backend/Server.h"
#include "platform/base/Json.h"
#include "platform/net/HostMap.h"

namespace {

// Text that does not parse is recorded as a failure, yet a default value is returned so the test
// can run on.
base::Value parsedJson(std::string_view text) {
    auto value = base::json::parse(text);
    EXPECT_TRUE(value.has_value()) << text;
    return value.value_or(base::Value());
}

// One reply with a full entry, one with parts of the wrong type and one with parts missing. None
// of them may cost the entry its page; only the damaged part is left out.
TEST(WeatherReplyTest, EntriesBecomePageModelsWithTextFieldsAndOptionalParts) {
    const auto reply = parsedJson(R"({"errorCode": 0, "errorMsg": "", "data": [
        {"cityid": "101210401", "cityname": "宁波",
         "now": {"cityname": "宁波", "temperature": 21, "code": "4", "feels": "warm"},
         "air": {"aqi": 78, "pm25": "52"},
         "future": [{"date": "12/14", "low": 15, "high": "22", "weatherstate": "多云"}, "not a day"]},
        {"cityid": "101211101", "cityname": "舟山", "now": "sunny", "air": null, "future": null},
        {"cityid": 7, "cityname": "杭州"}]})");
    const auto pages = WeatherMainModel::pagesFromReply(reply);
    ASSERT_EQ(pages.size(), 3u);

    const auto& ningbo = *pages[0];
    // The id keeps its JSON type, unlike the weather fields, which become text. The third entry
    // shows it with the number 7.
    EXPECT_EQ(ningbo.cityid, base::Value("101210401"));
    ASSERT_TRUE(ningbo.nowWeather);
    EXPECT_EQ(ningbo.nowWeather->temperature, "21");  // a number arrives as its text
    EXPECT_EQ(ningbo.nowCityName(), "宁波");
    // A field missing from "now" has no value, which is different from an empty text.
    EXPECT_EQ(ningbo.nowWeather->wind, std::nullopt);
    ASSERT_TRUE(ningbo.airWeather);
    EXPECT_EQ(ningbo.airWeather->aqi, "78");
    ASSERT_EQ(ningbo.futureArray.size(), 1u);  // an element that is no object gives no day
    // Today is the first entry of the future list.
    EXPECT_EQ(ningbo.today()->low, "15");
    EXPECT_EQ(ningbo.today()->weatherstate, "多云");

    const auto& zhoushan = *pages[1];  // "now" not an object, "air" and "future" null
    EXPECT_EQ(zhoushan.nowWeather, nullptr);
    EXPECT_EQ(zhoushan.airWeather, nullptr);
    EXPECT_TRUE(zhoushan.futureArray.empty());
    // The name comes from the "now" part. This entry has its own "cityname", but without "now" the
    // answer is empty.
    EXPECT_EQ(zhoushan.nowCityName(), "");
    // With no days there is no today; callers have to check for null.
    EXPECT_EQ(zhoushan.today(), nullptr);

    const auto& hangzhou = *pages[2];  // "now" and "future" missing; the id as it came
    EXPECT_EQ(hangzhou.nowWeather, nullptr);
    EXPECT_TRUE(hangzhou.futureArray.empty());
    EXPECT_EQ(hangzhou.cityid, base::Value(7));
}

TEST(WeatherReplyTest, OnlyAnEnvelopeWithCodeZeroAndAnEmptyMessageIsAccepted) {
    struct Case {
        const char* reply;
        bool accepted;
    };
    // Both parts must be present: a missing "errorMsg" or "errorCode" refuses the reply, as does a
    // null message. The code may be the number 0 or the text "0".
    const Case cases[] = {
        {R"({"errorCode": 0, "errorMsg": "", "data": []})", true},
        {R"({"errorCode": "0", "errorMsg": "", "data": []})", true},
        {R"({"errorCode": 0, "data": []})", false},                // no "errorMsg"
        {R"({"errorCode": 0, "errorMsg": null, "data": []})", false},
        {R"({"errorCode": 0, "errorMsg": "失败", "data": []})", false},
        {R"({"errorCode": 1, "errorMsg": "", "data": []})", false},
        {R"({"errorMsg": "", "data": []})", false},                // no "errorCode"
        {R"([0, ""])", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        EXPECT_EQ(isAcceptedWeatherReply(parsedJson(c.reply)), c.accepted);
        // No case holds an entry in "data", so none gives a page, whether accepted or not. The
        // array case shows that a reply which is no object is handled too.
        EXPECT_EQ(WeatherMainModel::pagesFromReply(parsedJson(c.reply)).empty(), true);
    }
    // A request that got no reply hands over an empty optional, and that counts as refused.
    EXPECT_FALSE(isAcceptedWeatherReply(std::nullopt));
}

// Sends the app's requests to a local server, which records them for the checks and answers from
// its seed data unless a test sets a route.
class WeatherRequestsTest : public StorageFixture {
protected:
    WeatherRequestsTest() {
        EXPECT_TRUE(server.start());
        // The mapping needs the port, which is known only once the server has started.
        hosts = std::make_unique<net::HostMap::Scope>(server.port());
    }
    // Server settings outlast a single test, so they are put back for the next one.
    ~WeatherRequestsTest() override { ServerSettings::resetToDefaults(); }

    base::Value lastBody() const {
        const auto requests = server.requests();
        EXPECT_FALSE(requests.empty());
        return requests.empty() ? base::Value() : parsedJson(requests.back().body);
    }

    // Declared before the mapping and so destroyed after it: no host name points at a server that
    // is already gone.
    backend::Server server;
    std::unique_ptr<net::HostMap::Scope> hosts;
};

TEST_F(WeatherRequestsTest, TheWeatherOfTheCitiesIsAskedForByCodeAndReadUnscrambled) {
    // Several city codes travel as one text, joined by commas.
    const auto reply = WeatherPostData().getCityWeatherData("101210401,101210101");
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].role, "host.old");
    EXPECT_EQ(requests[0].target, "/weather/main/getweather/");
    EXPECT_EQ(requests[0].header("Content-Type"), "application/json");
    EXPECT_EQ(requests[0].header("Accept"), "application/json");
    // Compared as parsed JSON, so spacing in the body does not matter.
    EXPECT_EQ(parsedJson(requests[0].body), parsedJson(R"({"cityids": "101210401,101210101"})"));

    // The seed reply goes out scrambled; read back, every city has its week.
    const auto pages = WeatherMainModel::pagesFromReply(reply);
    // Two codes were asked for and the seed reply holds four cities: pages follow the reply's
    // entries, not the request.
    ASSERT_EQ(pages.size(), 4u);
    EXPECT_EQ(pages[0]->nowCityName(), "宁波");
    EXPECT_EQ(pages[1]->nowWeather->temperature, "19");
    for (const auto& page : pages) EXPECT_EQ(page->futureArray.size(), 7u) << page->nowCityName();
}

TEST_F(WeatherRequestsTest, TheCityListsGoWithoutABodyAndAFailedReplyGivesNothing) {
    const auto hot = WeatherPostData().getWeatherHotCity();
    // Checked with ASSERT because the next line dereferences the optional.
    ASSERT_TRUE(isAcceptedWeatherReply(hot));
    EXPECT_EQ(hot->findArray("data")->size(), 8u);
    const auto all = WeatherPostData().getAllWeatherCity();
    ASSERT_TRUE(isAcceptedWeatherReply(all));
    // The two lists are shaped differently: the hot cities are the "data" array itself, while all
    // cities sit in "list" inside a "data" object.
    EXPECT_EQ(all->findDictionary("data")->findArray("list")->size(), 12u);
    EXPECT_TRUE(WeatherPostData().getWeatherBackgroundImage().has_value());
    for (const auto& request : server.requests()) {
        EXPECT_EQ(request.body, "");
        // A POST without a body still has to state its length as 0.
        EXPECT_EQ(request.header("Content-Length"), "0");
    }

    server.route("host.old", "POST", "/weather/main/gethotcity", backend::Reply::json("{}", 500));
    // The body "{}" is valid JSON, so it is the status 500 that leaves no value. Below, the text
    // that is no JSON does the same.
    EXPECT_FALSE(WeatherPostData().getWeatherHotCity().has_value());
    server.route("host.old", "POST", "/weather/main/getcity", backend::Reply::text("not json"));
    EXPECT_FALSE(WeatherPostData().getAllWeatherCity().has_value());
}

TEST_F(WeatherRequestsTest, UserRecordRequestsCarryTheUserIdItsSignAndTheirFields) {
    const std::string uid = "u-1001";
    // The sign depends on the user id alone, so one value serves all the requests below.
    const std::string sign = Utility::settingSign(base::Value(uid));
    CarAndQueryUserData records;
    // One request: how to send it, the path it must reach, and the fields it adds to the id and
    // the sign that all of them carry.
    struct Case {
        std::function<std::optional<base::Value>()> send;
        const char* path;
        base::Dictionary fields;
    };
    // The lambdas hold the records object and the id by reference; both live until the test ends,
    // after the last call.
    const std::vector<Case> cases = {
        {[&] { return records.getWeatherCity(uid); }, "/urecord/weather/selectcity", {}},
        {[&] { return records.bindWeatherCity(uid, "101210101", "杭州"); }, "/urecord/weather/createcity",
         {{"city_code", "101210101"}, {"city_name", "杭州"}}},
        {[&] { return records.DelectWeatherCity(uid, "101210101"); }, "/urecord/weather/deletecity",
         {{"city_code", "101210101"}}},
        {[&] { return records.getViolationCarNumber(uid); }, "/urecord/violation/selectcar", {}},
        {[&] { return records.CollectViolationCarNumber(uid, "浙B1", "123", "大众", "朗逸", "http://i/1.png"); },
         "/urecord/violation/createcar",
         {{"chepaihao", "浙B1"}, {"chejiahao", "123"}, {"pinpai", "大众"}, {"xinghao", "朗逸"},
          {"icon", "http://i/1.png"}}},
        {[&] { return records.delectViolationCarNumber(uid, "浙B1"); }, "/urecord/violation/deletecar",
         {{"chepaihao", "浙B1"}}},
        {[&] { return records.getViolationDrivingLicence(uid); }, "/urecord/violation/getrecord", {}},
        {[&] { return records.CollectViolationDrivingLicence(uid, "L1", "F1", "王明", "C1", "2030-01-01"); },
         "/urecord/violation/createlicence",
         {{"licence", "L1"}, {"file_number", "F1"}, {"realname", "王明"}, {"zjcx", "C1"},
          {"effective_date", "2030-01-01"}}},
        {[&] { return records.delectViolationDrivingLicence(uid, "L1"); }, "/urecord/violation/deletelicence",
         {{"licence", "L1"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const auto reply = c.send();
        EXPECT_TRUE(isAcceptedWeatherReply(reply));
        // Taken after the send, so the last recorded request is the one just made.
        const auto request = server.requests().back();
        EXPECT_EQ(request.role, "host.userRecord");
        EXPECT_EQ(request.target, c.path);
        // The whole body is rebuilt and compared at once, so a field too many fails as surely as a
        // missing one. For deletecity the expected body is "uid", "city_code" and "sign".
        base::Dictionary expected{{"uid", uid}};
        for (const auto& [key, value] : c.fields) expected.set(key, value);
        expected.set("sign", sign);
        EXPECT_EQ(parsedJson(request.body), base::Value(expected));
    }
    const auto cities = records.getWeatherCity(uid);
    EXPECT_EQ(cities->findArray("data")->size(), 3u);
}

TEST_F(WeatherRequestsTest, TheUserKeyIsTheSignedInIdOrTheSignedOutKey) {
    // No personal info file has been written yet, and that reads as signed out.
    EXPECT_EQ(UtilitiesUser::key(), "未登录");
    EXPECT_FALSE(UtilitiesUser::isSignedIn(UtilitiesUser::key()));
    // An empty id and the literal text "(null)" both count as no id, so neither may become a key
    // under which records are kept.
    for (const char* id : {"", "(null)"}) {
        ASSERT_TRUE(InforResource::writePersonalInfoFile(base::Dictionary{{"userId", id}}));
        EXPECT_EQ(UtilitiesUser::key(), "未登录") << id;
    }
    ASSERT_TRUE(InforResource::writePersonalInfoFile(base::Dictionary{{"userId", "u-7"}}));
    // The key is read afresh on each call: it changes as soon as the file holds a real id.
    EXPECT_EQ(UtilitiesUser::key(), "u-7");
    EXPECT_TRUE(UtilitiesUser::isSignedIn("u-7"));
}

}  // namespace
