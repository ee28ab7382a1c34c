/*
 * Checks the functions that turn a poll record into what the panel shows and the cache keeps. A
 * parsed record gives its state, ids and options; the options, with an optional voted id, give the
 * counts, and the counts give the percentages. A vote also makes a new record, which is read back
 * here through the same functions. The tests share no state, since each parses its own JSON.
 */
#include <gtest/gtest.h>

#include "app/share/votes/PollRecord.h"
#include "platform/base/Json.h"

namespace {

// The state is the text "1" here, while other records give a number; both forms must be read.
base::Value pollRecordFixture(const std::string& nums) {
    return *base::json::parse(R"({"voteidlist":["101","102"],"question":"q","state":"1","voteitem":[)" + nums + "]}");
}

}  // namespace

TEST(PollRecordTest, ResultPercentagesAreTruncatedAndTheLastTakesTheRestOnlyWhenItHasVotes) {
    struct Case {
        std::vector<int> counts;
        std::vector<int> percentages;
    };
    // Shares are cut, not rounded: 2 of 3 gives 66. One count or four gives an empty list.
    const std::vector<Case> cases = {
        {{3, 2}, {60, 40}},       // 3/1 with a vote for the second
        {{1, 1, 1}, {33, 33, 34}},
        {{2, 1, 0}, {66, 33, 0}},  // adds up to 99
        {{0, 0}, {0, 0}},
        {{4, 0}, {100, 0}},
        {{5}, {}},
        {{1, 1, 1, 1}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.counts));
        EXPECT_EQ(pollPercentages(c.counts), c.percentages);
    }
}

TEST(PollRecordTest, TheVotedOptionCountsOneMoreByItsIdText) {
    const auto record = pollRecordFixture(
        R"({"id":"7","name":"a","num":"3"},{"id":"x8","name":"b","num":1},{"id":"x8","name":"c","num":"0"})");
    const auto options = pollOptionsOf(record);
    ASSERT_EQ(options.size(), 3u);
    EXPECT_EQ(options[1].id, "x8");
    EXPECT_EQ(options[0].num, 3);
    // The vote raises the third option from 0 to 1 and leaves the second, with the same id, at 1.
    EXPECT_EQ(pollCountsWithVote(options, "x8"), (std::vector<int>{3, 1, 1}));  // the last of repeated ids
    EXPECT_EQ(pollCountsWithVote(options, ""), (std::vector<int>{3, 1, 0}));
    EXPECT_EQ(pollCountsWithVote(options, "9"), (std::vector<int>{3, 1, 0}));
}

TEST(PollRecordTest, TheVotedRecordIsACopyMarkedVotedForItsOwnIdWithTheChosenCountRaised) {
    const auto record = pollRecordFixture(R"({"id":"1011","name":"a","num":"3"},{"id":"1012","name":"b","num":"1"})");
    EXPECT_EQ(pollStateOf(record), PollState::Open);
    EXPECT_EQ(pollIdOf(record), "101");
    EXPECT_EQ(pollIdsOf(record), (std::vector<std::string>{"101", "102"}));

    // The two poll ids shrink to the one passed in, and the raised count is written back as text.
    const auto voted = votedPollRecord(record, "101", "1012");
    EXPECT_EQ(pollStateOf(voted), PollState::Voted);
    EXPECT_EQ(pollIdsOf(voted), (std::vector<std::string>{"101"}));
    EXPECT_EQ(voted["voteitem"].asArray()->at(1)["num"], base::Value("2"));
    EXPECT_EQ(voted["voteitem"].asArray()->at(0)["num"], base::Value("3"));
    EXPECT_EQ(voted["question"], base::Value("q"));
    // The record on screen is left as it was.
    EXPECT_EQ(record["voteitem"].asArray()->at(1)["num"], base::Value("1"));
    EXPECT_EQ(pollStateOf(record), PollState::Open);
}

TEST(PollRecordTest, AStateOutsideOneToThreeOrARecordThatIsNoObjectIsUnknown) {
    EXPECT_EQ(pollStateOf(*base::json::parse(R"({"state":3})")), PollState::Ended);
    EXPECT_EQ(pollStateOf(*base::json::parse(R"({"state":"4"})")), PollState::Unknown);
    EXPECT_EQ(pollStateOf(*base::json::parse(R"({})")), PollState::Unknown);
    EXPECT_EQ(pollStateOf(*base::json::parse(R"([1])")), PollState::Unknown);
    EXPECT_EQ(pollIdOf(*base::json::parse(R"({"voteidlist":[]})")), "");
}
