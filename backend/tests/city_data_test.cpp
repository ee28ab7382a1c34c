// The service city's own data, as `make run` serves it: 宁波's area code
// and stations in every list, lines with their numbers, stations and fares,
// notices with their texts, the violation query answering the plate asked,
// and the replies that carry local times written in China Standard Time, the
// live lists agreeing with the channels' guides.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "backend/Forms.h"
#include "backend/ProgrammeGuide.h"
#include "backend/Responders.h"
#include "backend/RequestSign.h"
#include "backend/Server.h"
#include "backend/ServiceTime.h"
#include "backend/tests/TestClient.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::system_clock;

// A moment given as the service city's wall clock ("2026-12-15 07:05").
Clock::time_point cityMoment(const std::string& text) {
    // The parsed fields are turned into a time with calendar arithmetic and not mktime, so the
    // time zone of the machine running the tests has no influence.
    std::tm tm{};
    std::istringstream in(text);
    in >> std::get_time(&tm, "%Y-%m-%d %H:%M");
    // tm counts years from 1900 and months from 0, hence the + 1900 and + 1.
    const auto days = std::chrono::sys_days(std::chrono::year_month_day(
        std::chrono::year(tm.tm_year + 1900), std::chrono::month(static_cast<unsigned>(tm.tm_mon + 1)),
        std::chrono::day(static_cast<unsigned>(tm.tm_mday))));
    // Up to here the wall clock is treated as if it were UTC; taking off the city's eight hours
    // makes it the real moment. "2026-12-15 07:05" becomes 2026-12-14 23:05 UTC.
    return Clock::time_point(days) + std::chrono::hours(tm.tm_hour) + std::chrono::minutes(tm.tm_min) -
           backend::kCityOffset;
}

// A file that is missing or malformed gives a discarded value instead of an exception, so tests
// can check for it with is_object.
nlohmann::json seedFile(const fs::path& relative) {
    std::ifstream in(backend::defaultDataDir() / relative, std::ios::binary);
    return nlohmann::json::parse(in, nullptr, false);
}

// Anything but a string becomes "", so a number or null where text belongs fails the checks for
// non-empty text below.
std::string text(const nlohmann::json& value) { return value.is_string() ? value.get<std::string>() : std::string(); }

// ---- the reply files ----

TEST(CitySeedData, no_reply_file_names_another_citys_code_stations_or_placeholder_ports) {
    // Dalian's area code and places, the placeholder ports, another city
    // taken for the forecast feed and the location id.
    const char* const foreign[] = {"0411-",   "大连",   "丹东",     "庄河",      "沙河口",
                                   "Vesthavn", "Nordby", "Holmeyja", "Shanghai"};
    // Only files with these extensions are searched; pictures and other binary files are passed
    // over. The extension is compared with its dot and in exact case.
    const std::vector<std::string> textual = {".json", ".html", ".xml", ".txt", ".php", ".htm"};
    for (const auto& entry : fs::recursive_directory_iterator(backend::defaultDataDir())) {
        if (!entry.is_regular_file()) continue;
        if (std::find(textual.begin(), textual.end(), entry.path().extension().string()) == textual.end()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        for (const char* name : foreign) {
            // The names are searched for as raw bytes, with no JSON parsing, so a hit in any field
            // or markup counts. EXPECT lets the walk go on and report each offending file in one
            // run.
            EXPECT_EQ(content.find(name), std::string::npos)
                << fs::relative(entry.path(), backend::defaultDataDir()) << " names " << name;
        }
    }
}

TEST(CitySeedData, every_directory_number_is_a_ningbo_number_or_a_short_service_number) {
    // regex_match has to cover the whole text, so the area code must be followed by exactly eight
    // digits; a ninth digit or a trailing space fails.
    const std::regex local(R"(0574-\d{8})");
    // Short numbers have three to five digits, such as "110" or "12345".
    const std::regex service(R"(\d{3,5})");
    int numbers = 0;
    for (const char* page : {"sublist@pid=1.json", "sublist@pid=2.json", "sublist@pid=3.json"}) {
        const auto list = seedFile(fs::path("host.new/POST/mnumber/main") / page);
        ASSERT_TRUE(list.is_object()) << page;
        for (const auto& row : list["data"]) {
            SCOPED_TRACE(text(row["title"]));
            const std::string tell = text(row["tell"]);
            EXPECT_TRUE(std::regex_match(tell, local) || std::regex_match(tell, service)) << tell;
            EXPECT_FALSE(text(row["title"]).empty());
            ++numbers;
        }
    }
    // The count covers all three pages together. Without it, pages with empty lists would pass
    // with nothing checked.
    EXPECT_GE(numbers, 5);
}

TEST(CitySeedData, every_subway_line_has_its_number_terminals_times_and_numbered_stations) {
    const auto reply = seedFile("host.new/GET/systemapi_v38/metro/lists.json");
    const auto& lines = reply["data"]["dataList"];
    // The loop below ties each line's position to its number, so the count is fixed first and a
    // mismatch stops the test.
    ASSERT_EQ(lines.size(), 5u);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto& line = lines[i];
        SCOPED_TRACE(line.dump());
        // Lines must be listed in order: index 0 has to be "1号线" and index 4 "5号线".
        EXPECT_EQ(text(line["linename"]), std::to_string(i + 1) + "号线");
        for (const char* key : {"startsite", "endsite", "starttime", "endtime"}) EXPECT_FALSE(text(line[key]).empty()) << key;
        const auto& stations = line["lists"];
        ASSERT_TRUE(stations.is_array());
        // Two stations are the least that give a line separate terminals, and front() and back()
        // below need a list that is not empty.
        ASSERT_GE(stations.size(), 2u);
        for (std::size_t s = 0; s < stations.size(); ++s) {
            // "orders" is text, not a number, and counts from "1" without gaps in the order the
            // stations are listed.
            EXPECT_EQ(text(stations[s]["orders"]), std::to_string(s + 1));
            EXPECT_FALSE(text(stations[s]["name"]).empty());
        }
        // The terminals are stored twice, by name on the line and as the first and last stations,
        // so an edit to one place must be made in the other.
        EXPECT_EQ(stations.front()["name"], line["startsite"]);
        EXPECT_EQ(stations.back()["name"], line["endsite"]);
    }
}

TEST(CitySeedData, every_bus_line_has_its_fare_and_stops_and_every_notice_its_text) {
    for (const char* file : {"host.new/POST/systemapi_v38/transit/line@line=202.json",
                             "host.new/POST/systemapi_v38/transit/site@linename=五一广场.json"}) {
        const auto reply = seedFile(file);
        ASSERT_TRUE(reply.is_object()) << file;
        for (const auto& line : reply["data"]) {
            SCOPED_TRACE(line.dump());
            EXPECT_FALSE(text(line["linenumber"]).empty());
            // A price is plain digits with an optional decimal part, such as "2" or "2.5"; a
            // currency sign or an empty text fails.
            EXPECT_TRUE(std::regex_match(text(line["price"]), std::regex(R"(\d+(\.\d+)?)")));
            // The default makes a line with no "lists" member fail the same way as one with an
            // empty list.
            EXPECT_FALSE(line.value("lists", nlohmann::json::array()).empty());
        }
    }
    const auto notices = seedFile("host.new/GET/systemapi_v38/news/notice.json");
    // An empty list would otherwise skip the loop and pass.
    ASSERT_FALSE(notices["data"].empty());
    for (const auto& notice : notices["data"]) {
        SCOPED_TRACE(notice.dump());
        EXPECT_TRUE(notice["content"].is_string());
        // The pattern matches the empty text as well as digits alone, so a notice needs at least
        // one character that is not a digit.
        EXPECT_FALSE(std::regex_match(text(notice["content"]), std::regex(R"(\d*)"))) << "a row titled by a number";
    }
}

// ---- the services, on a clock of the test's ----

class CityServicesTest : public ::testing::Test {
protected:
    // A failed ASSERT in SetUp keeps the test body from running, so the tests can count on a
    // server that has its responders and is listening.
    void SetUp() override {
        const auto problems = backend::installResponders(server, backend::defaultDataDir());
        // The message is evaluated only on failure, so front() is not reached when the list is
        // empty.
        ASSERT_TRUE(problems.empty()) << problems.front();
        ASSERT_TRUE(server.start()) << server.lastError();
    }

    // The body is sent for POST only. The client connects every host name to the local server,
    // which routes by Host header. If the transfer fails or the reply is not JSON, the result is a
    // discarded value and the caller's checks fail.
    nlohmann::json call(const std::string& method, const std::string& url, const nlohmann::json& body = {}) {
        testclient::CurlRequest request;
        request.url = url;
        request.method = method;
        if (method == "POST") {
            request.body = body.dump();
            request.headers = {"Content-Type: application/json"};
        }
        return nlohmann::json::parse(testclient::fetch(server.port(), request).body, nullptr, false);
    }

    // Atomic because the test sets it while the server's thread may be reading it. It is declared
    // before the server so that it is built first and destroyed last, as the server's clock refers
    // to it.
    std::atomic<Clock::time_point> now{cityMoment("2026-12-15 07:05")};
    // The clock loads the value on each call, so a test can move the time without restarting the
    // server.
    backend::Server server{backend::ServerOptions{.clock = [this] { return now.load(); }}};
};

TEST_F(CityServicesTest, a_tip_off_is_stamped_with_the_citys_wall_clock) {
    // 2026-12-14 23:30 UTC is already the 15th in the city.
    const struct {
        // The second case is 2026-12-31 16:10 in UTC, so a stamp written in UTC would show the
        // wrong day, month and year's end.
        const char* cityClock;
        const char* stamp;
    } cases[] = {{"2026-12-15 07:30", "12-15 07:30"}, {"2027-01-01 00:10", "01-01 00:10"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cityClock);
        // The clock has to be set before the create call, since the stamp expected is that of the
        // moment of creation.
        now = cityMoment(c.cityClock);
        const auto made = call("POST", "http://api.quvimarsk.test/disclosure/main/create",
                               {{"uid", "7"}, {"uname", "市民七"}, {"content", "路灯不亮"}, {"cateid", "1"},
                                {"sign", backend::requestSign("7")}});
        ASSERT_EQ(made["errorCode"], 0) << made.dump();
        // The id is read from the create reply and used to fetch the same tip-off back, so the
        // check covers what was stored and not just the first answer.
        const std::string id = text(made["data"]["disclose_id"]);
        const auto shown = call("GET", "http://api.quvimarsk.test/disclosure/main/show?id=" + id);
        EXPECT_EQ(shown["data"]["create_time"], c.stamp) << shown.dump();
    }
}

// Every channel of both live lists names the programme its guide marks as on
// air at that moment, with the guide's start and end.
TEST_F(CityServicesTest, the_live_lists_name_what_each_channels_guide_has_on_air) {
    // The moments run from morning to late evening and on into the small hours of the next date,
    // when the guide may not have begun.
    const char* const moments[] = {"2026-12-15 07:05", "2026-12-15 19:10", "2026-12-15 23:45", "2026-12-16 03:00"};
    for (const char* moment : moments) {
        SCOPED_TRACE(moment);
        now = cityMoment(moment);
        // The first ten characters are the date the guide is asked for, and those from position 11
        // are the time: "2026-12-15" and "07:05".
        const std::string day = std::string(moment).substr(0, 10);
        const std::string clock = std::string(moment).substr(11);
        for (const char* type : {"1", "2"}) {
            const auto list = call("GET", std::string("http://api.quvimarsk.test/Json?method=livePay&type=") + type);
            ASSERT_FALSE(list["list"].empty()) << list.dump();
            for (const auto& row : list["list"]) {
                const std::string channel = text(row["liveid"]);
                SCOPED_TRACE(channel);
                const auto guide = call("GET", "http://guide.broadcaster.test/api/program_list.php?channelid=" + channel +
                                                   "&time=" + day);
                // The guide must be an array before it is walked and before front() is used on it.
                ASSERT_TRUE(guide.is_array());
                const nlohmann::json* onAir = nullptr;
                for (const auto& programme : guide) {
                    // Guide times carry the date in front, so five characters from position 11 are
                    // the "HH:MM" part.
                    const std::string start = text(programme["start_time"]).substr(11, 5);
                    const std::string end = text(programme["end_time"]).substr(11, 5);
                    // Zero-padded "HH:MM" texts sort in time order, so comparing them as text is
                    // enough. The start is included and the end is not: at 19:10 a programme
                    // ending at 19:10 is over and one starting then is on. An end of "23:59"
                    // stands for the end of the day, so that last minute still belongs to it. The
                    // pointer refers into guide, which outlives its use.
                    if (start <= clock && (clock < end || end == "23:59")) onAir = &programme;
                }
                // With no programme on air, the list must show the overnight name, ending when the
                // guide's first programme starts.
                if (!onAir) {
                    EXPECT_EQ(row["livename"], backend::ProgrammeGuide::kOvernightName) << "before the guide's day";
                    EXPECT_EQ(row["endTime"], text(guide.front()["start_time"]).substr(11, 5));
                    continue;
                }
                EXPECT_EQ(row["livename"], (*onAir)["name"]);
                EXPECT_EQ(row["startTime"], text((*onAir)["start_time"]).substr(11, 5));
                const std::string end = text((*onAir)["end_time"]).substr(11, 5);
                // The two services write the end of the day differently: "23:59" in the guide is
                // "24:00" in the live list.
                EXPECT_EQ(row["endTime"], end == "23:59" ? "24:00" : end);
            }
        }
    }
}

TEST_F(CityServicesTest, the_violation_query_answers_for_the_plate_asked) {
    const std::string query = "http://violation.dataprovider.test/wz/query?key=k&city=ZJ_NB&hphm=";
    const struct {
        const char* plate;
        const char* engine;
        std::size_t records;
    } cases[] = {{"浙BA1234", "123456", 3}, {"浙B8K2Q1", "000000", 0}};
    // The engine number decides which reply is served and the plate is written into it, so both
    // are checked: "123456" has three records and "000000" has none.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.plate);
        // The plate starts with a Chinese character, so its bytes must be percent-encoded to go in
        // a URL.
        const auto reply = call("GET", query + backend::percentEncode(c.plate) + "&engineno=" + c.engine + "&classno=");
        EXPECT_EQ(reply["result"]["hphm"], c.plate) << reply.dump();
        EXPECT_EQ(reply["result"]["lists"].size(), c.records);
    }
    const auto refused = call("GET", query + backend::percentEncode("浙BA1234") + "&engineno=999999&classno=");
    EXPECT_EQ(refused["resultcode"], "203");
    // The plate is written only into a result that is an object, so a refusal must keep its null
    // result although a plate was asked.
    EXPECT_TRUE(refused["result"].is_null());
}

TEST(CityTime, the_citys_wall_clock_is_utc_plus_eight_with_its_weekday) {
    const struct {
        const char* utc;
        backend::CityTime city;
    } cases[] = {
        {"2026-12-14 16:30", {2026, 12, 15, 0, 30, 0, 1}},   // Tuesday in the city
        {"2026-12-31 20:00", {2027, 1, 1, 4, 0, 0, 4}},      // the new year comes eight hours early
        {"2024-02-28 23:59", {2024, 2, 29, 7, 59, 0, 3}},    // a leap day
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.utc);
        // cityMoment takes its text as city time and subtracts the offset, so adding it back
        // yields the UTC moment the table means. "2026-12-14 16:30" stays 16:30 UTC, which
        // cityTime must turn into 00:30 on the 15th.
        const auto t = backend::cityTime(cityMoment(c.utc) + backend::kCityOffset);
        // Comparing vectors shows all the values together on a failure. The sixth value in each
        // table row, a zero, is not compared.
        EXPECT_EQ(std::vector<int>({t.year, t.month, t.day, t.hour, t.minute, t.weekday}),
                  std::vector<int>({c.city.year, c.city.month, c.city.day, c.city.hour, c.city.minute,
                                    c.city.weekday}));
    }
    // Weekdays count from Monday as 0, so 1 is Tuesday, as in the first row of the table.
    EXPECT_STREQ(backend::chineseWeekday(1), "周二");
}

}  // namespace
