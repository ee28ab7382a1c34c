// The flight-city weather search: the empty field's toast, spaces passed on
// as typed, the detail opened by name with the name and the flight city
// list (or none), back, and the golden of the screen.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/kit/nav/ScreenTable.h"
#include "app/kit/tests/kit_test_support.h"
#include "app/utilities/screens/UtilitiesScreens.h"
#include "app/utilities/screens/weather/QVAirWeatherViewController.h"
#include "platform/render/Snapshot.h"
#include "platform/sdk/toast/Toast.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/views/Button.h"

namespace {

// What the detail screen's maker was given, one entry per opening.
struct DetailOpenings {
    // Copies of the properties in the order of the openings; an empty list means that the detail
    // was not opened.
    std::vector<ScreenTable::Properties> properties;
};

// Opens the search screen by name on a real navigation stack and replaces the detail screen behind
// it with a recorder. A test types through search() and then reads what the detail would have
// received from openings.
class AirWeatherTest : public kit_test::ScreenTest {
protected:
    void SetUp() override {
        kit_test::ScreenTest::SetUp();
        openAppScreen(QV_RESOURCES_DIR);
        sdk::Toast::clearRecord();
        // Registers the screen that openSearch later makes by name; without it makeScreen would
        // have no maker for kClassName.
        registerUtilitiesScreens();
        // The detail screen lives in the tickets library; a stand-in records
        // what it is opened with.
        ScreenTable::registerMaker(QVAirWeatherViewController::kDetailScreen,
                                   [openings = openings](const ScreenTable::Properties& properties) {
                                       openings->properties.push_back(properties);
                                       return ui::ViewController::create();
                                   });
    }
    void TearDown() override {
        // The screen table and the toast record are shared by the whole process, so both are
        // emptied here and the recording maker does not reach the next test.
        ScreenTable::resetForTesting();
        sdk::Toast::clearRecord();
        kit_test::ScreenTest::TearDown();
    }

    // The search as the flight query opens it: by name, with the properties,
    // pushed on a stack with a hidden bar.
    std::shared_ptr<QVAirWeatherViewController> openSearch(const ScreenTable::Properties& properties) {
        auto root = ui::ViewController::create();
        navigation = ui::NavigationController::create(root);
        navigation->setNavigationBarHidden(true);
        window->setRootViewController(navigation);
        EXPECT_TRUE(loop.settle());
        auto screen = std::dynamic_pointer_cast<QVAirWeatherViewController>(
            ScreenTable::makeScreen(QVAirWeatherViewController::kClassName, properties));
        // A function that returns a value can't use ASSERT, so a wrong or absent screen is
        // reported here and handed on as null. Callers have to assert the result before using it.
        EXPECT_TRUE(screen);
        if (!screen) return nullptr;
        navigation->pushViewController(screen, ui::Animated::No);
        EXPECT_TRUE(loop.settle());
        return screen;
    }

    // Fires the button's action directly instead of touching the screen, then lets the push or the
    // toast run. A failed ASSERT in here ends this helper, not the test that called it.
    void search(QVAirWeatherViewController& screen, const std::string& text) {
        screen.searchV()->searchT()->setText(text);
        screen.searchButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
        loop.advance(1);
        ASSERT_TRUE(loop.settle());
    }

    static base::Value cityList() {
        return base::Value(base::Array{
            base::Value(base::Dictionary{{"city", base::Value("北京")}, {"spell", base::Value("beijing")}})});
    }

    // Shared with the registered maker, which holds its own pointer to the same record. Tests have
    // to clear the list inside it; putting a new record here would leave the maker writing to the
    // old one.
    std::shared_ptr<DetailOpenings> openings = std::make_shared<DetailOpenings>();
    std::shared_ptr<ui::NavigationController> navigation;
};

TEST_F(AirWeatherTest, AnEmptyFieldToastsAndOpensNothing) {
    auto screen = openSearch(base::Dictionary{{"cityS", cityList()}});
    ASSERT_TRUE(screen);
    search(*screen, "");
    EXPECT_EQ(sdk::Toast::shownTexts(), std::vector<std::string>{"请输入城市"});
    EXPECT_TRUE(openings->properties.empty());
    EXPECT_EQ(navigation->topViewController(), screen);
}

TEST_F(AirWeatherTest, TheTypedNameAsItStandsAndTheListOpenTheDetail) {
    struct Case {
        const char* typed;
        bool withList;
    };
    // Two spaces count as a typed name and are neither trimmed nor refused. The last case opens
    // the search without a city list, and the detail must then get no "cityS" key at all.
    for (const Case& c : {Case{"北京", true}, Case{"  ", true}, Case{"上海", false}}) {
        SCOPED_TRACE(c.typed);
        // The record lives as long as the fixture, so each round starts it afresh to find exactly
        // one opening.
        openings->properties.clear();
        auto screen = openSearch(c.withList ? base::Dictionary{{"cityS", cityList()}} : base::Dictionary{});
        ASSERT_TRUE(screen);
        search(*screen, c.typed);
        ASSERT_EQ(openings->properties.size(), 1u);
        const auto& given = openings->properties[0];
        ASSERT_TRUE(given.findString("planeCityStr"));
        EXPECT_EQ(*given.findString("planeCityStr"), c.typed);
        EXPECT_EQ(given.find("cityS") != nullptr, c.withList);
        if (c.withList) {
            EXPECT_EQ(given.get("cityS"), cityList());
        }
        EXPECT_NE(navigation->topViewController(), screen);
        // The toasts were last cleared in SetUp, so this covers the earlier rounds as well.
        EXPECT_TRUE(sdk::Toast::shownTexts().empty());
        // Back leaves the typed text in place.
        navigation->popViewControllerAnimated(ui::Animated::No);
        ASSERT_TRUE(loop.settle());
        EXPECT_EQ(screen->searchV()->searchT()->text(), c.typed);
    }
}

TEST_F(AirWeatherTest, TheSearchLooksRight) {
    auto screen = openSearch(base::Dictionary{{"cityS", cityList()}});
    ASSERT_TRUE(screen);
    screen->searchV()->searchT()->setText("北京");
    ASSERT_TRUE(loop.settle());
    // The button sits 10 below the search field with a margin of 15 on both sides, hence the width
    // less 30. Checking the numbers names a layout shift that the golden would show only as a
    // picture difference.
    EXPECT_EQ(screen->searchButton()->frame(), ui::Rect(15, screen->searchV()->frame().maxY() + 10,
                                                        screen->view()->bounds().size.width - 30, 44));
    EXPECT_TRUE(render::snapshotScreen("air_weather_search", goldenOptions()));
}

}  // namespace
