// The programme records and the requests of the programme service.

#include <gtest/gtest.h>

#include "app/util/Util.h"
#include "app/video/programmes/ProgramFavoListNode.h"
#include "app/video/programmes/QVHTTPRequestLive.h"
#include "app/video/programmes/QVLiveModelProgram.h"
#include "app/video/programmes/QVLiveModelVote.h"
#include "app/video/programmes/tests/programmes_fixture.h"
#include "platform/base/Json.h"

namespace {

// Tests how programme, vote and followed-column records are read and kept, and what the requests
// of the programme service put on the wire. The record tests need no application and feed JSON
// text straight to initWithDic. The others run on the fixture: send starts one request and turns
// the loop until its reply comes, after which methodRequests and pairsOf show what the backend
// recorded. The last test joins both halves by building records from replies the backend gave.
base::Dictionary dictionaryOf(std::string_view json) { return *base::json::parse(json)->asDictionary(); }

class ProgrammeRequestsTest : public programmes_test::ProgrammesTest {
protected:
    // Sends one request and waits for its reply; the reply, or null.
    base::Value send(const std::function<void(QVHTTPRequestLive::Success, QVHTTPRequestLive::Failure)>& call) {
        // Both callbacks set done, so a failed request ends the wait as well and leaves reply
        // null. The callbacks write to these locals by reference, which is why send stays in the
        // loop until one has run.
        bool done = false;
        base::Value reply;
        call(
            [&](const QVHTTPRequestOperation::Pointer&, const QVHTTPRequestOperation::ResponseObject& object) {
                if (object) reply = *object;
                done = true;
            },
            [&](const QVHTTPRequestOperation::Pointer&, const fnd::Error&) { done = true; });
        EXPECT_TRUE(loop.runUntil([&] { return done; }));
        return reply;
    }
};

}  // namespace

TEST(ProgrammeRecordTest, AProgrammeIsReadFromItsReplyObject) {
    const auto program = QVLiveModelProgram::initWithDic(dictionaryOf(
        R"({"channelId":1,"channelName":"综合频道","columnId":88,"title":"城市观察","programScheduleId":"502",
            "image":{"src":"http://p/1.png"},"startDate":"2024-03-01","startTime":"09:00:00",
            "endDate":"2024-03-01","endTime":"10:30:00"})"));
    EXPECT_EQ(program.programId, "88") << "without a programId the column id is taken";
    EXPECT_EQ(program.channelId, "1");
    EXPECT_EQ(program.imgSrc, "http://p/1.png");
    EXPECT_EQ(program.linkUrl, "") << "an image without a page address gives the empty text";
    EXPECT_EQ(program.getFullStartTime(), "2024-03-01 09:00:00");
    EXPECT_EQ(program.getFullEndTime(), "2024-03-01 10:30:00");
    // Each time loses its seconds and the argument joins the two: 09:00:00 and 10:30:00 give
    // 09:00-10:30.
    EXPECT_EQ(program.timeRange("-"), "09:00-10:30");

    // Here the key is present with a null value; the first record had no programId key at all.
    const auto nullId = QVLiveModelProgram::initWithDic(dictionaryOf(R"({"programId":null,"columnId":88})"));
    EXPECT_FALSE(nullId.programId) << "only a missing programId gives way to the column id";

    const auto withoutPicture = QVLiveModelProgram::initWithDic(dictionaryOf(R"({"programId":"7","image":null})"));
    EXPECT_EQ(withoutPicture.programId, "7");
    // A null image leaves both addresses without a value, unlike the image above, which had a src
    // only and gave linkUrl an empty text.
    EXPECT_FALSE(withoutPicture.imgSrc);
    EXPECT_FALSE(withoutPicture.linkUrl);
    EXPECT_FALSE(withoutPicture.fullStartDate()) << "a programme without dates has no start";
}

TEST(ProgrammeRecordTest, ATitleOrChannelNameOfAnotherKindReadsAsMissingWhileIdsKeepANumbersDigits) {
    // These are pieces of raw JSON pasted in unquoted, so 12 arrives as a number and not as the
    // text "12".
    for (const std::string other : {"12", "[12]", R"({"a":1})", "null"}) {
        SCOPED_TRACE(other);
        const auto program = QVLiveModelProgram::initWithDic(
            dictionaryOf(R"({"channelId":1,"programId":7,"channelName":)" + other + R"(,"title":)" + other + "}"));
        EXPECT_EQ(program.channelId, "1");
        EXPECT_EQ(program.programId, "7");
        EXPECT_EQ(program.channelName, std::nullopt);
        EXPECT_EQ(program.title, std::nullopt);
        // A vote's title keeps the same rule as a programme's.
        EXPECT_EQ(QVLiveModelVote::initWithDic(dictionaryOf(R"({"voteId":3,"title":)" + other + "}"))->title, std::nullopt);
    }
}

TEST(ProgrammeRecordTest, TimesLoseTheirSecondsOnlyWhenLongEnough) {
    // A missing time and one that is too short both give an empty text, so callers need not tell
    // them apart: 9:00 has four characters and is dropped, 09:00:00 has eight and keeps its first
    // five.
    const std::vector<std::pair<std::optional<std::string>, std::string>> cases = {
        {"09:00:00", "09:00"}, {"19:30:00", "19:30"}, {"9:00", ""}, {"", ""}, {std::nullopt, ""},
        // Lengths are characters: two Chinese characters are six bytes but
        // still too short, and a long text is cut after five characters.
        {"九点", ""}, {"晚间九点三十分", "晚间九点三"}};
    for (const auto& [time, shown] : cases) {
        EXPECT_EQ(QVLiveModelProgram::getTimeWithoutSecond(time), shown) << time.value_or("(none)");
    }
}

TEST(ProgrammeRecordTest, AVoteKeepsItsAnswersInOrderAndLeavesTheTotalToItsOwner) {
    const auto vote = QVLiveModelVote::initWithDic(dictionaryOf(
        R"({"voteId":"901","title":"Q","isEnd":true,"description":"D","options":[
            {"voteOptionId":"a","counter":3,"content":"A"},{"voteOptionId":"b","counter":"1","content":"B"},
            {"voteOptionId":"c","counter":0.5,"content":"C"}]})"));
    EXPECT_EQ(vote->voteID, "901");
    EXPECT_TRUE(vote->isEnd);
    EXPECT_EQ(vote->desc, "D");
    ASSERT_EQ(vote->options.size(), 3u);
    EXPECT_EQ(vote->options[0].ID, "a");
    // This counter came as the text "1" and is read as a number.
    EXPECT_EQ(vote->options[1].counter, 1);
    EXPECT_EQ(vote->options[2].content, "C");
    EXPECT_EQ(vote->totalCount, 0);
    // The counters 3, 1 and 0.5 make 4.5, and the count comes out whole as 4. Reading the record
    // leaves totalCount at 0; countedTotal works from the options instead.
    EXPECT_EQ(vote->countedTotal(), 4);
    EXPECT_TRUE(QVLiveModelVote::initWithDic({})->options.empty());
    // 0.1 has no exact binary form, so the float value widened to double differs from the double
    // 0.1, and the expected value must take the same route.
    EXPECT_EQ(QVLiveModelVote::initWithDic(dictionaryOf(R"({"options":[{"counter":0.1}]})"))->options[0].counter,
              double(0.1f))
        << "a counter is read as a float number";
}

TEST_F(ProgrammeRequestsTest, TheFollowedColumnFileRoundTripsItsNodesNewestLast) {
    EXPECT_TRUE(ProgramFavoriteFile::read().empty()) << "no file reads as an empty list";
    // The second node has no picture address, so the round trip also covers a missing field.
    ProgramFavoriteFile::Nodes nodes = {
        ProgramFavoListNode::nodeWithProgramName("城市观察", "综合频道", "http://p/1.png", "09:00-10:30", "71",
                                                 "2024-03-01"),
        ProgramFavoListNode::nodeWithProgramName("音乐时光", "交通广播", std::nullopt, "08:30-12:00", "73",
                                                 "2024-03-01")};
    ASSERT_TRUE(ProgramFavoriteFile::write(nodes));
    EXPECT_EQ(ProgramFavoriteFile::path(), *Util::documentFilePath("programFavoriteList"));
    const auto read = ProgramFavoriteFile::read();
    // Stops here on a list of another length, since the loop below indexes both.
    ASSERT_EQ(read.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(read[i]->programName, nodes[i]->programName);
        EXPECT_EQ(read[i]->channelName, nodes[i]->channelName);
        EXPECT_EQ(read[i]->imageURL, nodes[i]->imageURL);
        EXPECT_EQ(read[i]->time, nodes[i]->time);
        EXPECT_EQ(read[i]->scheduleID, nodes[i]->scheduleID);
        EXPECT_EQ(read[i]->startDate, nodes[i]->startDate);
    }
    // A copy is a separate node: the pointers differ while the schedule id is the same.
    const auto copy = read[0]->copyWithZone();
    EXPECT_NE(copy, read[0]);
    EXPECT_EQ(copy->scheduleID, "71");
}

TEST_F(ProgrammeRequestsTest, EachMethodIsSentWithItsVerbAndFields) {
    // Two programmes for the same method: one with dates, whose times go out as seconds since
    // 1970, and one with a schedule id alone, whose times go out as 0.
    QVLiveModelProgram scheduled;
    scheduled.programScheduleId = "502";
    scheduled.startDate = "2024-03-01";
    scheduled.startTime = "09:00:00";
    scheduled.endDate = "2024-03-01";
    scheduled.endTime = "10:30:00";
    QVLiveModelProgram fromAdvert;
    fromAdvert.programScheduleId = "599";
    // Taken from the application at run time, so the expected fields follow its version.
    const std::string version = Util::appVersion();

    // The expected fields are texts throughout, which is why the loop below turns the sent values
    // into text before comparing.
    struct Case {
        std::string method;
        std::function<void(QVHTTPRequestLive::Success, QVHTTPRequestLive::Failure)> call;
        std::string verb;
        base::Dictionary fields;
    };
    const std::vector<Case> cases = {
        {"GetProgramList",
         [](auto s, auto f) {
             QVHTTPRequestLive::getZBLiveChannelListWithStartTime("2024-03-01 00:00:00", "2024-03-01 23:59:59", s, f);
         },
         "GET",
         {{"method", "GetProgramList"}, {"startTime", "2024-03-01 00:00:00"}, {"endTime", "2024-03-01 23:59:59"},
          {"orderType", "5"}}},
        {"GetColumnListHot", [](auto s, auto f) { QVHTTPRequestLive::getHotLiveListWithOrderType(2, s, f); }, "GET",
         {{"method", "GetColumnListHot"}, {"orderType", "2"}, {"requiredNum", "10"}, {"appVersion", version}}},
        {"GetProgramScheduleById",
         [&](auto s, auto f) { QVHTTPRequestLive::getLiveScheduleDetai(scheduled, s, f); }, "GET",
         // 2024-03-01 09:00 and 10:30 in Shanghai.
         {{"method", "GetProgramScheduleById"}, {"programScheduleId", "502"}, {"starttime", "1709254800"},
          {"endtime", "1709260200"}}},
        {"GetProgramScheduleById",
         [&](auto s, auto f) { QVHTTPRequestLive::getLiveScheduleDetai(fromAdvert, s, f); }, "GET",
         {{"method", "GetProgramScheduleById"}, {"programScheduleId", "599"}, {"starttime", "0"}, {"endtime", "0"}}},
        {"GetProgramScheduleByColumnId",
         [](auto s, auto f) {
             // Missing times and dates are sent as empty texts; their keys stay in the query.
             QVHTTPRequestLive::getLiveScheduleWithColumnID("71", std::nullopt, std::nullopt, std::nullopt,
                                                            std::nullopt, s, f);
         },
         "GET",
         {{"method", "GetProgramScheduleByColumnId"}, {"columnId", "71"}, {"starttime", ""}, {"endtime", ""},
          {"startDate", ""}, {"endDate", ""}, {"appVersion", version}}},
        {"SaveComent",
         [](auto s, auto f) { QVHTTPRequestLive::sendLiveCommentWithUserID("u1", "", "302", "好节目", s, f); },
         "POST",
         {{"method", "SaveComent"}, {"type", "2"}, {"userId", "u1"}, {"username", ""}, {"relateId", "302"},
          {"comment", "好节目"}, {"appVersion", version}}},
        {"GetColumnInfoById", [](auto s, auto f) { QVHTTPRequestLive::getLiveFaverateColumnWithID("71", s, f); },
         "POST", {{"method", "GetColumnInfoById"}, {"columnId", "71"}, {"appVersion", version}}},
        {"SaveVote", [](auto s, auto f) { QVHTTPRequestLive::SendLiveVoteWithOptionID("9011", "901", s, f); },
         "POST", {{"method", "SaveVote"}, {"voteOptionId", "9011"}, {"voteId", "901"}, {"appVersion", version}}},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const auto& c = cases[i];
        const auto reply = send(c.call);
        EXPECT_EQ(reply.get("errorCode").intValue(), 0) << c.method;
        // GetProgramScheduleById stands twice in the table, so its second turn finds two recorded
        // requests; the last one belongs to the current case.
        const auto seen = methodRequests(c.method);
        ASSERT_FALSE(seen.empty()) << c.method;
        EXPECT_EQ(seen.back().method, c.verb) << c.method;
        base::Dictionary fields;
        // Numbers in a JSON body are compared by their text.
        for (const auto& entry : pairsOf(seen.back())) fields.set(entry.key, entry.value.description());
        // Whole dictionaries are compared, so a field too many fails the case just like a missing
        // one.
        EXPECT_EQ(base::Value(fields), base::Value(c.fields)) << c.method;
    }
}

TEST_F(ProgrammeRequestsTest, RecordsAreBuiltFromTheServiceReplies) {
    const auto day = send([](auto s, auto f) {
        QVHTTPRequestLive::getZBLiveChannelListWithStartTime("2024-03-01 00:00:00", "2024-03-01 23:59:59", s, f);
    });
    const base::Array* programmes = day.findArray("list");
    ASSERT_TRUE(programmes);
    const auto first = QVLiveModelProgram::initWithDic(*programmes->front().asDictionary());
    EXPECT_EQ(first.title, "早间新闻");
    EXPECT_EQ(first.linkUrl, "") << "a null page address reads as the empty text";

    // Only the schedule id is set, as with a programme that comes without dates; the request then
    // carries 0 for both times.
    const auto detail = send([](auto s, auto f) {
        QVLiveModelProgram program;
        program.programScheduleId = "502";
        QVHTTPRequestLive::getLiveScheduleDetai(program, s, f);
    });
    // In this reply list is an object with the vote inside it, whereas the day's reply above has
    // an array under the same key.
    const auto vote = QVLiveModelVote::initWithDic(*detail.get("list").findDictionary("vote"));
    ASSERT_EQ(vote->options.size(), 2u);
    EXPECT_EQ(vote->options[0].counter, 3);
    EXPECT_EQ(vote->options[1].ID, "9012");
}
