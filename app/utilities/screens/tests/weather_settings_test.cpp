// The weather settings and the city search against the backend: which rows
// delete, what a delete changes on the device and the server, the theme,
// the one announcement on leaving, the search by prefix, the limits on
// adding, and the pictures of both screens.

#include <filesystem>

#include "app/util/Utility.h"
#include "app/utilities/WeatherModels.h"
#include "app/utilities/WeatherPostData.h"
#include "app/utilities/screens/tests/weather_fixture.h"
#include "app/utilities/screens/weather/WeatherCitySearchViewController.h"
#include "app/utilities/screens/weather/WeatherCityViewController.h"
#include "backend/testing/ReplyGate.h"
#include "platform/foundation/testing/NotificationRecorder.h"
#include "platform/render/Snapshot.h"
#include "platform/ui/drivers/TextInputDriver.h"
#include "platform/ui/drivers/TouchDriver.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/views/Label.h"

namespace {

// Drives the settings and city search screens against the test server and checks the outcome in
// three places: the rows shown, the cities stored on the device, and the requests the server
// logged. openSettings() presents the weather screen and goes on to its settings, and openSearch()
// goes from there to the search. Stored cities, sign-in and condition codes have to be set before
// openSettings(), since the screens are built from them. Cities are stored per user, with "未登录" as
// the key while nobody is signed in.
class WeatherSettingsTest : public weather_test::WeatherScreenTest {
protected:
    // The weather screen with the stored cities, then its settings.
    std::shared_ptr<WeatherCityViewController> openSettings() {
        // Each call presents a new weather screen and replaces the one held in main, so later
        // checks on main concern the latest screen.
        main = present();
        main->weatherMain_rightButtonPressed(*main->rightButton());
        // Pending work finishes first and then the clock moves on, so the screen read from the top
        // of the stack is the one that was opened.
        EXPECT_TRUE(loop.settle());
        loop.advance(1);
        auto settings = std::dynamic_pointer_cast<WeatherCityViewController>(navigation->topViewController());
        EXPECT_NE(settings, nullptr);
        return settings;
    }
    std::shared_ptr<WeatherCitySearchViewController> openSearch(WeatherCityViewController& settings) {
        // Expects a settings screen that is already on top. The button's handler is called
        // directly, so this says nothing about whether the button can be reached by touch.
        settings.weatherCity_addButtonPressed(*settings.addButton());
        EXPECT_TRUE(loop.settle());
        loop.advance(1);
        auto search = std::dynamic_pointer_cast<WeatherCitySearchViewController>(navigation->topViewController());
        EXPECT_NE(search, nullptr);
        return search;
    }
    std::vector<std::string> rowNames(const WeatherCityViewController& settings) const {
        std::vector<std::string> names;
        // The names come from the screen's own list, which starts with the located city;
        // storedNames() reads the device's table, where that city need not be.
        for (const auto& page : settings.storeCity()) names.push_back(page->nowCityName());
        return names;
    }
    std::vector<std::string> listedNames(const WeatherCitySearchViewController& search) const {
        std::vector<std::string> names;
        // Works only while each listed city has a text as its name. The test with names of other
        // kinds reads allCityArray() itself instead.
        for (const auto& city : search.allCityArray()) names.push_back(*city.findString("cityname"));
        return names;
    }
    // Typing in the search bar looks in this device table, not on the server, so tests that type
    // have to fill it first.
    void fillAllCityTable() {
        auto all = WeatherPostData().getAllWeatherCity();
        ASSERT_TRUE(all.has_value());
        WeatherAllCityCache cache;
        for (const auto& city : *all->findDictionary("data")->findArray("list")) {
            cache.insertUserArray(*city.asDictionary());
        }
        // Filling the table takes a request of its own; clearing the log keeps it out of later
        // counts.
        server.clearLog();
    }
    void deleteRow(WeatherCityViewController& settings, long row) {
        // Goes straight to the commit handler without asking canEditRowAtIndexPath(), which lets a
        // test try to delete a row the table would not offer.
        settings.commitEditingStyle(*settings.weatherTableView(), ui::CellEditingStyle::Delete,
                                    ui::IndexPath::forRow(row, 0));
        ASSERT_TRUE(loop.settle());
    }

    std::shared_ptr<WeatherMainViewController> main;
};

TEST_F(WeatherSettingsTest, OnlyTheChosenCitiesButTheFirstCanBeDeleted) {
    // Stored before the screen opens, and it lands in row 1: the located city 宁波 takes row 0
    // without being stored.
    storeCity("未登录", "杭州", "101210101");
    auto settings = openSettings();
    auto& table = *settings->weatherTableView();
    EXPECT_EQ(rowNames(*settings), (std::vector<std::string>{"宁波", "杭州"}));
    EXPECT_FALSE(settings->canEditRowAtIndexPath(table, ui::IndexPath::forRow(0, 0)));
    EXPECT_TRUE(settings->canEditRowAtIndexPath(table, ui::IndexPath::forRow(1, 0)));
    // Section 1 holds the themes, so the same row number that can be deleted among the cities
    // cannot be deleted here.
    EXPECT_FALSE(settings->canEditRowAtIndexPath(table, ui::IndexPath::forRow(1, 1)));
    // A city row past the list's end is empty, not a theme row.
    auto pastEnd = settings->cellForRowAtIndexPath(table, ui::IndexPath::forRow(2, 0));
    // The cell may have no labels or only empty ones; a theme's name in any of them would fail.
    for (const auto& view : pastEnd->contentView()->subviews()) {
        auto label = std::dynamic_pointer_cast<ui::Label>(view);
        EXPECT_TRUE(!label || label->text().empty()) << label->text();
    }
    // The delete is committed although the row is not editable, so the handler has to refuse the
    // first city itself.
    deleteRow(*settings, 0);
    EXPECT_EQ(rowNames(*settings).size(), 2u);
}

TEST_F(WeatherSettingsTest, ADeleteGoesToTheServerOnlyForASignedInUserWithIdAndSign) {
    storeCity("未登录", "杭州", "101210101");
    auto signedOut = openSettings();
    deleteRow(*signedOut, 1);
    // Nothing is left in storage, yet one row remains: 宁波 is shown because it is the located city,
    // not because it was kept.
    EXPECT_TRUE(storedNames("未登录").empty());
    EXPECT_EQ(rowNames(*signedOut), (std::vector<std::string>{"宁波"}));
    EXPECT_TRUE(requestsTo("/urecord/weather/deletecity").empty());

    // The first stack is dismissed before the user changes, so the next openSettings() starts from
    // the root screen and builds its rows for u-5.
    window->rootViewController()->dismissViewControllerAnimated(ui::Animated::No);
    ASSERT_TRUE(loop.settle());
    signIn("u-5");
    storeCity("u-5", "上海", "101020100");
    auto signedIn = openSettings();
    deleteRow(*signedIn, 1);
    EXPECT_TRUE(storedNames("u-5").empty());
    const auto deletes = requestsTo("/urecord/weather/deletecity");
    ASSERT_EQ(deletes.size(), 1u);
    // The body is compared as parsed JSON, so the order of its keys does not matter, but an extra
    // or missing key does. The sign is worked out from the user id.
    EXPECT_EQ(base::json::parse(deletes[0].body),
              base::Value(base::Dictionary{{"uid", "u-5"}, {"city_code", "101020100"},
                                           {"sign", Utility::settingSign(base::Value("u-5"))}}));
}

// A name stored twice, apart: both stored rows and both settings rows go,
// the unrelated city between them stays.
TEST_F(WeatherSettingsTest, ACityStoredTwiceUnderOneNameIsDeletedWholeWithOneServerDelete) {
    signIn("u-6");
    storeCity("u-6", "杭州", "101210101");
    storeCity("u-6", "上海", "101020100");
    storeCity("u-6", "杭州", "101210101");
    auto settings = openSettings();
    // Stops the test if the rows differ, because the delete below picks its city by position.
    ASSERT_EQ(rowNames(*settings), (std::vector<std::string>{"宁波", "杭州", "上海", "杭州"}));
    deleteRow(*settings, 3);
    // Deleting row 3 also removes row 1, which has the same name. The row count of the table is
    // checked as well as the list behind it, since the two must agree after several rows go at
    // once.
    EXPECT_EQ(storedNames("u-6"), (std::vector<std::string>{"上海"}));
    EXPECT_EQ(rowNames(*settings), (std::vector<std::string>{"宁波", "上海"}));
    EXPECT_EQ(settings->weatherTableView()->numberOfRowsInSection(0), 2);
    EXPECT_EQ(requestsTo("/urecord/weather/deletecity").size(), 1u);
}

TEST_F(WeatherSettingsTest, TwoDeletesAreAnnouncedOnceOnLeavingAndTheWeatherScreenReloads) {
    storeCity("未登录", "杭州", "101210101");
    storeCity("未登录", "上海", "101020100");
    auto settings = openSettings();
    // The recorder has to exist before the first delete, or an announcement made too early would
    // go unnoticed.
    fnd::testing::NotificationRecorder announced(WeatherMainViewController::kMainViewNotification);
    // The rows are 宁波, 杭州, 上海. Removing row 2 first leaves 杭州 at row 1 for the second delete.
    deleteRow(*settings, 2);
    deleteRow(*settings, 1);
    // Deletes only mark that something changed; the announcement waits until the settings are
    // left, so two deletes cause one reload.
    EXPECT_EQ(announced.count(), 0u);
    settings->leftButtonPressed(*settings->leftButton());
    ASSERT_TRUE(loop.settle());
    loop.advance(1);
    EXPECT_EQ(announced.count(), 1u);
    EXPECT_EQ(pageTitles(*main), (std::vector<std::string>{"宁波"}));
}

TEST_F(WeatherSettingsTest, ChoosingAThemeAppliesItAtOnceAndGoesBack) {
    // Set before the screen opens, because the background picked for a picture theme depends on
    // the current city's condition code.
    conditionCodes = {{"宁波", "21"}};
    auto settings = openSettings();
    auto& table = *settings->weatherTableView();
    EXPECT_EQ(settings->cellForRowAtIndexPath(table, ui::IndexPath::forRow(0, 0))->selectionStyle(),
              ui::CellSelectionStyle::None);
    EXPECT_NE(settings->cellForRowAtIndexPath(table, ui::IndexPath::forRow(1, 1))->selectionStyle(),
              ui::CellSelectionStyle::None)
        << "a theme row lights up while it is tapped";
    // The row number in section 1 is what gets stored as the theme, so row 1 is read back as the
    // value 1.
    settings->didSelectRowAtIndexPath(table, ui::IndexPath::forRow(1, 1));
    ASSERT_TRUE(loop.settle());
    loop.advance(1);
    EXPECT_EQ(fnd::UserDefaults::standardUserDefaults()->integerForKey("WeatherBackground"), 1);
    EXPECT_EQ(main->backgroudImage()->image(), ui::Image::imageNamed("weather_mainBackground_4.jpg"));
    EXPECT_EQ(navigation->topViewController(), main);

    // This presents a second weather screen and main now points to it. Theme 0 uses a plain
    // colour, so the picture has to be gone, not just covered.
    settings = std::dynamic_pointer_cast<WeatherCityViewController>(openSettings());
    settings->didSelectRowAtIndexPath(*settings->weatherTableView(), ui::IndexPath::forRow(0, 1));
    ASSERT_TRUE(loop.settle());
    EXPECT_EQ(main->backgroudImage()->image(), nullptr);
    EXPECT_EQ(main->view()->backgroundColor(), ui::Color::rgb255(212, 160, 70));
}

TEST_F(WeatherSettingsTest, TheGuideShowsOnlyWhileFirstInIsOneAndATapFadesItAndMarksItSeen) {
    auto& defaults = *fnd::UserDefaults::standardUserDefaults();
    // The value 2 means the guide has been seen, so no guide view is created at all.
    defaults.setInteger(2, WeatherCityViewController::kFirstInKey);
    auto seen = openSettings();
    EXPECT_EQ(seen->firstRunImage(), nullptr);
    window->rootViewController()->dismissViewControllerAnimated(ui::Animated::No);
    ASSERT_TRUE(loop.settle());

    defaults.setInteger(1, WeatherCityViewController::kFirstInKey);
    auto settings = openSettings();
    auto guide = settings->firstRunImage();
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(settings->view()->subviews().back(), guide) << "the guide lies over everything";
    // The guide starts 20 points above the view's top and is 20 points taller, so its lower edge
    // still meets the view's.
    EXPECT_EQ(guide->frame(), ui::Rect(0, -20, 320, settings->view()->bounds().size.height + 20));
    ASSERT_NE(guide->image(), nullptr);
    EXPECT_EQ(guide->image()->name(), ui::Image::imageNamed("weather_reportSet_image1136.png")->name())
        << "the 568-point screen's guide";

    ASSERT_TRUE(ui::TouchDriver::tap(*guide));
    // The mark is written by the tap itself, before the fade has run; the alpha reaches 0 only
    // once the clock moves on.
    EXPECT_EQ(defaults.integerForKey(WeatherCityViewController::kFirstInKey), 2);
    loop.advance(1);
    EXPECT_EQ(guide->alpha(), 0);
}

TEST_F(WeatherSettingsTest, TheSettingsPicture) {
    // The city and its condition code are in place before the screen opens, because the snapshot
    // compares whatever is on the screen at that moment.
    storeCity("未登录", "杭州", "101210101");
    conditionCodes = {{"杭州", "9"}};
    openSettings();
    const auto result = render::snapshotScreen("weather_settings", goldenOptions());
    EXPECT_TRUE(result.passed) << result.message;
}

TEST_F(WeatherSettingsTest, TheSearchListsPopularCitiesThenCitiesByNamePinyinOrInitials) {
    fillAllCityTable();
    auto search = openSearch(*openSettings());
    // The table already holds more cities than this, but until something is typed the list shows
    // only the popular ones from the server.
    EXPECT_EQ(listedNames(*search).size(), 8u);  // the popular cities
    EXPECT_TRUE(search->citySearchBar()->isHidden());

    // The button and the bar replace each other: opening the bar hides the button.
    search->citySearch_addButtonPressed(*search->searchButton());
    EXPECT_FALSE(search->citySearchBar()->isHidden());
    EXPECT_TRUE(search->searchButton()->isHidden());
    EXPECT_EQ(search->citySearchBar()->placeholder(), "搜索");
    struct Case {
        const char* typed;
        std::vector<std::string> names;
    };
    // A match has to start the name, the pinyin or the initials. "sh" finds shanghai, shenzhen and
    // shaoxing, "shen" leaves shenzhen, and "nb" fits only the initials of ning bo. "x" finds
    // nothing although shaoxing contains one, because it is not at the start.
    const std::vector<Case> cases = {
        {"杭", {"杭州"}},
        {"sh", {"上海", "深圳", "绍兴"}},
        {"shen", {"深圳"}},
        {"nb", {"宁波"}},
        {"x", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Typing adds to what the field holds, so the last query is removed first.
        search->citySearchBar()->setText("");
        ui::TextInputDriver::type(search->citySearchBar()->searchField(), c.typed);
        EXPECT_EQ(listedNames(*search), c.names);
    }
    search->citySearchBar()->setText("");
    // Without a field given, the text goes to whichever field has the focus, which is still the
    // search bar's. The results for "sh" are also what the snapshot below shows.
    ui::TextInputDriver::type("sh");
    ui::TextInputDriver::pressReturn();  // the search key takes the keyboard away
    ASSERT_TRUE(loop.settle());
    EXPECT_EQ(ui::TextInputDriver::current(), nullptr);
    const auto picture = render::snapshotScreen("weather_search", goldenOptions());
    EXPECT_TRUE(picture.passed) << picture.message;

    // The return key gave up the focus, so the bar has to take it again before anything can be
    // deleted. Two steps back remove "sh", and an empty query matches all 12 cities of the table,
    // not the 8 popular ones.
    ASSERT_TRUE(search->citySearchBar()->becomeFirstResponder());
    EXPECT_EQ(ui::TextInputDriver::deleteBackward(2), 2u);  // the text empty again: every city
    EXPECT_EQ(listedNames(*search).size(), 12u);
}

// A search view unloaded under a pushed screen and loaded again lists each
// popular city once.
TEST_F(WeatherSettingsTest, ASearchViewLoadedAgainListsThePopularCitiesOnce) {
    auto search = openSearch(*openSettings());
    ASSERT_EQ(listedNames(*search).size(), 8u);
    // The search has to be covered by another screen, because the memory warning unloads only a
    // view that is not showing.
    navigation->pushViewController(ui::ViewController::create(), ui::Animated::No);
    ASSERT_TRUE(loop.settle());
    ui::ViewController::simulateMemoryWarning();
    EXPECT_FALSE(search->isViewLoaded());
    // Coming back loads the view a second time while the controller, with its list, is still the
    // same object. Adding the popular cities to the old list would give 16 rows instead of 8.
    navigation->popViewControllerAnimated(ui::Animated::No);
    ASSERT_TRUE(loop.settle());
    loop.advance(1);
    ASSERT_TRUE(search->isViewLoaded());
    EXPECT_EQ(listedNames(*search).size(), 8u);
    EXPECT_EQ(search->searchTableView()->numberOfRowsInSection(0), 8);
}

TEST_F(WeatherSettingsTest, OnceThePopularCitiesAreInATapOnTheSearchButtonOpensTheBarForTyping) {
    fillAllCityTable();
    auto search = openSearch(*openSettings());
    ASSERT_EQ(listedNames(*search).size(), 8u);
    // A real tap goes to whatever lies on top at that point, so unlike a direct handler call it
    // fails when another view covers the button.
    ASSERT_TRUE(ui::TouchDriver::tap(*search->searchButton())) << "something lies over the search button";
    EXPECT_FALSE(search->citySearchBar()->isHidden());
    // Opening the bar also gives it the focus, so the text typed next needs no further tap.
    EXPECT_EQ(ui::TextInputDriver::current(), search->citySearchBar()->searchField().get());
    ui::TextInputDriver::type("杭");
    EXPECT_EQ(listedNames(*search), (std::vector<std::string>{"杭州"}));
}

TEST_F(WeatherSettingsTest, APopularCityNameOfAnotherKindShowsAnEmptyRowButIsStoredAsItsDigits) {
    // Elements that are no object ("宁波", 7, null, a list) name no city and
    // are not listed.
    server.handle("host.old", "POST", WeatherPostData::kHotCityPath, [](const backend::RecordedRequest&) {
        return backend::Reply::json(
            R"({"errorCode":0,"errorMsg":"","data":["宁波",{"cityid":"1","cityname":101},7,{"cityid":"2","cityname":[1]},)"
            R"(null,{"cityid":"3","cityname":{"v":1}},["4"],{"cityid":"4","cityname":null},{"cityid":"5","cityname":"温州"}]})");
    });
    auto search = openSearch(*openSettings());
    // The reply has nine elements and five of them are objects. Those five are kept even when
    // their name is a number, a list, an object or null.
    ASSERT_EQ(search->allCityArray().size(), 5u);
    for (const base::Value& city : search->allCityArray()) EXPECT_TRUE(city.asDictionary());
    const char* shown[] = {"", "", "", "", "温州"};
    for (long row = 0; row < 5; ++row) {
        SCOPED_TRACE(row);
        auto cell = search->cellForRowAtIndexPath(*search->searchTableView(), ui::IndexPath::forRow(row, 0));
        std::shared_ptr<ui::Label> name;
        for (const auto& view : cell->contentView()->subviews()) {
            auto label = std::dynamic_pointer_cast<ui::Label>(view);
            // The name label is recognised by its frame, which sets it apart from any other label
            // in the cell.
            if (label && label->frame() == ui::Rect(20, 0, 125, 60)) name = label;
        }
        ASSERT_TRUE(name);
        EXPECT_EQ(name->text(), shown[row]);
    }
    // The city itself is kept with its number's digits as the name.
    search->didSelectRowAtIndexPath(*search->searchTableView(), ui::IndexPath::forRow(0, 0));
    ASSERT_TRUE(loop.settle());
    EXPECT_EQ(storedNames("未登录"), (std::vector<std::string>{"101"}));
}

TEST_F(WeatherSettingsTest, WhileThePopularCitiesLoadTheSearchButtonAlreadyOpensTheBar) {
    fillAllCityTable();
    backend::testing::ReplyGate gate;
    // The gate holds back the reply until open() is called, which keeps the screen in its loading
    // state for as long as the test needs.
    server.handle("host.old", "POST", WeatherPostData::kHotCityPath,
                  gate.handler(backend::Reply::json(
                      R"({"errorCode": 0, "errorMsg": "", "data": [{"cityid": "1", "cityname": "温州"}]})")));
    auto settings = openSettings();
    // openSearch() is not used here, since it waits for all work to finish and the held reply
    // cannot. settleLeaving(1) accepts that one request as still under way.
    settings->weatherCity_addButtonPressed(*settings->addButton());
    ASSERT_TRUE(loop.settleLeaving(1));
    loop.advance(1);
    auto search = std::dynamic_pointer_cast<WeatherCitySearchViewController>(navigation->topViewController());
    ASSERT_TRUE(search);
    ASSERT_TRUE(ui::TouchDriver::tap(*search->searchButton())) << "the loading panel lies over the search button";
    EXPECT_FALSE(search->citySearchBar()->isHidden());
    ui::TextInputDriver::type("杭");
    EXPECT_EQ(listedNames(*search), (std::vector<std::string>{"杭州"}));
    // The reply arrives while a search is showing, so it may close the loading panel but must not
    // touch the rows.
    gate.open();
    ASSERT_TRUE(loop.settle());
    // The late popular cities are not mixed into the search's rows.
    EXPECT_EQ(listedNames(*search), (std::vector<std::string>{"杭州"}));
    EXPECT_EQ(search->searchTableView()->numberOfRowsInSection(0), 1);
    EXPECT_FALSE(search->weatherProgress()->isShowing());
}

TEST_F(WeatherSettingsTest, OfflineTheSearchBuildsNothingAndARefusedPopularListStillLetsTheUserSearch) {
    fillAllCityTable();
    // Opened while the network is still there; only the step to the search happens offline.
    auto settings = openSettings();

    // Offline: the alert, and no search bar, button or list.
    sdk::Reachability::setSimulatedStatus(sdk::NetworkStatus::NotReachable);
    // Clears what opening the settings sent, so the check for popular-city requests covers the
    // offline attempt alone.
    server.clearLog();
    // The search screen is still pushed when offline. It sets its title and shows the alert, but
    // stops before building the bar, the button and the list, so those stay null.
    auto offline = openSearch(*settings);
    auto alert = ui::AlertDriver::top();
    ASSERT_TRUE(alert.has_value());
    EXPECT_EQ(alert->title, "提示");
    EXPECT_EQ(alert->message, "当前网络不可用,请在网络可用后再试");
    EXPECT_EQ(alert->buttons, (std::vector<std::string>{"确定"}));
    ui::AlertDriver::tapButton("确定");
    EXPECT_EQ(offline->citySearchBar(), nullptr);
    EXPECT_EQ(offline->searchButton(), nullptr);
    EXPECT_EQ(offline->searchTableView(), nullptr);
    EXPECT_TRUE(requestsTo(WeatherPostData::kHotCityPath).empty());
    EXPECT_EQ(offline->titleLabel()->text(), "天气设置");
    // The offline screen built no controls, so it is removed and a new search is opened once the
    // network is back.
    navigation->popViewControllerAnimated(ui::Animated::No);
    ASSERT_TRUE(loop.settle());

    // A refused popular list: the panel goes, the list stays empty and
    // typing still searches the device's table.
    sdk::Reachability::resetSimulation();
    // The refusal carries a city in its data, so an empty list shows that the error code is looked
    // at before the data is used.
    server.handle("host.old", "POST", WeatherPostData::kHotCityPath, [](const backend::RecordedRequest&) {
        return backend::Reply::json(
            R"({"errorCode": "1", "errorMsg": "服务不可用", "data": [{"cityid": "1", "cityname": "温州"}]})");
    });
    auto search = openSearch(*settings);
    // The log was last cleared before the offline attempt, which sent nothing, so the one request
    // belongs to this second opening.
    EXPECT_EQ(requestsTo(WeatherPostData::kHotCityPath).size(), 1u);
    EXPECT_TRUE(search->allCityArray().empty());
    EXPECT_FALSE(search->weatherProgress()->isShowing());
    ASSERT_TRUE(ui::TouchDriver::tap(*search->searchButton()));
    ui::TextInputDriver::type("杭");
    EXPECT_EQ(listedNames(*search), (std::vector<std::string>{"杭州"}));
}

TEST_F(WeatherSettingsTest, AnAddedCityIsStoredSentWhenSignedInAndOpensTheLastPage) {
    signIn("u-8");
    storeCity("u-8", "上海", "101020100");
    conditionCodes = {{"杭州", "13"}};
    auto search = openSearch(*openSettings());
    const long hangzhou = 1;  // the second popular city
    // Confirms the position before it is used, because the row is chosen by number and not by
    // name.
    ASSERT_EQ(listedNames(*search)[hangzhou], "杭州");
    search->didSelectRowAtIndexPath(*search->searchTableView(), ui::IndexPath::forRow(hangzhou, 0));
    ASSERT_TRUE(loop.settle());
    loop.advance(1);
    // Going back to the weather screen starts new loading, so the loop has to settle again after
    // the clock has moved.
    ASSERT_TRUE(loop.settle());
    EXPECT_EQ(storedNames("u-8"), (std::vector<std::string>{"上海", "杭州"}));
    const auto creates = requestsTo("/urecord/weather/createcity");
    ASSERT_EQ(creates.size(), 1u);
    EXPECT_EQ(base::json::parse(creates[0].body),
              base::Value(base::Dictionary{{"uid", "u-8"}, {"city_code", "101210101"}, {"city_name", "杭州"},
                                           {"sign", Utility::settingSign(base::Value("u-8"))}}));
    EXPECT_EQ(navigation->topViewController(), main);
    EXPECT_EQ(pageTitles(*main), (std::vector<std::string>{"宁波", "上海", "杭州"}));
    EXPECT_EQ(main->titleLabel()->text(), "杭州");
    // The new city is the third page, and pages are 320 points wide, so the offset is 2 * 320 =
    // 640.
    EXPECT_EQ(main->contentScrollView()->contentOffset().x, 640);
    EXPECT_EQ(main->view()->backgroundColor(), ui::Color::rgb255(121, 138, 151));  // code 13
}

TEST_F(WeatherSettingsTest, AnEleventhCityOrANameAlreadyKeptIsRefusedAndNothingIsSent) {
    auto search = openSearch(*openSettings());
    const long ningbo = 0;
    // 宁波 is the located city but is not stored yet, so this first attempt is accepted.
    search->didSelectRowAtIndexPath(*search->searchTableView(), ui::IndexPath::forRow(ningbo, 0));
    ASSERT_TRUE(loop.settle());
    // The located city may be kept too; it still shows once.
    EXPECT_EQ(storedNames("未登录"), (std::vector<std::string>{"宁波"}));
    EXPECT_TRUE(requestsTo("/urecord/weather/createcity").empty());  // signed out

    // The accepted city closed the search, so a new one is opened. This time the name is in
    // storage and the same row is refused with an alert.
    search = openSearch(*openSettings());
    search->didSelectRowAtIndexPath(*search->searchTableView(), ui::IndexPath::forRow(ningbo, 0));
    ASSERT_TRUE(loop.settle());
    auto alert = ui::AlertDriver::top();
    ASSERT_TRUE(alert.has_value());
    EXPECT_EQ(alert->message, "你添加的城市已存在！");
    ui::AlertDriver::tapButton("确定");
    EXPECT_EQ(storedNames("未登录").size(), 1u);

    // Nine more names bring the stored cities to ten while the search stays open, so the limit has
    // to be checked at the moment of choosing.
    for (int i = 1; i < 10; ++i) storeCity("未登录", "城市" + std::to_string(i), std::to_string(i));
    // Row 1 is a city that is not stored yet, so the refusal can only come from the limit and not
    // from the check for a known name.
    search->didSelectRowAtIndexPath(*search->searchTableView(), ui::IndexPath::forRow(1, 0));
    ASSERT_TRUE(loop.settle());
    alert = ui::AlertDriver::top();
    ASSERT_TRUE(alert.has_value());
    EXPECT_EQ(alert->message, "抱歉！您添加城市的数量已达上限！");
    EXPECT_EQ(storedNames("未登录").size(), 10u);
}

}  // namespace
