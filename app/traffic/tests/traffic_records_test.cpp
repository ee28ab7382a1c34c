// The traffic server's envelope and the road-report record: how replies
// and reports read, whatever JSON kinds the server picks.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/traffic/models/Record.h"
#include "app/traffic/models/TrafficReport.h"
#include "app/traffic/models/TrafficServerReply.h"
#include "platform/base/Json.h"
#include "platform/foundation/KeyedArchiver.h"

namespace {

// The parse result is dereferenced with no check, so a literal handed in here has to be
// well-formed JSON.
base::Value trafficJson(std::string_view text) { return *base::json::parse(text); }

}  // namespace

TEST(TrafficServerReplyTest, OnlyAnErrorCodeThatReadsAsTheTextZeroSucceeds) {
    struct Case {
        const char* reply;
        bool succeeded;
    };
    // The code is compared as text, not as a number: 0 and "0" both read as "0" and succeed, while
    // "00" and " 0" fail although they would count as zero. A null or absent code fails too, and
    // so does a reply whose top level is an array, a string or a number, even a bare 0.
    const std::vector<Case> cases = {
        {R"({"errorCode":0,"data":[]})", true},
        {R"({"errorCode":"0","data":{}})", true},
        {R"({"errorCode":"00"})", false},
        {R"({"errorCode":1})", false},
        {R"({"errorCode":" 0"})", false},
        {R"({"errorCode":null})", false},
        {R"({"data":[]})", false},
        {R"([{"errorCode":0}])", false},
        {R"("0")", false},
        {R"(0)", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(trafficReplySucceeded(trafficJson(c.reply)), c.succeeded) << c.reply;
    }
}

TEST(TrafficServerReplyTest, TheDataIsThePayloadOrNull) {
    EXPECT_EQ(trafficReplyData(trafficJson(R"({"errorCode":0,"data":{"total":3}})")),
              base::Value(base::Dictionary{{"total", 3}}));
    // An absent member and a reply that is not a dictionary end the same way, in a null value.
    EXPECT_TRUE(trafficReplyData(trafficJson(R"({"errorCode":0})")).isNull());
    EXPECT_TRUE(trafficReplyData(trafficJson(R"([1,2])")).isNull());
}

TEST(TrafficReportTest, NumbersReadLikeTheSameTextsAndMissingOrNullMembersAreEmpty) {
    // The parsed value is a temporary that dies at the end of this statement, so the report has to
    // own its texts to be readable in the loop below.
    const auto asNumbers = TrafficReport::fromDictionary(*trafficJson(R"({"id":17,"cate":3,"user_level":2,
        "audio_second":12,"add_time":1700000000,"audio":null,"content":"","baidu_lat":30.25})")
                                                              .asDictionary());
    const auto asTexts = TrafficReport::fromDictionary(*trafficJson(R"({"id":"17","cate":"3","user_level":"2",
        "audio_second":"12","add_time":"1700000000","audio":"","content":"","baidu_lat":"30.25"})")
                                                            .asDictionary());
    // The two reports differ in the kinds of their JSON members and in audio, which is null in one
    // and "" in the other. One set of expectations for both shows that neither difference survives
    // the reading.
    for (const TrafficReport* report : {&asNumbers, &asTexts}) {
        EXPECT_EQ(report->id, "17");
        EXPECT_EQ(report->cate, "3");
        EXPECT_EQ(report->userLevel, "2");
        EXPECT_EQ(report->audioSecond, "12");
        EXPECT_EQ(report->addTime, "1700000000");
        // 30.25 has an exact binary form, so the number turns into text without stray digits.
        EXPECT_EQ(report->baiduLat, "30.25");
        EXPECT_EQ(report->audioSeconds(), 12);
        EXPECT_EQ(report->addTimeSeconds(), 1700000000);
        EXPECT_EQ(report->reporterKind(), TrafficReporterKind::TrafficPolice);
        EXPECT_FALSE(report->hasRecording());
        EXPECT_EQ(report->content, "");
    }
    // With no members at all the derived values fall back: no recording, 0 seconds and the Citizen
    // kind.
    const auto missing = TrafficReport::fromDictionary({});
    EXPECT_FALSE(missing.hasRecording());
    EXPECT_EQ(missing.audioSeconds(), 0);
    EXPECT_EQ(missing.reporterKind(), TrafficReporterKind::Citizen);
}

TEST(TrafficReportTest, ReporterKindsFollowTheUserLevel) {
    struct Case {
        const char* level;
        TrafficReporterKind kind;
    };
    // Levels 1 to 3 have kinds of their own. 0 and 4, just outside that range, and the empty text
    // fall back to Citizen.
    const std::vector<Case> cases = {
        {"1", TrafficReporterKind::CitizenWithAvatar}, {"2", TrafficReporterKind::TrafficPolice},
        {"3", TrafficReporterKind::Broadcaster},       {"0", TrafficReporterKind::Citizen},
        {"4", TrafficReporterKind::Citizen},           {"", TrafficReporterKind::Citizen},
    };
    for (const Case& c : cases) {
        TrafficReport report;
        report.userLevel = c.level;
        EXPECT_EQ(report.reporterKind(), c.kind) << c.level;
    }
}

TEST(TrafficReportTest, AListKeepsItsObjectsInOrderAndSkipsTheRest) {
    const auto reports = TrafficReport::listFrom(
        trafficJson(R"([{"id":"1","audio":"http://upload.traffic.quvimarsk.test/files/audio/report-3s.mp3"},
                        null,"x",{"id":2}])"));
    // Of the four elements null and "x" are dropped, so the object with id 2 moves from place 3 to
    // place 1. The size is asserted because the indexing below relies on it.
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].id, "1");
    EXPECT_TRUE(reports[0].hasRecording());
    EXPECT_EQ(reports[1].id, "2");
    // A dictionary that wraps a list is not searched for it; the array itself has to be passed.
    EXPECT_TRUE(TrafficReport::listFrom(trafficJson(R"({"list":[]})")).empty());
}

TEST(RoadRecordTest, ARecordComesBackFromItsArchiveWithEveryFieldUnderItsName) {
    Record::registerArchivableClass();
    auto fresh = Record::create();
    EXPECT_TRUE(fresh->points.empty());
    // A vector may reserve more than it is asked for, hence at least and not equal.
    EXPECT_GE(fresh->points.capacity(), Record::kPointsCapacity);

    auto record = Record::create();
    // The values differ from field to field, so two fields mixed up in the archive would show
    // below.
    record->keyword = "施工";
    record->isHidden = "0";
    record->title = "中山东路";
    record->descripition = "东向西排队";
    record->distance = "1.2公里";
    record->points = base::Array{base::Value("29.87,121.55"), base::Value("29.88,121.56")};
    record->lat = "29.874556";
    record->log = "121.550357";
    // The value is above 4294967296, so an index cut to 32 bits would come back as 705032704.
    record->index = 5000000000LL;
    record->happenTime = "2026-12-14 08:30";
    const auto data = fnd::KeyedArchiver::archivedDataWithRootObject(base::Value(record));
    ASSERT_TRUE(data);
    const auto back = fnd::KeyedUnarchiver::unarchiveObjectWithData(*data);
    ASSERT_TRUE(back);
    // The cast gives null if the archive yields an object of another class, which the assertion
    // catches before the fields are read.
    auto copy = std::dynamic_pointer_cast<Record>(back->asObject());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->keyword, "施工");
    EXPECT_EQ(copy->isHidden, "0");
    EXPECT_EQ(copy->title, "中山东路");
    EXPECT_EQ(copy->descripition, "东向西排队");
    EXPECT_EQ(copy->distance, "1.2公里");
    EXPECT_EQ(copy->points, record->points);
    EXPECT_EQ(copy->lat, "29.874556");
    EXPECT_EQ(copy->log, "121.550357");
    EXPECT_EQ(copy->index, 5000000000LL);
    EXPECT_EQ(copy->happenTime, "2026-12-14 08:30");
}
