// The home page's background requests against the backend: the table of all
// weather cities kept in step with the server's "updatetime", replaced
// whole or not at all, and the delivery areas saved only from a reply the
// request accepts.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/account/record/InforResource.h"
#include "app/network/ServerSettings.h"
#include "app/storage/tests/OtherConnection.h"
#include "app/storage/tests/StorageFixture.h"
#include "app/utilities/HomePageAdditionalRequest.h"
#include "app/utilities/WeatherStores.h"
#include "backend/Server.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/HostMap.h"

namespace {

// Points the app's host names at a local server for the length of a test. User defaults are
// cleared before and after, because the stored update time lives there: one left by an earlier
// test would make the server's list look already known, and the table would stay unfilled.
class HomeRequestsTest : public StorageFixture {
protected:
    HomeRequestsTest() {
        fnd::UserDefaults::resetStandardUserDefaults();
        EXPECT_TRUE(server.start());
        // Needs the running server's port, so it can only be made after start().
        hosts = std::make_unique<net::HostMap::Scope>(server.port());
    }
    ~HomeRequestsTest() override {
        ServerSettings::resetToDefaults();
        fnd::UserDefaults::resetStandardUserDefaults();
    }

    // The all-cities reply with that time (JSON text: a quoted text or a
    // number) and those cities as JSON objects.
    void answerCities(const std::string& updateTime, const std::string& list) {
        // The time is spliced in raw, so the caller's own quotes decide its JSON type. The code
        // "0" with an empty message forms an envelope that the request accepts.
        server.route("host.old", "POST", "/weather/main/getcity",
                     backend::Reply::json(R"({"errorCode": "0", "errorMsg": "", "data": {"updatetime": )" + updateTime +
                                          R"(, "list": [)" + list + "]}}"));
    }

    // A failed query and an empty table both give an empty list here. A row without a name still
    // counts, as "?", so the sizes stay true to the table.
    static std::vector<std::string> tableNames() {
        std::vector<std::string> names;
        for (const auto& row : WeatherAllCityCache().queryuserMessageTag().value_or(base::Array{}))
            {
            const std::string* name = row.findString("cityname");
            names.push_back(name ? *name : "?");
        }
        return names;
    }

    // Holds no value until a refill has stored a time, which lets a test wait for the first one.
    static std::optional<std::string> storedTime() {
        return fnd::UserDefaults::standardUserDefaults()->stringForKey(HomePageAdditionalRequest::kUpdateTimeKey);
    }

    static std::string areasPath() {
        return InforResource::dataFilePath(HomePageAdditionalRequest::kAreasFileName);
    }

    // Members are destroyed in reverse order, so the host mapping goes before the server it points
    // to.
    backend::Server server;
    std::unique_ptr<net::HostMap::Scope> hosts;
};

// Ningbo stands first although its id is the larger one, so a table sorted by id would not pass
// for one kept in reply order.
const char* const kTwoCities = R"({"cityid": "101210401", "cityname": "宁波", "pinyin": "ningbo", "firstletter": "nb"},
                                  {"cityid": "101210101", "cityname": "杭州", "pinyin": "hangzhou", "firstletter": "hz"})";

TEST_F(HomeRequestsTest, AFirstStartFillsTheTableAndStoresTheTimeAndTheSameTimeWritesNothing) {
    HomePageAdditionalRequest request;
    // A direct call has finished its work when it returns, so the checks can follow without
    // running the loop.
    request.reloadAllCityData();  // the seed list
    EXPECT_EQ(tableNames().size(), 12u);
    EXPECT_EQ(tableNames().front(), "宁波");
    EXPECT_EQ(storedTime(), "20261201");
    EXPECT_EQ(WeatherAllCityCache().searchMessageWithParameter("hz")->size(), 1u);

    // The same time as a number or as a text: the table stays as it is (a
    // row removed here stays removed).
    const base::Array rows = WeatherAllCityCache().queryuserMessageTag().value_or(base::Array{});
    // front() on an empty array is undefined, so the test has to stop here when there are no rows.
    ASSERT_FALSE(rows.empty());
    const std::string* firstPid = rows.front().findString("pid");
    ASSERT_TRUE(firstPid);
    // The missing row is the marker: 12 rows become 11. A refill from the reply below would leave
    // 2, so a count of 11 shows that nothing was written.
    ASSERT_TRUE(WeatherAllCityCache().deleteRow(*firstPid));
    // The stored time is the text "20261201". The JSON number 20261201 has to compare equal to it
    // through its text form.
    for (const char* sameTime : {"20261201", R"("20261201")"}) {
        SCOPED_TRACE(sameTime);
        answerCities(sameTime, kTwoCities);
        request.reloadAllCityData();
        EXPECT_EQ(tableNames().size(), 11u);
    }

    // A new time replaces the whole list, in reply order.
    answerCities(R"("20261215")", kTwoCities);
    // "20261215" differs from the stored "20261201", so the 11 rows left over give way to the two
    // in the reply.
    request.reloadAllCityData();
    EXPECT_EQ(tableNames(), (std::vector<std::string>{"宁波", "杭州"}));
    EXPECT_EQ(storedTime(), "20261215");

    // An empty list with a new time empties the table.
    answerCities("20261216", "");
    // An empty list is a valid answer, not a failure: the old rows go, and the number 20261216 is
    // stored as text.
    request.reloadAllCityData();
    EXPECT_TRUE(tableNames().empty());
    EXPECT_EQ(storedTime(), "20261216");
}

TEST_F(HomeRequestsTest, NoReplyOrARefusedEnvelopeKeepsTheTableAndTheTime) {
    HomePageAdditionalRequest request;
    // Starting point for the refusals: two rows and the time "1".
    answerCities(R"("1")", kTwoCities);
    request.reloadAllCityData();
    ASSERT_EQ(tableNames().size(), 2u);

    // The two well-formed envelopes carry the new time "2" and an empty list, so accepting either
    // by mistake would show at once as an empty table and a changed time. The last one has code 0
    // and is refused for its message alone.
    const backend::Reply refusals[] = {
        backend::Reply::json("{}", 500),
        backend::Reply::text("not json"),
        backend::Reply::json(R"({"errorCode": 1, "errorMsg": "", "data": {"updatetime": "2", "list": []}})"),
        backend::Reply::json(R"({"errorCode": 0, "errorMsg": "获取成功", "data": {"updatetime": "2", "list": []}})"),
    };
    for (const auto& refusal : refusals) {
        SCOPED_TRACE(refusal.body);
        server.route("host.old", "POST", "/weather/main/getcity", refusal);
        request.reloadAllCityData();
        EXPECT_EQ(tableNames().size(), 2u);
        EXPECT_EQ(storedTime(), "1");
    }
}

TEST_F(HomeRequestsTest, AnInterruptedRefillKeepsTheOldTableAndTimeAndTheNextStartTriesAgain) {
    HomePageAdditionalRequest request;
    answerCities(R"("1")", kTwoCities);
    request.reloadAllCityData();
    ASSERT_EQ(tableNames().size(), 2u);

    // A reader in the middle of a search: the refill cannot commit.
    answerCities(R"("2")", R"({"cityid": "101020100", "cityname": "上海", "pinyin": "shanghai", "firstletter": "sh"})");
    {
        // Keeps the wait for the locked database short; the refill then gives up soon instead of
        // holding up the test.
        storage_test::ShortBusyTimeout shortTimeout;
        storage_test::OtherConnection reader(WeatherAllCityCache().filePath());
        // BEGIN alone takes no lock in SQLite. The SELECT takes the shared lock, and the open
        // transaction holds it until the reader closes at the end of this block.
        ASSERT_TRUE(reader.run("BEGIN; SELECT COUNT(*) FROM ALLCITY"));
        request.reloadAllCityData();
    }
    EXPECT_EQ(tableNames(), (std::vector<std::string>{"宁波", "杭州"}));
    // The time may only move together with the table. Were "2" stored while the old rows stayed,
    // the next call would see an unchanged time and never fetch the new list.
    EXPECT_EQ(storedTime(), "1");

    // The server still answers with "2" and the stored time is still "1", so the same call now
    // goes through.
    request.reloadAllCityData();
    EXPECT_EQ(tableNames(), (std::vector<std::string>{"上海"}));
    EXPECT_EQ(storedTime(), "2");
}

TEST_F(HomeRequestsTest, TheRefreshRunsOnItsOwnThreadFromTheSharedInstance) {
    EXPECT_EQ(HomePageAdditionalRequest::getInstance(), HomePageAdditionalRequest::getInstance());
    HomePageAdditionalRequest::getInstance()->sendWeatherAllCityStorage();
    // The work goes on after the call returns, so the loop runs until a time appears. The table
    // must be complete by then, as the row count below checks.
    ASSERT_TRUE(loop.runUntil([] { return storedTime().has_value(); }));
    EXPECT_EQ(storedTime(), "20261201");
    EXPECT_EQ(tableNames().size(), 12u);
}

TEST_F(HomeRequestsTest, TheAreasAreSavedOnlyFromAReplyWithCodeZeroAndAnEmptyMessageAndAFailureKeepsTheOldFile) {
    const auto& request = HomePageAdditionalRequest::getInstance();
    request->reloadAllShouHuoCityData();  // the seed areas
    // The areas are saved after the call has returned; the file's appearance is the sign that the
    // reply was handled.
    ASSERT_TRUE(loop.runUntil([] { return fnd::FileManager::defaultManager().fileExistsAtPath(areasPath()); }));
    const auto saved = fnd::arrayWithContentsOfFile(areasPath());
    ASSERT_TRUE(saved);
    ASSERT_EQ(saved->size(), 3u);
    EXPECT_EQ(*(*saved)[0].findString("name"), "海曙区");
    ASSERT_EQ(server.requests().back().path(), "/systemapi_v38/ucenter/getareas");

    // Each reply fails on one point: a message beside code 0, a code other than 0, or the HTTP
    // status. The first two carry a single area, so a wrong save would turn the three saved areas
    // into one.
    const backend::Reply ignored[] = {
        backend::Reply::json(R"({"errorCode": 0, "errorMsg": "获取成功", "data": [{"name": "新区"}]})"),
        backend::Reply::json(R"({"errorCode": 2, "errorMsg": "", "data": [{"name": "新区"}]})"),
        backend::Reply::json("{}", 500),
    };
    for (const auto& reply : ignored) {
        SCOPED_TRACE(reply.body);
        server.route("host.new", "GET", "/systemapi_v38/ucenter/getareas", reply);
        // Counted before the call, so that the wait below ends on this request and not on an
        // earlier one.
        const auto before = server.requests().size();
        request->reloadAllShouHuoCityData();
        ASSERT_TRUE(loop.runUntil([&] { return server.requests().size() > before; }));
        // An ignored reply leaves nothing to wait for. The loop has to settle first, or the file
        // would be compared before the reply had been handled.
        ASSERT_TRUE(loop.settle());
        EXPECT_EQ(fnd::arrayWithContentsOfFile(areasPath()), saved);
    }

    // A reply without "errorCode" reads as code 0: with an empty message its
    // areas replace the file.
    server.route("host.new", "GET", "/systemapi_v38/ucenter/getareas",
                 backend::Reply::json(R"({"errorMsg": "", "data": [{"name": "新区"}]})"));
    // The file already exists, so its presence can't signal the new save; the wait goes by the
    // request count again.
    const auto before = server.requests().size();
    request->reloadAllShouHuoCityData();
    ASSERT_TRUE(loop.runUntil([&] { return server.requests().size() > before; }));
    ASSERT_TRUE(loop.settle());
    const auto replaced = fnd::arrayWithContentsOfFile(areasPath());
    ASSERT_TRUE(replaced);
    ASSERT_EQ(replaced->size(), 1u);
    EXPECT_EQ(*(*replaced)[0].findString("name"), "新区");
}

}  // namespace
