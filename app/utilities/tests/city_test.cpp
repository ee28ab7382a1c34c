/*
 * Checks the weather city, its forecast and icon handling, and the shared object that holds the
 * current city, against a local backend with scripted replies. Host names are mapped to that
 * backend's port, so the tests judge both the values returned and which services were asked, in
 * what order. Queries run in the background and end with a notification, so a test creates its
 * recorder first, starts the query and then drives the run loop until the count is reached. The
 * later tests cover on which thread a city change is announced and what is locked while the shared
 * object goes.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <thread>

#include "app/network/ServerSettings.h"
#include "app/news/ImageShow.h"
#include "app/storage/tests/StorageFixture.h"
#include "app/util/Util.h"
#include "app/utilities/City.h"
#include "backend/Server.h"
#include "backend/testing/ReplyGate.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/testing/NotificationRecorder.h"
#include "platform/net/HostMap.h"
#include "platform/runloop/Lock.h"

namespace {

// The sublocality comes first and the locality has differing long and short names, so taking the
// first component or the long name would give a wrong answer. The locality also carries a second
// type, which must not hide the first.
constexpr const char* kGeocodeReply = R"(<?xml version="1.0" encoding="UTF-8"?>
<GeocodeResponse><status>OK</status><result>
<address_component><long_name>黄浦区</long_name><short_name>黄浦</short_name><type>sublocality</type></address_component>
<address_component><long_name>上海市</long_name><short_name>上海</short_name><type>locality</type><type>political</type></address_component>
</result></GeocodeResponse>)";

// The given code goes into the first of two forecasts. The second has other temperatures and code
// 11, so a parser that picks the wrong day is noticed.
std::string feed(std::string_view code) {
    return std::string(R"(<?xml version="1.0" encoding="UTF-8"?>
<rss version="2.0" xmlns:yweather="http://forecast.weather.test/ns/rss/1.0"><channel>
<yweather:location city="Shanghai" country="China"/>
<item><yweather:forecast day="Fri" date="1 Mar 2024" low="6" high="12" code=")") +
           std::string(code) + R"("/>
<yweather:forecast day="Sat" date="2 Mar 2024" low="1" high="2" code="11"/></item>
</channel></rss>)";
}

class CityTest : public StorageFixture {
protected:
    // The server must be started before its port can be mapped. The route for icon 32 is set here
    // because several tests use that code; the reply is a PNG although the path ends in gif.
    CityTest() {
        EXPECT_TRUE(server.start());
        hosts = std::make_unique<net::HostMap::Scope>(server.port());
        server.route("host.weatherIcon", "GET", "/a/i/us/we/52/32.gif",
                     backend::Reply{.contentType = "image/png", .body = *ui::Image::filled(2, 2, ui::Color(1, 1, 0, 1))->pngRepresentation()});
    }
    // Background work is settled while the server and the host map still exist, since members go
    // only after this body. The settings are then reset because a test may have changed the
    // default position, which would leak into the next one.
    ~CityTest() override {
        loop.settle();
        ServerSettings::resetToDefaults();
    }

    // Lists the roles in the order the requests arrived, so a comparison also fails on an extra or
    // repeated request.
    std::vector<std::string> rolesAsked() {
        std::vector<std::string> roles;
        for (const auto& request : server.requests()) roles.push_back(request.role);
        return roles;
    }

    backend::Server server;
    // Declared after the server, so the mapping is removed before the server it points to is
    // destroyed.
    std::unique_ptr<net::HostMap::Scope> hosts;
};

}  // namespace

TEST_F(CityTest, TheLocalityNameComesFromTheGeocodersLocalityComponent) {
    server.route("host.revGeocodeXml", "GET", "/maps/api/geocode/xml", backend::Reply::xml(kGeocodeReply));
    auto city = std::make_shared<City>(City::Coordinate{31.2304, 121.4737});
    EXPECT_EQ(city->getCNCityNameByCoord(city->coord), "上海");
    // Latitude comes before longitude, both written with six decimals: 31.2304 becomes 31.230400.
    EXPECT_EQ(server.requests().at(0).target,
              "/maps/api/geocode/xml?latlng=31.230400,121.473700&sensor=false&language=zh-cn");

    // Setting the route again replaces the reply. A result with only a sublocality gives no name,
    // and neither does a connection that is reset.
    server.route("host.revGeocodeXml", "GET", "/maps/api/geocode/xml",
                 backend::Reply::xml("<GeocodeResponse><result><address_component><short_name>黄浦</short_name>"
                                     "<type>sublocality</type></address_component></result></GeocodeResponse>"));
    EXPECT_FALSE(city->getCNCityNameByCoord(city->coord));
    server.route("host.revGeocodeXml", "GET", "/maps/api/geocode/xml", backend::Reply{.fault = backend::Fault::Reset});
    EXPECT_FALSE(city->getCNCityNameByCoord(city->coord));
}

TEST_F(CityTest, TodaysForecastFillsTheWeatherAndStoresItsIcon) {
    server.route("host.forecast", "GET", "/forecastrss", backend::Reply::xml(feed("32")));
    auto city = City::init();
    auto weather = city->getWeatherByWoeID("2151849", Resource::sharedResource()->db().get());
    ASSERT_TRUE(weather);
    EXPECT_EQ(server.requests().at(0).target, "/forecastrss?w=2151849&u=c");
    // These values belong to the first forecast; the second would have given 11, 2 and 1.
    EXPECT_EQ(weather->code(), "32");
    EXPECT_EQ(weather->high, "12");
    EXPECT_EQ(weather->low, "6");
    EXPECT_EQ(weather->date, "1 Mar 2024");
    EXPECT_EQ(weather->city, "Shanghai");
    EXPECT_EQ(weather->codeCNDescription(), "晴朗");
    EXPECT_EQ(weather->imageSrc,
              ServerSettings::value(ServerSettings::kWeatherIconHost) + "/a/i/us/we/52/32.gif");
    ASSERT_TRUE(weather->image);

    // The icon is saved on the main thread; the next forecast finds it there.
    loop.runUntilIdle();
    auto stored = Resource::sharedResource()->db()->imageByID("Weather-32");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->type, 1);
    EXPECT_EQ(stored->src, weather->imageSrc);
    EXPECT_TRUE(city->getWeatherByWoeID("2151849", Resource::sharedResource()->db().get())->image);
    // Two forecasts but a single icon request: the second call took the picture from the database.
    EXPECT_EQ(rolesAsked(), (std::vector<std::string>{"host.forecast", "host.weatherIcon", "host.forecast"}));

    // Without a location id there is no forecast, and the null database does no harm on either of
    // these paths because no icon is reached.
    EXPECT_FALSE(city->getWeatherByWoeID(std::nullopt, nullptr));
    server.route("host.forecast", "GET", "/forecastrss", backend::Reply::xml("<rss><channel/></rss>"));
    EXPECT_FALSE(city->getWeatherByWoeID("1", nullptr));
}

TEST_F(CityTest, AnIconThatDoesNotDownloadLeavesNoImageAndIsAskedForAgainNextTime) {
    server.route("host.forecast", "GET", "/forecastrss", backend::Reply::xml(feed("11")));
    // This answer is a 404 with a text body, so the test also shows that the body of a failed
    // download is not taken for a picture.
    server.route("host.weatherIcon", "GET", "/a/i/us/we/52/11.gif", backend::Reply::text("no such icon", 404));
    auto city = City::init();
    DataBase* db = Resource::sharedResource()->db().get();
    auto weather = city->getWeatherByWoeID("2151849", db);
    ASSERT_TRUE(weather);
    EXPECT_EQ(weather->codeCNDescription(), "阵雨");
    EXPECT_FALSE(weather->image);

    // The record is kept without a picture, so it does not stand in for one.
    loop.runUntilIdle();
    auto stored = db->imageByID("Weather-11");
    ASSERT_TRUE(stored);
    EXPECT_FALSE(stored->image());
    EXPECT_EQ(stored->src, weather->imageSrc);

    // The same address now has a picture. The stored record exists but holds none, so the icon
    // must be asked for again, which the fourth role below confirms.
    server.route("host.weatherIcon", "GET", "/a/i/us/we/52/11.gif",
                 backend::Reply{.contentType = "image/png", .body = *ui::Image::filled(2, 2, ui::Color(0, 0, 1, 1))->pngRepresentation()});
    EXPECT_TRUE(city->getWeatherByWoeID("2151849", db)->image);
    EXPECT_EQ(rolesAsked(), (std::vector<std::string>{"host.forecast", "host.weatherIcon", "host.forecast",
                                                      "host.weatherIcon"}));
}

TEST_F(CityTest, ConditionCodesMapToTheirTexts) {
    // 47 is the last code with a text, and 48, 3200 and -1 lie outside the range. A text that is
    // not a number, such as "abc", gets the same description as code 0.
    const std::pair<std::optional<std::string>, std::optional<std::string>> cases[] = {
        {"0", "龙卷风"}, {"32", "晴朗"}, {"47", "雷雨"}, {"48", std::nullopt},
        {"3200", std::nullopt}, {"-1", std::nullopt}, {"", "龙卷风"}, {"abc", "龙卷风"},
    };
    for (const auto& [code, text] : cases) {
        Weather weather;
        weather.setCode(code);
        EXPECT_EQ(weather.codeCNDescription(), text) << code.value_or("(none)");
    }
    Weather weather;
    // The icon address follows from the code alone, so 3200 has one although it has no
    // description. Taking the code away takes the address away too.
    weather.setCode("3200");
    EXPECT_EQ(weather.imageSrc,
              ServerSettings::value(ServerSettings::kWeatherIconHost) + "/a/i/us/we/52/3200.gif");
    weather.setCode(std::nullopt);
    EXPECT_FALSE(weather.imageSrc);
}

TEST_F(CityTest, TheDefaultCityAsksOnlyForItsForecastAndQueriesDoNotOverlap) {
    // The forecast is held on the server until the test lets it go, so the
    // first query is surely still running while the second is asked for.
    backend::testing::ReplyGate gate;
    // The gated handler has to be in place before the query starts; the reply is held until
    // gate.open().
    server.handle("host.forecast", "GET", "/forecastrss", gate.handler(backend::Reply::xml(feed("32"))));
    fnd::testing::NotificationRecorder finished(City::kQueriedWeatherNotification);
    // The default city stands at the service city's configured position.
    ASSERT_TRUE(ServerSettings::setValue(ServerSettings::kCityDefaultLatitude, "30.5"));
    ASSERT_TRUE(ServerSettings::setValue(ServerSettings::kCityDefaultLongitude, "120.1"));
    auto city = City::init();
    EXPECT_TRUE(city->useDefaultInfo);
    EXPECT_EQ(city->coord.latitude, 30.5);
    EXPECT_EQ(city->coord.longitude, 120.1);
    EXPECT_FALSE(City::initWithCoor({30.25, 120.17})->useDefaultInfo);
    // The argument tells whether to ask again when a forecast is already there: further down,
    // false starts nothing and true starts a second query. While a query runs, true starts nothing
    // either.
    city->queryWeather(false);
    EXPECT_EQ(city->queryStat, City::QueryStat::Running);
    city->queryWeather(true);  // one runs: nothing more starts
    EXPECT_EQ(city->queryStat, City::QueryStat::Running);
    gate.open();
    ASSERT_TRUE(loop.runUntil([&] { return finished.count() == 1; }));
    // The query works in the background, but its end is announced on the test's own thread, the
    // one that drives the loop.
    EXPECT_EQ(finished.records()[0].thread, std::this_thread::get_id());
    EXPECT_EQ(finished.records()[0].notification.objectAs<City>(), city);
    EXPECT_EQ(city->queryStat, City::QueryStat::DoneWithForecast);
    // The id and the Chinese name are there although neither the location service nor the geocoder
    // was asked, as the list of roles below shows.
    EXPECT_EQ(city->woeID, "2151849");
    EXPECT_EQ(city->cityNameCN, "Ostrel");
    EXPECT_EQ(city->cityName, "Shanghai");

    city->queryWeather(false);  // a forecast is there
    // Settling gives a query started by mistake time to finish, so the unchanged count means that
    // none ran.
    loop.settle();
    EXPECT_EQ(finished.count(), 1u);
    EXPECT_EQ(rolesAsked(), (std::vector<std::string>{"host.forecast", "host.weatherIcon"}));
    city->queryWeather(true);
    ASSERT_TRUE(loop.runUntil([&] { return finished.count() == 2; }));
    // Only the kinds of request are checked here: repeating the query for a default city must not
    // bring in the location or geocoder service.
    for (const auto& role : rolesAsked()) EXPECT_TRUE(role == "host.forecast" || role == "host.weatherIcon") << role;
}

TEST_F(CityTest, AKnownCitysCachedChineseNameSparesTheGeocoderAndNoForecastEndsTheQueryToo) {
    server.route("host.woeid", "GET", "/cgi-bin/reversegeocoder.cgi", backend::Reply::xml("<r><woeid>2132574</woeid></r>"));
    server.route("host.forecast", "GET", "/forecastrss", backend::Reply::xml("<rss/>"));
    // The name is stored under the id that the location service will return, so the query can find
    // it before turning to the geocoder.
    Resource::sharedResource()->db()->saveData(base::toData("杭州"), "2132574", DataBase::kCityNameDataType);
    fnd::testing::NotificationRecorder finished(City::kQueriedWeatherNotification);
    auto city = std::make_shared<City>(City::Coordinate{30.25, 120.17});
    city->queryWeather(false);
    ASSERT_TRUE(loop.runUntil([&] { return finished.count() == 1; }));
    EXPECT_EQ(city->woeID, "2132574");
    EXPECT_EQ(city->cityNameCN, "杭州");
    // A reply without a forecast still ends the query and posts the notification, so a waiting
    // listener is released; the state tells the two endings apart.
    EXPECT_EQ(city->queryStat, City::QueryStat::DoneWithout);
    EXPECT_FALSE(city->weather);
    EXPECT_FALSE(city->cityName);
    EXPECT_EQ(server.requests().at(0).target, "/cgi-bin/reversegeocoder.cgi?lat=30.250000&long=120.170000");
    EXPECT_EQ(rolesAsked(), (std::vector<std::string>{"host.woeid", "host.forecast"}));
}

// The counterpart of the cached case: no name is stored beforehand, so the geocoder supplies it
// and the query saves it under the location id.
TEST_F(CityTest, ANameFoundByTheGeocoderIsCachedUnderTheLocationId) {
    server.route("host.woeid", "GET", "/cgi-bin/reversegeocoder.cgi", backend::Reply::xml("<r><woeid>2151849</woeid></r>"));
    server.route("host.revGeocodeXml", "GET", "/maps/api/geocode/xml", backend::Reply::xml(kGeocodeReply));
    server.route("host.forecast", "GET", "/forecastrss", backend::Reply::xml(feed("32")));
    fnd::testing::NotificationRecorder finished(City::kQueriedWeatherNotification);
    auto city = std::make_shared<City>(City::Coordinate{31.2, 121.4});
    city->queryWeather(false);
    ASSERT_TRUE(loop.runUntil([&] { return finished.count() == 1; }));
    EXPECT_EQ(city->cityNameCN, "上海");
    auto cached = Resource::sharedResource()->db()->dataWithID("2151849", DataBase::kCityNameDataType);
    ASSERT_TRUE(cached);
    EXPECT_EQ(base::toString(*cached), "上海");
}

namespace {

class CurrentCityTest : public StorageFixture {};

}  // namespace

TEST_F(CurrentCityTest, SettingTheCityIsAnnouncedAtOnceOnTheThreadThatSetsIt) {
    fnd::testing::NotificationRecorder recorder("KGetCityNameFinished");
    auto resource = Resource::sharedResource();
    auto city = std::make_shared<City>(City::Coordinate{30.5, 120.1});
    city->cityNameCN = "杭州";
    std::thread::id setter;
    // The city is set on a second thread so that delivery on the setter's thread can be told from
    // delivery on the main one. The loop is not run before the count is checked, so a posting
    // queued for later would fail.
    std::thread worker([&] {
        setter = std::this_thread::get_id();
        resource->setCity(city);
    });
    worker.join();
    // Delivered before setCity returned, on the setter's thread.
    ASSERT_EQ(recorder.count(), 1u);
    auto record = recorder.records()[0];
    EXPECT_EQ(record.thread, setter);
    EXPECT_NE(record.thread, std::this_thread::get_id());
    EXPECT_EQ(record.notification.objectAs<Resource>(), resource);
    EXPECT_TRUE(record.notification.userInfo.isNull());
    EXPECT_EQ(resource->city(), city);
    // Making a city with City::init still gives the default one; the current city just set does
    // not alter that.
    EXPECT_TRUE(City::init()->useDefaultInfo);

    // postNote posts any name the same way, with the shared object as sender.
    fnd::testing::NotificationRecorder other("someNote");
    resource->postNote("someNote");
    ASSERT_EQ(other.count(), 1u);
    EXPECT_EQ(other.records()[0].notification.objectAs<Resource>(), resource);
}

namespace {

// A city that runs a probe when it is destroyed: the shared object lets its
// city go as the last step of going itself.
class ProbingCity : public City {
public:
    using City::City;
    ~ProbingCity() override {
        // The probe is optional, because calling an empty std::function would throw, and that
        // inside a destructor.
        if (onDestroy) onDestroy();
    }
    std::function<void()> onDestroy;
};

}  // namespace

TEST_F(CurrentCityTest, FreeingTheSharedObjectHoldsTheClassLockUntilTheObjectHasGone) {
    // Changing the font size gives the object a level to save, which the file is later expected to
    // hold as 1.
    Resource::sharedResource()->changeFontSize();
    std::optional<bool> lockedWhileGoing;
    std::optional<std::int64_t> savedLevel;
    {
        auto city = std::make_shared<ProbingCity>(City::Coordinate{30.5, 120.1});
        city->onDestroy = [&] {
            // Another thread asking for the shared object now would wait,
            // and "r.plist" already holds the level.
            std::thread probe([&] {
                // The try is made from another thread, since one on the thread that holds the lock
                // would say nothing about others having to wait. A lock that was taken is given
                // back at once, so a failing test does not block the rest.
                auto& lock = rt::classLock<Resource>();
                const bool taken = lock.try_lock();
                if (taken) lock.unlock();
                lockedWhileGoing = !taken;
            });
            // Joining inside the destructor keeps the object half gone while the probe looks;
            // without it the lock might be released first.
            probe.join();
            auto stored = fnd::dictionaryWithContentsOfFile(*Util::documentFilePath("r.plist"));
            if (stored) savedLevel = stored->findInt("kFontLevel");
        };
        Resource::sharedResource()->setCity(city);
    }
    Resource::freeResource();
    // Both results are optional, so the comparisons also fail if the probe did not run or the file
    // could not be read.
    EXPECT_EQ(lockedWhileGoing, true);
    EXPECT_EQ(savedLevel, 1);
    EXPECT_TRUE(Resource::isNull());
}
