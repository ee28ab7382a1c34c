/*
 * Checks the flight detail screen, the texts it derives and the writing back of a flight record.
 * Most screen tests build a record from JSON, show it with openDetail, then read labels by name
 * with cardText and cabin cells with cabinRow. One test starts from the flight list instead: it
 * waits for the flights, taps a row and examines the screen that was pushed. The plain TEST cases
 * run without the fixture and call the text and record functions directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/kit/frame/FrameMetrics.h"
#include "app/network/NullSafe.h"
#include "app/tickets/TicketsScreens.h"
#include "app/tickets/flight/QVPlaneDetailTableViewCell.h"
#include "app/tickets/flight/QVPlaneDetailViewController.h"
#include "app/tickets/flight/QVPlaneSearchViewController.h"
#include "platform/base/Json.h"
#include "platform/render/Snapshot.h"
#include "platform/ui/drivers/TableDriver.h"
#include "platform/ui/drivers/ViewQuery.h"
#include "tickets_fixture.h"

using namespace tickets_test;

namespace {

class FlightDetailTest : public TicketsTest {
protected:
    // flightJson must be valid JSON, since the parse result is dereferenced directly. The record
    // and the day are set before the screen is shown, so it has both from the start.
    std::shared_ptr<QVPlaneDetailViewController> openDetail(const std::string& flightJson,
                                                            const std::string& day = "2026年12月20日") {
        auto screen = QVPlaneDetailViewController::create();
        screen->setModel(QVPlaneInfoModel::initWithDic(dictionaryOrEmpty(*base::json::parse(flightJson))));
        screen->setTimerStr(day);
        showInNavigation(screen);
        return screen;
    }

    // A missing label gives a marker such as "<no mealL>" instead of "". A check for an empty text
    // can't pass by accident then, and the failure names the label.
    static std::string cardText(const QVPlaneDetailViewController& screen, const std::string& name) {
        auto label = ui::query::find<ui::Label>(screen.mainV(), name);
        return label ? label->text() : "<no " + name + ">";
    }

    // Null when the table has no cell for the row or the cell is of another class, so callers
    // assert the result before they use it.
    static std::shared_ptr<QVPlaneDetailTableViewCell> cabinRow(const QVPlaneDetailViewController& screen, long row) {
        return std::dynamic_pointer_cast<QVPlaneDetailTableViewCell>(
            screen.planDetailT()->cellForRowAtIndexPath(ui::IndexPath::forRow(row, 0)));
    }
};

// An early flight with one economy cabin at the full fare and no terminals.
constexpr const char* kEarlyFlight = R"({"FlightNO":"MU5532","depTime":"0705","arrtime":"0820","meal":"",
    "planeStyle":"320","carrier":"东方航空","OrgAirportTerminal":"","DstAirportTerminal":[],"FlightTime":"1h15m",
    "stopNumber":"0","PunctualityRate":"92%","PriceFare":"1240",
    "Cabin":{"IBE_Cabin":[{"CabinName":"Y","FD_Info":{"Fare":"1240","PolicyCode":"Y","discountRate":"1000",
        "basicCabinType":"经济舱"}},
      {"CabinName":"M","FD_Info":{"Fare":"480","PolicyCode":"M","discountRate":"390","basicCabinType":"经济舱"}}]}})";

}  // namespace

TEST(FlightDetailTexts, MealDiscountAndStopOverReadAsTheCardShowsThem) {
    // Just "0" means no meal; an empty value counts as a meal.
    EXPECT_EQ(mealText("0"), "无食物");
    EXPECT_EQ(mealText(""), "有食物");
    EXPECT_EQ(mealText("1"), "有食物");
    // The rate is divided by 100 and shown with one decimal: 390 gives 3.9, and 85 gives 0.85,
    // which is rounded up to 0.9 and not cut to 0.8. Text that is no number counts as 0.
    const std::vector<std::pair<std::string, std::string>> discounts{
        {"1000", "10.0折"}, {"390", "3.9折"}, {"85", "0.9折"}, {"", "0.0折"}, {"abc", "0.0折"}};
    // The rate is streamed into the message so that a failure tells which pair broke.
    for (const auto& [rate, shown] : discounts) EXPECT_EQ(discountText(rate), shown) << rate;
    // No value and no stops both give an empty text, so the card shows a stopover only from one
    // stop on.
    EXPECT_EQ(stopOverText(""), "");
    EXPECT_EQ(stopOverText("0"), "");
    EXPECT_EQ(stopOverText("1"), "经停1");
}

TEST_F(FlightDetailTest, TheCardShowsTheFlightAndEachCabinItsCodeDiscountAndFare) {
    auto screen = openDetail(kEarlyFlight);
    EXPECT_EQ(screen->titleLabel()->text(), "机票详情");
    EXPECT_EQ(cardText(*screen, "dayL"), "2026年12月20日");
    EXPECT_EQ(cardText(*screen, "carrierL"), "东方航空");
    // The record holds "0705"; the colon is put in for display.
    EXPECT_EQ(cardText(*screen, "startTime"), "07:05");
    EXPECT_EQ(cardText(*screen, "endTime"), "08:20");
    EXPECT_EQ(cardText(*screen, "durationPill"), "1h15m");
    EXPECT_EQ(cardText(*screen, "stopOverL"), "");
    // Empty terminals, also one given as an empty list, keep the suffix.
    EXPECT_EQ(cardText(*screen, "startTerminal"), "航站楼");
    EXPECT_EQ(cardText(*screen, "endTerminal"), "航站楼");
    EXPECT_EQ(cardText(*screen, "mealL"), "有食物");
    EXPECT_EQ(cardText(*screen, "punctualityL"), "准点率92%");
    EXPECT_EQ(cardText(*screen, "planeStyleL"), "机型320");

    // ASSERT ends the test here if the count is off, before the rows are fetched.
    ASSERT_EQ(screen->planDetailT()->numberOfRowsInSection(0), 2);
    auto full = cabinRow(*screen, 0);
    ASSERT_TRUE(full);
    // The cabin's letter and its basicCabinType are joined without a space.
    EXPECT_EQ(full->planeC()->text(), "Y经济舱");
    EXPECT_EQ(full->discountL()->text(), "10.0折");
    EXPECT_EQ(full->priceL()->text(), "￥1240");
    auto cheap = cabinRow(*screen, 1);
    ASSERT_TRUE(cheap);
    // The second cabin's rate is 390, so this also shows that each row reads its own cabin and not
    // the first one.
    EXPECT_EQ(cheap->discountL()->text(), "3.9折");
    EXPECT_TRUE(render::snapshotScreen("flight_detail", goldenOptions()));
}

// The JSON leaves out most keys and gives "Cabin" as an empty list where a flight with cabins has
// an object. Fixed wording stays, as in "机型" with nothing after it, while a missing time gives no
// text at all, not even a colon.
TEST_F(FlightDetailTest, AFlightWithoutCabinsOrFieldsShowsEmptyTextsAndNoRows) {
    auto screen = openDetail(R"({"meal":"0","stopNumber":"2","Cabin":[]})", "");
    EXPECT_EQ(cardText(*screen, "mealL"), "无食物");
    EXPECT_EQ(cardText(*screen, "stopOverL"), "经停2");
    EXPECT_EQ(cardText(*screen, "planeStyleL"), "机型");
    EXPECT_EQ(cardText(*screen, "startTime"), "");
    EXPECT_EQ(screen->planDetailT()->numberOfRowsInSection(0), 0);
}

TEST_F(FlightDetailTest, TheCabinsLieTenPointsUnderTheCardInRowsOf45PointsThatATapOnlyDeselects) {
    auto screen = openDetail(kEarlyFlight);
    // Positions are measured from the bottom edge of the bar, so the test doesn't depend on the
    // height above it.
    const double barBottom = screen->ios7Hight() + kit::kBarHeight;
    const double width = screen->view()->bounds().size.width;
    EXPECT_EQ(screen->mainV()->frame(), ui::Rect(0, barBottom, width, 115));
    const auto table = screen->planDetailT();
    // The table starts at 125, the card's 115 plus the gap of 10, and takes up the rest of the
    // view's height.
    EXPECT_EQ(table->frame(), ui::Rect(0, barBottom + 125, width, screen->view()->bounds().size.height - barBottom - 125));
    ASSERT_EQ(table->numberOfRowsInSection(0), 2);
    // Row 1 starts at 45, directly below row 0, which leaves no room for a header or a gap between
    // the rows.
    EXPECT_EQ(table->rectForRowAtIndexPath(ui::IndexPath::forRow(1, 0)), ui::Rect(0, 45, width, 45));

    ASSERT_TRUE(ui::TableDriver::tapRow(table, ui::IndexPath::forRow(1, 0)));
    finishTransitions();
    // The tap must leave no row selected, and the detail must still be the top screen.
    EXPECT_FALSE(table->indexPathForSelectedRow());
    EXPECT_EQ(top(), screen);
}

TEST_F(FlightDetailTest, ATappedFlightOfTheListPushesItsOwnDetail) {
    registerTicketsScreens();
    auto list = QVPlaneSearchViewController::create();
    auto start = std::make_shared<QVJHCityModel>();
    start->city = "宁波";
    start->spell = "NGB";
    auto end = std::make_shared<QVJHCityModel>();
    end->city = "北京";
    end->spell = "PEK";
    list->setStartModel(start);
    list->setEndModel(end);
    list->setTimerStr("2026年12月20日");
    list->setSelectStr("2026-12-20");
    showInNavigation(list);
    // The flights arrive through the loop, so the test waits until the list holds some; before
    // that there is no row to tap.
    ASSERT_TRUE(loop.runUntil([&] { return !list->searchListV()->planeArry().empty(); }));
    // HU7606: no meal, one cabin given as a single object, at six tenths of the full fare.
    ASSERT_TRUE(ui::TableDriver::tapRow(list->searchListV()->baseTable(), ui::IndexPath::forRow(2, 0)));
    // The push has to finish before top() is asked for the new screen.
    finishTransitions();
    auto detail = std::dynamic_pointer_cast<QVPlaneDetailViewController>(top());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->model()->FlightNO, "HU7606");
    EXPECT_EQ(detail->timerStr(), "2026年12月20日");
    // Both cities travel with the flight, so the detail has the whole query and not just the
    // tapped record.
    ASSERT_TRUE(detail->startModel() && detail->endModel());
    EXPECT_EQ(detail->endModel()->spell, "PEK");
    EXPECT_EQ(cardText(*detail, "mealL"), "无食物");
    EXPECT_EQ(cardText(*detail, "startTerminal"), "T2航站楼");
    ASSERT_EQ(detail->planDetailT()->numberOfRowsInSection(0), 1);
    auto cabin = cabinRow(*detail, 0);
    ASSERT_TRUE(cabin);
    EXPECT_EQ(cabin->planeC()->text(), "Y经济舱");
    EXPECT_EQ(cabin->discountL()->text(), "6.0折");
    EXPECT_EQ(cabin->priceL()->text(), "￥960");
}

// Sends a record through toDic and initWithDic again. The arrival terminal began as an empty list
// and must still read as "", and the cabins must keep their number and order, so M is still the
// second.
TEST(FlightRecords, AFlightWrittenBackReadsAsTheSameRecord) {
    const auto flight = QVPlaneInfoModel::initWithDic(dictionaryOrEmpty(*base::json::parse(kEarlyFlight)));
    const auto again = QVPlaneInfoModel::initWithDic(flight->toDic());
    EXPECT_EQ(again->FlightNO, "MU5532");
    EXPECT_EQ(again->DstAirportTerminal, "");
    EXPECT_EQ(again->PunctualityRate, "92%");
    ASSERT_EQ(again->Cabin.size(), 2u);
    EXPECT_EQ(again->Cabin[1]->discountRate, "390");
    EXPECT_EQ(again->Cabin[1]->CabinName, "M");
    // A flight without cabins must not gain an empty one on the way through the dictionary.
    EXPECT_TRUE(QVPlaneInfoModel::initWithDic(QVPlaneInfoModel().toDic())->Cabin.empty());
}
