/*
 * Runs the location manager against a scripted device and a local backend server. The fixture maps
 * the service hosts to that server, records each finished-location notification and frees the
 * shared manager after each test. Tests move the device or the loop's clock, wait on the loop for
 * a visible result, then check notes, requests and the city file. Most fixes that should cause no
 * web traffic lie west of the meridian. Tables of cases call restart() or clear the request log,
 * so that one case does not count in the next.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/network/ServerSettings.h"
#include "app/storage/DownloadManager.h"
#include "app/location/LocationError.h"
#include "app/location/LocationManager.h"
#include "app/util/Util.h"
#include "backend/Server.h"
#include "platform/base/Json.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/testing/NotificationRecorder.h"
#include "platform/net/HostMap.h"
#include "platform/runloop/Thread.h"
#include "platform/sdk/location/LocationServices.h"
#include "app/storage/tests/StorageFixture.h"

namespace {

using sdk::LocationServices;

// The record the backend's reply files give for the service city.
constexpr const char* kNingboRecord =
    R"({"cityid":"101210401","city":"宁波","province":"浙江","lat":"29.874556","lng":"121.550357"})";
constexpr const char* kShanghaiRecord =
    R"({"cityid":"101020100","city":"上海","province":"上海","lat":"31.2304","lng":"121.4737"})";
// Differs from the Shanghai record, which is what the file tests need to tell a replaced entry
// from a kept one.
constexpr const char* kBeijingRecord = R"({"cityid":"101010100","city":"北京","province":"北京"})";

// Takes one or more records already joined by commas and puts them in the reply's list.
std::string cityReply(const std::string& records) {
    return std::string(R"({"errorCode":0,"errorMessage":"","list":[)") + records + "]}";
}

// Expects a complete JSON object for the address, braces included.
std::string geocoderReply(const std::string& addressComponent) {
    return std::string(R"({"status":"OK","result":{"addressComponent":)") + addressComponent + "}}";
}

class LocationManagerTest : public StorageFixture {
protected:
    LocationManagerTest() {
        LocationServices::shared().resetForTesting();
        // The server must be running before the host map is made, as the map needs its port.
        EXPECT_TRUE(server.start());
        hosts = std::make_unique<net::HostMap::Scope>(server.port());
    }
    ~LocationManagerTest() override {
        LocationManager::freeManager();
        // Lets work still queued on the loop finish while the download manager exists; only then
        // is that one freed.
        loop.settle();
        DownloadManager::freeInstance();
        LocationServices::shared().resetForTesting();
        // One test sets a geocoder key, which must not reach the tests after it.
        ServerSettings::resetToDefaults();
    }

    // Looked up on each call, so after freeManager() the next use makes a new manager.
    std::shared_ptr<LocationManager> manager() { return LocationManager::defaultManager(); }
    // A fresh manager on a fresh device, for the next case of a table. The
    // old manager is stopped first: recorded notes may keep it alive.
    void restart() {
        manager()->stopLocation();
        LocationManager::freeManager();
        LocationServices::shared().resetForTesting();
        // Lets each case count its own requests from zero. The recorder is not cleared here, so
        // tables compare with a count taken beforehand.
        server.clearLog();
    }

    std::vector<fnd::Notification> notes() const {
        std::vector<fnd::Notification> result;
        for (const auto& record : recorder->records()) result.push_back(record.notification);
        return result;
    }
    static std::shared_ptr<sdk::Location> locationOf(const fnd::Notification& note) {
        // Null when the note carries no location, which the failure tests rely on.
        return note.userInfo.asDictionary()->get(LocationManager::kLocationKey).asObject<sdk::Location>();
    }
    static std::optional<fnd::Error> errorOf(const fnd::Notification& note) {
        // The error is wrapped in a LocationError in the user info, so it is unwrapped here for
        // direct comparison.
        auto carried = note.userInfo.asDictionary()->get(LocationManager::kErrorKey).asObject<LocationError>();
        if (!carried) return std::nullopt;
        return carried->error;
    }

    // Picks the requests that reached one host, "host.geocoder" or "host.old", in the order of the
    // server's log.
    std::vector<backend::RecordedRequest> requestsFor(const std::string& role) const {
        std::vector<backend::RecordedRequest> result;
        for (auto& request : server.requests()) {
            if (request.role == role) result.push_back(request);
        }
        return result;
    }
    // Waits until the geocoder request of the last fix has been answered and
    // its reply handled.
    bool geocoderHandled() {
        // The manager keeps a finished request until the next fix replaces it, so polling for it
        // works. Settling afterwards lets a city call started by the reply finish too.
        bool finished = loop.runUntil([&] { return manager()->request() && manager()->request()->isFinished(); });
        return finished && loop.settle();
    }
    std::string cityFile() const { return *Util::documentFilePath(LocationManager::kCityFileName); }
    // Empty both for a missing file and for a file without the city entry, so a test can wait on
    // it until the record is written.
    std::optional<base::Value> storedCity() const {
        auto stored = fnd::dictionaryWithContentsOfFile(cityFile());
        if (!stored || !stored->contains(LocationManager::kCityKey)) return std::nullopt;
        return stored->get(LocationManager::kCityKey);
    }
    // Dereferences the parse result unchecked, so it is meant for the valid literals of these
    // tests only.
    static base::Value json(const std::string& text) { return *base::json::parse(text); }

    // Declared before the host map, which is therefore destroyed first, while the server still
    // exists.
    backend::Server server;
    std::unique_ptr<net::HostMap::Scope> hosts;
    // Recorded notes hold their manager; a test that frees it drops them.
    std::unique_ptr<fnd::testing::NotificationRecorder> recorder =
        std::make_unique<fnd::testing::NotificationRecorder>(LocationManager::kFindLocationFinishedNotification);
};

}  // namespace

TEST_F(LocationManagerTest, TheSharedManagerStaysUntilFreedAndDrivesThePlatformManagerForEveryMovement) {
    auto first = manager();
    EXPECT_EQ(manager(), first);
    EXPECT_EQ(first->locationManager()->desiredAccuracy(), sdk::kLocationAccuracyHundredMeters);
    EXPECT_EQ(first->locationManager()->distanceFilter(), sdk::kDistanceFilterNone);
    LocationManager::freeManager();
    // The old manager is still held by first, so the new one cannot have the same address and the
    // comparison proves a new object.
    EXPECT_NE(manager(), first);
}

TEST_F(LocationManagerTest, EveryFixIsAnnouncedOnTheMainThreadWithTheManagerAndTheLocation) {
    // West of the meridian: no geocoder traffic to wait for.
    LocationServices::shared().setCurrentLocation(sdk::Location({40.7128, -74.006}));
    manager()->startLocation(40);
    EXPECT_TRUE(manager()->isLocationUpdating());
    ASSERT_TRUE(loop.runUntil([&] { return recorder->count() == 1; }));
    // Sent only after the first fix has been announced, so the two notes come in a known order.
    LocationServices::shared().deliverLocation({40.75, -73.99});
    ASSERT_TRUE(loop.runUntil([&] { return recorder->count() == 2; }));

    auto records = recorder->records();
    for (const auto& record : records) {
        // The test body runs on the main thread, so its own thread id is the expected one.
        EXPECT_EQ(record.thread, std::this_thread::get_id());
        EXPECT_EQ(record.notification.objectAs<LocationManager>(), manager());
        EXPECT_FALSE(errorOf(record.notification));
    }
    EXPECT_EQ(locationOf(records[0].notification)->coordinate(), (sdk::LocationCoordinate2D{40.7128, -74.006}));
    EXPECT_EQ(locationOf(records[1].notification)->coordinate(), (sdk::LocationCoordinate2D{40.75, -73.99}));
    // Compares pointers: the manager keeps the same location object that it announces.
    EXPECT_EQ(manager()->curLocaiton(), locationOf(records[1].notification));
    EXPECT_EQ(manager()->locationCount(), 2);
}

TEST_F(LocationManagerTest, ANotePostedFromAWorkerThreadReachesObserversOnTheMainThread) {
    auto shared = manager();
    std::thread worker([shared] { shared->postNotificationWith(nullptr, fnd::Error("test", 3)); });
    worker.join();
    // The worker only hands the post over, so after the join the note may still be waiting for the
    // loop to run.
    ASSERT_TRUE(loop.runUntil([&] { return recorder->count() == 1; }));
    auto record = recorder->records()[0];
    EXPECT_EQ(record.thread, std::this_thread::get_id());
    EXPECT_EQ(errorOf(record.notification), fnd::Error("test", 3));
    EXPECT_FALSE(locationOf(record.notification));
}

// Each case steps to half a second before the 40-second limit and then onto it: 39.5 + 0.5. The
// manager should still be updating at the first point and stopped at the second.
TEST_F(LocationManagerTest, TheTimeOutStopsUpdatesAndReportsAnErrorOnlyWhenNoFixCame) {
    struct Case {
        const char* name;
        bool fixBeforeTimeOut;
    };
    for (const Case& c : {Case{"no fix", false}, Case{"one fix", true}}) {
        SCOPED_TRACE(c.name);
        restart();
        if (c.fixBeforeTimeOut) LocationServices::shared().setCurrentLocation(sdk::Location({40.7, -74.0}));
        // The recorder keeps notes from earlier cases, so expectations are relative to this count.
        const std::size_t before = recorder->count();

        manager()->startLocation(40);
        loop.advance(39.5);
        EXPECT_TRUE(manager()->isLocationUpdating());
        const std::size_t fixes = c.fixBeforeTimeOut ? 1 : 0;
        EXPECT_EQ(recorder->count(), before + fixes);

        loop.advance(0.5);
        EXPECT_FALSE(manager()->isLocationUpdating());
        EXPECT_FALSE(manager()->locationManager()->isUpdatingLocation());
        EXPECT_FALSE(manager()->timer());
        // Long after the limit, to show that the time-out fires once and that nothing is added
        // later.
        loop.advance(100);
        auto all = notes();
        if (c.fixBeforeTimeOut) {
            // The one note is the fix itself; with a fix count of 1 the time-out stops updates
            // without reporting an error.
            EXPECT_EQ(all.size(), before + 1);
        } else {
            ASSERT_EQ(all.size(), before + 1);
            EXPECT_EQ(errorOf(all.back()), fnd::Error("LocationManagerLocationTimeOut", 0));
            EXPECT_FALSE(locationOf(all.back()));
        }
        // The device moving after the time-out reaches nobody.
        EXPECT_EQ(LocationServices::shared().deliverLocation({41, -75}), 0u);
    }
}

// The second start at 20 s would time out at 30 s if it took effect. At 35 s nothing has been
// reported, and at 40 s the first start's time-out arrives.
TEST_F(LocationManagerTest, StartingWhileUpdatingKeepsTheFirstTimeOut) {
    manager()->startLocation(40);
    loop.advance(20);
    manager()->startLocation(10);
    loop.advance(15);
    EXPECT_EQ(recorder->count(), 0u);
    EXPECT_TRUE(manager()->isLocationUpdating());
    loop.advance(5);
    EXPECT_EQ(recorder->count(), 1u);
    EXPECT_FALSE(manager()->isLocationUpdating());
}

TEST_F(LocationManagerTest, StoppingEndsUpdatesAndItsTimeOutAndAllowsANewStart) {
    manager()->startLocation(40);
    manager()->stopLocation();
    EXPECT_FALSE(manager()->isLocationUpdating());
    loop.advance(60);
    EXPECT_EQ(recorder->count(), 0u);
    // Nobody is listening, but the device still moves to this position, and the next start reports
    // it.
    EXPECT_EQ(LocationServices::shared().deliverLocation({40, -74}), 0u);

    // A new start runs again and gets the position the device has now; its
    // own time-out then ends it.
    manager()->startLocation(5);
    loop.advance(5);
    // One note only: the fix. The time-out at 5 s ends updates silently because a fix came.
    ASSERT_EQ(recorder->count(), 1u);
    EXPECT_EQ(locationOf(notes()[0])->coordinate(), (sdk::LocationCoordinate2D{40, -74}));
    EXPECT_FALSE(manager()->isLocationUpdating());
}

TEST_F(LocationManagerTest, ALocationFailureIsAnnouncedWithThePlatformErrorAndEndsUpdates) {
    struct Case {
        const char* name;
        bool servicesOn;
        std::int64_t expectedCode;
    };
    for (const Case& c : {Case{"network failure while running", true, sdk::kLocationErrorNetwork},
                          Case{"services off at the start", false, sdk::kLocationErrorDenied}}) {
        SCOPED_TRACE(c.name);
        restart();
        LocationServices::shared().setServicesEnabled(c.servicesOn);
        const std::size_t before = recorder->count();

        manager()->startLocation(40);
        // Lets the start take effect before an error is delivered. With services off, the start
        // itself brings the denial and no error needs to be sent.
        loop.runUntilIdle();
        if (c.servicesOn) LocationServices::shared().deliverError(sdk::locationError(c.expectedCode));
        ASSERT_TRUE(loop.runUntil([&] { return recorder->count() == before + 1; }));
        auto note = notes().back();
        EXPECT_EQ(errorOf(note), sdk::locationError(c.expectedCode));
        EXPECT_FALSE(locationOf(note));
        EXPECT_FALSE(manager()->isLocationUpdating());
        // The failure callback drops the timer, which is why the 60 seconds below add no note.
        EXPECT_FALSE(manager()->timer());
        // No time-out follows the failure.
        loop.advance(60);
        EXPECT_EQ(recorder->count(), before + 1);
    }
}

TEST_F(LocationManagerTest, AFixAsksTheGeocoderThenTheWebServiceAndKeepsTheCityRecord) {
    // A known key, so that the request target can be compared in full.
    ASSERT_TRUE(ServerSettings::setValue(ServerSettings::kMapGeocoderKey, "0123456789abcdef0123456789abcdef"));
    LocationServices::shared().setCurrentLocation(sdk::Location({29.874556, 121.550357}));
    // The fix is north and east, so it passes the longitude check and starts the whole chain of
    // requests.
    manager()->startLocation(40);
    // Both replies come from the backend's reply files.
    ASSERT_TRUE(loop.runUntil([&] { return storedCity().has_value(); }));
    ASSERT_TRUE(loop.settle());

    // Only the fix is announced; the geocoder reply and the city record post nothing.
    EXPECT_EQ(recorder->count(), 1u);
    EXPECT_EQ(manager()->request()->numberOfTimesToRetryOnTimeout(), 20);
    auto geocoder = requestsFor("host.geocoder");
    ASSERT_EQ(geocoder.size(), 1u);
    EXPECT_EQ(geocoder[0].method, "GET");
    // The coordinates are cut to six significant digits: 121.550357 appears as 121.55.
    EXPECT_EQ(geocoder[0].target,
              "/geocoder?output=json&location=29.8746,121.55&key=0123456789abcdef0123456789abcdef");
    EXPECT_EQ(manager()->curlocality(), "宁波市");

    auto city = requestsFor("host.old");
    ASSERT_EQ(city.size(), 1u);
    EXPECT_EQ(city[0].target, "/Json");
    // The method appears twice because the manager adds it as a field of its own. The hint is the
    // locality "宁波市" in percent-encoded UTF-8.
    EXPECT_EQ(city[0].body, "method=GetCity&method=GetCity&hint=%E5%AE%81%E6%B3%A2%E5%B8%82&appVersion=2.1");
    EXPECT_EQ(storedCity(), json(kNingboRecord));
}

// Covers the order city, district, province, then the replies that give no name. Each case runs on
// a fresh manager, so an absent locality cannot be left over from the case before.
TEST_F(LocationManagerTest, TheGeocoderReplyNamesTheCityOrElseNothingIsLookedUp) {
    struct Case {
        const char* name;
        backend::Reply reply;
        std::optional<std::string> locality;
    };
    const std::vector<Case> cases = {
        {"city", backend::Reply::json(geocoderReply(R"({"city":"杭州市","district":"西湖区","province":"浙江省"})")),
         "杭州市"},
        {"district without a city", backend::Reply::json(geocoderReply(R"({"district":"西湖区","province":"浙江省"})")),
         "西湖区"},
        {"empty city and district", backend::Reply::json(geocoderReply(R"({"city":"","district":"","province":"浙江省"})")),
         "浙江省"},
        {"no name at all", backend::Reply::json(geocoderReply(R"({"street":"文三路"})")), std::nullopt},
        {"status not OK", backend::Reply::json(R"({"status":"INVALID_KEY","result":{"addressComponent":{"city":"杭州市"}}})"),
         std::nullopt},
        {"no address component", backend::Reply::json(R"({"status":"OK","result":{}})"), std::nullopt},
        {"not JSON", backend::Reply::malformedJson(), std::nullopt},
        {"server error page", backend::Reply::html("<html>busy</html>", 503), std::nullopt},
        {"connection closed", backend::Reply{.fault = backend::Fault::CloseWithoutReply}, std::nullopt},
    };
    // Set once for all cases: the city reply does not matter here, only whether it was asked for
    // and with which hint.
    server.route("host.old", "POST", "/Json?method=GetCity", backend::Reply::html(cityReply(kShanghaiRecord)));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        server.route("host.geocoder", "GET", "/geocoder", c.reply);
        LocationServices::shared().setCurrentLocation(sdk::Location({30.2741, 120.1551}));

        manager()->startLocation(40);
        // Also waits for a city call that the reply may have started, so an empty log below means
        // that none was made.
        ASSERT_TRUE(geocoderHandled());
        EXPECT_EQ(manager()->curlocality(), c.locality);
        auto city = requestsFor("host.old");
        if (!c.locality) {
            EXPECT_TRUE(city.empty());
            continue;
        }
        ASSERT_EQ(city.size(), 1u);
        auto pairs = city[0].formPairs();
        ASSERT_GE(pairs.size(), 3u);
        // The first two pairs are the repeated method, so the hint is the third.
        EXPECT_EQ(pairs[2], (std::pair<std::string, std::string>("hint", *c.locality)));
    }
}

TEST_F(LocationManagerTest, FixesAtOrWestOfTheMeridianAreAnnouncedButNotGeocoded) {
    // Zero is the boundary: the manager asks the geocoder only for a longitude greater than 0.
    for (double longitude : {0.0, -0.5}) {
        SCOPED_TRACE(longitude);
        restart();
        LocationServices::shared().setCurrentLocation(sdk::Location({51.4779, longitude}));
        const std::size_t before = recorder->count();
        manager()->startLocation(40);
        ASSERT_TRUE(loop.runUntil([&] { return recorder->count() == before + 1; }));
        ASSERT_TRUE(loop.settle());
        // The manager makes no request object at all for such a fix.
        EXPECT_FALSE(manager()->request());
    }
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(LocationManagerTest, ANewFixCancelsTheGeocoderOfTheEarlierOne) {
    std::promise<void> releaseFirst;
    // A shared future can be copied into the handler, which a plain one cannot.
    auto released = releaseFirst.get_future().share();
    server.handle("host.geocoder", "GET", "/geocoder?location=30.5,114.3", [released](const backend::RecordedRequest&) {
        // Holds the first reply back until the test releases it; the limit keeps a failed test
        // from hanging the server.
        released.wait_for(std::chrono::seconds(10));
        return backend::Reply::json(geocoderReply(R"({"city":"武汉市"})"));
    });
    server.route("host.geocoder", "GET", "/geocoder?location=31.2,121.4",
                 backend::Reply::json(geocoderReply(R"({"city":"上海市"})")));
    server.route("host.old", "POST", "/Json?method=GetCity", backend::Reply::html(cityReply(kShanghaiRecord)));

    LocationServices::shared().setCurrentLocation(sdk::Location({30.5, 114.3}));
    manager()->startLocation(40);
    ASSERT_TRUE(loop.runUntil([&] { return recorder->count() == 1; }));
    // Makes sure that the first request has reached the server, so the second fix cancels one that
    // is really running.
    ASSERT_TRUE(server.waitForRequests(1, std::chrono::seconds(5)));
    // Kept here because the manager lets go of the request when it is replaced, and its state is
    // checked later.
    auto first = manager()->request();
    LocationServices::shared().deliverLocation({31.2, 121.4});
    ASSERT_TRUE(loop.runUntil([&] { return storedCity().has_value(); }));
    // Released only after the second city has been stored, so the first reply is late. Settling
    // then gives it the chance to do harm, and the checks show that it changed nothing.
    releaseFirst.set_value();
    ASSERT_TRUE(loop.settle());

    EXPECT_EQ(recorder->count(), 2u);
    EXPECT_TRUE(first->isCancelled());
    EXPECT_NE(manager()->request(), first);
    EXPECT_EQ(manager()->curlocality(), "上海市");
    auto city = requestsFor("host.old");
    // A single city call shows that the cancelled geocoder reply led to no lookup.
    ASSERT_EQ(city.size(), 1u);
    EXPECT_NE(city[0].body.find("hint=%E4%B8%8A%E6%B5%B7%E5%B8%82"), std::string::npos);
}

TEST_F(LocationManagerTest, TheCityFileIsWrittenOnlyWhenTheRecordChanges) {
    struct Case {
        const char* name;
        std::optional<std::string> fileBytes;  // nothing: no file
        bool rewritten;
        std::optional<base::Value> otherEntry;  // an entry the write must keep
    };
    // Gives the raw bytes of a property list, so that a file that should stay untouched can be
    // compared byte for byte.
    auto binaryFile = [](base::Dictionary contents) {
        auto data = fnd::PropertyListSerialization::dataWithPropertyList(base::Value(std::move(contents)),
                                                                         fnd::PropertyListFormat::Binary);
        return base::toString(*data);
    };
    const std::vector<Case> cases = {
        {"no file yet", std::nullopt, true, std::nullopt},
        {"the same record", binaryFile({{"kLocationCity", json(kShanghaiRecord)}, {"note", "kept"}}), false,
         base::Value("kept")},
        {"another record", binaryFile({{"kLocationCity", json(kBeijingRecord)}, {"note", "kept"}}), true,
         base::Value("kept")},
        {"a damaged file", std::string("not a property list"), true, std::nullopt},
    };
    // Two records are returned and only the first, Shanghai, may be stored.
    server.route("host.old", "POST", "/Json?method=GetCity",
                 backend::Reply::html(cityReply(std::string(kShanghaiRecord) + "," + kBeijingRecord)));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes what the previous case left, so that "no file yet" holds whatever the order of
        // the table.
        std::filesystem::remove(cityFile());
        if (c.fileBytes) {
            ASSERT_TRUE(fnd::writeDataToFile(std::string_view(*c.fileBytes), cityFile(), fnd::Atomically::Yes));
        }
        server.clearLog();

        // Called directly, so the case needs neither a fix nor a geocoder reply.
        manager()->DownLoadLocationCity("上海");
        ASSERT_TRUE(loop.settle());
        ASSERT_EQ(requestsFor("host.old").size(), 1u);

        auto bytes = fnd::dataWithContentsOfFile(cityFile());
        ASSERT_TRUE(bytes);
        if (!c.rewritten) {
            EXPECT_EQ(base::toString(*bytes), *c.fileBytes);
        }
        EXPECT_EQ(storedCity(), json(kShanghaiRecord));
        if (c.otherEntry) {
            // The writer changes the city entry inside the stored dictionary, so "note" must
            // survive a rewrite.
            EXPECT_EQ(fnd::dictionaryWithContentsOfFile(cityFile())->get("note"), *c.otherEntry);
        }
    }
}

// The first four replies offer no record to store. The last one does, but a property list has no
// null value, so the write fails and the old file stays.
TEST_F(LocationManagerTest, AnEmptyOrFailedCityLookupLeavesTheFileAlone) {
    struct Case {
        const char* name;
        backend::Reply reply;
    };
    const std::vector<Case> cases = {
        {"empty list", backend::Reply::html(R"({"errorCode":0,"list":[]})")},
        {"no list", backend::Reply::html(R"({"errorCode":0})")},
        {"service error", backend::Reply::html(R"({"errorCode":1,"errorMessage":"没有找到"})")},
        {"not JSON", backend::Reply::html("<html>down</html>")},
        {"a record a property list cannot hold", backend::Reply::html(R"({"errorCode":0,"list":[{"cityid":null}]})")},
    };
    base::Dictionary original{{"kLocationCity", json(kBeijingRecord)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Written anew for each case with a valid record, so any change can be blamed on that
        // case's reply.
        ASSERT_TRUE(fnd::writePropertyListToFile(base::Value(original), cityFile(), fnd::Atomically::Yes));
        auto before = fnd::dataWithContentsOfFile(cityFile());
        server.clearLog();
        server.route("host.old", "POST", "/Json?method=GetCity", c.reply);

        manager()->DownLoadLocationCity("北京");
        ASSERT_TRUE(loop.settle());
        ASSERT_EQ(requestsFor("host.old").size(), 1u);
        // Compares the whole file, which also catches a rewrite that leaves the same record in
        // different bytes.
        EXPECT_EQ(fnd::dataWithContentsOfFile(cityFile()), before);
    }
}

TEST_F(LocationManagerTest, ANewCityLookupReplacesTheOneStillRunning) {
    std::promise<void> releaseFirst;
    auto released = releaseFirst.get_future().share();
    // The hint tells the two calls apart: the one for Beijing waits, the one for Shanghai is
    // answered at once.
    server.handle("host.old", "POST", "/Json?hint=Beijing", [released](const backend::RecordedRequest&) {
        released.wait_for(std::chrono::seconds(10));
        return backend::Reply::html(cityReply(kBeijingRecord));
    });
    server.route("host.old", "POST", "/Json?hint=Shanghai", backend::Reply::html(cityReply(kShanghaiRecord)));

    manager()->DownLoadLocationCity("Beijing");
    // The first call must be under way before the second is made; otherwise nothing would be
    // running to replace.
    ASSERT_TRUE(server.waitForRequests(1, std::chrono::seconds(5)));
    manager()->DownLoadLocationCity("Shanghai");
    ASSERT_TRUE(loop.runUntil([&] { return storedCity().has_value(); }));
    // The Beijing reply is let go last. Were its call still attached, its record would overwrite
    // Shanghai in the file.
    releaseFirst.set_value();
    ASSERT_TRUE(loop.settle());
    EXPECT_EQ(storedCity(), json(kShanghaiRecord));
}

// Frees the manager while a geocoder request is waiting and its 40-second timer is running, then
// triggers a reply, a fix and the time-out in turn.
TEST_F(LocationManagerTest, AFreedManagerHearsNoTimeOutFixOrReply) {
    std::promise<void> releaseReply;
    auto released = releaseReply.get_future().share();
    server.handle("host.geocoder", "GET", "/geocoder", [released](const backend::RecordedRequest&) {
        released.wait_for(std::chrono::seconds(10));
        return backend::Reply::json(geocoderReply(R"({"city":"上海市"})"));
    });
    LocationServices::shared().setCurrentLocation(sdk::Location({31.2, 121.4}));
    manager()->startLocation(40);
    ASSERT_TRUE(loop.runUntil([&] { return recorder->count() == 1; }));
    ASSERT_TRUE(server.waitForRequests(1, std::chrono::seconds(5)));
    ASSERT_EQ(recorder->count(), 1u);
    // Replacing the recorder drops the recorded note, which holds the manager and would keep it
    // alive. The new one counts from zero.
    recorder = std::make_unique<fnd::testing::NotificationRecorder>(LocationManager::kFindLocationFinishedNotification);
    // The temporary shared_ptr ends with this statement, so the weak pointer does not prolong the
    // manager's life.
    std::weak_ptr<LocationManager> freed = manager();
    LocationManager::freeManager();
    // Proves that neither the timer nor the pending request owns the manager.
    EXPECT_TRUE(freed.expired());
    releaseReply.set_value();

    EXPECT_EQ(LocationServices::shared().deliverLocation({31.3, 121.5}), 0u);
    // Goes past the 40-second limit of the start above.
    loop.advance(60);
    ASSERT_TRUE(loop.settle());
    EXPECT_EQ(recorder->count(), 0u);
    // The geocoder reply did name a city, so an empty log shows that nobody handled it.
    EXPECT_TRUE(requestsFor("host.old").empty());
    EXPECT_FALSE(storedCity());
}
