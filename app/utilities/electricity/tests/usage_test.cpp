/*
 * Runs the electricity usage screens in a simulated app and checks the period they send, the rows,
 * details and chart they show, and how they are left again. A typical test sets the clock, shows a
 * screen in the fixture's navigation stack, moves the picker's slider, searches, waits for the
 * answer, then reads the table or taps a row and looks at the new top screen. Answers come from
 * the fixture's server unless a test routes its own before searching. The clock has to be set
 * before the screen is made, because the slider's positions count back from the current date. The
 * golden tests at the end compare rendered screens instead of values.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/kit/nav/ScreenTable.h"
#include "app/network/ServerSettings.h"
#include "app/util/VekTaAddition.h"
#include "app/utilities/electricity/ElectricityScreens.h"
#include "app/utilities/electricity/picker/RangeSlider.h"
#include "app/utilities/electricity/screens/GridInfoDetailViewController.h"
#include "app/utilities/electricity/tests/electricity_fixture.h"
#include "app/utilities/electricity/usage/ElectrictyBillsViewController.h"
#include "app/utilities/electricity/usage/GphTestAppBarChartController.h"
#include "app/utilities/electricity/usage/GridTariffViewController.h"
#include "app/utilities/electricity/usage/UsagePeriods.h"
#include "app/utilities/electricity/usage/UsageReports.h"
#include "platform/render/Snapshot.h"
#include "platform/sdk/chart/ChartDriver.h"
#include "platform/ui/drivers/TableDriver.h"
#include "platform/ui/drivers/TouchDriver.h"
#include "platform/ui/drivers/ViewQuery.h"
#include "platform/ui/textinput/Keyboard.h"
#include "platform/ui/textinput/TextField.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/Label.h"
#include "platform/web/testing/WebViewDriver.h"

namespace {

using electricity_test::ElectricityTest;
using sdk::chart::ChartDriver;
using sdk::chart::PlotRange;

// Each text goes through both parsers, so a valid month also has to give nothing as a quarter, and
// the other way round. Quarter q starts in month 3(q-1)+1: "14年2季" gives month 4, so 2014-04-01,
// and "13年4季" gives month 10. Numbers outside 1 to 4 or 1 to 12 give nothing instead of rolling
// over into the next year.
TEST(UsagePeriodsTest, PickerTextsBecomeTheFirstDayOfTheirPeriodOrNothing) {
    struct Case {
        std::string text;
        std::optional<std::string> quarter;
        std::optional<std::string> month;
    };
    const std::vector<Case> cases = {
        {"14年2季", "2014-04-01", std::nullopt}, {"13年4季", "2013-10-01", std::nullopt},
        {"14年1季", "2014-01-01", std::nullopt}, {"14年5季", std::nullopt, std::nullopt},
        {"14年0季", std::nullopt, std::nullopt}, {"14年3月", std::nullopt, "2014-03-01"},
        {"13年11月", std::nullopt, "2013-11-01"}, {"14年13月", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},        {"4月12日", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(usage_period::quarterStartDate(c.text), c.quarter) << c.text;
        EXPECT_EQ(usage_period::monthStartDate(c.text), c.month) << c.text;
    }
}

// The helpers build on one another: showTwelveMonths relies on searchPeriod, and openChart on
// tapForTop. GoogleTest makes a new fixture object for each test, but analytics and server
// settings are reached through static calls and outlive it, so they are reset by hand.
class UsageScreensTest : public ElectricityTest {
protected:
    void SetUp() override {
        ElectricityTest::SetUp();
        // Cleared so that a test can compare the complete list of open pages; pages left by an
        // earlier test would otherwise appear in it.
        sdk::AppAnalytics::resetForTesting();
        ServerSettings::resetToDefaults();
    }
    void TearDown() override {
        // One test below changes the account used for queries. Resetting here as well keeps that
        // value from reaching tests that run later in the same process, including ones from other
        // fixtures.
        ServerSettings::resetToDefaults();
        ElectricityTest::TearDown();
    }

    void today(int year, int month, int day) { loop.setNow(*VekTaAddition::dateWithYear(year, month, day, 10)); }

    // Opens the picker's slider and chooses the values from `first` to
    // `last`, then searches and waits for the answer.
    void searchPeriod(ElectrictyBaseViewController& screen, int first, int last) {
        // The tap on the ticker area toggles the slider, so it is made only while there is no
        // slider; a tap on an open one would put it away. The second of simulated time lets the
        // slider arrive before it is used. A failed ASSERT leaves this helper only, and the
        // calling test carries on.
        if (!screen.timeView()->slider()) {
            ASSERT_TRUE(ui::TouchDriver::tap(*screen.timeView()->tickerArea()));
            loop.advance(1.0);
        }
        screen.timeView()->slider()->setSelectedMinimumValue(static_cast<float>(first));
        screen.timeView()->slider()->setSelectedMaximumValue(static_cast<float>(last));
        screen.searchBtnSelect();
        // Without this wait the caller would read the table before the answer had been put into
        // it.
        waitForQuery(screen);
    }

    // Takes section before row, while IndexPath::forRow takes row before section: rowText(screen,
    // 0, 1) reads forRow(1, 0). A missing cell gives a readable text, so the comparison fails with
    // a message instead of following a null pointer.
    static std::string rowText(ElectrictyBaseViewController& screen, long section, long row) {
        auto cell = screen.tableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(row, section));
        return cell ? cell->textLabel()->text() : std::string("(no row)");
    }

    // Taps the row and returns the screen now on top, or null when that screen is not a Screen, so
    // callers must check the result before using it. The arguments are section, then row, as in
    // rowText.
    template <class Screen>
    std::shared_ptr<Screen> tapForTop(ElectrictyBaseViewController& screen, long section, long row) {
        // A row below the screen is scrolled into view first, as a user would.
        screen.tableView()->scrollToRowAtIndexPath(ui::IndexPath::forRow(row, section), ui::TableScrollPosition::Middle,
                                                   ui::Animated::No);
        // EXPECT is used because ASSERT returns without a value and so does not compile in a
        // function that returns one. The second that follows lets the push animation finish before
        // the top of the stack is read.
        EXPECT_TRUE(ui::TableDriver::tapRow(screen.tableView(), ui::IndexPath::forRow(row, section)));
        loop.advance(1.0);
        return std::dynamic_pointer_cast<Screen>(navigation->topViewController());
    }

    // The monthly report with the twelve months of 2014 on it.
    std::shared_ptr<YueBaobiaoViewController> showTwelveMonths() {
        today(2014, 12, 15);  // slider 2 is 14年1月, 13 is 14年12月
        auto screen = YueBaobiaoViewController::create();
        showInNavigation(screen);
        // The slider's right end, 13, is the current month and each step left is one month
        // earlier, so 2 lies 11 months before December 2014.
        searchPeriod(*screen, 2, 13);
        return screen;
    }

    std::shared_ptr<GphTestAppBarChartController> openChart(YueBaobiaoViewController& report) {
        // Row 0 of section 1 is the chart row. It exists only once a search has brought months, so
        // the report must have been searched first.
        auto chart = tapForTop<GphTestAppBarChartController>(report, 1, 0);
        EXPECT_TRUE(chart);
        return chart;
    }

    std::shared_ptr<ElectrictyBillsViewController> showBills() {
        auto screen = ElectrictyBillsViewController::create();
        showInNavigation(screen);
        return screen;
    }
};

TEST_F(UsageScreensTest, TheQuarterlyReportSendsTheFirstDaysOfTheChosenQuartersAndListsEachQuartersCharge) {
    today(2014, 4, 15);  // slider 3 is 13年4季, 4 is 14年1季
    auto screen = JiBaobiaoViewController::create();
    showInNavigation(screen);
    EXPECT_EQ(screen->timeView()->timeType(), period::kQuarters);
    EXPECT_TRUE(requestsFor("/Json").empty());  // no query before a search

    searchPeriod(*screen, 3, 4);
    const auto queries = queriesFor("/Json");
    ASSERT_EQ(queries.size(), 1u);
    EXPECT_EQ(*queries[0].findString("start_time"), "2013-10-01");
    // The end of the period is also sent as a first day: choosing 14年1季 as the last quarter sends
    // 2014-01-01, not the quarter's last day.
    EXPECT_EQ(*queries[0].findString("end_time"), "2014-01-01");
    EXPECT_EQ(*queries[0].findString("method"), "GetElectrictyBills");
    // The account and the type belong to the bills query alone; the reports leave both out,
    // although they call the same address.
    EXPECT_FALSE(queries[0].findString("user_id"));
    EXPECT_FALSE(queries[0].findString("type"));

    auto table = screen->tableView();
    ASSERT_EQ(table->numberOfSections(), 1);
    EXPECT_EQ(screen->titleForHeaderInSection(*table, 0), "总电费（元）");
    ASSERT_EQ(table->numberOfRowsInSection(0), 2);
    EXPECT_EQ(rowText(*screen, 0, 0), "10月01日：　400.40");
    EXPECT_EQ(rowText(*screen, 0, 1), "01月01日：　477.20");
    EXPECT_EQ(table->cellForRowAtIndexPath(ui::IndexPath::forRow(0, 0))->accessoryType(),
              ui::CellAccessoryType::DetailDisclosureButton);
    // The subclass and its base class each open a page under their own name, and the order is part
    // of the check.
    EXPECT_EQ(sdk::AppAnalytics::openPages(),
              (std::vector<std::string>{"JiBaobiaoViewController", "ElectrictyBaseViewController"}));

    auto detail = tapForTop<GridInfoDetailViewController>(*screen, 0, 1);
    ASSERT_TRUE(detail);
    EXPECT_EQ(table->indexPathForSelectedRow(), ui::IndexPath::forRow(1, 0));  // the tap keeps it
    EXPECT_EQ(detail->channelTitle(), "季报表");
    EXPECT_EQ(detail->headerTitle(), "电量单位（千瓦时）");
    EXPECT_EQ(detail->detailKeys(), (std::vector<std::string>{"peak_value", "valley_value", "sum_value"}));
    // The row number is the index into gridDateArray, so the second row must hand over entry 1
    // unchanged.
    EXPECT_EQ(detail->detailKeyValue(), screen->gridDateArray()[1]);
}

TEST_F(UsageScreensTest, TheMonthlyReportSendsTheFirstDaysOfTheChosenMonthsAndAlwaysHasTwoSections) {
    today(2014, 2, 15);  // slider 10 is 13年11月, 13 is 14年2月
    auto screen = YueBaobiaoViewController::create();
    showInNavigation(screen);
    auto table = screen->tableView();
    ASSERT_EQ(table->numberOfSections(), 2);
    EXPECT_EQ(table->numberOfRowsInSection(0), 0);
    EXPECT_EQ(table->numberOfRowsInSection(1), 0);  // no chart row without months
    // The title is absent here, not merely empty; it appears together with the rows after a
    // search.
    EXPECT_FALSE(screen->titleForHeaderInSection(*table, 0));

    searchPeriod(*screen, 10, 13);
    const auto queries = queriesFor("/Json");
    ASSERT_EQ(queries.size(), 1u);
    EXPECT_EQ(*queries[0].findString("start_time"), "2013-11-01");
    EXPECT_EQ(*queries[0].findString("end_time"), "2014-02-01");
    EXPECT_FALSE(queries[0].findString("user_id"));

    ASSERT_EQ(table->numberOfRowsInSection(0), 2);
    EXPECT_EQ(screen->titleForHeaderInSection(*table, 0), "总电费（元）");
    EXPECT_FALSE(screen->titleForHeaderInSection(*table, 1));
    // The rows follow the answer, not the chosen period: the search asks for November 2013 to
    // February 2014, yet the fixture's answer starts with 2015年03月.
    EXPECT_EQ(rowText(*screen, 0, 0), "2015年03月：　158.17");
    ASSERT_EQ(table->numberOfRowsInSection(1), 1);
    EXPECT_EQ(rowText(*screen, 1, 0), "用电趋势图");

    auto detail = tapForTop<GridInfoDetailViewController>(*screen, 0, 0);
    ASSERT_TRUE(detail);
    EXPECT_EQ(table->indexPathForSelectedRow(), ui::IndexPath::forRow(0, 0));  // the tap keeps it
    EXPECT_EQ(detail->channelTitle(), "月报表");
    EXPECT_EQ(detail->headerTitle(), "电量单位（千瓦时）");
}

TEST_F(UsageScreensTest, APickerTextThatIsNoPeriodRefusesTheSearch) {
    auto monthly = YueBaobiaoViewController::create();
    showInNavigation(monthly);
    monthly->timeView()->setTimeType(7);  // no texts at all
    monthly->searchBtnSelect();
    monthly->timeView()->setTimeType(period::kDays);  // "M月d日": not a month
    monthly->searchBtnSelect();
    // The loop runs until it is idle before the absence of requests is checked; a query still
    // waiting to go out would otherwise be missed.
    ASSERT_TRUE(loop.settle());
    EXPECT_TRUE(requestsFor("/Json").empty());
    EXPECT_FALSE(monthly->indicatorView()->isAnimating());
}

TEST_F(UsageScreensTest, TheExplanatoryPageIsMadeOnceUnderTheRowsAndStaysAfterAFailedSearch) {
    today(2014, 2, 15);
    // This refusal answers only a period starting in March 2013. With today in February 2014,
    // slider 2 is 11 months back, which is that month, while the first search at slider 10 starts
    // in November 2013 and still gets the fixture's normal answer.
    server.route("host.grid", "GET", "/Json?start_time=2013-03-01",
                 backend::Reply::json(R"({"errorMessage":"暂无数据","list":[]})"));
    auto screen = YueBaobiaoViewController::create();
    showInNavigation(screen);
    EXPECT_FALSE(screen->footerPage());

    searchPeriod(*screen, 10, 13);
    auto page = screen->footerPage();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->frame().size, (ui::Size{320, 220}));
    EXPECT_FALSE(page->isUserInteractionEnabled());
    EXPECT_FALSE(page->isOpaque());
    // Loading has to finish first, since the page's text is read through JavaScript below.
    ASSERT_TRUE(loop.runUntil([&] { return !page->isLoading(); }));
    web::WebViewDriver driver(page);
    EXPECT_EQ(driver.history().size(), 1u);
    EXPECT_NE(page->stringByEvaluatingJavaScriptFromString("document.body.innerText").find("月报表说明"),
              std::string::npos);

    searchPeriod(*screen, 2, 13);  // 13年3月: refused
    EXPECT_TRUE(screen->tableView()->isHidden());
    EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), 0);
    // The same page object with still one history entry shows that the failed search neither
    // rebuilt the page nor loaded it again.
    EXPECT_EQ(screen->footerPage(), page);
    EXPECT_EQ(driver.history().size(), 1u);
    // The report has no error label: the refusal is a toast.
    EXPECT_FALSE(screen->errorMessageLabel());
    EXPECT_EQ(sdk::Toast::lastText(), "暂无数据");
}

TEST_F(UsageScreensTest, TwelveMonthsGiveTwelveLabelsAndThreeBarsAMonth) {
    auto report = showTwelveMonths();
    const auto queries = queriesFor("/Json");
    ASSERT_EQ(queries.size(), 1u);
    EXPECT_EQ(*queries[0].findString("end_time"), "2014-12-01");
    auto chart = openChart(*report);
    ASSERT_TRUE(chart);

    EXPECT_EQ(chart->nameArray(), (std::vector<std::string>{"峰电量", "谷电量", "总电量"}));
    ASSERT_EQ(chart->xAxisList().size(), 12u);
    EXPECT_EQ(chart->xAxisList().front(), "14年01月");
    EXPECT_EQ(chart->xAxisList().back(), "14年12月");
    auto graph = chart->barChart();
    ASSERT_TRUE(graph);
    EXPECT_EQ(graph->themeName(), "Plain White");
    const auto& labels = graph->xAxis().axisLabels();
    ASSERT_EQ(labels.size(), 12u);
    EXPECT_EQ(labels[3].text, "14年04月");
    // A label sits 0.4 to the right of its month's index, so April, index 3, is at 3.4.
    EXPECT_DOUBLE_EQ(labels[3].tickLocation, 3.4);

    ASSERT_EQ(graph->plots().size(), 3u);
    // Offsets are bar centres within a month. With a width of 0.25 the three bars of month m touch
    // one another and fill m+0.125 to m+0.875, which leaves a gap of 0.25 before the next month.
    const std::vector<double> offsets = {0.25, 0.5, 0.75};
    for (std::size_t k = 0; k < 3; ++k) {
        auto plot = graph->plots()[k];
        EXPECT_EQ(plot->identifier(), chart->nameArray()[k]);
        EXPECT_DOUBLE_EQ(plot->barOffset, offsets[k]);
        EXPECT_DOUBLE_EQ(plot->barWidth, 0.25);
        EXPECT_EQ(plot->bars().size(), 12u);
    }
    // August: peak 230, off-peak 110, total 340 (above the window's top).
    EXPECT_EQ(graph->plots()[0]->bars()[7].tip, 230);
    EXPECT_EQ(graph->plots()[1]->bars()[7].tip, 110);
    EXPECT_EQ(graph->plots()[2]->bars()[7].tip, 340);
    EXPECT_EQ(graph->plots()[2]->bars()[7].location, 7);
    const auto pages = sdk::AppAnalytics::openPages();
    // The report's own pages are still open under the chart, so the name is looked for in the list
    // instead of comparing the whole list.
    EXPECT_NE(std::find(pages.begin(), pages.end(), "GphTestAppBarChartController"), pages.end());
}

TEST_F(UsageScreensTest, TheThreeMonthWindowPansFromMonthZeroToMonthNineWithTheYAxisAtItsLeftEdge) {
    auto report = showTwelveMonths();
    auto chart = openChart(*report);
    ASSERT_TRUE(chart);
    auto space = chart->barChart()->defaultPlotSpace();
    // PlotRange is a start and a length, so {0, 3} shows months 0 to 2.
    EXPECT_EQ(space->xRange(), (PlotRange{0, 3}));
    EXPECT_EQ(space->yRange(), (PlotRange{0, 300}));

    // 240 points of plot area show three months: 80 points a month.
    ChartDriver::pan(*chart->hostingView(), {-160, 0});
    EXPECT_EQ(space->xRange(), (PlotRange{2, 3}));
    EXPECT_DOUBLE_EQ(chart->barChart()->yAxis().orthogonalCoordinate, 2);
    // 2000 points would be 25 months, but the window stops at 12 - 3 = 9, where the last month
    // touches the right edge. The y axis crosses at the window's start, so its coordinate has to
    // follow every pan or the axis would scroll out of view.
    ChartDriver::pan(*chart->hostingView(), {-2000, 0});
    EXPECT_EQ(space->xRange(), (PlotRange{9, 3}));
    EXPECT_DOUBLE_EQ(chart->barChart()->yAxis().orthogonalCoordinate, 9);
    ChartDriver::pan(*chart->hostingView(), {-80, 0});
    EXPECT_EQ(space->xRange(), (PlotRange{9, 3}));

    ChartDriver::pan(*chart->hostingView(), {0, 200});  // up and down: nothing moves
    ChartDriver::pan(*chart->hostingView(), {0, -200});
    EXPECT_EQ(space->yRange(), (PlotRange{0, 300}));
    EXPECT_DOUBLE_EQ(chart->barChart()->xAxis().orthogonalCoordinate, 0);

    ChartDriver::pan(*chart->hostingView(), {2000, 0});
    EXPECT_EQ(space->xRange(), (PlotRange{0, 3}));
    EXPECT_DOUBLE_EQ(chart->barChart()->yAxis().orthogonalCoordinate, 0);
}

TEST_F(UsageScreensTest, FewerThanThreeMonthsLeaveSpaceOnTheRightAndDoNotPan) {
    auto chart = GphTestAppBarChartController::create();
    // The chart is filled by hand here, without a report. There is one value list per name and one
    // value per x label, and they are set before the chart is shown because the graph is built
    // when it appears.
    chart->setNameArray({"峰电量", "谷电量", "总电量"});
    chart->setValueArray({{120, 130}, {60, 70}, {180, 200}});
    chart->setXAxisList({"15年03月", "15年04月"});
    showInNavigation(chart);
    auto graph = chart->barChart();
    ASSERT_TRUE(graph);

    ChartDriver::pan(*chart->hostingView(), {-200, 0});
    EXPECT_EQ(graph->defaultPlotSpace()->xRange(), (PlotRange{0, 3}));
    // The last bar ends at 1.875 months; the window runs to 3.
    EXPECT_LT(graph->pointForData(2, 0).x, graph->plotAreaRect().maxX() - 60);
    EXPECT_EQ(graph->plots()[0]->bars().size(), 2u);

    // The graph is built afresh on every appearance.
    chart->viewDidAppear(false);
    // A graph pointer taken before an appearance is no longer the chart's graph afterwards, so it
    // must be fetched again.
    EXPECT_NE(chart->barChart(), graph);
}

TEST_F(UsageScreensTest, BeforeASearchTheBillsShowTheCustomerAndAnEmptySectionAndTheQueryIsFixed) {
    auto screen = showBills();
    auto table = screen->tableView();
    ASSERT_EQ(table->numberOfSections(), 2);
    ASSERT_EQ(table->numberOfRowsInSection(0), 2);
    EXPECT_EQ(rowText(*screen, 0, 0), "户名：示例用户  总户号：3302000001");
    EXPECT_EQ(rowText(*screen, 0, 1), "地址：示例市示例区示例路1号");
    EXPECT_EQ(screen->titleForHeaderInSection(*table, 0), "客户资料");
    EXPECT_EQ(table->numberOfRowsInSection(1), 0);
    EXPECT_EQ(screen->titleForHeaderInSection(*table, 1), "");
    EXPECT_TRUE(requestsFor("/Json").empty());

    searchPeriod(*screen, 1, 13);  // the picker's choice is not read
    const auto queries = queriesFor("/Json");
    ASSERT_EQ(queries.size(), 1u);
    EXPECT_EQ(*queries[0].findString("start_time"), "2011-03-01");
    EXPECT_EQ(*queries[0].findString("end_time"), "2011-09-01");
    EXPECT_EQ(*queries[0].findString("type"), "3");
    // The account queried is a server setting and differs from the customer number in the first
    // row, which stays 3302000001 after the search.
    EXPECT_EQ(*queries[0].findString("user_id"), "3302000002");
    ASSERT_EQ(table->numberOfRowsInSection(1), 6);
    EXPECT_EQ(screen->titleForHeaderInSection(*table, 1), "总电费（元）");
    EXPECT_EQ(rowText(*screen, 1, 0), "2011年04月：　126.72");
    EXPECT_EQ(rowText(*screen, 0, 0), "户名：示例用户  总户号：3302000001");
}

TEST_F(UsageScreensTest, ABillRowOpensItsDetailOnlyOnTheEmbeddingScreen) {
    auto screen = showBills();
    // The search can be pressed without opening the picker, because this query does not depend on
    // it.
    screen->searchBtnSelect();
    waitForQuery(*screen);

    EXPECT_TRUE(ui::TableDriver::tapRow(screen->tableView(), ui::IndexPath::forRow(0, 1)));
    loop.advance(1.0);
    EXPECT_EQ(navigation->topViewController(), screen);  // no delegate: nothing opens
    EXPECT_EQ(screen->tableView()->indexPathForSelectedRow(), ui::IndexPath::forRow(0, 1));  // the tap keeps it
    ui::TableDriver::tapRow(screen->tableView(), ui::IndexPath::forRow(0, 0));
    loop.advance(1.0);
    EXPECT_EQ(navigation->topViewController(), screen);

    // The screen acts as its own embedder here. Setting the delegate is the only change between
    // the taps that open nothing and the one that opens a detail.
    screen->setDelegate(screen);  // embedded: the detail goes on the embedder's stack
    auto detail = tapForTop<GridInfoDetailViewController>(*screen, 1, 2);
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->channelTitle(), "电费电量");
    EXPECT_EQ(detail->headerTitle(), "电量单位（千瓦时）　电费单位（元）");
    EXPECT_EQ(detail->detailKeys(), (std::vector<std::string>{"peak_value", "peak_price", "valley_value",
                                                              "valley_price", "sum_value", "sum_price"}));
    // The index counts within section 1 only; the two customer rows in section 0 do not shift it.
    EXPECT_EQ(detail->detailKeyValue(), screen->gridDateArray()[2]);
}

TEST_F(UsageScreensTest, AFailedBillQueryHidesTheWholeTableCustomerRowsIncluded) {
    // The setting is changed before the search so that the query carries this account and matches
    // the refusal routed below.
    ASSERT_TRUE(ServerSettings::setValue(ServerSettings::kElectricitySampleQueryAccount, "3302009999"));
    server.route("host.grid", "GET", "/Json?user_id=3302009999",
                 backend::Reply::json(R"({"errorMessage":"户号不存在","list":[]})"));
    auto screen = showBills();
    screen->searchBtnSelect();
    waitForQuery(*screen);
    EXPECT_TRUE(screen->tableView()->isHidden());
    EXPECT_EQ(sdk::Toast::lastText(), "户号不存在");
}

TEST_F(UsageScreensTest, TheTariffShowsTheChosenMonthInTheButtonAndTheFieldAndKeepsIt) {
    auto screen = GridTariffViewController::create();
    showInNavigation(screen);
    ASSERT_TRUE(ui::TouchDriver::tap(*screen->monthButton()));
    loop.advance(1.0);
    EXPECT_EQ(screen->selectButton(), screen->monthButton());
    EXPECT_TRUE(screen->inputView()->isFirstResponder());
    // The field serves as the keyboard's owner: making it first responder brings up the date
    // picker in place of the keys, with the accessory view attached.
    EXPECT_EQ(ui::Keyboard::shared().inputView(), screen->datePicker());
    EXPECT_EQ(ui::Keyboard::shared().accessoryView(), screen->inputAccessoryView());
    EXPECT_EQ(screen->datePicker()->datePickerMode(), ui::DatePickerMode::Date);

    // Only year and month reach the texts; the 15th is dropped. Both texts change as soon as the
    // date is picked, before the picker is closed.
    screen->datePicker()->userSetDate(*VekTaAddition::dateWithYear(2015, 3, 15, 12));
    EXPECT_EQ(screen->monthButton()->titleForState(ui::ControlState::Normal), "2015年03月");
    EXPECT_EQ(screen->inputView()->text(), "2015年03月");

    screen->endDatePicker();
    loop.advance(1.0);
    EXPECT_FALSE(screen->inputView()->isFirstResponder());
    EXPECT_EQ(screen->monthButton()->titleForState(ui::ControlState::Normal), "2015年03月");
    EXPECT_EQ(screen->inputView()->text(), "2015年03月");
    EXPECT_TRUE(requestsFor("/Json").empty());
}

TEST_F(UsageScreensTest, EachScreensBackButtonPopsItFromAStackAndDismissesItWhenPresented) {
    using Maker = std::shared_ptr<ui::ViewController> (*)();
    // The lambdas name the base class as their return type, since a lambda returning a derived
    // pointer would not convert to Maker. They capture nothing for the same reason: only such
    // lambdas become plain function pointers.
    const std::vector<std::pair<std::string, Maker>> screens = {
        {"quarterly", []() -> std::shared_ptr<ui::ViewController> { return JiBaobiaoViewController::create(); }},
        {"monthly", []() -> std::shared_ptr<ui::ViewController> { return YueBaobiaoViewController::create(); }},
        {"chart", []() -> std::shared_ptr<ui::ViewController> { return GphTestAppBarChartController::create(); }},
        {"bills", []() -> std::shared_ptr<ui::ViewController> { return ElectrictyBillsViewController::create(); }},
        {"tariff", []() -> std::shared_ptr<ui::ViewController> { return GridTariffViewController::create(); }},
    };
    auto root = ui::ViewController::create();
    showInNavigation(root);
    for (const auto& [name, make] : screens) {
        SCOPED_TRACE(name);
        auto pushed = make();
        navigation->pushViewController(pushed, ui::Animated::No);
        ASSERT_TRUE(loop.settle());
        auto back = ui::query::find<ui::Button>(pushed->view(), "backBtn");
        ASSERT_TRUE(back);
        ASSERT_TRUE(ui::TouchDriver::tap(*back));
        loop.advance(1.0);
        EXPECT_EQ(navigation->topViewController(), root);

        // A second, fresh instance is used, so the way it was shown is the only thing that tells
        // the button whether to pop or to dismiss. Its button is looked up anew because it belongs
        // to another view.
        auto presented = make();
        root->presentViewController(presented, ui::Animated::No);
        ASSERT_TRUE(loop.settle());
        ASSERT_TRUE(presented->presentingViewController());
        back = ui::query::find<ui::Button>(presented->view(), "backBtn");
        ASSERT_TRUE(back);
        ASSERT_TRUE(ui::TouchDriver::tap(*back));
        loop.advance(1.0);
        EXPECT_FALSE(presented->presentingViewController());
        // Dismissing must leave the stack alone: popping as well would go wrong unnoticed without
        // this check.
        EXPECT_EQ(navigation->topViewController(), root);
    }
}

TEST_F(UsageScreensTest, TheFourScreensAreMadeByNameFromTheScreenTable) {
    // Registration comes first, as the table is then asked for screens by class name. The cast
    // gives null both for a missing entry and for one that makes another class.
    registerElectricityScreens();
    EXPECT_TRUE(std::dynamic_pointer_cast<JiBaobiaoViewController>(
        ScreenTable::makeScreen(JiBaobiaoViewController::kClassName, {})));
    EXPECT_TRUE(std::dynamic_pointer_cast<YueBaobiaoViewController>(
        ScreenTable::makeScreen(YueBaobiaoViewController::kClassName, {})));
    EXPECT_TRUE(std::dynamic_pointer_cast<ElectrictyBillsViewController>(
        ScreenTable::makeScreen(ElectrictyBillsViewController::kClassName, {})));
    EXPECT_TRUE(std::dynamic_pointer_cast<GridTariffViewController>(
        ScreenTable::makeScreen(GridTariffViewController::kClassName, {})));
}

TEST_F(UsageScreensTest, GoldenTheMonthlyReportWithItsExplanatoryPage) {
    today(2014, 2, 15);
    auto screen = YueBaobiaoViewController::create();
    showInNavigation(screen);
    searchPeriod(*screen, 10, 13);
    // The page is created only after the answer and loads on its own, so the picture has to wait
    // for both; its existence is tested first because the pointer is null until then.
    ASSERT_TRUE(loop.runUntil([&] { return screen->footerPage() && !screen->footerPage()->isLoading(); }));
    ASSERT_TRUE(ui::TouchDriver::tap(*screen->timeView()->tickerArea()));  // the slider back in
    loop.advance(1.0);
    EXPECT_TRUE(render::snapshotScreen("electricity_monthly_report", goldenOptions()));
}

TEST_F(UsageScreensTest, GoldenTheUsageChart) {
    auto report = showTwelveMonths();
    auto chart = openChart(*report);
    ASSERT_TRUE(chart);
    // 480 points at 80 a month move the window six months, to {6, 3}. August's total of 340 is
    // then in view and runs past the y window's top of 300.
    ChartDriver::pan(*chart->hostingView(), {-480, 0});  // July to September
    EXPECT_TRUE(render::snapshotScreen("electricity_usage_chart", goldenOptions()));
}

TEST_F(UsageScreensTest, GoldenTheBills) {
    auto screen = showBills();
    screen->searchBtnSelect();
    // The picture must show the bill rows, so it is taken only after the answer has filled section
    // 1.
    waitForQuery(*screen);
    EXPECT_TRUE(render::snapshotScreen("electricity_bills", goldenOptions()));
}

}  // namespace
