// A headless launch of the application delegate against the local backend:
// the order of its steps, the configuration reply (rotation times, upgrade
// alert), the cache reset of a new version, and becoming active.

#include <gtest/gtest.h>

#include <filesystem>

#include "app/account/record/InforResource.h"
#include "app/account/signin/SocialSignOut.h"
#include "app/kit/gallery/VekTaGalleryViewController.h"
#include "app/news/News.h"
#include "app/share/social/VekSMClientData.h"
#include "app/share/social/VekSMController.h"
#include "app/shell/launch/AppDelegate.h"
#include "app/shell/home/QVHomePageViewController.h"
#include "app/shell/launch/QVHomeLoadingADViewController.h"
#include "app/shell/launch/StoreRepairs.h"
#include "app/utilities/WeatherStores.h"
#include "app/shell/tests/shell_fixture.h"
#include "app/storage/QVDataSingleton.h"
#include "app/storage/DataBase.h"
#include "app/storage/Resource.h"
#include "app/storage/cache/VekTaCache.h"
#include "app/utilities/City.h"
#include "app/util/Util.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/Keychain.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/SearchPaths.h"
#include "platform/foundation/testing/FullDisk.h"
#include "platform/media/MediaLog.h"
#include "platform/sdk/location/Location.h"
#include "platform/sdk/map/MapManager.h"
#include "platform/ui/drivers/AlertDriver.h"

using shell_test::envelopeReply;

namespace {

// Most of the tests run a real launch() and then look at what it left behind in the shared
// services, stores and UI drivers. They move time and network replies on through the fixture's
// loop, server and settle(). State that a test wants the launch to find must therefore be in place
// before launch() is called.
class LaunchTest : public shell_test::LaunchingShellTest {
protected:
    // Builds the reply by splicing the arguments into JSON text without escaping, so they must be
    // plain text without quotes or backslashes. configuration("2.10", 0) gives version "2.10" and
    // the number 0 for forced_update, with the two rotation times as the strings "5" and "4" under
    // config.index, a sibling of version inside dataList.
    static base::Dictionary configuration(const std::string& version, int forced, const std::string& huandeng = "5",
                                          const std::string& guangbo = "4") {
        return *base::json::parse(R"({"dataList":{"version":{"version":")" + version + R"(","forced_update":)" +
                                  std::to_string(forced) + R"(,"description":"有新版本","ios_url":"http://apps.store.test/qv"},)"
                                  R"("config":{"index":{"huandeng":")" + huandeng + R"(","guangbo":")" + guangbo + R"("}}}})")
                    ->asDictionary();
    }

    // The caches directory is asked for on each call, so the path follows the directory in force
    // at that moment.
    static std::string dbPath() { return fnd::stringByAppendingPathComponent(fnd::cachesDirectory(), "db.sqlite"); }
};

TEST_F(LaunchTest, a_headless_launch_starts_the_clients_in_order_and_shows_the_home_page) {
    auto delegate = launch();
    auto& app = ui::Application::shared();

    // The service clients, in the order the launch starts them.
    std::vector<std::string> facilities;
    // Neighbouring events of one facility collapse into a single entry: push, push, map becomes
    // push, map. A facility that logs again later gets a second entry, which does no harm because
    // position() finds the first.
    for (const auto& event : sdk::StandInLog::shared().events()) {
        if (facilities.empty() || facilities.back() != event.facility) facilities.push_back(event.facility);
    }
    // A facility that is not in the list gets the list's size as its position, one past the last
    // index.
    auto position = [&](const std::string& facility) {
        return std::find(facilities.begin(), facilities.end(), facility) - facilities.begin();
    };
    // This has to be checked apart from the order below: a missing facility sits at the end, so a
    // missing "analytics" would still pass as coming after "share".
    for (const char* facility : {"push", "eventAnalytics", "channelPush", "map", "share", "analytics"}) {
        EXPECT_LT(position(facility), static_cast<long>(facilities.size())) << facility << " never started";
    }
    // Each check compares neighbours, and together they fix the whole order. Other facilities may
    // log in between without failing the test.
    EXPECT_LT(position("push"), position("eventAnalytics"));
    EXPECT_LT(position("eventAnalytics"), position("channelPush"));
    EXPECT_LT(position("channelPush"), position("map"));
    EXPECT_LT(position("map"), position("share"));
    EXPECT_LT(position("share"), position("analytics"));

    EXPECT_EQ(media::AudioSession::sharedInstance().category(), media::kAudioSessionCategoryPlayback);
    EXPECT_TRUE(sdk::PushService::isSetUp());
    EXPECT_EQ(sdk::PushService::registeredTypes(), 7u);
    EXPECT_TRUE(sdk::ChannelPushService::isRegistered());
    EXPECT_TRUE(app.isIdleTimerDisabled());
    // System 7.0 registers the remote-notification types directly.
    ASSERT_EQ(app.notificationRegistrations().size(), 1u);
    EXPECT_EQ(app.notificationRegistrations()[0].kind, ui::NotificationRegistration::Kind::RemoteTypes);
    // A launch without options sets the badge once, to 0. The launch with a push payload further
    // down adds a second value.
    EXPECT_EQ(app.badgeHistory(), (std::vector<long>{0}));
    EXPECT_TRUE(delegate->mapManager()->isStarted());
    EXPECT_TRUE(sdk::AppAnalytics::isStarted());

    // The window's root stack holds the start-up advert, with its bar
    // hidden; the first launch presents the guide over it.
    ASSERT_TRUE(delegate->window());
    EXPECT_EQ(app.keyWindow(), delegate->window());
    ASSERT_TRUE(delegate->rootNavigation());
    EXPECT_TRUE(delegate->rootNavigation()->isNavigationBarHidden());
    // The advert must be the bottom controller of the stack. The cast gives null for any other
    // class, which the next assertion turns into a clean stop before the pointer is used.
    auto advert = std::dynamic_pointer_cast<QVHomeLoadingADViewController>(
        delegate->rootNavigation()->viewControllers().front());
    ASSERT_TRUE(advert);
    ASSERT_TRUE(delegate->rootNavigation()->presentedViewController());
    EXPECT_EQ(delegate->rootNavigation()->presentedViewController()->className(), "BeginnerViewController");

    // The launch's requests, all answered by the local backend.
    ASSERT_EQ(requestsFor("/systemapi_v38/appConf/index/").size(), 1u);
    EXPECT_EQ(*bodyOf(requestsFor("/systemapi_v38/appConf/index/")[0]).findString("platform"), "2");
    ASSERT_EQ(requestsFor("/main/stat/moduleclick").size(), 1u);
    // The ampersand closes the value, so a request with module=10 would not match.
    EXPECT_NE(requestsFor("/main/stat/moduleclick")[0].target.find("module=1&"), std::string::npos);
    EXPECT_EQ(requestsFor("/systemapi_v38/loadingimg/info/").size(), 1u);
    // Without a cached advert the home page is uncovered after five
    // seconds; it asks for its content once it appears, when the guide goes.
    EXPECT_TRUE(requestsFor("/systemapi_v38/ucmodule/getmymodule/").empty());
    // The clock of the loop is moved by hand, so the five seconds pass at once; settle() then lets
    // the work they set off finish.
    loop.advance(5);
    settle();
    EXPECT_TRUE(advert->isHomePageUncovered());
    // Uncovering the home page is not enough while the guide lies over it. The content requests
    // counted below go out once the guide is dismissed.
    delegate->rootNavigation()->dismissViewControllerAnimated(ui::Animated::No);
    settle();
    EXPECT_EQ(requestsFor("/systemapi_v38/ucmodule/getmymodule/").size(), 1u);
    EXPECT_EQ(requestsFor("/systemapi_v38/ad/info/").size(), 1u);
    EXPECT_FALSE(advert->homePageVc()->modelAllDic().empty());
    // The seed configuration is no newer than the bundle: no alert.
    EXPECT_TRUE(ui::AlertDriver::visible().empty());
    // These are the times of the backend's reply. The default for the first is "3", as the
    // configuration test shows, so "5" proves that the reply was applied.
    EXPECT_EQ(SystemConfiguration::getInstance().home_Ad1Time(), "5");
    EXPECT_EQ(SystemConfiguration::getInstance().home_Ad2Time(), "4");
}

TEST_F(LaunchTest, after_the_launch_a_web_view_whose_screen_does_not_answer_still_shows_the_pages_alert) {
    launch();
    // The view stands alone: no screen is attached to it here, so no one but the fallback can show
    // the page's alert.
    auto view = web::WebView::create(ui::Rect(0, 0, 320, 480));
    web::WebViewDriver page(view);
    page.alert("已保存");
    const auto shown = ui::AlertDriver::top();
    ASSERT_TRUE(shown.has_value());
    EXPECT_EQ(shown->message, "已保存");
    EXPECT_EQ(shown->buttons, std::vector<std::string>{"确定"});
}

TEST_F(LaunchTest, after_the_launch_a_gallery_asked_to_share_opens_the_share_sheet_over_itself) {
    launch();
    auto gallery = VekTaGalleryViewController::initWithNibName();
    openPresenter();
    // The gallery is put on a navigation stack and settled before the notification is posted, so
    // that it is on screen when the request to share arrives.
    navigation->pushViewController(gallery, ui::Animated::No);
    settle();
    base::Dictionary info;
    info.set("key", base::Value("图集"));
    info.set("imageURL", base::Value("http://a.test/1.png"));
    info.set("sharelink", base::Value("http://m.quvimarsk.test/pic?id=3"));
    info.set("title", base::Value("图集标题"));
    // The share request travels as a notification whose user info is the dictionary. No gallery
    // method is called directly.
    fnd::NotificationCenter::defaultCenter().postNotificationName("showShareView", {}, base::Value(info));
    const auto& sheet = sdk::ShareClient::shared().sheet();
    ASSERT_TRUE(sheet.has_value());
    // The sheet holds its controller weakly, hence lock(). Comparing it with the gallery shows
    // that the sheet opened over the gallery and not over the root of the launch.
    EXPECT_EQ(sheet->controller.lock(), gallery);
    // The text comes from "title", not from "key", which is why the two were given different
    // values.
    EXPECT_EQ(sheet->shareText, "图集标题");
}

TEST_F(LaunchTest, the_clients_start_with_the_keys_of_the_settings) {
    // The keys must be set before launch(), since the clients are started with them during it.
    ServerSettings::setValue(ServerSettings::kPushAppKey, "push-key-from-settings");
    ServerSettings::setValue(ServerSettings::kMapLicenceKey, "map-key-from-settings");
    auto delegate = launch();
    EXPECT_EQ(sdk::PushService::setup().appKey, "push-key-from-settings");
    EXPECT_EQ(delegate->mapManager()->key(), "map-key-from-settings");
    // This key was not overridden above, so the client is compared with whatever the settings
    // hold.
    EXPECT_EQ(sdk::ChannelPushService::registration().apiKey,
              ServerSettings::value(ServerSettings::kChannelPushApiKey));
    EXPECT_EQ(sdk::AppAnalytics::appKey(), "3c2249d8367f5f0f584da1ae");

    // Settings that list themselves hide them.
    for (std::string_view key : {ServerSettings::kPushAppKey, ServerSettings::kChannelPushApiKey,
                                 ServerSettings::kMapLicenceKey, ServerSettings::kShareAppKey,
                                 ServerSettings::kWechatAppSecret, ServerSettings::kQQAppKey}) {
        EXPECT_TRUE(ServerSettings::isSecret(key)) << key;
    }
}

TEST_F(LaunchTest, launch_options_end_with_the_badge_at_minus_one_and_hand_a_push_to_the_channel_service) {
    // The same value goes into the options and into the last check, so the channel service must
    // receive the inner payload unchanged, without the surrounding options dictionary.
    const base::Value payload(base::Dictionary{{"m", "1"}, {"aps", base::Dictionary{{"alert", "新闻"}}}});
    launch(base::Value(base::Dictionary{{AppDelegate::kRemoteNotificationKey, payload}}));
    // The 0 is set as in a plain launch; the -1 follows because options were given. The order
    // matters, as the last value is the one that stays.
    EXPECT_EQ(ui::Application::shared().badgeHistory(), (std::vector<long>{0, -1}));
    ASSERT_EQ(sdk::ChannelPushService::handledNotifications().size(), 1u);
    EXPECT_EQ(sdk::ChannelPushService::handledNotifications()[0], payload);
}

TEST_F(LaunchTest, the_configuration_sets_the_rotation_times_and_the_upgrade_alert_follows_the_version_table) {
    struct Case {
        const char* bundle;
        const char* server;
        int forced;
        long alertTag;  // 0: no alert
        std::vector<std::string> buttons;
    };
    // Versions compare part by part as numbers: "2.10" is newer than "2.9" because 10 > 9,
    // although it sorts lower as text. "3" beats "2.9.9" at the first part, "2.0" is not newer
    // than "2.0.0", and "2.x" does not count as newer. The last row is newer, but its forced value
    // 2 is neither 0 nor 1, so no alert appears.
    const Case cases[] = {
        {"2.9", "2.10", 0, AppDelegate::kOptionalUpgradeTag, {"确定", "取消"}},
        {"2.9.9", "3", 1, AppDelegate::kForcedUpgradeTag, {"确定"}},
        {"2.0.0", "2.0", 1, 0, {}},
        {"2.9", "2.x", 0, 0, {}},
        {"2.9", "2.10", 2, 0, {}},
    };
    // One launch serves all rows. Each row then applies its configuration directly, without a
    // request.
    auto delegate = launch();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.bundle) + " against " + c.server);
        // Without the reset the alert of the row before would still be on top, and the third row,
        // which expects none, would find the forced alert of the second.
        ui::ModalStack::shared().reset();
        useBundleVersion(c.bundle);
        delegate->applyConfiguration(configuration(c.server, c.forced, "5", "0"));
        EXPECT_EQ(SystemConfiguration::getInstance().home_Ad1Time(), "5");
        EXPECT_EQ(SystemConfiguration::getInstance().home_Ad2Time(), "0");
        // The reply has no entry of its own for this time. The expected "5" equals the huandeng
        // value, while the guangbo value is "0" here and the default is "0" too, so neither of
        // those could pass for it.
        EXPECT_EQ(SystemConfiguration::getInstance().life_AdTime(), "5");
        auto alert = ui::AlertDriver::top();
        if (c.alertTag == 0) {
            EXPECT_FALSE(alert.has_value());
        } else {
            ASSERT_TRUE(alert.has_value());
            EXPECT_EQ(alert->title, "提示");
            EXPECT_EQ(alert->message, "有新版本");
            EXPECT_EQ(alert->tag, c.alertTag);
            EXPECT_EQ(alert->buttons, c.buttons);
        }
        // A newer version always takes the new address, alert or not.
        const bool newer = c.alertTag != 0 || c.forced == 2;
        EXPECT_EQ(delegate->updateURL(), newer ? "http://apps.store.test/qv" : delegate->updateURL());
    }

    // "取消" only closes; "确定" opens the address.
    ui::ModalStack::shared().reset();
    useBundleVersion("2.9");
    delegate->applyConfiguration(configuration("2.10", 0));
    ASSERT_TRUE(ui::AlertDriver::tapButton("取消"));
    EXPECT_TRUE(ui::Application::shared().openedURLs().empty());
    // The tap closed the first alert, so the configuration is applied again to get a second one to
    // confirm.
    delegate->applyConfiguration(configuration("2.10", 0));
    ASSERT_TRUE(ui::AlertDriver::tapButton("确定"));
    // The list holds exactly one address, so the cancelled alert added nothing to it.
    EXPECT_EQ(ui::Application::shared().openedURLs(), (std::vector<std::string>{"http://apps.store.test/qv"}));

    // A reply without data keys, or a failed request, keeps the defaults.
    SystemConfiguration::getInstance().setDefaults();
    delegate->applyConfiguration(base::Dictionary());
    // The route must be replaced before the request is made. The body is valid JSON, so it is the
    // status 500 that makes this a failed request.
    server.route("host.new", "POST", "/systemapi_v38/appConf/index/", backend::Reply::json("{}", 500));
    delegate->requestConfiguration();
    settle();
    // The last configuration applied before the reset had set "5" here, so "3" shows that neither
    // the empty reply nor the failed request wrote anything.
    EXPECT_EQ(SystemConfiguration::getInstance().home_Ad1Time(), "3");
    EXPECT_EQ(SystemConfiguration::getInstance().life_AdTime(), "0");
}

TEST_F(LaunchTest, a_new_version_deletes_the_database_and_signs_the_user_out) {
    // Sina and Kaixin accounts were bound for sharing in the last run.
    VekSMController::resetForTesting();
    // The client data class has to be known to the archiver before the dictionary that contains it
    // is archived.
    VekSMClientData::registerArchivable();
    const base::Dictionary bound{{"SinaWeiBoClient", base::Value(VekSMClientData::create("t2", std::nullopt))},
                                 {"KaiXinClient", base::Value(VekSMClientData::create("k", "s"))}};
    const auto archive = fnd::KeyedArchiver::archivedDataWithRootObject(base::Value(bound));
    ASSERT_TRUE(archive && fnd::Keychain::setPasswordData(*archive, VekSMController::kStoreKey,
                                                          VekSMController::kStoreKey));
    ASSERT_TRUE(fnd::FileManager::defaultManager().createDirectoryAtPath(fnd::cachesDirectory(), fnd::Intermediates::Yes));
    // The text is no database, merely a marker by which the old file can be recognised after the
    // launch.
    ASSERT_TRUE(fnd::writeDataToFile(std::string_view("old"), dbPath(), fnd::Atomically::Yes));
    // The stored version differs from the running one, 2.1, and that difference makes the launch
    // treat this start as an update.
    QVDataSingleton::getInstance().setLocalAppVersion("1.9");
    InforResource::writePersonalInfoFile(base::Dictionary{{"userId", "7"}, {"username", "u"}, {"nickname", "小明"}});
    auto defaults = fnd::UserDefaults::standardUserDefaults();
    defaults->setObject(base::Value("cached"), "user_info_Detail");

    launch();
    // The launch may create a new database at the same path, so the file's existence alone proves
    // nothing. The check fails if the file is there and still has the old content.
    EXPECT_FALSE(fnd::FileManager::defaultManager().fileExistsAtPath(dbPath()) &&
                 fnd::dataWithContentsOfFile(dbPath()) == base::toData("old"));
    EXPECT_EQ(InforResource::getPersonalInfo(), nullptr);
    // Signing out ends the user's record but keeps the nickname readable through Util.
    EXPECT_EQ(Util::personalInfoValueForKey("nickname")->description(), "小明");
    EXPECT_FALSE(defaults->objectForKey("user_info_Detail").has_value());
    EXPECT_EQ(QVDataSingleton::getInstance().localAppVersion(), "2.1");
    EXPECT_EQ(Util::personalInfoValueForKey("isDownLoad"), base::Value(false));
    // The signed-out user's Sina account is unbound; Kaixin stays.
    EXPECT_EQ(VekSMController::sharedController()->clientNames(), std::vector<std::string>{"KaiXinClient"});

    // The launch installed the same step for a sign-out from the personal data.
    VekSMController::sharedController()->clearAuthorizeData("KaiXinClient");
    // Puts the archive with both accounts back. After the controller is reset it loads both again,
    // so the result below shows that run() itself unbinds Sina and leaves Kaixin.
    ASSERT_TRUE(fnd::Keychain::setPasswordData(*archive, VekSMController::kStoreKey, VekSMController::kStoreKey));
    VekSMController::resetForTesting();
    SocialSignOut::run();
    EXPECT_EQ(VekSMController::sharedController()->clientNames(), std::vector<std::string>{"KaiXinClient"});
    // The installed step and the controller are shared by the process, so both are cleared to keep
    // them out of the tests that follow.
    SocialSignOut::install(nullptr);
    VekSMController::resetForTesting();
}

TEST_F(LaunchTest, a_sign_out_that_fails_on_a_full_disk_leaves_the_update_to_the_next_launch) {
    QVDataSingleton::getInstance().setLocalAppVersion("1.9");
    InforResource::writePersonalInfoFile(base::Dictionary{{"userId", "7"}, {"username", "u"}});
    ASSERT_TRUE(InforResource::setSecretValue(std::string("d1"), "password"));
    // The delegate is created without a launch, so the update step can be called by itself, once
    // on a full disk and once with space.
    auto delegate = AppDelegate::create();
    {
        // The disk counts as full for the lifetime of this object, which ends with the block.
        fnd::testing::FullDisk full;
        delegate->clearCacheForAppUpdate();
    }
    ASSERT_NE(InforResource::getPersonalInfo(), nullptr);
    // The stored version marks the update as done. Had it moved to 2.1 although the sign-out
    // failed, the next launch would see no update and the user would stay signed in.
    EXPECT_EQ(QVDataSingleton::getInstance().localAppVersion(), "1.9");

    // With space again the update's sign-out goes through and is recorded.
    delegate->clearCacheForAppUpdate();
    EXPECT_EQ(InforResource::getPersonalInfo(), nullptr);
    EXPECT_EQ(QVDataSingleton::getInstance().localAppVersion(), "2.1");
}

TEST_F(LaunchTest, the_first_launch_ever_deletes_a_leftover_database_records_the_version_and_signs_nobody_in) {
    ASSERT_TRUE(fnd::FileManager::defaultManager().createDirectoryAtPath(fnd::cachesDirectory(), fnd::Intermediates::Yes));
    ASSERT_TRUE(fnd::writeDataToFile(std::string_view("leftover"), dbPath(), fnd::Atomically::Yes));
    // Confirms the starting point: no version is stored at all, as opposed to an older one. The
    // launch must treat that like an update and delete the file.
    ASSERT_FALSE(QVDataSingleton::getInstance().localAppVersion().has_value());
    launch();
    EXPECT_FALSE(fnd::FileManager::defaultManager().fileExistsAtPath(dbPath()) &&
                 fnd::dataWithContentsOfFile(dbPath()) == base::toData("leftover"));
    EXPECT_EQ(QVDataSingleton::getInstance().localAppVersion(), "2.1");
    EXPECT_EQ(InforResource::getPersonalInfo(), nullptr);
}

TEST_F(LaunchTest, entering_the_background_prunes_week_old_news_and_expired_cache_entries) {
    // The database and the disk cache of this test's application folder.
    Resource::freeResource();
    VekTaCache::releaseCurrentCache();
    // The stored version equals the running one, so the launch does not take the update path and
    // clear the database.
    QVDataSingleton::getInstance().setLocalAppVersion("2.1");
    launch();
    auto db = Resource::sharedResource()->db();
    ASSERT_TRUE(db);
    auto news = [](const std::string& id) {
        auto record = News::create();
        record->newsId = id;
        record->channelId = "c1";
        record->title = "标题 " + id;
        return record;
    };
    ASSERT_TRUE(db->saveNewsList(std::vector<std::shared_ptr<News>>{news("old")}, "c1"));
    auto cache = VekTaCache::currentCache();
    cache->setString("一分钟", "short", 60);
    // The entry lives for two news lifetimes, so it still has one lifetime less a minute to go
    // when the clock has been moved below.
    cache->setString("两周", "long", 2.0 * static_cast<double>(DataBase::kNewsLifetimeSeconds));

    // A week and a minute later, without the timers of the week running.
    loop.setNow(loop.now() + static_cast<double>(DataBase::kNewsLifetimeSeconds + 60));
    // Saved after the jump, so this record has age zero when the pruning runs.
    ASSERT_TRUE(db->saveNewsList(std::vector<std::shared_ptr<News>>{news("new")}, "c1"));
    ui::Application::shared().enterBackground();
    settle();

    std::vector<std::string> kept;
    for (const auto& record : db->newsListByID("c1")) kept.push_back(record->newsId.value_or(""));
    EXPECT_EQ(kept, std::vector<std::string>{"new"});
    EXPECT_FALSE(cache->expiryForKey("short").has_value());
    EXPECT_TRUE(cache->expiryForKey("long").has_value());
    // The cache's disk work must end before the cache and the database are released, or it could
    // run on into the next test.
    cache->waitForDiskOperations();
    VekTaCache::releaseCurrentCache();
    Resource::freeResource();
}

TEST_F(LaunchTest, the_same_version_keeps_the_database_and_the_user) {
    ASSERT_TRUE(fnd::FileManager::defaultManager().createDirectoryAtPath(fnd::cachesDirectory(), fnd::Intermediates::Yes));
    ASSERT_TRUE(fnd::writeDataToFile(std::string_view("kept"), dbPath(), fnd::Atomically::Yes));
    QVDataSingleton::getInstance().setLocalAppVersion("2.1");
    InforResource::writePersonalInfoFile(base::Dictionary{{"userId", "7"}});
    launch();
    // The content is compared byte for byte: a file that was deleted and created again would fail
    // here, even at the same path.
    EXPECT_EQ(fnd::dataWithContentsOfFile(dbPath()), base::toData("kept"));
    ASSERT_TRUE(InforResource::getPersonalInfo());
}

TEST_F(LaunchTest, the_launch_names_the_city_the_device_is_in_and_stores_its_weather_record) {
    // The device is in Hangzhou, not in the service city.
    sdk::LocationServices::shared().setCurrentLocation(sdk::Location({30.25, 120.17}));
    // Two lookups are served here. This answer, "杭州市", and the city list with its id lead to the
    // stored weather record, which has the short name "杭州"; the XML reply names the city of the
    // shared resource.
    server.route("host.geocoder", "GET", "/geocoder",
                 backend::Reply::json(R"({"status":"OK","result":{"addressComponent":{"city":"杭州市"}}})"));
    server.route("host.old", "POST", "/Json?method=GetCity",
                 backend::Reply::html(R"({"errorCode":0,"list":[{"city":"杭州","cityid":"101210101"}]})"));
    server.route("host.revGeocodeXml", "GET", "/maps/api/geocode/xml",
                 backend::Reply::xml("<GeocodeResponse><result><address_component><short_name>杭州</short_name>"
                                     "<type>locality</type></address_component></result></GeocodeResponse>"));
    int cityNotes = 0;
    // The integer is a token to register the observer under; its value plays no part. It is
    // registered before the launch so that the notification cannot be missed.
    auto observer = std::make_shared<int>(0);
    fnd::NotificationCenter::defaultCenter().addObserver(
        observer, [&](const fnd::Notification&) { ++cityNotes; }, Resource::kCityNotification);

    launch();
    const std::string cityFile = *Util::documentFilePath(LocationManager::kCityFileName);
    // The file and the notification come from separate lookups that may finish in either order, so
    // the loop runs until both are there.
    ASSERT_TRUE(loop.runUntil([&] { return std::filesystem::exists(cityFile) && cityNotes == 1; }));
    settle();
    // The weather screen's located city.
    const auto stored = fnd::dictionaryWithContentsOfFile(cityFile);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->get(LocationManager::kCityKey),
              base::Value(base::Dictionary{{"city", "杭州"}, {"cityid", "101210101"}}));
    // The shared resource's city, named by the reverse geocoder.
    auto city = Resource::sharedResource()->city();
    ASSERT_TRUE(city);
    EXPECT_DOUBLE_EQ(city->coord.latitude, 30.25);
    EXPECT_DOUBLE_EQ(city->coord.longitude, 120.17);
    EXPECT_EQ(city->cityName, "杭州");
    // The first answer ended the lookup.
    EXPECT_FALSE(LocationManager::defaultManager()->isLocationUpdating());
}

TEST_F(LaunchTest, a_lookup_without_a_position_ends_at_its_time_out_with_an_unnamed_city) {
    // The reverse geocoder does not answer either.
    server.route("host.revGeocodeXml", "GET", "/maps/api/geocode/xml", backend::Reply{.fault = backend::Fault::Reset});
    launch();
    // This test sets no device position, so the lookup is still waiting once the launch has
    // returned.
    EXPECT_TRUE(LocationManager::defaultManager()->isLocationUpdating());
    loop.advance(AppDelegate::kCityLookupTimeOut);
    settle();
    EXPECT_FALSE(LocationManager::defaultManager()->isLocationUpdating());
    auto city = Resource::sharedResource()->city();
    ASSERT_TRUE(city);
    // The time-out still yields a city object, so callers get one marked as default and without a
    // name instead of null.
    EXPECT_TRUE(city->useDefaultInfo);
    EXPECT_FALSE(city->cityName);
    EXPECT_FALSE(std::filesystem::exists(*Util::documentFilePath(LocationManager::kCityFileName)));
}

// A keychain, a sign-in record or a weather city store full of garbage is kept
// as "<file>.damaged", started afresh, and the person is told; a user signed
// in before is signed out (a damaged keychain lost the password digests) and
// told so. Saves of ended processes left their temporary files: they go.
TEST_F(LaunchTest, damaged_stores_are_kept_aside_and_rebuilt_and_the_person_is_told) {
    // The hex escape ends at the "g", which is no hex digit, so the first byte is 0x13. The last
    // byte, 0xff, cannot occur in UTF-8, so the content is not valid text either.
    const std::string garbage = "\x13garbage, not a store\xff";
    const std::string documents = fnd::documentsDirectory();
    const std::string weather = documents + "/Weather.db";
    const std::string record = InforResource::dataFilePath(InforResource::kPersonalInfoFileName);
    struct Case {
        std::string damaged;
        bool signedIn;
        const char* message;
    };
    // The weather store first: a store checks its file at its first opening
    // in a process, and the cases below open it.
    const Case cases[] = {
        {weather, false, StoreRepairs::kRebuiltMessage},
        {fnd::Keychain::path(), true, StoreRepairs::kSignedOutMessage},
        {record, true, StoreRepairs::kSignedOutMessage},
    };
    // The messages of the alerts about damaged stores (a launch may show
    // others, such as the rating prompt).
    const auto repairAlerts = [] {
        std::vector<std::string> messages;
        for (const auto& alert : ui::AlertDriver::visible()) {
            // The title alone is not enough to pick these alerts out, so the message must also be
            // one of the two repair messages.
            if (alert.title == StoreRepairs::kTitle &&
                (alert.message == StoreRepairs::kRebuiltMessage || alert.message == StoreRepairs::kSignedOutMessage)) {
                messages.push_back(alert.message);
            }
        }
        return messages;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.damaged);
        // The user is stored before the file is overwritten. In the other order these writes would
        // meet the garbage themselves, ahead of the launch that is to find it.
        if (c.signedIn) {
            ASSERT_TRUE(InforResource::writePersonalInfoFile(base::Dictionary{{"userId", "7"}, {"username", "u"}}));
            ASSERT_TRUE(InforResource::setSecretValue(std::string("d1"), "password"));
        }
        ASSERT_TRUE(fnd::FileManager::defaultManager().createDirectoryAtPath(
            fnd::stringByDeletingLastPathComponent(c.damaged), fnd::Intermediates::Yes));
        ASSERT_TRUE(fnd::writeDataToFile(garbage, c.damaged, fnd::Atomically::Yes));
        // A save of a process that has ended (no process has id 2^22+1).
        const std::string interrupted = documents + "/Weather.db.tmp.4194305.0.42";
        ASSERT_TRUE(fnd::writeDataToFile(std::string_view("half"), interrupted, fnd::Atomically::No));
        ui::ModalStack::shared().reset();

        launch();
        // The copy must hold the original bytes, so that nothing of the damaged store is lost.
        EXPECT_EQ(fnd::dataWithContentsOfFile(c.damaged + ".damaged"), base::toData(garbage));
        EXPECT_NE(fnd::dataWithContentsOfFile(c.damaged), base::toData(garbage));
        EXPECT_FALSE(fnd::FileManager::defaultManager().fileExistsAtPath(interrupted));
        EXPECT_EQ(InforResource::getPersonalInfo(), nullptr);
        EXPECT_FALSE(InforResource::secretValue("password").has_value()) << "no secret of a signed-out user stays";
        EXPECT_EQ(repairAlerts(), std::vector<std::string>{c.message});

        // The rebuilt stores work: the weather city search finds what is stored.
        WeatherAllCityCache cities;
        ASSERT_TRUE(cities.replaceAllCities(base::Array{base::Value(base::Dictionary{
            {"cityid", "101120201"}, {"cityname", "青岛"}, {"pinyin", "qingdao"}, {"firstletter", "qd"}})}));
        // "qing" is the start of the pinyin "qingdao", so the one city stored above is the one
        // match.
        const auto found = cities.searchMessageWithParameter("qing");
        ASSERT_TRUE(found.has_value());
        EXPECT_EQ(found->size(), 1u);
        // Writes a secret to show that the keychain works again, then clears it, so the second
        // launch and the next row start without one.
        EXPECT_TRUE(InforResource::setSecretValue(std::string("d2"), "password"));
        EXPECT_TRUE(InforResource::setSecretValue(std::nullopt, "password"));

        // The next start finds nothing damaged and says nothing.
        ui::ModalStack::shared().reset();
        launch();
        EXPECT_EQ(repairAlerts(), std::vector<std::string>{});
    }
}

TEST_F(LaunchTest, becoming_active_posts_stop_and_offline_shows_the_network_alert) {
    launch();
    int stops = 0;
    auto observer = std::make_shared<int>(0);
    // Registered after the launch, so a "stop" posted while launching is not counted. The check of
    // the user info runs inside the callback, once for each post.
    fnd::NotificationCenter::defaultCenter().addObserver(
        observer,
        [&](const fnd::Notification& note) {
            ++stops;
            EXPECT_EQ(note.userInfo, base::Value(base::Dictionary{{"key", "1"}}));
        },
        "stop");
    // Removes whatever alerts the launch left, so the empty check below speaks for the activation
    // alone.
    ui::ModalStack::shared().reset();
    auto& app = ui::Application::shared();
    app.resignActive();
    app.becomeActive();
    EXPECT_EQ(stops, 1);
    EXPECT_TRUE(ui::AlertDriver::visible().empty());

    // The status changes while the app is active; the alert is expected from the next activation.
    ReachabilityManager::sharedInstance()->setStatus(false);
    app.resignActive();
    app.becomeActive();
    // The post does not depend on the network: offline, the second activation still sends it and
    // shows the alert besides.
    EXPECT_EQ(stops, 2);
    auto alert = ui::AlertDriver::top();
    ASSERT_TRUE(alert.has_value());
    EXPECT_EQ(alert->title, "网络不可用");
    EXPECT_EQ(alert->message, "当前网络不可用，请连接至数据网络或wifi后再试.");
    EXPECT_EQ(alert->buttons, (std::vector<std::string>{"确定"}));
}

}  // namespace
