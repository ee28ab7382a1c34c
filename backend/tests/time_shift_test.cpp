// The recordings of past programmes: every programme the guide lists has a
// time-shift list as long as the programme, for television and radio, whose
// segments are all served; the long programmes on demand likewise.

#include "backend/TimeShift.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "backend/LiveChannels.h"
#include "backend/ProgrammeGuide.h"
#include "backend/Server.h"
#include "backend/tests/TestClient.h"

namespace {

// One segment of a playlist, with what the tags in front of it said about it.
struct ListEntry {
    double seconds;
    std::string uri;
    bool afterDiscontinuity;
};

struct ReadList {
    bool ended = false;
    std::vector<ListEntry> entries;
    // The length of the whole list in seconds. An empty list gives 0.
    double total() const {
        double sum = 0;
        for (const auto& entry : entries) sum += entry.seconds;
        return sum;
    }
};

// Reads a playlist line by line. A duration or a discontinuity tag speaks of the next segment, so
// both are held back until a line that is no tag arrives, stored with it and then reset. Tags not
// named here are skipped.
ReadList readList(const std::string& text) {
    ReadList list;
    std::size_t start = 0;
    // A negative value means that no duration has been read since the last segment.
    double pending = -1;
    bool discontinuity = false;
    while (start < text.size()) {
        auto end = text.find('\n', start);
        // A last line without a newline still counts; start then moves past the end and the loop
        // stops.
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        if (line.starts_with("#EXTINF:")) {
            // "#EXTINF:" is eight characters long, and stod stops at the comma after the number,
            // so "#EXTINF:2.5,title" gives 2.5. Text without a number makes it throw, which fails
            // the test.
            pending = std::stod(line.substr(8));
        } else if (line == "#EXT-X-DISCONTINUITY") {
            discontinuity = true;
        } else if (line == "#EXT-X-ENDLIST") {
            list.ended = true;
        } else if (!line.empty() && line[0] != '#') {
            EXPECT_GE(pending, 0) << "a segment without a duration: " << line;
            list.entries.push_back({pending, line, discontinuity});
            pending = -1;
            discontinuity = false;
        }
    }
    return list;
}

// "2026-12-15 08:00:00" as milliseconds since 1970 (read as UTC: the server
// takes the numbers as they come).
std::int64_t millisecondsOf(const std::string& stamp) {
    std::tm parts{};
    // strptime returns the place where it stopped reading, or null on a mismatch. Comparing it
    // with the end of the stamp also catches trailing text.
    EXPECT_EQ(::strptime(stamp.c_str(), "%Y-%m-%d %H:%M:%S", &parts), stamp.c_str() + stamp.size()) << stamp;
    // timegm reads the parts as UTC whatever the time zone of the machine, where mktime would
    // shift them. "1970-01-02 00:00:00" gives 86400000.
    return static_cast<std::int64_t>(::timegm(&parts)) * 1000;
}

// Each test gets a server of its own with the live channels, the guide and the time shift
// installed before it starts. The guide names the programmes, the time shift gives their lists,
// and the lists lead to the segments.
class TimeShiftTest : public ::testing::Test {
protected:
    void SetUp() override {
        backend::LiveChannels::install(server);
        backend::ProgrammeGuide::install(server);
        backend::TimeShift::install(server);
        ASSERT_TRUE(server.start()) << server.lastError();
    }

    testclient::CurlResult get(const std::string& url) {
        // The connection goes to the local port; the host in the URL serves to pick the site whose
        // routes answer.
        return testclient::fetch(server.port(), {.url = url});
    }

    // Asks for each distinct segment of the list once (the lists repeat a
    // few); true when every one is a transport stream.
    void expectSegmentsServed(const ReadList& list) {
        for (const auto& entry : list.entries) {
            if (served_.contains(entry.uri)) continue;
            const auto reply = get("http://hls.bcs.test" + entry.uri);
            EXPECT_EQ(reply.status, 200) << entry.uri;
            // A transport stream is made of 188-byte packets that each begin with the sync byte
            // 0x47. The test for an empty body comes first because the last condition reads the
            // first byte.
            EXPECT_TRUE(!reply.body.empty() && reply.body.size() % 188 == 0 && reply.body[0] == 0x47)
                << entry.uri << " is no transport stream";
            // Set even after a failed check, so a bad segment is reported once and not for each
            // round of each list that repeats it.
            served_[entry.uri] = true;
        }
    }

    // The list's rounds: each return to the first recorded segment comes
    // after a discontinuity, and nowhere else is one.
    static void expectRoundsMarked(const ReadList& list, const std::string& firstSegment) {
        for (std::size_t i = 0; i < list.entries.size(); ++i) {
            // The first entry is exempt, since nothing comes before it. With a round of six
            // segments, entries 6, 12 and 18 must carry the mark and the others must not.
            const bool newRound = i > 0 && list.entries[i].uri == firstSegment;
            ASSERT_EQ(list.entries[i].afterDiscontinuity, newRound) << "entry " << i << " " << list.entries[i].uri;
        }
    }

    backend::Server server;
    // Kept for one whole test, so segments shared by several programmes or channels are fetched a
    // single time.
    std::map<std::string, bool> served_;
};

TEST_F(TimeShiftTest, every_past_programme_of_the_guide_has_a_list_of_its_length_whose_segments_are_served) {
    struct Channel {
        const char* id;
        const char* folder;  // where the detail asks: with a tss value, or the live list's own
        const char* segments;
    };
    // tv00002 stands here twice, once under /shift/ and once under its own folder, so the same
    // programmes are asked for by both kinds of address.
    const Channel channels[] = {{"tv00001", "/shift/tv00001/", "/live/tv/seg"},
                                {"tv00002", "/shift/tv00002/", "/live/tv/seg"},
                                {"fm00001", "/fm00001/", "/live/fm/seg"},
                                {"fm00002", "/fm00002/", "/live/fm/seg"},
                                {"tv00002", "/tv00002/", "/live/tv/seg"}};
    for (const auto& channel : channels) {
        SCOPED_TRACE(std::string(channel.folder));
        const auto guide = get(std::string("http://guide.broadcaster.test/api/program_list.php?channelid=") +
                               channel.id + "&time=2026-12-15");
        ASSERT_EQ(guide.status, 200);
        const auto programmes = nlohmann::json::parse(guide.body);
        ASSERT_FALSE(programmes.empty());
        for (const auto& programme : programmes) {
            const auto start = millisecondsOf(programme["start_time"].get<std::string>());
            const auto end = millisecondsOf(programme["end_time"].get<std::string>());
            // A recording is named by its start and end in milliseconds, as in
            // "1000000,1060000.m3u8" for one minute.
            const std::string name = std::to_string(start) + "," + std::to_string(end) + ".m3u8";
            const auto reply = get("http://hls.bcs.test" + std::string(channel.folder) + name + "?token=tk");
            ASSERT_EQ(reply.status, 200) << name;
            EXPECT_TRUE(reply.hasHeaderLine("Content-Type: application/vnd.apple.mpegurl"));
            const auto list = readList(reply.body);
            EXPECT_TRUE(list.ended) << "a recording, not a live list";
            // The stamps have whole seconds, so the divisions lose nothing: a programme from
            // 08:00:00 to 09:00:00 must add up to 3600.
            EXPECT_DOUBLE_EQ(list.total(), double(end / 1000 - start / 1000)) << programme["name"];
            // front() on an empty vector is undefined, so the test has to stop here if the list
            // has no segments.
            ASSERT_FALSE(list.entries.empty());
            EXPECT_EQ(list.entries.front().uri, std::string(channel.segments) + "0.ts");
            expectRoundsMarked(list, std::string(channel.segments) + "0.ts");
            expectSegmentsServed(list);
        }
    }
}

TEST_F(TimeShiftTest, an_hour_is_1800_segments_and_an_odd_second_ends_on_a_short_one) {
    // The two moments are 3600000 milliseconds apart, which is 3600 seconds; spread over 1800
    // segments that makes two seconds each.
    const auto hour = readList(*backend::TimeShift::playlist("tv00001", 1'772'676'000'000, 1'772'679'600'000));
    EXPECT_EQ(hour.entries.size(), 1800u);
    EXPECT_DOUBLE_EQ(hour.total(), 3600);
    // The first segment comes back at index 6, so a television round is six segments long.
    EXPECT_EQ(hour.entries[6].uri, "/live/tv/seg0.ts");
    // The guide's last programme ends at 23:59:59.
    const auto lastOfDay = readList(*backend::TimeShift::playlist("fm00001", 1'000'000'000, 1'007'199'000));
    // 1007199000 less 1000000000 is 7199 seconds. Two-second segments fill 7198 of them, and the
    // one left over makes the short last segment.
    EXPECT_DOUBLE_EQ(lastOfDay.total(), 7199);
    EXPECT_DOUBLE_EQ(lastOfDay.entries.back().seconds, 1);
}

TEST_F(TimeShiftTest, a_name_that_is_no_programme_is_not_found_and_the_live_lists_stay) {
    // Each entry breaks the form of a name in one way. The limit on length is tight: 86401000
    // milliseconds is one second more than a day of 86400.
    const char* const notFound[] = {
        "/shift/tv00001/2000000,1000000.m3u8",  // ends before it starts
        "/shift/tv00001/1000000,1000000.m3u8",  // no length
        "/shift/tv00001/0,86401000.m3u8",       // longer than a day
        "/shift/tv00001/-1000,5000.m3u8",       // a sign
        "/shift/tv00001/abc,5000.m3u8",
        "/shift/tv00001/1000.m3u8",             // one moment
        "/shift/tv00001/1000,2000.ts",
        "/shift/xx00001/1000,2000.m3u8",        // neither television nor radio
        "/shift/1000,2000.m3u8",
        "/fm00001/1000,99999999999999999999999.m3u8",  // too large a number
    };
    for (const char* path : notFound) EXPECT_EQ(get(std::string("http://hls.bcs.test") + path).status, 404) << path;
    // %2C has to be decoded before the name is split at the comma. The two numbers then ask for
    // two seconds, which is a valid recording.
    EXPECT_EQ(get("http://hls.bcs.test/fm00001/1000%2C3000.m3u8").status, 200) << "an escaped comma";
    // The channel folders' own files and lists are still theirs.
    const auto live = readList(get("http://hls.bcs.test/fm00001/live.m3u8").body);
    // A live list goes on growing, so it must not carry the end tag that a recording has.
    EXPECT_FALSE(live.ended);
    EXPECT_EQ(live.entries.size(), std::size_t{backend::LiveChannels::kWindow});
}

TEST_F(TimeShiftTest, the_long_programmes_on_demand_last_an_hour_and_are_offered) {
    // The second member is the segment that opens each round, which the check on discontinuities
    // needs for telling where a round begins.
    const std::pair<const char*, const char*> programmes[] = {
        {"/vod/hour/programme.m3u8", "/media/seg0.ts"}, {"/vod/hour/radio.m3u8", "/live/fm/seg0.ts"}};
    for (const auto& [path, first] : programmes) {
        SCOPED_TRACE(path);
        const auto reply = get(std::string("http://hls.bcs.test") + path);
        ASSERT_EQ(reply.status, 200);
        const auto list = readList(reply.body);
        EXPECT_TRUE(list.ended);
        EXPECT_DOUBLE_EQ(list.total(), 3600);
        // The marks are checked over the full hour, while the segment check asks for each distinct
        // address once.
        expectRoundsMarked(list, first);
        expectSegmentsServed(list);
    }
    // A picture channel's list and a radio channel's list offer them.
    const std::pair<const char*, const char*> offers[] = {
        {"/app/nrzx/vod/news/focus/list.json", "http://hls.bcs.test/vod/hour/programme.m3u8"},
        {"/app/nrzx/vod/fm/evening/list.json", "http://hls.bcs.test/vod/hour/radio.m3u8"}};
    for (const auto& [list, address] : offers) {
        const auto page = nlohmann::json::parse(get(std::string("http://vod.broadcaster.test") + list).body);
        bool offered = false;
        // One matching item is enough; its position in the list and the other items do not matter.
        for (const auto& item : page["list"]) offered = offered || item["videoUrl"] == address;
        EXPECT_TRUE(offered) << list;
    }
}

}  // namespace
