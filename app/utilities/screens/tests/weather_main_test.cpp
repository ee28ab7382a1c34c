// The weather screen against the backend: which cities it asks for, the
// offline alert, the background by condition and theme, the cities a
// signed-in user keeps on the user-record server, a city added from the
// search, and the pictures of a page in colour, in pictures and scrolled
// down to its trend and air quality.

#include <filesystem>
#include <functional>

#include "app/kit/banners/VoteidPageControl.h"
#include "app/shell/launch/AppDelegate.h"
#include "app/util/Utility.h"
#include "app/utilities/WeatherModels.h"
#include "app/utilities/screens/tests/weather_fixture.h"
#include "app/utilities/screens/weather/WeatherContentView.h"
#include "platform/render/Snapshot.h"
#include "platform/sdk/location/Location.h"
#include "platform/sdk/location/LocationServices.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/views/Label.h"

namespace {

using weather_test::WeatherScreenTest;

// Each case arranges what the device knows, opens the screen and compares the whole comma-joined
// list of its one weather request, so order and duplicates are both checked.
TEST_F(WeatherScreenTest, TheLocatedOrServiceCityComesFirstAndOnlyOnce) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        const char* cityIds;
    };
    // 101210401 is the service city, which leads the list when no located city is on file.
    const std::vector<Case> cases = {
        {"nothing known: the service city alone", [] {}, "101210401"},
        {"stored cities follow in stored order",
         [this] {
             storeCity("未登录", "杭州", "101210101");
             storeCity("未登录", "上海", "101020100");
         },
         "101210401,101210101,101020100"},
        {"the located city stored too is asked for once, first",
         [this] {
             // The located 舟山 takes the first place and the service city drops out. The stored 舟山
             // is skipped as a duplicate, which leaves 舟山 then 杭州; 北京 sits under another user key
             // and is not read.
             locateIn("舟山", "101211101");
             storeCity("未登录", "杭州", "101210101");
             storeCity("未登录", "舟山", "101211101");
             storeCity("u-9", "北京", "101010100");  // another user's city
         },
         "101211101,101210101"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one fixture, so stored cities, the located-city file and the request log
        // are cleared by hand, or one case would add to the next. Removing a file that does not
        // exist is not an error.
        WeatherUserStoreCache().emptyTable();
        std::filesystem::remove(InforResource::dataFilePath(WeatherMainViewController::kLocatedCityFile));
        server.clearLog();
        c.arrange();
        auto screen = present();
        EXPECT_EQ(cityIdsAsked(), (std::vector<std::string>{c.cityIds}));
        // Fatal, because front() on an empty array in the next check would be undefined.
        ASSERT_FALSE(screen->dataArray().empty());
        EXPECT_EQ(screen->titleLabel()->text(), screen->dataArray().front()->nowCityName());
        EXPECT_EQ(screen->contentControl()->numberOfPages(), static_cast<std::int64_t>(screen->dataArray().size()));
        // The dots stay centred at 74 points below the status bar, whatever their count.
        EXPECT_EQ(screen->contentControl()->center(),
                  ui::Point(screen->view()->bounds().size.width / 2, screen->ios7Hight() + 74));
        EXPECT_EQ(screen->contentArray().size(), screen->dataArray().size());
        // Closes this case's screen before the next present() puts a new host in the window.
        window->rootViewController()->dismissViewControllerAnimated(ui::Animated::No);
        ASSERT_TRUE(loop.settle());
    }
}

// Runs the launch-time location step for real and checks that its result reaches the screen
// through the located-city file, with no call to locateIn().
TEST_F(WeatherScreenTest, ADevicePlacedInAnotherCityAtLaunchSeesThatCityFirst) {
    // The device is in Hangzhou; the service city is Ningbo.
    sdk::LocationServices::shared().setCurrentLocation(sdk::Location({30.25, 120.17}));
    // The geocoder names the city "杭州市", while the city list has "杭州" with the code that the
    // weather request needs.
    server.route("host.geocoder", "GET", "/geocoder",
                 backend::Reply::json(R"({"status":"OK","result":{"addressComponent":{"city":"杭州市"}}})"));
    server.route("host.old", "POST", "/Json?method=GetCity",
                 backend::Reply::html(R"({"errorCode":0,"list":[{"city":"杭州","cityid":"101210101"}]})"));
    auto launched = AppDelegate::create();
    launched->findNewLocation();
    const std::string locatedFile = InforResource::dataFilePath(WeatherMainViewController::kLocatedCityFile);
    // The file's appearance is the sign that the lookup has finished. Opening the screen earlier
    // would find no located city and ask for the service city instead.
    ASSERT_TRUE(loop.runUntil([&] { return std::filesystem::exists(locatedFile); }));
    ASSERT_TRUE(loop.settle());

    auto screen = present();
    // One code only: the service city 101210401 is not asked for alongside the located one.
    EXPECT_EQ(cityIdsAsked(), (std::vector<std::string>{"101210101"}));
    ASSERT_FALSE(screen->dataArray().empty());
    EXPECT_EQ(screen->dataArray().front()->nowCityName(), "杭州");
    EXPECT_EQ(screen->titleLabel()->text(), "杭州");
}

TEST_F(WeatherScreenTest, WithoutANetworkTheScreenSaysSoAndAsksForNothing) {
    // Set before present(), since the screen starts its request as its view loads. TearDown puts
    // the simulation back.
    sdk::Reachability::setSimulatedStatus(sdk::NetworkStatus::NotReachable);
    auto screen = present();
    const auto alert = ui::AlertDriver::top();
    ASSERT_TRUE(alert.has_value());
    EXPECT_EQ(alert->title, "提示");
    EXPECT_EQ(alert->message, "当前网络不可用,请在网络可用后再试");
    EXPECT_EQ(alert->buttons, (std::vector<std::string>{"确定"}));
    // Looks at the whole log, so a request to any path would fail here, not just a weather one.
    EXPECT_TRUE(server.requests().empty());
    EXPECT_TRUE(screen->dataArray().empty());
}

// The screen is held only by a local pointer, with no window or navigation stack around it, so
// leaving the block lets it go while its request may still be running.
TEST_F(WeatherScreenTest, AWeatherReplyForAScreenThatHasGoneIsDropped) {
    {
        auto screen = std::dynamic_pointer_cast<WeatherMainViewController>(
            ScreenTable::makeScreen("WeatherMainViewController", {}));
        ASSERT_NE(screen, nullptr);
        screen->view();  // loading the view starts the request
    }
    // The reply lands here with no screen to take it. The check below proves that a request really
    // went out, without which the test would pass for nothing.
    ASSERT_TRUE(loop.settle());
    EXPECT_EQ(cityIdsAsked(), (std::vector<std::string>{"101210401"}));
}

// Calls settingBackgroundView directly with hand-made models, so the ten codes need no further
// weather requests.
TEST_F(WeatherScreenTest, TheBackgroundFollowsTheConditionCodeInTheChosenTheme) {
    auto screen = present();
    struct Case {
        const char* code;
        const char* picture;
        ui::Color colour;
    };
    // Neighbouring codes sit on either side of a change: 12 and 13 differ in both picture and
    // colour. 21 has a picture of its own but shares its colour with 20 and 22, and 0 and -3 end
    // up with the same pair as 23.
    const Case cases[] = {
        {"1", "weather_mainBackground_0.jpg", ui::Color::rgb255(243, 78, 78)},
        {"2", "weather_mainBackground_1.jpg", ui::Color::rgb255(38, 54, 71)},
        {"12", "weather_mainBackground_2.jpg", ui::Color::rgb255(122, 107, 136)},
        {"13", "weather_mainBackground_3.jpg", ui::Color::rgb255(121, 138, 151)},
        {"20", "weather_mainBackground_5.jpg", ui::Color::rgb255(212, 160, 70)},
        {"21", "weather_mainBackground_4.jpg", ui::Color::rgb255(212, 160, 70)},
        {"22", "weather_mainBackground_5.jpg", ui::Color::rgb255(212, 160, 70)},
        {"23", "weather_mainBackground_6.jpg", ui::Color::rgb255(79, 80, 83)},
        {"0", "weather_mainBackground_6.jpg", ui::Color::rgb255(79, 80, 83)},
        {"-3", "weather_mainBackground_6.jpg", ui::Color::rgb255(79, 80, 83)},
    };
    auto defaults = fnd::UserDefaults::standardUserDefaults();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        WeatherMainModel model;
        model.nowWeather = WeatherTodeyModel::create();
        model.nowWeather->code = c.code;
        // The previous turn left the key at 1, so it has to be removed again to get back to
        // colours.
        defaults->removeObjectForKey(WeatherMainViewController::kBackgroundThemeKey);  // unset: colours
        screen->settingBackgroundView(model);
        EXPECT_EQ(screen->view()->backgroundColor(), c.colour);
        // From the second case on, this also shows that going back to colours takes away the
        // picture the previous case put up.
        EXPECT_EQ(screen->backgroudImage()->image(), nullptr);
        defaults->setInteger(1, WeatherMainViewController::kBackgroundThemeKey);
        screen->settingBackgroundView(model);
        // Checked first because if the picture could not be loaded, both sides of the next
        // comparison could be null and it would pass.
        ASSERT_NE(screen->backgroudImage()->image(), nullptr);
        EXPECT_EQ(screen->backgroudImage()->image(), ui::Image::imageNamed(c.picture));
    }
}

// The first load knows only the service city. The user's cities then arrive from the record
// server, are stored under the user id, and a second weather request brings in their pages.
TEST_F(WeatherScreenTest, ASignedInUsersCitiesOnTheServerAreStoredAndShownAfterTheFirstLoad) {
    signIn("u-1001");
    auto screen = present();
    settleRequests(3);  // weather, the server's cities, weather again
    const auto select = requestsTo("/urecord/weather/selectcity");
    ASSERT_EQ(select.size(), 1u);
    const auto body = base::json::parse(select[0].body);
    ASSERT_TRUE(body.has_value());
    EXPECT_EQ(*body->findString("uid"), "u-1001");
    // The signature is computed from the same user id that is sent as "uid", so the two fields
    // have to agree.
    EXPECT_EQ(*body->findString("sign"), Utility::settingSign(base::Value("u-1001")));

    EXPECT_EQ(storedNames("u-1001"), (std::vector<std::string>{"杭州", "上海", "舟山"}));
    // The second request is the service city followed by the three stored ones in stored order, so
    // it starts with the same code as the first.
    EXPECT_EQ(cityIdsAsked(),
              (std::vector<std::string>{"101210401", "101210401,101210101,101020100,101211101"}));
    EXPECT_EQ(pageTitles(*screen), (std::vector<std::string>{"宁波", "杭州", "上海", "舟山"}));
    // Although pages were added, the screen stays on its first page, unlike after an announced
    // change, which moves to the last.
    EXPECT_EQ(screen->contentScrollView()->contentOffset().x, 0);
    EXPECT_EQ(screen->titleLabel()->text(), "宁波");

    // With cities on the device the server is not asked again.
    window->rootViewController()->dismissViewControllerAnimated(ui::Animated::No);
    ASSERT_TRUE(loop.settle());
    present();
    // The log was not cleared in between, so a total of one means the second visit added none.
    EXPECT_EQ(requestsTo("/urecord/weather/selectcity").size(), 1u);
}

// Visits the screen twice, signed in and then signed out, to show that each user key sees its own
// cities only.
TEST_F(WeatherScreenTest, ASignedOutUserIsNotAskedForAndTheirCitiesStayTheirs) {
    storeCity("未登录", "杭州", "101210101");
    signIn("u-2");
    // Replaces the server's default city list with an accepted but empty one, so nothing is stored
    // for this user.
    server.route("host.userRecord", "POST", "/urecord/weather/selectcity",
                 backend::Reply::json(R"({"errorCode": "0", "errorMsg": "", "data": []})"));
    auto screen = present();
    EXPECT_EQ(pageTitles(*screen), (std::vector<std::string>{"宁波"}));  // the key changed with the sign-in
    // A second weather request would mean that the empty list had set off a reload.
    EXPECT_EQ(cityIdsAsked().size(), 1u);  // an empty server list changes nothing

    InforResource::logOut();
    // Drops the first visit's requests, so the final check speaks for the signed-out visit alone.
    server.clearLog();
    window->rootViewController()->dismissViewControllerAnimated(ui::Animated::No);
    ASSERT_TRUE(loop.settle());
    auto again = present();
    // Signed out, the key is "未登录" again, and the 杭州 stored at the start follows the service city.
    EXPECT_EQ(pageTitles(*again), (std::vector<std::string>{"宁波", "杭州"}));
    EXPECT_TRUE(requestsTo("/urecord/weather/selectcity").empty());
}

// Adds a city as the search would, by storing it and posting the notification, while the screen is
// open.
TEST_F(WeatherScreenTest, AnAnnouncedChangeReloadsAndOpensOnTheLastPage) {
    conditionCodes = {{"宁波", "1"}, {"广州", "21"}};
    auto screen = present();
    storeCity("未登录", "广州", "101280101");
    fnd::NotificationCenter::defaultCenter().postNotification({WeatherMainViewController::kMainViewNotification, {}, {}});
    ASSERT_TRUE(loop.settle());
    loop.advance(1);
    EXPECT_EQ(pageTitles(*screen), (std::vector<std::string>{"宁波", "广州"}));
    // Pages are 320 points wide, so the second of two pages, index 1, starts at 320.
    EXPECT_EQ(screen->contentScrollView()->contentOffset().x, 320);
    EXPECT_EQ(screen->titleLabel()->text(), "广州");
    EXPECT_EQ(screen->contentControl()->currentPage(), 1);
    // The background belongs to the page in view: 宁波 with code 1 would have given 243, 78, 78.
    EXPECT_EQ(screen->view()->backgroundColor(), ui::Color::rgb255(212, 160, 70));  // code 21
    EXPECT_TRUE(screen->rightButton()->isEnabled());
}

// A reload started while another runs takes its own reply only: the older
// reply adds no second set of pages.
TEST_F(WeatherScreenTest, AReloadStartedDuringAnotherShowsEachCityOnce) {
    auto screen = present();
    storeCity("未登录", "广州", "101280101");
    auto& centre = fnd::NotificationCenter::defaultCenter();
    // Posted twice with no settling in between, so the second reload begins before the first has
    // been answered.
    centre.postNotification({WeatherMainViewController::kMainViewNotification, {}, {}});
    centre.postNotification({WeatherMainViewController::kMainViewNotification, {}, {}});
    // The first load and the two reloads make three weather requests.
    settleRequests(3);
    loop.advance(1);
    EXPECT_EQ(cityIdsAsked().size(), 3u);
    // Both reloads ask for 宁波 and 广州, so taking both replies would show four titles instead of
    // two.
    EXPECT_EQ(pageTitles(*screen), (std::vector<std::string>{"宁波", "广州"}));
    EXPECT_EQ(screen->contentArray().size(), 2u);
    // Counts the views as well as the models, since page views left over from an earlier load
    // would not show up in the titles.
    EXPECT_EQ(screen->contentScrollView()->subviews().size(), 2u);
    EXPECT_EQ(screen->titleLabel()->text(), "广州");
    // The dropped reply must leave neither the progress display up nor the button disabled.
    EXPECT_FALSE(screen->weatherProgress()->isShowing());
    EXPECT_TRUE(screen->rightButton()->isEnabled());
}

// A view unloaded under a pushed screen and loaded again asks once for its
// pages and takes an announced change once: each city shows one page.
TEST_F(WeatherScreenTest, AViewLoadedAgainTakesAnAnnouncedChangeOnce) {
    conditionCodes = {{"宁波", "1"}, {"广州", "21"}};
    auto screen = present();
    // The view has to be covered first, because the memory warning is meant to unload a view that
    // is not on screen.
    navigation->pushViewController(ui::ViewController::create(), ui::Animated::No);
    ASSERT_TRUE(loop.settle());
    ui::ViewController::simulateMemoryWarning();
    EXPECT_FALSE(screen->isViewLoaded());
    navigation->popViewControllerAnimated(ui::Animated::No);
    ASSERT_TRUE(loop.settle());
    ASSERT_TRUE(screen->isViewLoaded());
    // One request from the first load and one from the reload after popping back.
    EXPECT_EQ(cityIdsAsked().size(), 2u);
    EXPECT_EQ(pageTitles(*screen), (std::vector<std::string>{"宁波"}));

    storeCity("未登录", "广州", "101280101");
    fnd::NotificationCenter::defaultCenter().postNotification({WeatherMainViewController::kMainViewNotification, {}, {}});
    ASSERT_TRUE(loop.settle());
    loop.advance(1);
    // One announcement adds one request, from two to three. Had the second view load left the
    // screen listening twice, this would be four.
    EXPECT_EQ(cityIdsAsked().size(), 3u);
    EXPECT_EQ(pageTitles(*screen), (std::vector<std::string>{"宁波", "广州"}));
    EXPECT_EQ(screen->contentArray().size(), 2u);
}

TEST_F(WeatherScreenTest, AnAcceptedReplyWithoutCitiesLaysOutNoPageAndKeepsTheBackground) {
    // Takes the place of the fixture's handler for this path; the body is scrambled with 7 as the
    // handler's is.
    server.route("host.old", "POST", "/weather/main/getweather",
                 backend::Reply::json(backend::scramble(R"({"errorCode": 0, "errorMsg": "", "data": []})", 7)));
    auto screen = present();
    EXPECT_TRUE(screen->contentArray().empty());
    // This colour is none of those chosen by condition code, so it shows that no condition was
    // applied.
    EXPECT_EQ(screen->view()->backgroundColor(), ui::Color::rgb255(53, 152, 220));
    EXPECT_TRUE(screen->rightButton()->isEnabled());
    EXPECT_FALSE(screen->weatherProgress()->isShowing());
}

TEST_F(WeatherScreenTest, ScrollingAPageDownHidesTheDotsAndTheNextSettledSwipeShowsThem) {
    storeCity("未登录", "杭州", "101210101");
    auto screen = present();
    ASSERT_EQ(screen->contentArray().size(), 2u);
    // Moves the page's own vertical scroll view, not the horizontal one that switches between
    // cities.
    screen->contentArray()[0]->detailScrollView()->setContentOffset({0, 101});
    EXPECT_TRUE(screen->contentControl()->isHidden());
    screen->contentScrollView()->setContentOffset({320, 0});
    // Setting the offset only moves the content; the test makes the end-of-swipe call itself, and
    // that is where the dots, the current page and the title are brought up to date.
    screen->scrollViewDidEndDecelerating(*screen->contentScrollView());
    EXPECT_FALSE(screen->contentControl()->isHidden());
    EXPECT_EQ(screen->contentControl()->currentPage(), 1);
    EXPECT_EQ(screen->titleLabel()->text(), "杭州");
}

TEST_F(WeatherScreenTest, APageInColourInPicturesAndScrolledToItsTrendAndAirQuality) {
    // Without the fixture's handler the server answers from its seed data, so conditionCodes has
    // no effect here. It must happen before present(), which sends the request.
    server.clearRoutes();  // the seed reply: four cities
    auto screen = present();
    ASSERT_EQ(screen->contentArray().size(), 4u);
    auto result = render::snapshotScreen("weather_page_colour", goldenOptions());
    EXPECT_TRUE(result.passed) << result.message;

    // The setting is only stored here; the notification after it is what tells the open screen to
    // redraw its background.
    fnd::UserDefaults::standardUserDefaults()->setInteger(1, WeatherMainViewController::kBackgroundThemeKey);
    fnd::NotificationCenter::defaultCenter().postNotification(
        {WeatherMainViewController::kBackgroundNotification, {}, {}});
    result = render::snapshotScreen("weather_page_pictures", goldenOptions());
    EXPECT_TRUE(result.passed) << result.message;

    // The chart at the top, the air-quality block below it.
    const double pageHeight = screen->contentScrollView()->bounds().size.height;
    // Scrolls down by exactly one visible page height, measured from the screen so that it follows
    // the layout.
    screen->contentArray()[0]->detailScrollView()->setContentOffset({0, pageHeight});
    result = render::snapshotScreen("weather_page_trend_aqi", goldenOptions());
    EXPECT_TRUE(result.passed) << result.message;
}

}  // namespace
