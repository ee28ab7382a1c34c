// The transfer plan records: a plan as rides with their walks gives its
// steps, overviews and share text.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/network/ServerSettings.h"
#include "app/transit/transfer/TransferSolution.h"

namespace {

// Builds transfer plans from rides with their walks and checks the steps, lengths, overviews and
// share text they give. ride makes one segment, its walk coming before the ride, and a plan adds
// its own final walk through footLength. stepTexts reads the plan's steps in order, and the first
// read fixes the step list, so the rides have to be set before it.
std::shared_ptr<BusSegment> ride(const std::string& line, const std::string& from, const std::string& to,
                                 std::uint64_t walk, std::uint64_t length, std::uint64_t stops = 5) {
    auto segment = BusSegment::create();
    segment->busName = line;
    segment->startName = from;
    segment->endName = to;
    segment->footLength = walk;
    segment->driverLength = length;
    segment->stopCount = stops;
    return segment;
}

// Dereferences each step up to stepCount. It must not be used on a plan whose rides grew after its
// steps were first read, as the count then goes past the kept list and stepAtIndex gives null.
std::vector<std::string> stepTexts(const TransferSolution& plan) {
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < plan.stepCount(); ++i) texts.push_back(plan.stepAtIndex(i)->stepContent);
    return texts;
}

class TransferRecordsTest : public ::testing::Test {
protected:
    // The share text ends with a page address made from the server settings, so each test starts
    // from their defaults.
    void SetUp() override { ServerSettings::resetToDefaults(); }
};

TEST_F(TransferRecordsTest, AWalkARideAndAFinalWalkAreThreeStepsInOrder) {
    TransferSolution plan;
    plan.segments = {ride("801路(火车站方向)", "鼓楼", "火车站", 300, 4500)};
    plan.footLength = 120;
    ASSERT_EQ(plan.stepCount(), 3u);
    EXPECT_EQ(stepTexts(plan), (std::vector<std::string>{"步行300米  至  鼓楼", "乘坐801路，约4.5公里", "步行120米到终点"}));
    EXPECT_EQ(plan.stepAtIndex(0)->type, BusStepType::Walk);
    EXPECT_EQ(plan.stepAtIndex(1)->type, BusStepType::Ride);
    EXPECT_EQ(plan.stepAtIndex(1)->segment.lock(), plan.segments[0]);
    EXPECT_EQ(plan.stepAtIndex(2)->type, BusStepType::Walk);
    // The final walk belongs to the plan and not to a ride, so its link to a segment is empty. The
    // ride's step points back to its own.
    EXPECT_EQ(plan.stepAtIndex(2)->segment.lock(), nullptr);
    EXPECT_EQ(plan.stepAtIndex(3), nullptr);
    EXPECT_EQ(plan.totalDriverLength(), 4500u);
    // The walk before the ride and the final one: 300 + 120 = 420.
    EXPECT_EQ(plan.totalWalkLength(), 420u);
    EXPECT_EQ(plan.distanceOverview(), "乘车共4.5公里，步行共420米");
}

TEST_F(TransferRecordsTest, TheStepListIsBuiltOnceAndKeptWhenRidesChangeLater) {
    TransferSolution plan;
    plan.segments = {ride("1路", "甲", "乙", 0, 800)};
    // Reading the steps here builds the list, which is what the rest of the test depends on. A
    // walk of 0 metres makes no step, so the ride stands alone.
    EXPECT_EQ(stepTexts(plan), std::vector<std::string>{"乘坐1路，约800米"});
    plan.segments.push_back(ride("2路", "乙", "丙", 0, 900));
    // The count follows the rides; the list does not.
    EXPECT_EQ(plan.stepCount(), 2u);
    EXPECT_EQ(plan.stepAtIndex(1), nullptr);
}

TEST_F(TransferRecordsTest, ALineNameIsCutAtItsFirstParenthesis) {
    struct Case {
        const char* busName;
        // A name that begins with a parenthesis is cut to nothing, even when text follows the
        // closing one. With two pairs, the cut is at the first.
        const char* shortName;
    } cases[] = {{"801路(火车站方向)", "801路"}, {"23路", "23路"}, {"(夜)5路", ""}, {"7路(甲)(乙)", "7路"}};
    for (const auto& c : cases) {
        auto segment = ride(c.busName, "鼓楼", "火车站", 0, 100, 6);
        EXPECT_EQ(segment->shortBusName(), c.shortName) << c.busName;
        EXPECT_EQ(segment->overview(), std::string(c.shortName) + ":鼓楼→火车站") << c.busName;
        // The last number is the stop count, given as 6 here to differ from the default of 5.
        EXPECT_EQ(segment->description(), std::string(c.shortName) + ":鼓楼 火车站 6") << c.busName;
    }
    TransferSolution plan;
    plan.segments = {ride("801路(火车站方向)", "鼓楼", "火车站", 0, 1), ride("23路(环线)", "火车站", "南站", 0, 1)};
    EXPECT_EQ(plan.overview(), "801路→23路");
    // A first line whose name is all parenthesis still leads: the next one
    // follows its arrow.
    plan.segments = {ride("(夜)5路", "鼓楼", "火车站", 0, 1), ride("23路", "火车站", "南站", 0, 1)};
    EXPECT_EQ(plan.overview(), "→23路");
}

TEST_F(TransferRecordsTest, LengthsReadInMetresUpToOneKilometreThenInKilometres) {
    struct Case {
        std::uint64_t metres;
        // The limit itself still reads in metres. From 1001 on there is one decimal: 1001 gives
        // 1.0 and 12345 gives 12.3.
        const char* text;
    } cases[] = {{0, "0米"}, {999, "999米"}, {1000, "1000米"}, {1001, "1.0公里"}, {12345, "12.3公里"}};
    for (const auto& c : cases) {
        EXPECT_EQ(ride("1路", "甲", "乙", 0, c.metres)->stepAtIndex(0)->stepContent, std::string("乘坐1路，约") + c.text)
            << c.metres;
    }
    // A segment with a walk has two steps; index 2 is past the last.
    auto walking = ride("1路", "甲", "乙", 1000, 1);
    EXPECT_EQ(walking->stepCount(), 2u);
    EXPECT_EQ(walking->stepAtIndex(0)->stepContent, "步行1000米  至  甲");
    EXPECT_EQ(walking->stepAtIndex(2), nullptr);
}

TEST_F(TransferRecordsTest, TheShareTextListsThePlacesEachStepAndTheDownloadPage) {
    TransferSolution plan;
    plan.srcLocation = "天一广场";
    plan.destLocation = "宁波火车站";
    plan.segments = {ride("801路(火车站方向)", "鼓楼", "火车站", 300, 4500)};
    plan.footLength = 120;
    const std::string download = ServerSettings::value(ServerSettings::kOldHost) + "/share/down";
    // Only a ride is followed by its boarding and leaving stops; the walks take one line each.
    EXPECT_EQ(plan.description(), "出发：天一广场\n到达：宁波火车站\n步行300米  至  鼓楼\n乘坐801路，约4.5公里\n上车站：鼓楼\n"
                                  "下车站：火车站\n步行120米到终点\n信息来自：Ostrel广播电视总台QuviMarsk（免费下载）" +
                                      download);

    TransferSolution empty;
    empty.srcLocation = "甲";
    empty.destLocation = "乙";
    // Without rides and without a final walk there are no steps, yet the share text keeps its
    // places and its closing line.
    EXPECT_EQ(empty.stepCount(), 0u);
    EXPECT_EQ(empty.overview(), "");
    EXPECT_EQ(empty.description(), "出发：甲\n到达：乙\n信息来自：Ostrel广播电视总台QuviMarsk（免费下载）" + download);
}

}  // namespace
