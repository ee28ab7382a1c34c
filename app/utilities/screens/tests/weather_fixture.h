/*
 * Runs the real weather screen against a local server, so a test states what is stored, located
 * and signed in and then looks at pages and requests. Setup starts the server, sends host lookups
 * to its port and registers the screens, all of which present() depends on. The helpers that sign
 * in, locate or store a city write what the screen reads while loading, so they count only for a
 * load that comes after them. Replies are built when a request arrives, and the query helpers read
 * the server's log and the screen's models afterwards.
 */
#pragma once

// The weather screens against the backend: the weather screen presented as
// the home page presents it (in its own navigation stack over a host), the
// weather replies answered per requested city code (one entry per code,
// each with the condition code a test chose), the signed-in user, the
// located city file, and the requests the servers received.

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/account/record/InforResource.h"
#include "app/kit/nav/ScreenTable.h"
#include "app/kit/tests/kit_test_support.h"
#include "app/location/LocationManager.h"
#include "app/network/ServerSettings.h"
#include "app/utilities/WeatherStores.h"
#include "app/utilities/screens/UtilitiesScreens.h"
#include "app/utilities/screens/weather/WeatherMainViewController.h"
#include "backend/Codec.h"
#include "backend/Server.h"
#include "platform/base/Json.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/HostMap.h"
#include "platform/sdk/location/LocationServices.h"
#include "platform/sdk/reachability/Reachability.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/drivers/AlertDriver.h"

namespace weather_test {

// The city codes and names the fixture's weather reply knows.
inline const std::map<std::string, std::string>& cityNames() {
    // Built on the first call and shared from then on. The weather reply looks names up here by
    // code, and a code that is absent is used as its own name.
    static const std::map<std::string, std::string> names = {
        {"101210401", "宁波"}, {"101210101", "杭州"}, {"101020100", "上海"}, {"101211101", "舟山"},
        {"101010100", "北京"}, {"101190101", "南京"}, {"101280101", "广州"}, {"101250101", "长沙"}};
    return names;
}

class WeatherScreenTest : public kit_test::ScreenTest {
protected:
    // The order matters: the port is read from a server that has started, and the screens are
    // registered before present() looks one up by name.
    void SetUp() override {
        ServerSettings::resetToDefaults();
        ASSERT_TRUE(server.start());
        hosts.emplace(server.port());
        // The handler runs per request and reads conditionCodes at that moment, so a test can fill
        // the map at any point before the load it is meant for.
        server.handle("host.old", "POST", "/weather/main/getweather",
                      [this](const backend::RecordedRequest& request) { return weatherReply(request); });
        openAppScreen(QV_RESOURCES_DIR);
        fnd::UserDefaults::resetStandardUserDefaults();
        ScreenTable::resetForTesting();
        registerUtilitiesScreens();
    }
    // Settling comes first, while the server and the fixture's members still exist for work in
    // flight. The resets that follow cover process-wide state that outlives the fixture object,
    // such as a simulated network status or location, which would otherwise reach the next test.
    void TearDown() override {
        loop.settle();
        kit_test::ScreenTest::TearDown();
        ScreenTable::resetForTesting();
        sdk::Reachability::resetSimulation();
        fnd::UserDefaults::resetStandardUserDefaults();
        ServerSettings::resetToDefaults();
        LocationManager::freeManager();
        sdk::LocationServices::shared().resetForTesting();
    }

    // One entry per requested code, in order: a known code's city with the
    // condition code of `conditionCodes` (else "1") and two days.
    backend::Reply weatherReply(const backend::RecordedRequest& request) {
        const auto body = base::json::parse(request.body);
        // A body that does not parse, or one without "cityids", counts as an empty list: the reply
        // is then still accepted, with an empty "data" array.
        const std::string* ids = body ? body->findString("cityids") : nullptr;
        base::Array entries;
        std::string rest = ids ? *ids : std::string();
        // Takes one code off the front per turn. For "101210401,101210101" the comma is at 9, so
        // the first code is characters 0 to 8 and the rest starts at 10; the next turn finds no
        // comma, takes all that remains and empties the rest. A code listed twice gets two
        // entries.
        while (!rest.empty()) {
            const auto comma = rest.find(',');
            const std::string code = rest.substr(0, comma);
            rest = comma == std::string::npos ? std::string() : rest.substr(comma + 1);
            const auto known = cityNames().find(code);
            const std::string name = known == cityNames().end() ? code : known->second;
            // Keyed by city name, not by code; a city missing from cityNames() is therefore found
            // under its code.
            const auto chosen = conditionCodes.find(name);
            const std::string condition = chosen == conditionCodes.end() ? "1" : chosen->second;
            // The chosen condition goes into both "now" and the first future day. The second day
            // is fixed at "9", and the other readings are the same for each city.
            entries.push_back(base::Dictionary{
                {"cityid", code},
                {"cityname", name},
                {"now", base::Dictionary{{"cityname", name}, {"last_update", "08:00"}, {"temperature", "21"},
                                         {"code", condition}, {"wind", "东风3级"}, {"humidity", "65%"},
                                         {"day", "周一"}}},
                {"air", base::Dictionary{{"aqi", "78"}, {"pm25", "52"}, {"pm10", "80"}, {"so2", "9"},
                                         {"no2", "36"}, {"co", "0.8"}, {"o3", "61"},
                                         {"suggestion", "空气质量可以接受。"}}},
                {"future", base::Array{base::Dictionary{{"date", "12/14"}, {"day", "周一"}, {"low", "15"},
                                                        {"high", "22"}, {"code", condition},
                                                        {"weatherstate", "多云"}},
                                       base::Dictionary{{"date", "12/15"}, {"day", "周二"}, {"low", "13"},
                                                        {"high", "20"}, {"code", "9"},
                                                        {"weatherstate", "小雨"}}}}});
        }
        // The weather body is scrambled with 7, and a test that writes its own weather reply must
        // do the same; the city lists and the geocoder answer go out as plain JSON.
        const base::Value reply(base::Dictionary{{"errorCode", 0}, {"errorMsg", ""}, {"data", entries}});
        return backend::Reply::json(backend::scramble(base::json::write(reply).value_or(""), 7));
    }

    // Opens the weather screen as the home page does and waits for its load.
    std::shared_ptr<WeatherMainViewController> present() {
        auto host = ui::ViewController::create();
        window->setRootViewController(host);
        auto screen = std::dynamic_pointer_cast<WeatherMainViewController>(
            ScreenTable::makeScreen("WeatherMainViewController", {}));
        // EXPECT rather than ASSERT, because a fatal assertion returns without a value and cannot
        // be used in a function that returns one.
        EXPECT_NE(screen, nullptr);
        // Kept in the fixture so that a test can push over the screen and pop back to it; a second
        // present() replaces it.
        navigation = ui::NavigationController::create(screen);
        navigation->setNavigationBarHidden(true);
        host->presentViewController(navigation, ui::Animated::No);
        EXPECT_TRUE(loop.settle());
        return screen;
    }

    // A failed ASSERT in a helper leaves only the helper, so the test body carries on with the
    // failure recorded.
    void signIn(const std::string& userId) {
        ASSERT_TRUE(InforResource::writePersonalInfoFile(base::Dictionary{{"userId", userId}}));
    }
    void locateIn(const std::string& name, const std::string& code) {
        // The located city's name goes under "city", whereas stored cities carry theirs under
        // "cityname".
        const base::Dictionary file{
            {WeatherMainViewController::kLocatedCityKey, base::Dictionary{{"city", name}, {"cityid", code}}}};
        ASSERT_TRUE(fnd::writePropertyListToFile(
            base::Value(file), InforResource::dataFilePath(WeatherMainViewController::kLocatedCityFile),
            fnd::Atomically::Yes));
    }
    // Cities belong to a user key. "未登录" is the key the screen reads when nobody is signed in;
    // otherwise it is the user id.
    void storeCity(const std::string& userKey, const std::string& name, const std::string& code) {
        WeatherUserStoreCache().insertUserArray(
            base::Dictionary{{"cityid", code}, {"cityname", name}, {"userId", userKey}});
    }
    std::vector<std::string> storedNames(const std::string& userKey) {
        std::vector<std::string> names;
        for (const auto& city : WeatherUserStoreCache().queryuserMessageWithUserID(userKey).value_or(base::Array{})) {
            names.push_back(*city.findString("cityname"));
        }
        return names;
    }

    // The requests of one path, in order.
    std::vector<backend::RecordedRequest> requestsTo(std::string_view path) const {
        // Copies the requests, so the result stays valid after the log is cleared.
        std::vector<backend::RecordedRequest> found;
        for (const auto& request : server.requests()) {
            if (request.path() == path) found.push_back(request);
        }
        return found;
    }
    // The "cityids" of each weather request.
    std::vector<std::string> cityIdsAsked() const {
        std::vector<std::string> asked;
        // The path comparison is exact, so the trailing slash is needed here although the route is
        // registered without it.
        for (const auto& request : requestsTo("/weather/main/getweather/")) {
            const auto body = base::json::parse(request.body);
            // A request without the field still adds an empty string, which keeps the size equal
            // to the number of weather requests.
            asked.push_back(body && body->findString("cityids") ? *body->findString("cityids") : "");
        }
        return asked;
    }
    std::vector<std::string> pageTitles(const WeatherMainViewController& screen) const {
        std::vector<std::string> titles;
        for (const auto& page : screen.dataArray()) titles.push_back(page->nowCityName());
        return titles;
    }
    // Lets the threads the screens start finish and their replies land.
    void settleRequests(std::size_t expectedRequests) {
        // The count covers requests to all paths since the log was last cleared, not just weather.
        // More than expected also ends the wait, so tests check exact counts themselves.
        ASSERT_TRUE(loop.runUntil([&] { return server.requests().size() >= expectedRequests; }));
        ASSERT_TRUE(loop.settle());
    }

    backend::Server server;
    // Optional because the scope needs the port, which is known only once the server runs.
    // Declared after the server, it is destroyed before it.
    std::optional<net::HostMap::Scope> hosts;
    std::shared_ptr<ui::NavigationController> navigation;
    // Condition code per city name in the weather reply.
    std::map<std::string, std::string> conditionCodes;
};

}  // namespace weather_test
