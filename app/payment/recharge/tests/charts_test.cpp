// The recharge charts: the history chart's points, grid, months and bubble,
// the history screen's chart size and scrolling, and the retracing of the
// line behind the balance on the virtual clock.

#include <gtest/gtest.h>

#include "app/network/ServerSettings.h"
#include "app/payment/recharge/DrawRechargeDetailLineView.h"
#include "app/payment/recharge/DrawRechargeLineView.h"
#include "app/payment/recharge/RechargeDetailViewController.h"
#include "app/payment/recharge/tests/recharge_fixture.h"
#include "app/util/Utility.h"
#include "platform/render/Snapshot.h"
#include "platform/ui/canvas/Canvas.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

using namespace recharge_test;

namespace {

constexpr const char* kRecordsPath = "/ucenter/user/getdepositrecord";
// The history's chart on the default phone from system 7: the screen's
// 568 points less 120 above the chart.
constexpr double kChartHeight = 448;

// Builds records in the shape the chart reads: one dictionary per pair, with both the month and
// the amount as strings. The order of the pairs is kept, and it decides each point's column.
base::Array recordsOf(const std::vector<std::pair<std::string, std::string>>& monthsAndAmounts) {
    base::Array records;
    for (const auto& [month, amount] : monthsAndAmounts) {
        records.push_back(base::Value(base::Dictionary{{"month", month}, {"amount", amount}}));
    }
    return records;
}

// Months run "1", "2" and so on up to the count, without wrapping after 12. Each amount is "50",
// so the points differ in column alone, which is all the grid and redraw tests need.
base::Array recordsCounted(std::size_t count) {
    std::vector<std::pair<std::string, std::string>> list;
    for (std::size_t i = 0; i < count; ++i) list.emplace_back(std::to_string(i + 1), "50");
    return recordsOf(list);
}

// Makes the chart directly, without screen or request. The frame stays 320 wide whatever the
// number of records, so eleven points put columns beyond its right edge.
std::shared_ptr<DrawRechargeDetailLineView> chartOf(base::Array records) {
    return DrawRechargeDetailLineView::initWithFrame(ui::Rect(0, 0, 320, kChartHeight), std::move(records));
}

// Counts the views of type T under the root that carry the name, so a duplicate shows up even if
// the chart's own accessors do not list it.
template <class T>
std::size_t countNamed(const std::shared_ptr<ui::View>& root, const std::string& name) {
    std::size_t count = 0;
    for (const auto& view : ui::query::findAll<T>(root)) count += view->name() == name ? 1 : 0;
    return count;
}

// Calls drawRect directly on a canvas of the view's own size, so a test decides exactly how many
// draws take place.
void drawOnce(ui::View& view) {
    auto canvas = ui::Canvas::create(view.bounds().size);
    view.drawRect(*canvas, view.bounds());
}

class ChartTest : public RechargeTest {};

// The user must be signed in before the screen is made and shown, because the request carries that
// user's uid. The call to finish lets the reply arrive before a test looks at the chart.
class HistoryTest : public RechargeTest {
protected:
    std::shared_ptr<RechargeDetailViewController> showHistory(const std::string& uid) {
        signIn(uid);
        auto screen = RechargeDetailViewController::init();
        showInNavigation(screen);
        finish();
        return screen;
    }
};

}  // namespace

TEST_F(ChartTest, AmountsSitOnePointPerUnitAboveTheBaseLineAndAbove200AtTheTop) {
    // The base line lies 90 points above the bottom: 448 - 90 = 358 for amount 0. Amount 100 gives
    // 358 - 100 = 258 and 200 gives 158, while 201 leaves the scale and goes to the fixed height
    // 20. Columns are 32 points apart, starting at 32.
    auto chart = chartOf(recordsOf({{"1", "0"}, {"2", "100"}, {"3", "200"}, {"4", "201"}}));
    const std::vector<ui::Point> expected = {{32, 358}, {64, 258}, {96, 158}, {128, 20}};
    ASSERT_EQ(chart->lines().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(chart->lines()[i].x, expected[i].x) << i;
        EXPECT_EQ(chart->lines()[i].y, expected[i].y) << i;
    }
}

// From two points on, the columns without a point are drawn first, at full alpha, and those with a
// point follow, alternating 1 and 0.5. With two points, 96 to 288 come first, then 32 at 1 and 64
// at 0.5. One point gives the same grid as none. From nine points on there is nothing to fill, and
// eleven points reach 11 * 32 = 352.
TEST_F(ChartTest, TheGridFillsNineColumnsUntilThePointsRunPastThem) {
    struct Case {
        std::size_t points;
        std::vector<double> xs;       // in drawing order
        std::vector<double> alphas;
    };
    const std::vector<Case> cases = {
        {0, {32, 64, 96, 128, 160, 192, 224, 256, 288}, {1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {1, {32, 64, 96, 128, 160, 192, 224, 256, 288}, {1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {2, {96, 128, 160, 192, 224, 256, 288, 32, 64}, {1, 1, 1, 1, 1, 1, 1, 1, 0.5}},
        {8, {288, 32, 64, 96, 128, 160, 192, 224, 256}, {1, 1, 0.5, 1, 0.5, 1, 0.5, 1, 0.5}},
        {9, {32, 64, 96, 128, 160, 192, 224, 256, 288}, {1, 0.5, 1, 0.5, 1, 0.5, 1, 0.5, 1}},
        {11, {32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352}, {1, 0.5, 1, 0.5, 1, 0.5, 1, 0.5, 1, 0.5, 1}},
    };
    for (const auto& c : cases) {
        auto chart = chartOf(recordsCounted(c.points));
        const auto grid = chart->gridLines();
        ASSERT_EQ(grid.size(), c.xs.size()) << c.points << " points";
        for (std::size_t i = 0; i < grid.size(); ++i) {
            EXPECT_EQ(grid[i].frame, ui::Rect(c.xs[i], 0, 1, kChartHeight - 50 - 20)) << c.points << " points, " << i;
            EXPECT_EQ(grid[i].alpha, c.alphas[i]) << c.points << " points, " << i;
        }
    }
}

TEST_F(ChartTest, TheFirstMonthShowsAsItComesAndTheOthersWithTheMonthSign) {
    // The empty month in third place checks that a missing name stays blank instead of showing the
    // month sign alone.
    auto chart = chartOf(recordsOf({{"1", "10"}, {"2", "20"}, {"", "30"}}));
    ASSERT_EQ(chart->monthLabels().size(), 3u);
    EXPECT_EQ(chart->monthLabels()[0]->text(), "1");
    EXPECT_EQ(chart->monthLabels()[1]->text(), "2月");
    EXPECT_EQ(chart->monthLabels()[2]->text(), "");
    // Centred under the point, 34 points above the bottom less the status bar.
    EXPECT_EQ(chart->monthLabels()[1]->center(), ui::Point(64, kChartHeight - 34 - 20));
}

TEST_F(ChartTest, TappingADotShowsItsAmountInOneBubble25PointsAboveIt) {
    auto chart = chartOf(recordsOf({{"1", "0"}, {"2", "100"}, {"3", "200"}, {"4", "201"}}));
    // The chart goes into the window so that the driver's taps can reach its dots.
    window->addSubview(chart);
    EXPECT_TRUE(chart->reportView()->isHidden());
    ASSERT_TRUE(ui::TouchDriver::tap(*chart->dots()[0]));
    // The second tap has to move and relabel the bubble of the first: the third dot is at (96,
    // 158), so the centre becomes (96, 133), and the count below still finds one bubble.
    ASSERT_TRUE(ui::TouchDriver::tap(*chart->dots()[2]));
    EXPECT_FALSE(chart->reportView()->isHidden());
    EXPECT_EQ(chart->reportLabel()->text(), "200");
    EXPECT_EQ(chart->reportView()->center(), ui::Point(96, 158 - 25));
    EXPECT_EQ(countNamed<ui::View>(chart, "report"), 1u);
    chart->removeFromSuperview();
}

TEST_F(ChartTest, ARedrawAddsNoCopiesOfTheDotsAndMonths) {
    auto chart = chartOf(recordsCounted(4));
    // Counted before any draw: the dots and months already exist once the chart is made, and
    // drawing must leave their number alone.
    const std::size_t views = chart->subviews().size();
    drawOnce(*chart);
    drawOnce(*chart);
    EXPECT_EQ(chart->subviews().size(), views);
    EXPECT_EQ(countNamed<ui::Button>(chart, "dot"), 4u);

    auto line = DrawRechargeLineView::create(ui::Rect(0, 0, 320, 130));
    const std::size_t lineViews = line->subviews().size();
    drawOnce(*line);
    drawOnce(*line);
    EXPECT_EQ(line->subviews().size(), lineViews);
    EXPECT_EQ(countNamed<ui::ImageView>(line, "dot"), 10u);
}

TEST_F(ChartTest, TheBalanceLineRetracesNineSegmentsTheFirstTakingAbout084Seconds) {
    // The duration follows the segment's length: from (50, 80) to (80, 20) is sqrt(30² + 60²) =
    // 67.08 points, and 67.08 / 80 = 0.8385 seconds.
    EXPECT_NEAR(DrawRechargeLineView::getIntervalTime({50, 80}, {80, 20}), 0.8385, 0.0001);
    auto line = DrawRechargeLineView::create(ui::Rect(0, 0, 320, 130));
    EXPECT_EQ(line->segmentsRetraced(), 0);
    drawOnce(*line);
    EXPECT_EQ(line->segmentsRetraced(), 1);
    EXPECT_EQ(line->numPoint(), 1);
    ASSERT_TRUE(line->imageView()->image());

    // The two advances stop on either side of the 0.8385 seconds: at 0.83 the first segment is
    // still running, at 0.85 the second has begun.
    loop.advance(0.83);
    EXPECT_EQ(line->segmentsRetraced(), 1);
    EXPECT_EQ(line->currentTimes(), 0) << "the segment's sub-strokes are all painted at once";
    loop.advance(0.02);
    EXPECT_EQ(line->segmentsRetraced(), 2);

    // Ten dots make nine segments. numPoint stops at 8, the index of the last segment's starting
    // point, which is why a later draw can retrace that segment without running past the points.
    loop.advance(10);
    EXPECT_EQ(line->segmentsRetraced(), 9);
    EXPECT_EQ(line->numPoint(), 8);
    // A later draw strokes the line again and retraces its last segment once more.
    drawOnce(*line);
    loop.advance(1);
    EXPECT_EQ(line->segmentsRetraced(), 10);
    EXPECT_EQ(line->numPoint(), 8);

    // The white stroke lies along the first segment, a third of the way.
    auto picture = line->imageView()->image();
    // The picture is read in pixels, hence the scale. A third of the way from (50, 80) to (80, 20)
    // is (60, 60), which must be nearly opaque; (60, 100) lies below the line and must stay
    // transparent. The first segment is still there after the later ones, so the strokes add up in
    // one picture.
    const double scale = picture->scale();
    EXPECT_GT(picture->pixelAt(static_cast<int>(60 * scale), static_cast<int>(60 * scale)).a, 200);
    EXPECT_EQ(picture->pixelAt(static_cast<int>(60 * scale), static_cast<int>(100 * scale)).a, 0);
}

TEST_F(ChartTest, TheRetracingPictureTakesTheLinesFrameAsItWasMade) {
    auto line = DrawRechargeLineView::create(ui::Rect(10, 20, 300, 130));
    EXPECT_EQ(line->imageView()->frame(), ui::Rect(10, 20, 300, 130));
    // Resizing the line afterwards leaves the picture's frame alone, so the frame passed to create
    // has to be the final one.
    line->setFrame(ui::Rect(0, 0, 320, 130));
    EXPECT_EQ(line->imageView()->frame(), ui::Rect(10, 20, 300, 130));
}

TEST_F(ChartTest, ALineThatGoesAwayMidRetracingHearsNoMoreTicks) {
    auto line = DrawRechargeLineView::create(ui::Rect(0, 0, 320, 130));
    // The draw starts the retracing, so a tick is pending when the last owner lets go. The expired
    // pointer shows that the pending tick does not keep the line alive, and the advance then runs
    // past the time it was due.
    drawOnce(*line);
    std::weak_ptr<DrawRechargeLineView> weak = line;
    line.reset();
    EXPECT_TRUE(weak.expired());
    loop.advance(10);
}

TEST_F(HistoryTest, TheRecordRequestSendsTheUserAndItsSignButNoYear) {
    showHistory(kUser);
    auto bodies = bodiesFor(kRecordsPath);
    ASSERT_EQ(bodies.size(), 1u);
    // The whole body is compared, so any additional key, a year included, fails the test. The sign
    // is computed from the uid alone.
    EXPECT_EQ(bodies[0], (base::Dictionary{{"uid", kUser}, {"sign", Utility::settingSign(base::Value(kUser))}}));
}

TEST_F(HistoryTest, NineRecordsFitTheScreenAndTenScrollSideways) {
    struct Case {
        const char* uid;
        std::size_t records;
        double chartWidth;
        double contentWidth;
    };
    // The chart is 32 * (records + 1) wide: nine records give 320, exactly the screen, and the
    // content width stays 0 so nothing scrolls. Ten give 352, which becomes the content width too.
    for (const Case& c : {Case{kNineRecordsUser, 9, 320, 0}, Case{kTenRecordsUser, 10, 352, 352}}) {
        auto screen = showHistory(c.uid);
        ASSERT_TRUE(screen->lineView()) << c.uid;
        EXPECT_EQ(screen->lineView()->lines().size(), c.records);
        EXPECT_EQ(screen->lineView()->frame(), ui::Rect(0, 0, c.chartWidth, kChartHeight)) << c.uid;
        EXPECT_EQ(screen->contentScrollView()->contentSize().width, c.contentWidth) << c.uid;
        EXPECT_EQ(screen->contentScrollView()->frame(), ui::Rect(0, 120, 320, kChartHeight));
    }
}

TEST_F(HistoryTest, ARefusedOrMissingReplyLeavesTheChartAreaEmpty) {
    auto refused = showHistory(kRefusedUser);
    EXPECT_FALSE(refused->lineView());
    // The year label is filled even though the refused reply brought no chart.
    EXPECT_EQ(refused->yearLabel()->text(), "2014");

    // The route is replaced before the second screen is shown, since showing it sends the request.
    // This covers a failed reply with an empty body, where the first screen had a refusal.
    server.route("host.old", "POST", kRecordsPath, backend::Reply::text("", 500));
    auto missing = showHistory(kUser);
    EXPECT_FALSE(missing->lineView());
}

TEST_F(HistoryTest, AReplyAfterTheScreenHasGoneIsDropped) {
    signIn(kUser);
    {
        auto screen = RechargeDetailViewController::init();
        // Asking for the view loads it and sends the request. The screen then goes out of scope
        // before finish delivers the reply, and the single request counted below proves that one
        // was really under way.
        ASSERT_TRUE(screen->view());
    }
    finish();
    EXPECT_EQ(requestsFor(kRecordsPath).size(), 1u);
}

TEST_F(HistoryTest, TheHistoryShowsTheChartWithATappedBubble) {
    auto screen = showHistory(kUser);
    ASSERT_TRUE(screen->lineView());
    ASSERT_TRUE(ui::TouchDriver::tap(*screen->lineView()->dots()[2]));
    // Lets the screen settle with the bubble open before the picture is taken.
    finish();
    EXPECT_TRUE(render::snapshotScreen("recharge_history", goldenOptions()));
}
