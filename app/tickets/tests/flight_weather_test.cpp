/*
 * Opens the airport weather screen by its registered name, with a typed city and a list of flight
 * cities, and checks what it asks the server and shows. The typed text must equal a city's name
 * for a request to go out with that city's code. The reply's days then sit behind three tabs, and
 * the rows follow the chosen tab. The helpers open the screen, wait until its progress display has
 * gone, and turn the table into caption and value texts for comparison.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/kit/nav/ScreenTable.h"
#include "app/tickets/TicketsScreens.h"
#include "app/tickets/flight/QVAirWeatherDetailViewController.h"
#include "app/util/Utility.h"
#include "app/utilities/QVWeatherTableViewCell.h"
#include "platform/render/Snapshot.h"
#include "platform/runloop/Clock.h"
#include "tickets_fixture.h"

using namespace tickets_test;

namespace {

class FlightWeatherTest : public TicketsTest {
protected:
    // 北京 is a name of its own and also the start of 北京南苑, so a lookup by part of a name would give
    // different results from an exact one.
    static base::Array flightCities() {
        return base::Array{base::Value(base::Dictionary{{"city", "上海"}, {"spell", "SHA"}}),
                           base::Value(base::Dictionary{{"city", "北京"}, {"spell", "PEK"}}),
                           base::Value(base::Dictionary{{"city", "北京南苑"}, {"spell", "NAY"}})};
    }

    // The screen as the airport weather search opens it: by name, with the
    // typed text and the flight city list.
    std::shared_ptr<QVAirWeatherDetailViewController> openWeather(const std::string& typed,
                                                                  base::Array cities = flightCities()) {
        // Screens are made by name, so the names have to be registered before makeScreen is
        // called.
        registerTicketsScreens();
        auto screen = std::dynamic_pointer_cast<QVAirWeatherDetailViewController>(ScreenTable::makeScreen(
            "QVAirWeatherDetailViewController",
            base::Dictionary{{"planeCityStr", typed}, {"cityS", base::Value(std::move(cities))}}));
        // An ASSERT cannot be used in a function that returns a value, so the failure is recorded
        // and null returned for the caller to check.
        EXPECT_TRUE(screen);
        if (!screen) return nullptr;
        showInNavigation(screen);
        // The progress display goes away whether or not a request succeeds, which makes it a
        // usable end mark for the failing replies too.
        EXPECT_TRUE(loop.runUntil([&] { return !screen->publicProgress()->isShowing(); }));
        EXPECT_TRUE(loop.settle());
        return screen;
    }

    // Caption and value of every row, section by section.
    static std::vector<std::string> rows(QVAirWeatherDetailViewController& screen) {
        std::vector<std::string> texts;
        // Section 0 holds the day and section 1 the night, four rows each. In the result the day
        // takes entries 0 to 3 and the night 4 to 7, so entry 7 is the lowest temperature.
        for (long section = 0; section < 2; ++section) {
            for (long row = 0; row < 4; ++row) {
                auto cell = std::dynamic_pointer_cast<QVWeatherTableViewCell>(
                    screen.airWeatherT()->cellForRowAtIndexPath(ui::IndexPath::forRow(row, section)));
                texts.push_back(cell ? cell->titleLabel()->text() + "=" + cell->contentLabel()->text() : "<none>");
            }
        }
        return texts;
    }

    static std::string shownHigh(QVAirWeatherDetailViewController& screen) { return rows(screen)[3]; }
};

using Texts = std::vector<std::string>;

}  // namespace

TEST_F(FlightWeatherTest, ANameThatIsOnlyPartOfACityIsNotOpenAndAsksNothing) {
    // Covers the start of a name, a part of the longer name, a leading space and the Latin
    // spelling. The space shows that the text is compared without trimming.
    for (const char* typed : {"北", "北京南", " 北京", "beijing"}) {
        sdk::Toast::clearRecord();
        auto screen = openWeather(typed);
        ASSERT_TRUE(screen);
        EXPECT_EQ(toasts(), "未开通城市|") << typed;
        EXPECT_FALSE(screen->getCitySpell(typed)) << typed;
        EXPECT_FALSE(screen->currentModel());
        EXPECT_EQ(rows(*screen)[0], "白天天气=");
    }
    // A list that never loaded matches nothing either.
    sdk::Toast::clearRecord();
    openWeather("北京", {});
    EXPECT_EQ(toasts(), "未开通城市|");
    // Checked once at the end, so it covers all five openings, the one with an empty city list
    // included.
    EXPECT_TRUE(requestsFor(kWeatherPath).empty());
}

TEST_F(FlightWeatherTest, AnExactNameAsksForItsCodeAndShowsTodayUnderTheFirstTab) {
    auto screen = openWeather("北京");
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->titleLabel()->text(), "机票天气");
    const auto sent = queriesFor(kWeatherPath);
    ASSERT_EQ(sent.size(), 1u);
    const base::Dictionary expected{{"key", ServerSettings::value(ServerSettings::kProviderFlightKey)},
                                    {"cityCode", "PEK"}};
    EXPECT_EQ(sent[0], expected);

    // The tab dates are worked out from the screen's own date and not from the clock, which has
    // moved on while the reply was awaited. The second and third tabs lie one and two days of
    // 86400 seconds later.
    const base::Date built = screen->currentDate();
    EXPECT_EQ(screen->segmentedCtr()->sectionTitles(),
              (Texts{"今天", Utility::formateDate(built + 86400, "MM月dd日"),
                     Utility::formateDate(built + 172800, "MM月dd日")}));
    EXPECT_EQ(screen->segmentedCtr()->selectedSegmentIndex(), 0);
    EXPECT_EQ(screen->weatherArry().size(), 3u);
    EXPECT_EQ(rows(*screen), (Texts{"白天天气=晴", "白天风向=北风", "白天风速=3-4级", "最高气温=3°C", "晚间天气:=多云",
                                    "晚间风向:=西北风", "晚间风速:=2-3级", "最低气温:=-6°C"}));
    EXPECT_EQ(toasts(), "");
    EXPECT_TRUE(render::snapshotScreen("flight_weather", goldenOptions()));
}

TEST_F(FlightWeatherTest, EachTabShowsItsDayOfTheReply) {
    auto screen = openWeather("北京");
    ASSERT_TRUE(screen);
    screen->segmentedCtr()->userSelectSegment(1);
    EXPECT_EQ(shownHigh(*screen), "最高气温=5°C");
    screen->segmentedCtr()->userSelectSegment(2);
    EXPECT_EQ(shownHigh(*screen), "最高气温=0°C");
    // A day without a wind force shows an empty one.
    EXPECT_EQ(rows(*screen)[2], "白天风速=");
    EXPECT_EQ(rows(*screen)[7], "最低气温:=-8°C");
}

TEST_F(FlightWeatherTest, WithTwoDaysTheThirdTabKeepsTheDayShown) {
    auto screen = openWeather("上海");
    ASSERT_TRUE(screen);
    ASSERT_EQ(screen->weatherArry().size(), 2u);
    // The second day is chosen first, so that staying on it can be told from falling back to the
    // first day when the third tab has no data.
    screen->segmentedCtr()->userSelectSegment(1);
    EXPECT_EQ(shownHigh(*screen), "最高气温=10°C");
    screen->segmentedCtr()->userSelectSegment(2);
    EXPECT_EQ(shownHigh(*screen), "最高气温=10°C");
    // Compares the model itself, since equal temperatures alone could come from another day.
    EXPECT_EQ(screen->currentModel(), screen->weatherArry()[1]);
}

TEST_F(FlightWeatherTest, AnEmptyOrFailedReplyLeavesTheRowsEmptyWithoutAMessage) {
    // An empty list, a null and a text in place of the list must all come out as no days.
    for (const char* reply : {R"({"result":[]})", R"({"result":null})", R"({"result":"none"})"}) {
        server.route("host.provFlight", "GET", kWeatherPath, backend::Reply::json(reply));
        auto screen = openWeather("北京");
        ASSERT_TRUE(screen);
        EXPECT_TRUE(screen->weatherArry().empty()) << reply;
        EXPECT_FALSE(screen->currentModel()) << reply;
        // Choosing a tab with no days behind it must leave the captions with empty values.
        screen->segmentedCtr()->userSelectSegment(1);
        EXPECT_EQ(shownHigh(*screen), "最高气温=") << reply;
    }
    server.route("host.provFlight", "GET", kWeatherPath, backend::Reply{.fault = backend::Fault::CloseWithoutReply});
    auto failed = openWeather("北京");
    ASSERT_TRUE(failed);
    EXPECT_FALSE(failed->currentModel());
    EXPECT_FALSE(failed->publicProgress()->isShowing());
    // The toast record is not cleared in this test, so this covers the three odd replies as well
    // as the dropped connection.
    EXPECT_EQ(toasts(), "");
}
