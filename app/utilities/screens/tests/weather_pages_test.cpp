// A weather page's parts: the air-quality block by index, the trend chart's
// points, labels and strokes, the page dots hidden by scrolling, and what a page shows of a
// city without days or current conditions.

#include <gtest/gtest.h>

#include <cstdlib>

#include "app/kit/frame/FrameMetrics.h"
#include "app/kit/tests/kit_test_support.h"
#include "app/utilities/WeatherModels.h"
#include "app/utilities/screens/weather/DrawWeatherLineView.h"
#include "app/utilities/screens/weather/WeatherAQIView.h"
#include "app/utilities/screens/weather/WeatherBaseInforView.h"
#include "app/utilities/screens/weather/WeatherContentView.h"
#include "platform/base/Format.h"
#include "platform/base/Json.h"
#include "platform/ui/app/DeviceProfile.h"
#include "platform/ui/canvas/Canvas.h"
#include "platform/ui/canvas/ImageContext.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace {

// Feeds small JSON entries or hand-filled models to the weather page's views and reads back label
// texts, frames, colours and drawn pixels. Entries go through pageOf() into a page model, which a
// whole WeatherContentView splits between its conditions panel and its trend chart; other tests
// build one block alone. The fixture opens the app screen before each test, because the expected
// positions rest on a 320-point width. Each test builds its own views, so no test depends on
// another's order.
class WeatherPagesTest : public kit_test::ScreenTest {
protected:
    void SetUp() override { openAppScreen(QV_RESOURCES_DIR); }
};

// An entry that does not parse is reported with its text but does not stop the test: an empty
// value goes on to fromEntry() instead.
std::shared_ptr<WeatherMainModel> pageOf(std::string_view entry) {
    const auto value = base::json::parse(entry);
    EXPECT_TRUE(value.has_value()) << entry;
    return WeatherMainModel::fromEntry(value.value_or(base::Value()));
}

// Keeps the whole sequence of calls, not just the last flag, so a missing or extra notification
// shows up in the comparison.
struct DotsRecorder : OperationWeatherMainViewDelegate {
    std::vector<bool> calls;
    void changePageControlHidden(bool hidden) override { calls.push_back(hidden); }
};

TEST_F(WeatherPagesTest, TheAirQualityBlockShowsTheIndexInItsBandsColourLevelAndPointer) {
    const auto green = ui::Color::rgb255(62, 184, 45);
    const auto yellowGreen = ui::Color::rgb255(151, 208, 42);
    const auto yellow = ui::Color::rgb255(249, 234, 69);
    const auto orange = ui::Color::rgb255(242, 136, 43);
    const auto red = ui::Color::rgb255(233, 48, 48);
    struct Case {
        const char* aqi;
        const char* level;
        ui::Color colour;
        double pointerX;
        bool marker;
    };
    // The cases sit on both sides of each border. Level and colour change at different places: 50
    // and 51 differ in level but are both green, while 301 and 401 share a level but differ in
    // colour. The pointer's x is 20 plus half the index, so 51 gives 20 + 25.5 = 45.5 and 520
    // gives 280. The extra marker is hidden at 500 and shown at 520.
    const Case cases[] = {
        {"50", "优", green, 45, false},          {"51", "良", green, 45.5, false},
        {"100", "良", green, 70, false},         {"101", "轻度污染", yellowGreen, 70.5, false},
        {"150", "轻度污染", yellowGreen, 95, false}, {"200", "中度污染", yellowGreen, 120, false},
        {"201", "重度污染", yellow, 120.5, false}, {"300", "重度污染", yellow, 170, false},
        {"301", "严重污染", orange, 170.5, false}, {"401", "严重污染", red, 220.5, false},
        {"500", "严重污染", red, 270, false},      {"520", "严重污染", red, 280, true},
    };
    // One block serves all the cases, so each load has to replace everything the load before it
    // left behind.
    auto block = WeatherAQIView::initWithFrame({10, 0, 300, 360});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.aqi);
        WeatherAirModel air;
        air.aqi = c.aqi;
        air.pm25 = "52μg";
        block->loadViewValue(&air);
        EXPECT_EQ(block->polluteNum()->text(), c.aqi);
        EXPECT_EQ(block->polluteState()->text(), c.level);
        EXPECT_EQ(block->polluteState()->textColor(), c.colour);
        EXPECT_EQ(block->polluteNum()->textColor(), c.colour);
        EXPECT_EQ(block->polluteMark()->frame(), ui::Rect(c.pointerX, 100, 8, 7));
        // The marker is asked for in both directions: a load that only ever showed it would pass
        // here but fail for the model without an index below.
        EXPECT_EQ(block->superMark()->isHidden(), !c.marker);
        EXPECT_EQ(block->emptyLabel()->text(), "");
        EXPECT_EQ(block->PM25Value()->text(), "52μg");  // as received, no unit added
    }

    // This load follows the 520 case, so the number, the level and the marker have to be cleared,
    // not just left unset. The pointer goes back to x 20, the place of index 0.
    WeatherAirModel none;  // no index at all
    none.pm10 = "80";
    block->loadViewValue(&none);
    EXPECT_EQ(block->polluteNum()->text(), "");
    EXPECT_EQ(block->polluteState()->text(), "");
    EXPECT_EQ(block->emptyLabel()->text(), "暂无空指！");
    EXPECT_EQ(block->polluteMark()->frame(), ui::Rect(20, 100, 8, 7));
    EXPECT_TRUE(block->superMark()->isHidden());
    // The particle values do not depend on the index: PM10 appears although the index is missing,
    // and PM25 loses the text of the last case.
    EXPECT_EQ(block->PM10Value()->text(), "80");
    EXPECT_EQ(block->PM25Value()->text(), "");
}

TEST_F(WeatherPagesTest, TrendPointsStartAtTheirBaselinesAndRiseAPointPerDegree) {
    struct Case {
        std::vector<std::string> values;
        bool low;
        std::vector<ui::Point> points;
    };
    // The first value lies on the baseline, y 100 for lows and y 70 for highs, and each later one
    // is placed by its difference from the first. For the lows 5, 8, 3 that gives 100, 100 - 3 =
    // 97 and 100 + 2 = 102. Days are 52 points apart from x 20. In the third row the text counts
    // as 0, two degrees above -2, hence 98.
    const std::vector<Case> cases = {
        {{"5", "8", "3"}, true, {{20, 100}, {72, 97}, {124, 102}}},
        {{"15", "15", "20"}, false, {{20, 70}, {72, 70}, {124, 65}}},
        {{"-2", "多云", "4"}, true, {{20, 100}, {72, 98}, {124, 94}}},  // not a number: 0
        {{}, true, {}},
    };
    // The x values below hold for this width only, so a different screen stops the test here
    // instead of failing point by point.
    ASSERT_EQ(kit::screenWidth(), 320.0);
    // The chart is built without days, because getPointMake() works on the values passed to it.
    auto chart = DrawWeatherLineView::initWithFrame({10, 504, 300, 180}, {});
    for (const auto& c : cases) {
        EXPECT_EQ(chart->getPointMake(c.values, c.low), c.points);
    }
    // Seven days share the six days' width: the seventh stays 20 points
    // inside the 300-point card, as the first does.
    const auto week = chart->getPointMake({"1", "1", "1", "1", "1", "1", "1"}, true);
    ASSERT_EQ(week.size(), 7u);
    EXPECT_EQ(week[0].x, 20);
    // Six steps of 260 / 6 need not add up to exactly 260 in floating point, so this comparison
    // allows a rounding error.
    EXPECT_DOUBLE_EQ(week[6].x, 280);
    EXPECT_DOUBLE_EQ(week[1].x - week[0].x, 260.0 / 6);
}

// Drawing strokes the lows, then the highs, each in its colour through its
// points, in the context the renderer pushes; a single day draws no line,
// and redrawing adds no second set of labels.
TEST_F(WeatherPagesTest, TheTrendStrokesTheLowsThenTheHighsInTheirColours) {
    // Two equal days give level lines, so the row of pixels each line covers is known along its
    // whole length.
    auto page = pageOf(R"({"future": [{"low": "5", "high": "15"}, {"low": "5", "high": "15"}]})");
    auto chart = DrawWeatherLineView::initWithFrame({10, 504, 300, 180}, page->futureArray);
    // Counted before any drawing: drawRect() may stroke lines but must leave the number of labels
    // and pictures as it was.
    const std::size_t placed = chart->subviews().size();
    auto canvas = ui::Canvas::createBitmap(300, 180);
    {
        ui::ScopedContext context(*canvas);
        chart->drawRect(*canvas, chart->bounds());
        chart->drawRect(*canvas, chart->bounds());
    }
    EXPECT_EQ(chart->subviews().size(), placed);
    // The flag and the points describe the pass made last. Finding the highs' points at y 70 here
    // shows that the lows were stroked first.
    EXPECT_FALSE(chart->lowBool());
    EXPECT_EQ(chart->lines(), (std::vector<ui::Point>{{20, 70}, {72, 70}}));
    // The 1-point lines at y 100 (lows) and y 70 (highs) cover half of the
    // pixel rows above them.
    const auto near = [](ui::Rgba p, int r, int g, int b) {
        return p.a > 0 && std::abs(p.r - r) <= 3 && std::abs(p.g - g) <= 3 && std::abs(p.b - b) <= 3;
    };
    // x 46 is halfway between the two days at 20 and 72. A line centred on y 100 spans 99.5 to
    // 100.5, so pixel row 99 is half covered; row 69 is the same for y 70.
    EXPECT_TRUE(near(canvas->pixelAt(46, 99), 249, 242, 203));
    EXPECT_TRUE(near(canvas->pixelAt(46, 69), 253, 243, 75));
    EXPECT_EQ(canvas->pixelAt(100, 99).a, 0);  // past the last day

    auto oneDay = DrawWeatherLineView::initWithFrame({10, 504, 300, 180}, {page->futureArray.front()});
    auto blank = ui::Canvas::createBitmap(300, 180);
    {
        ui::ScopedContext context(*blank);
        oneDay->drawRect(*blank, oneDay->bounds());
    }
    // Both rows are scanned across the full card, so a stray stroke anywhere along them is found,
    // not just one near the day.
    for (int x = 0; x < 300; ++x) {
        ASSERT_EQ(blank->pixelAt(x, 99).a, 0) << x;
        ASSERT_EQ(blank->pixelAt(x, 69).a, 0) << x;
    }
    // The single day's point is still worked out; only the stroke is left out.
    EXPECT_EQ(oneDay->lines(), (std::vector<ui::Point>{{20, 70}}));
}

// What the chart puts at each day: the lows' dot, weekday, date, value and
// degree sign, the highs' icon, dot, value and degree sign, each centred on
// its place relative to the day's point; the first dots are the hollow ones,
// 2.5 points left of their point.
TEST_F(WeatherPagesTest, TheTrendPlacesEachDaysLabelsAndPicturesAroundItsPoints) {
    auto page = pageOf(R"({"future": [
        {"day": "周一", "date": "12/14", "low": "5", "high": "15", "code": "4"},
        {"day": "周二", "date": "12/15", "low": "8", "high": "20", "code": "7"}]})");
    auto chart = DrawWeatherLineView::initWithFrame({10, 504, 300, 180}, page->futureArray);

    // Each label or picture is reduced to its text or image name and its frame; other kinds of
    // view are passed over. A picture without an image is listed under an empty name, so it still
    // counts in the total.
    std::vector<std::pair<std::string, ui::Rect>> placed;
    for (const auto& view : chart->subviews()) {
        if (auto label = std::dynamic_pointer_cast<ui::Label>(view)) placed.emplace_back(label->text(), view->frame());
        if (auto picture = std::dynamic_pointer_cast<ui::ImageView>(view)) {
            placed.emplace_back(picture->image() ? picture->image()->name() : std::string(), view->frame());
        }
    }
    // Day 0 at x 20 (lows y 100, highs y 70); day 1 at x 72 (lows y 97, highs y 65).
    const std::pair<std::string, ui::Rect> expected[] = {
        {"趋势", {10, 0, 60, 30}},
        {"weather_hollowLowDot_Image.png", {15, 97.5, 5, 5}},
        {"周一", {0, 130, 40, 20}},
        {"12/14", {0, 150, 40, 20}},
        {"5", {10, 100, 20, 20}},
        {"℃", {22, 103, 20, 10}},
        {"weather_solidLowDot_Image.png", {69.5, 94.5, 5, 5}},
        {"周二", {52, 130, 40, 20}},
        {"12/15", {52, 150, 40, 20}},
        {"8", {62, 97, 20, 20}},
        {"℃", {74, 100, 20, 10}},
        {"weather_state_SmallImage4.png", {10, 40, 20, 20}},
        {"weather_hollowUpDot_Image.png", {15, 67.5, 5, 5}},
        {"15", {10, 70, 20, 20}},
        {"℃", {22, 73, 20, 10}},
        {"weather_state_SmallImage7.png", {62, 35, 20, 20}},
        {"weather_solidUpDot_Image.png", {69.5, 62.5, 5, 5}},
        {"20", {62, 65, 20, 20}},
        {"℃", {74, 68, 20, 10}},
    };
    // Order does not matter, only presence. Values and signs follow the points while weekday and
    // date keep their rows: day 1's low of 8 sits at y 97 with its sign 3 points lower at 100, but
    // its weekday stays at y 130 like day 0's. Icons are 30 points above the highs' point, so 65
    // gives 35.
    for (const auto& item : expected) {
        EXPECT_NE(std::find(placed.begin(), placed.end(), item), placed.end())
            << item.first << " at " << item.second.origin.x << "," << item.second.origin.y;
    }
    // Nothing else: the block's background and rule, the heading, nine per day.
    EXPECT_EQ(placed.size(), 3u + 2 * 9);
}

TEST_F(WeatherPagesTest, ScrollingAPageDownBeyondAHundredPointsHidesTheDots) {
    auto page =
        WeatherContentView::initWithFrame({0, 0, 320, 504}, pageOf(R"({"cityid": "1", "now": {"temperature": "21"}})"));
    auto recorder = std::make_shared<DotsRecorder>();
    page->setDelegate(recorder);
    EXPECT_EQ(page->delegate(), recorder);
    // The offsets cross the limit back and forth. 101 hides the dots, while exactly 100 shows them
    // again, so the limit itself still counts as near the top.
    for (double y : {101.0, 100.0, 300.0, 50.0}) page->detailScrollView()->setContentOffset({0, y});
    EXPECT_EQ(recorder->calls, (std::vector<bool>{true, false, true, false}));
    // The scrollable height is the page's own 504 points plus 560 more for what lies below the
    // first screenful.
    EXPECT_EQ(page->detailScrollView()->contentSize(), ui::Size(320, 504 + 560));
}

TEST_F(WeatherPagesTest, TheDegreeSignBesideTheTemperatureSitsLowerFromSystemSeven) {
    for (const auto& [version, top] : {std::pair{"6.1", 36.0}, std::pair{"7.0", 80.0}}) {
        SCOPED_TRACE(version);
        // The profile has to be in force before the page is built, and it ends with each pass, so
        // the second version does not stack on the first.
        ui::ScopedDeviceProfile profile(ui::DeviceProfile::iPhone4Inch().withSystemVersion(version));
        auto page = WeatherContentView::initWithFrame({0, 0, 320, 504}, pageOf(R"({"now": {"temperature": "21"}})"));
        std::shared_ptr<ui::View> degree;
        // The sign is looked up by its view name among the scroll view's direct children; a
        // missing one stops the test before its frame is read.
        for (const auto& view : page->detailScrollView()->subviews()) {
            if (view->name() == "degreeSign") degree = view;
        }
        ASSERT_TRUE(degree);
        EXPECT_EQ(degree->frame(), ui::Rect(260, top, 30, 30));
    }
}

// The panel is filled only when both halves are there. Current conditions alone still give the big
// temperature, and days alone still give the chart its values, but in both cases the panel keeps
// its starting state, even though the entry holds a code, a weekday or a condition text.
TEST_F(WeatherPagesTest, APageWithoutDaysOrConditionsShowsWhatItHasAndKeepsThePanelEmpty) {
    auto noDays = WeatherContentView::initWithFrame(
        {0, 0, 320, 504}, pageOf(R"({"now": {"temperature": "21", "code": "4", "day": "周一"}, "future": null})"));
    EXPECT_EQ(noDays->temperatureLabel()->text(), "21");
    const auto& panel = *noDays->baseInforView();
    EXPECT_EQ(panel.weatherImage()->image(), ui::Image::imageNamed(WeatherBaseInforView::kInitialIcon));
    EXPECT_EQ(panel.weekLabel()->text(), "");
    EXPECT_EQ(panel.bottomTempLabel()->text(), "");
    EXPECT_TRUE(noDays->lineView()->lowArray().empty());

    auto noConditions = WeatherContentView::initWithFrame(
        {0, 0, 320, 504}, pageOf(R"({"future": [{"low": "5", "high": "9", "weatherstate": "晴"}]})"));
    EXPECT_EQ(noConditions->temperatureLabel()->text(), "");
    EXPECT_EQ(noConditions->baseInforView()->stateLabel()->text(), "");
    EXPECT_EQ(noConditions->lineView()->upArray(), (std::vector<std::string>{"9"}));
}

// The panel takes today's low, high and condition text from day 0 and the
// rest from the current conditions, whose own condition text it does not
// show; an unset observation time leaves the caption alone.
TEST_F(WeatherPagesTest, TheConditionsPanelTakesTheDaysTemperaturesAndStateAndTheCurrentRest) {
    // The current conditions and day 0 disagree on weekday and condition text, so each label
    // reveals which of the two it was read from. The second day's 1 and 2 must not appear anywhere
    // in the panel.
    auto page = WeatherContentView::initWithFrame({0, 0, 320, 504}, pageOf(R"({
        "now": {"temperature": "21", "code": "4", "day": "周一", "last_update": "08:00", "wind": "北风3级",
                "humidity": "45%", "weatherstate": "阴"},
        "future": [{"low": "15", "high": "24", "weatherstate": "多云", "day": "周日"}, {"low": "1", "high": "2"}]})"));
    const auto& panel = *page->baseInforView();
    EXPECT_EQ(panel.weatherImage()->image(), ui::Image::imageNamed("weather_state_Image4.png"));
    EXPECT_EQ(panel.bottomTempLabel()->text(), "15");
    EXPECT_EQ(panel.topTempLabel()->text(), "24");
    EXPECT_EQ(panel.weekLabel()->text(), "周一");
    EXPECT_EQ(panel.stateLabel()->text(), "多云");
    EXPECT_EQ(panel.updateLabel()->text(), "更新于 08:00");
    EXPECT_EQ(panel.windLabel()->text(), "北风3级");
    EXPECT_EQ(panel.humidityLabel()->text(), "45%");
    // The panel starts 150 points above the page's bottom and is 110 high, which leaves 40 points
    // free below it.
    EXPECT_EQ(panel.frame(), ui::Rect(0, 504 - 150, 320, 110));

    auto noTime = WeatherContentView::initWithFrame(
        {0, 0, 320, 504}, pageOf(R"({"now": {"temperature": "3", "last_update": null}, "future": [{"low": "1"}]})"));
    EXPECT_EQ(noTime->baseInforView()->updateLabel()->text(), "更新于 ");
}

TEST_F(WeatherPagesTest, OnlyAnAllDigitConditionCodeNamesAnIcon) {
    struct Case {
        const char* code;
        bool named;
    };
    // The code becomes part of an image name, as 4 does in weather_state_Image4.png, so the whole
    // text must be digits. "4.png" fails although it starts with one, "-1" fails on its sign, and
    // an empty code names nothing.
    for (const Case& c : {Case{"4", true}, Case{"21", true}, Case{"", false}, Case{"../x", false},
                          Case{"4.png", false}, Case{"-1", false}}) {
        SCOPED_TRACE(c.code);
        // The entry needs a day as well, because the day returned by today() is dereferenced
        // below.
        auto page = pageOf(base::format(R"({"now": {"code": "%@"}, "future": [{"low": "1", "high": "2"}]})",
                                        std::string(c.code)));
        // Each code gets a new panel, so a picture from the case before cannot be mistaken for
        // this one's.
        auto panel = WeatherBaseInforView::initWithFrame({0, 0, 320, 110});
        panel->loadViewValue(*page->nowWeather, *page->today());
        EXPECT_EQ(panel->weatherImage()->image() != nullptr, c.named);
    }
}

}  // namespace
