/*
 * Runs the weather service inside a real server and checks its replies as a client would get them.
 * A test installs the service on the server, starts it, posts a JSON body, then undoes the reply's
 * scramble and parses the JSON under it. The fixture's tests check which cities come back, in what
 * order and with which parts. The date test builds its own server for each case, because the clock
 * is handed over at install, and checks the same day in the JSON forecast and the RSS feed.
 */
#include "backend/WeatherService.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <regex>
#include <string>
#include <vector>

#include "backend/Server.h"
#include "backend/tests/TestClient.h"

namespace {

// The weather replies' scramble undone: every odd character XORed with the
// key again, then the Base64 decoded.
std::string unscrambled(std::string text, int key) {
    // XOR with the same key is its own inverse: 'A' (65) goes out as 'F' (70), and 70 ^ 7 is 65
    // again. This has to run before decoding, as a scrambled character may be a different Base64
    // letter or none at all.
    for (std::size_t i = 1; i < text.size(); i += 2) text[i] = static_cast<char>(text[i] ^ key);
    static const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    unsigned bits = 0;
    int count = 0;
    for (const char c : text) {
        const auto at = alphabet.find(c);
        // Characters outside the alphabet are skipped, which also drops the '=' padding.
        if (at == std::string::npos) continue;
        bits = (bits << 6) | static_cast<unsigned>(at);
        count += 6;
        // Each letter adds six bits and a byte leaves as soon as eight are waiting. "TWFu" gives
        // 19, 22, 5, 46: after two letters count is 12, so 1238 >> 4 = 77 is 'M' and 4 bits stay;
        // the next two letters give 'a' and 'n'. Bits already written stay above count and are
        // masked off by 0xFF.
        if (count >= 8) {
            count -= 8;
            out.push_back(static_cast<char>((bits >> count) & 0xFF));
        }
    }
    return out;
}

class WeatherServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The service is installed before the server starts. A fatal failure here keeps the test
        // body from running, so no test asks a server that isn't up.
        ASSERT_TRUE(backend::WeatherService::install(server, backend::defaultDataDir()));
        ASSERT_TRUE(server.start()) << server.lastError();
    }

    nlohmann::json forecast(const nlohmann::json& body) {
        testclient::CurlRequest request;
        request.url = "http://old.quvimarsk.test/weather/main/getweather/";
        request.method = "POST";
        request.body = body.dump();
        request.headers = {"Content-Type: application/json"};
        // With exceptions turned off, a reply that isn't JSON becomes a discarded value instead of
        // a throw from the parser.
        return nlohmann::json::parse(unscrambled(testclient::fetch(server.port(), request).body, 7), nullptr, false);
    }

    static std::vector<std::string> namesOf(const nlohmann::json& reply) {
        std::vector<std::string> names;
        for (const auto& entry : reply["data"]) names.push_back(entry["cityname"]);
        return names;
    }

    backend::Server server;
};

TEST_F(WeatherServiceTest, the_cities_asked_for_are_answered_in_order_each_with_seven_days) {
    // Four ids go in and three cities come back: 999 is left out, with no gap in the list and
    // errorCode still 0.
    const auto reply = forecast({{"cityids", "101211101,101010100,999,101210401"}});
    ASSERT_EQ(reply["errorCode"], 0) << reply.dump();
    EXPECT_EQ(namesOf(reply), (std::vector<std::string>{"舟山", "北京", "宁波"}));
    for (const auto& entry : reply["data"]) {
        EXPECT_EQ(entry["future"].size(), 7u) << entry["cityname"];
        EXPECT_EQ(entry["now"]["cityname"], entry["cityname"]);
        EXPECT_TRUE(entry["air"].contains("aqi"));
    }
    // The made-up city is the same on the next request.
    EXPECT_EQ(forecast({{"cityids", "101010100"}})["data"][0], reply["data"][1]);
}

TEST_F(WeatherServiceTest, a_request_without_cities_gets_the_reply_file) {
    // An explicit object is needed to send "{}"; a default-made json value is null and would be
    // sent as "null".
    EXPECT_EQ(namesOf(forecast(nlohmann::json::object())),
              (std::vector<std::string>{"宁波", "杭州", "上海", "舟山"}));
    EXPECT_TRUE(forecast({{"cityids", ""}})["data"].empty());
}

// Every entry is dated from the city's today: the forecast's first day is
// today in China Standard Time, whatever the day is in UTC; the RSS feed
// too, which names the service city.
TEST(WeatherServiceDates, the_forecast_starts_on_the_citys_today_and_counts_on_from_it) {
    using Clock = std::chrono::system_clock;
    // 2026-12-14 16:30 UTC: Tuesday 15 December, 00:30 in the city.
    const auto days = std::chrono::sys_days(std::chrono::year(2026) / 12 / 14);
    // The city is eight hours ahead of UTC. The second case is 30 December 17:00 UTC, so 31
    // December 01:00 there, and its week runs over the year's end: months and days carry no
    // leading zero, and the second RSS day must already say 2027.
    const struct {
        Clock::time_point utc;
        std::vector<std::string> dates;
        std::vector<std::string> weekdays;
        std::string rssDays;
    } cases[] = {
        {Clock::time_point(days) + std::chrono::hours(16) + std::chrono::minutes(30),
         {"12/15", "12/16", "12/17", "12/18", "12/19", "12/20", "12/21"},
         {"周二", "周三", "周四", "周五", "周六", "周日", "周一"},
         R"(day="Tue" date="15 Dec 2026"|day="Wed" date="16 Dec 2026"|)"},
        {Clock::time_point(days) + std::chrono::days(16) + std::chrono::hours(17),
         {"12/31", "1/1", "1/2", "1/3", "1/4", "1/5", "1/6"},
         {"周四", "周五", "周六", "周日", "周一", "周二", "周三"},
         R"(day="Thu" date="31 Dec 2026"|day="Fri" date="1 Jan 2027"|)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dates.front());
        backend::Server server;
        // The clock returns the case's fixed instant, held by value, so the result doesn't depend
        // on when the test runs.
        ASSERT_TRUE(backend::WeatherService::install(server, backend::defaultDataDir(), [at = c.utc] { return at; }));
        ASSERT_TRUE(server.start()) << server.lastError();
        testclient::CurlRequest request;
        request.url = "http://old.quvimarsk.test/weather/main/getweather/";
        request.method = "POST";
        request.body = R"({"cityids":"101210401,101010100"})";
        request.headers = {"Content-Type: application/json"};
        const auto reply =
            nlohmann::json::parse(unscrambled(testclient::fetch(server.port(), request).body, 7), nullptr, false);
        // Checked first, since the loop below would pass without a single check on an empty list.
        ASSERT_EQ(reply["data"].size(), 2u) << reply.dump();
        for (const auto& entry : reply["data"]) {
            SCOPED_TRACE(entry["cityname"].get<std::string>());
            std::vector<std::string> dates, weekdays;
            for (const auto& day : entry["future"]) {
                dates.push_back(day["date"]);
                weekdays.push_back(day["day"]);
            }
            EXPECT_EQ(dates, c.dates);
            EXPECT_EQ(weekdays, c.weekdays);
            EXPECT_EQ(entry["now"]["day"], c.weekdays.front());
        }

        testclient::CurlRequest rss;
        rss.url = "http://forecast.weather.test/forecastrss?w=2137082&u=c";
        // Kept in a named string because the regex iterators below point into it while they run.
        const std::string feed = testclient::fetch(server.port(), rss).body;
        EXPECT_NE(feed.find(R"(<yweather:location city="Ningbo" region="Zhejiang" country="China"/>)"),
                  std::string::npos)
            << feed;
        std::string rssDays;
        const std::regex day(R"rx((day="\w+" date="[^"]+"))rx");
        for (auto at = std::sregex_iterator(feed.begin(), feed.end(), day); at != std::sregex_iterator(); ++at) {
            // Joining all matches with a bar checks number and order as well as text: a third day
            // in the feed would make the string longer than the expected two.
            rssDays += (*at)[1].str() + "|";
        }
        EXPECT_EQ(rssDays, c.rssDays);
    }
}

}  // namespace
