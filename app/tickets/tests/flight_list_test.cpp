/*
 * Checks the flight list from the request to the tapped row. openFlights sets up a query, shows
 * the screen and returns once the loading indicator is gone, after which the tests look at the
 * request that was sent, the kept flights, the cells or the toasts. Sorting is checked by
 * comparing flight numbers in list order. The last tests call the time formatting and the record
 * reading directly, without a screen.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/network/NullSafe.h"
#include "app/tickets/flight/QVPlaneDetailViewController.h"
#include "app/tickets/flight/QVPlaneInfoModel.h"
#include "app/tickets/flight/QVPlaneResultTableViewCell.h"
#include "app/tickets/flight/QVPlaneSearchViewController.h"
#include "platform/base/Json.h"
#include "platform/render/Snapshot.h"
#include "platform/ui/drivers/TableDriver.h"
#include "platform/ui/drivers/TouchDriver.h"
#include "platform/ui/drivers/ViewQuery.h"
#include "tickets_fixture.h"

using namespace tickets_test;

namespace {

// Sets only the name, which the title shows, and the code, which goes into the request.
std::shared_ptr<QVJHCityModel> city(const std::string& name, const std::string& spell) {
    auto made = std::make_shared<QVJHCityModel>();
    made->city = name;
    made->spell = spell;
    return made;
}

class FlightListTest : public TicketsTest {
protected:
    // The day's flights from Ningbo to the city with that code.
    std::shared_ptr<QVPlaneSearchViewController> openFlights(const std::string& arrival, const std::string& spell,
                                                             const std::string& day = "2024年03月05日") {
        // The whole query is set before the screen is shown, and the request then goes out without
        // a further call from the test.
        auto screen = QVPlaneSearchViewController::create();
        screen->setStartModel(city("宁波", "NGB"));
        screen->setEndModel(city(arrival, spell));
        screen->setTimerStr(day);
        // Stays the same whatever `day` is. The request takes its date from this text, while `day`
        // is the one shown on the screen, so a test can empty the shown day alone.
        screen->setSelectStr("2024-03-05");
        showInNavigation(screen);
        // Waiting for the indicator, not for flights, also works where the list stays empty.
        // EXPECT is used because ASSERT can't stand in a function that returns a value.
        EXPECT_TRUE(loop.runUntil([&] { return !screen->searchListV()->publicProgress()->isShowing(); }));
        return screen;
    }

    // Reduces the flights to their numbers in list order, so one comparison checks both which
    // flights are there and how they are sorted.
    static std::vector<std::string> flightNumbers(const QVPlaneSearchV::Flights& flights) {
        std::vector<std::string> numbers;
        for (const auto& flight : flights) numbers.push_back(flight->FlightNO);
        return numbers;
    }
};

}  // namespace

TEST_F(FlightListTest, TheRequestCarriesTheFlightKeyTheTwoCodesAndTheDay) {
    auto screen = openFlights("北京", "PEK");
    EXPECT_EQ(screen->titleLabel()->text(), "宁波--北京");
    EXPECT_TRUE(ui::query::findByText(screen->view(), "2024年03月05日"));
    const auto sent = queriesFor(kFlightPath);
    // Exactly one request: opening the screen must not ask twice.
    ASSERT_EQ(sent.size(), 1u);
    // The whole dictionary is compared, so a missing or an extra parameter fails. The three unused
    // filters are sent as empty texts, not left out. The key is read from the settings, so the
    // test holds whatever its value is.
    const base::Dictionary expected{{"key", ServerSettings::value(ServerSettings::kProviderFlightKey)},
                                    {"orgCity", "NGB"}, {"dstCity", "PEK"}, {"flightDate", "2024-03-05"},
                                    {"airline", ""}, {"direct", ""}, {"eticket", ""}};
    EXPECT_EQ(sent[0], expected);
}

TEST_F(FlightListTest, WithoutADayNothingIsAsked) {
    auto screen = openFlights("北京", "PEK", "");
    // The check is for an empty `day`; the request date is still set here and doesn't count as a
    // day.
    EXPECT_EQ(toasts(), "请选择日期为空|");
    EXPECT_TRUE(queriesFor(kFlightPath).empty());
    EXPECT_TRUE(screen->searchListV()->planeArry().empty());
}

TEST_F(FlightListTest, OneObjectIsOneFlightAndAnArrayKeepsOnlyThePricedOnesInReplyOrder) {
    auto one = openFlights("上海", "SHA");
    // The reply for this city holds a single object where others hold an array, and it must still
    // become a list of one.
    ASSERT_EQ(one->searchListV()->planeArry().size(), 1u);
    const auto& shanghai = *one->searchListV()->planeArry().front();
    EXPECT_EQ(shanghai.FlightNO, "MU5532");
    ASSERT_EQ(shanghai.Cabin.size(), 1u);
    EXPECT_EQ(shanghai.Cabin[0]->Fare, "420");
    EXPECT_EQ(shanghai.Cabin[0]->basicCabinType, "经济舱");
    EXPECT_EQ(shanghai.PunctualityRate, "92%");

    // Fares 0, "" and "abc" are left out.
    auto three = openFlights("北京", "PEK");
    const auto& flights = three->searchListV()->planeArry();
    // Three flights remain after those without a usable fare are dropped, still in the order of
    // the reply.
    EXPECT_EQ(flightNumbers(flights), (std::vector<std::string>{"CA1536", "MU5131", "HU7606"}));
    EXPECT_EQ(flights[0]->Cabin.size(), 2u) << "an IBE_Cabin array";
    EXPECT_TRUE(flights[1]->Cabin.empty()) << "a Cabin given as a list";
    EXPECT_EQ(flights[1]->OrgAirportTerminal, "") << "a terminal given as an empty list";
    // The table must have a row for each kept flight, so the dropped ones leave no blank rows.
    EXPECT_EQ(three->searchListV()->baseTable()->numberOfRowsInSection(0), 3);
}

TEST_F(FlightListTest, TheRowShowsTimesTerminalsFareAndNumber) {
    auto screen = openFlights("北京", "PEK");
    auto table = screen->searchListV()->baseTable();
    auto first = std::dynamic_pointer_cast<QVPlaneResultTableViewCell>(table->cellForRowAtIndexPath(ui::IndexPath::forRow(0, 0)));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->startTimeL()->text(), "14:05");
    EXPECT_EQ(first->endTimeL()->text(), "16:20");
    EXPECT_EQ(first->priceL()->text(), "￥1240");
    EXPECT_EQ(first->startPlaneT()->text(), "T2航站楼");
    EXPECT_EQ(first->endPlaneT()->text(), "T3航站楼");
    EXPECT_EQ(first->flightNumT()->text(), "CA1536");
    // The arrival column, time and terminal, starts at the middle of the row.
    EXPECT_EQ(first->endTimeL()->frame().origin.x, 160);
    // Both labels are checked, since a 160 point start, half of a row 320 wide, has to hold for
    // the time and the terminal alike.
    EXPECT_EQ(first->endPlaneT()->frame().origin.x, 160);
    auto second = std::dynamic_pointer_cast<QVPlaneResultTableViewCell>(table->cellForRowAtIndexPath(ui::IndexPath::forRow(1, 0)));
    ASSERT_TRUE(second);
    // An empty terminal gives an empty label in the list, whereas the detail card keeps the word
    // "航站楼" on its own.
    EXPECT_EQ(second->startPlaneT()->text(), "");
    EXPECT_TRUE(render::snapshotScreen("flight_list", goldenOptions()));
}

TEST_F(FlightListTest, EachKeySortsUpFirstThenDownAndKeepsItsOwnDirection) {
    auto screen = openFlights("北京", "PEK");
    const auto& list = *screen->searchListV();
    ASSERT_TRUE(ui::TouchDriver::tap(*screen->timeButton()));
    // The reply order was CA1536, MU5131, HU7606, so this order can only come from sorting. The
    // earliest departure comes first.
    EXPECT_EQ(flightNumbers(list.planeArry()), (std::vector<std::string>{"MU5131", "HU7606", "CA1536"}));
    // The arrow is down after an ascending sort and up after a descending one, so it points to
    // what the next tap on the same key will do.
    EXPECT_EQ(screen->timeArrow(), QVPlaneSearchViewController::kArrowDown);
    ASSERT_TRUE(ui::TouchDriver::tap(*screen->timeButton()));
    EXPECT_EQ(flightNumbers(list.planeArry()), (std::vector<std::string>{"CA1536", "HU7606", "MU5131"}));
    EXPECT_EQ(screen->timeArrow(), QVPlaneSearchViewController::kArrowUp);
    // The third tap matters for the next check. With one direction shared by both keys, the fourth
    // tap overall would sort downwards; the fare still starts upwards, so it keeps a direction of
    // its own.
    ASSERT_TRUE(ui::TouchDriver::tap(*screen->timeButton()));
    // The fare's first tap is still ascending: 960, 1240, 1580.
    ASSERT_TRUE(ui::TouchDriver::tap(*screen->priceButton()));
    EXPECT_EQ(flightNumbers(list.planeArry()), (std::vector<std::string>{"HU7606", "CA1536", "MU5131"}));
    EXPECT_EQ(screen->priceArrow(), QVPlaneSearchViewController::kArrowDown);
    EXPECT_EQ(screen->timeArrow(), QVPlaneSearchViewController::kArrowUp);
    ASSERT_TRUE(ui::TouchDriver::tap(*screen->priceButton()));
    // The second fare tap reverses the order: 1580, 1240, 960.
    EXPECT_EQ(flightNumbers(list.planeArry()), (std::vector<std::string>{"MU5131", "CA1536", "HU7606"}));
}

TEST_F(FlightListTest, ANullOrFailedReplyLeavesAnEmptyListWithoutAMessage) {
    auto none = openFlights("广州", "CAN");
    EXPECT_TRUE(none->searchListV()->planeArry().empty());
    // From here on the same path answers with status 500, so the next screen gets a failed reply;
    // the first one has already had its own.
    server.route("host.provFlight", "GET", kFlightPath, backend::Reply::json("{}", 500));
    auto failed = openFlights("北京", "PEK");
    EXPECT_TRUE(failed->searchListV()->planeArry().empty());
    // Checked once at the end, which covers both screens.
    EXPECT_EQ(toasts(), "");
}

TEST_F(FlightListTest, ATappedFlightOpensItsDetailWithTheFlightAndTheQuery) {
    auto screen = openFlights("北京", "PEK");
    // Row 2 is the third flight in reply order, HU7606, as no sort key has been tapped.
    ASSERT_TRUE(ui::TableDriver::tapRow(screen->searchListV()->baseTable(), ui::IndexPath::forRow(2, 0)));
    finishTransitions();
    auto detail = std::dynamic_pointer_cast<QVPlaneDetailViewController>(top());
    ASSERT_TRUE(detail);
    ASSERT_TRUE(detail->model());
    EXPECT_EQ(detail->model()->FlightNO, "HU7606");
    EXPECT_EQ(detail->timerStr(), screen->timerStr());
    ASSERT_TRUE(detail->endModel());
    EXPECT_EQ(detail->endModel()->spell, "PEK");
}

TEST(FlightRecords, TimesTurnIntoHoursAndMinutes) {
    const std::vector<std::pair<std::string, std::string>> cases{
        {"0830", "08:30"}, {"1405", "14:05"}, {"930", "93:0"}, {"7", "7"}, {"", ""},
        // Counted in characters: one Chinese character stays whole.
        {"午", "午"}, {"上午0830", "上午:0830"}};
    for (const auto& [time, shown] : cases) EXPECT_EQ(fegeTime(time), shown) << time;
}

// The record reader must cope with values of the wrong kind: null and missing keys read as "", and
// the number 880 reads as "880".
TEST(FlightRecords, MissingNullAndNumberFieldsReadAsText) {
    const auto reply = base::json::parse(R"({"FlightNO":null,"PriceFare":880,"DstAirportTerminal":["T1"],
                                           "PunctualityRate":{"rate":"90%"}})");
    ASSERT_TRUE(reply);
    auto flight = QVPlaneInfoModel::initWithDic(dictionaryOrEmpty(*reply));
    EXPECT_EQ(flight->FlightNO, "");
    EXPECT_EQ(flight->depTime, "");
    EXPECT_EQ(flight->PriceFare, "880");
    // Only that some text is there is checked for the list and the dictionary, so their exact text
    // form is left open.
    EXPECT_FALSE(flight->DstAirportTerminal.empty()) << "only an empty list reads as no terminal";
    EXPECT_FALSE(flight->PunctualityRate.empty()) << "read as text, like the other fields";
    EXPECT_TRUE(flight->Cabin.empty());
}
