/*
 * Carries the application from launch to a visible window and handles its moves between background
 * and foreground. Launch has a fixed order: store repairs, service clients, the configuration
 * request, process-wide hooks, the window and its root screen, and at the end the version check
 * that may reset the caches. Two answers arrive later by themselves. The configuration reply sets
 * advert times and may raise the upgrade alert, whose button reads the address kept in updateURL_;
 * the location notification ends the city lookup, which names the city on a detached thread and
 * stores it on the main thread.
 */
#include "app/shell/launch/AppDelegate.h"

#include <initializer_list>

#include "app/account/record/InforResource.h"
#include "app/account/signin/SocialSignOut.h"
#include "app/network/QVHTTPDomain.h"
#include "app/network/ReachabilityManager.h"
#include "app/network/ServerSettings.h"
#include "app/news/download/Download.h"
#include "app/shell/launch/IOSRate.h"
#include "app/shell/launch/QVHomeLoadingADViewController.h"
#include "app/shell/launch/ReleaseUpgrade.h"
#include "app/shell/launch/StoreRepairs.h"
#include "app/shell/launch/SystemConfiguration.h"
#include "app/storage/DataBase.h"
#include "app/storage/QVDataSingleton.h"
#include "app/storage/Resource.h"
#include "app/storage/cache/VekTaCache.h"
#include "app/kit/frame/WebViewAlertPanels.h"
#include "app/kit/gallery/FilmRotation.h"
#include "app/kit/gallery/VekTaGalleryViewController.h"
#include "app/kit/nav/NavigationBarBackground.h"
#include "app/location/LocationManager.h"
#include "app/location/QvbvLocalMagnder.h"
#include "app/requests/NewPublicNetWorkClass.h"
#include "app/share/QVShareCenter.h"
#include "app/share/social/VekSMController.h"
#include "app/util/Util.h"
#include "app/util/Utility.h"
#include "app/utilities/City.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/SearchPaths.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/media/AudioSession.h"
#include "platform/runloop/Perform.h"
#include "platform/runloop/Thread.h"
#include "platform/sdk/analytics/AppAnalytics.h"
#include "platform/sdk/analytics/EventAnalytics.h"
#include "platform/sdk/imagecache/ImageCache.h"
#include "platform/sdk/location/Location.h"
#include "platform/sdk/location/LocationManager.h"
#include "platform/sdk/map/MapManager.h"
#include "platform/sdk/payment/AlipayClient.h"
#include "platform/sdk/payment/UnionPayClient.h"
#include "platform/sdk/push/PushService.h"
#include "platform/sdk/share/ShareClient.h"
#include "platform/ui/app/DeviceProfile.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/views/Window.h"

namespace {

// Badge, sound and alert.
constexpr unsigned kAllNotificationTypes =
    ui::kNotificationTypeBadge | ui::kNotificationTypeSound | ui::kNotificationTypeAlert;

// The value at a key path inside a dictionary; nothing when a step is
// missing or not a dictionary.
const base::Value* valueAtPath(const base::Dictionary& root, std::initializer_list<std::string_view> path) {
    const base::Dictionary* level = &root;
    const base::Value* value = nullptr;
    for (std::string_view key : path) {
        if (!level) return nullptr;
        value = level->find(key);
        if (!value) return nullptr;
        // Only the last value may be something other than a dictionary. For "dataList", "version",
        // "version" the level moves from the root to dataList and then to the inner version
        // dictionary, and the final text is returned. If dataList were a string, level would
        // become null here and the next round would return nothing.
        level = value->asDictionary();
    }
    return value;
}

// A reply value as it comes, in its text form ("" when missing).
std::string textAtPath(const base::Dictionary& root, std::initializer_list<std::string_view> path) {
    const base::Value* value = valueAtPath(root, path);
    // A null in the reply counts as missing too, and a number comes out as its text, so callers
    // handle strings only.
    return value && !value->isNull() ? value->description() : std::string();
}

// The launch compares this text with the stored version and later records it, so both sides have
// the same form. It is empty without a main bundle.
std::string bundleShortVersion() {
    auto bundle = fnd::Bundle::mainBundle();
    return bundle ? bundle->shortVersion() : std::string();
}

}  // namespace

// The constructor is protected, which rules out make_shared. The object must be owned by a
// shared_ptr before launch, since launch calls shared_from_this and weak_from_this.
std::shared_ptr<AppDelegate> AppDelegate::create() { return std::shared_ptr<AppDelegate>(new AppDelegate()); }

AppDelegate::~AppDelegate() = default;

std::string AppDelegate::pushServiceUserId() const { return sdk::ChannelPushService::getUserId(); }

std::string AppDelegate::pushServiceChannelid() const { return sdk::ChannelPushService::getChannelId(); }

bool AppDelegate::didFinishLaunching(ui::Application& application, const base::Value& launchOptions) {
    // Before anything reads the stores.
    const StoreRepairs repairs = StoreRepairs::atStart();
    media::AudioSession::sharedInstance().setCategory(media::kAudioSessionCategoryPlayback);

    sdk::PushService::registerForRemoteNotificationTypes(kAllNotificationTypes);
    sdk::PushService::setupWithOption(launchOptions, ServerSettings::value(ServerSettings::kPushAppKey), "", true, "");

    // Keeps the screen from dimming and locking while the application is in use.
    application.setIdleTimerDisabled(true);
    sdk::EventAnalytics::startSession({.enableAutoViewMonitoring = true, .enableCrashReports = true, .appKey = {}});
    registerForRemoteNotifications(application);

    sdk::ChannelPushService::registerChannel(launchOptions, ServerSettings::value(ServerSettings::kChannelPushApiKey),
                                             sdk::kChannelPushModeDevelopment, "", "", "", true);
    // Present when a remote notification started the application. The same payload is read again
    // in setupApplocationWithOptions, which decides whether to open its news.
    if (const base::Value* payload = launchOptions.find(kRemoteNotificationKey)) {
        sdk::ChannelPushService::handleNotification(*payload);
    }
    application.setApplicationIconBadgeNumber(0);

    // The defaults go in before the request is sent, so that a reply overwrites them and not the
    // other way round.
    SystemConfiguration::getInstance().setDefaults();
    requestConfiguration();

    mapManager_ = std::make_shared<sdk::MapManager>();
    mapManager_->start(ServerSettings::value(ServerSettings::kMapLicenceKey));
    startLocationUpdates();
    configureSharing();
    configurePayments();
    // Registers what a sign-out has to clear on the social side. clearCacheForAppUpdate makes the
    // same call itself after its own sign-out.
    SocialSignOut::install([] { VekSMController::sharedController()->clearSignedOutAccounts(); });
    // The thread holds a strong reference, so the delegate lives at least until the statistics
    // call returns.
    rt::Thread::detach([self = shared_from_this()] { self->reloadStatistics(); });
    locak_ = QvbvLocalMagnder::initDelegate();
    locak_->startLocationServices();
    ReachabilityManager::sharedInstance()->startMonitor();
    ReleaseUpgrade::upgrade();

    // Every navigation bar of the application draws the house bar image.
    NavigationBarBackground::install();
    // Only the film image viewer lets its navigation or tab bar controller
    // turn away from portrait.
    film_rotation::install();
    // Every web view answers a page's alert(), confirm() and prompt().
    WebViewAlertPanels::install();
    // A picture gallery asked to share its picture ("showShareView") opens
    // the share centre's sheet over itself, whoever opened the gallery.
    VekTaGalleryViewController::setDefaultShareHandler([](const GalleryShareRequest& request) {
        QVShareCenter::getInstance()->presentSnsIconSheetView(request.presenter, request.shareType, request.title,
                                                              request.image, request.link);
    });
    // The window has to exist before setupApplocationWithOptions, which uses window_ without a
    // null check.
    window_ = ui::Window::create(ui::Screen::mainScreen().bounds());
    window_->setBackgroundColor(ui::Color::whiteColor());
    auto& rate = IOSRate::sharedInstance();
    rate.setAppStoreID(IOSRate::appStoreIDFromSettings());
    rate.setApplicationVersion(bundleShortVersion());
    // Neither this value nor the 0 set earlier passes the "> 0" test in didBecomeActive, so a
    // badge left from before the launch does not by itself start a fetch of the pushed list.
    if (!launchOptions.isNull()) application.setApplicationIconBadgeNumber(-1);
    setupApplocationWithOptions(launchOptions);

    const auto stored = QVDataSingleton::getInstance().localAppVersion();
    // A first run has no stored version and is treated like an update. With "2.0" stored and "2.1"
    // running the caches are reset; with "2.1" on both sides nothing happens.
    if (!stored || *stored != bundleShortVersion()) clearCacheForAppUpdate();
    // The repairs ran first, but their message waits until the window has been made visible.
    if (repairs.anyDamage()) ui::AlertView::create(StoreRepairs::kTitle, repairs.message(), {}, "确定")->show();
    return true;
}

void AppDelegate::registerForRemoteNotifications(ui::Application& application) {
    // The settings-based registration exists from iOS 8 on. A system reporting 8.0 is above 7.9
    // and takes this branch, while 7.1 falls through to the older call with the same notification
    // types.
    if (ui::DeviceProfile::current().systemVersionFloat() > 7.9) {
        application.registerUserNotificationSettings(kAllNotificationTypes);
        application.registerForRemoteNotifications();
        return;
    }
    application.registerForRemoteNotificationTypes(kAllNotificationTypes);
}

// The system location manager runs for the whole process.
void AppDelegate::startLocationUpdates() {
    locationManager_ = sdk::LocationManager::create();
    // Systems before iOS 8 have no such requests, hence the question first. The requests go out
    // before updates start, as newer systems deliver no fixes without the user's permission.
    if (sdk::LocationManager::respondsToAuthorizationRequests()) {
        locationManager_->requestAlwaysAuthorization();
        locationManager_->requestWhenInUseAuthorization();
    }
    locationManager_->startUpdatingLocation();
}

void AppDelegate::configurePayments() {
    const std::string gateway = ServerSettings::value(ServerSettings::kPaymentGatewayHost);
    // Both payment clients get the same gateway host, so changing that one setting moves them
    // together.
    sdk::AlipayClient::defaultService().setGatewayAddress(gateway);
    sdk::UnionPayClient::shared().setGatewayAddress(gateway);
}

void AppDelegate::configureSharing() {
    auto& share = sdk::ShareClient::shared();
    share.setLogEnabled(true);
    share.setAppKey(ServerSettings::value(ServerSettings::kShareAppKey));
    share.setWechatAppId(ServerSettings::value(ServerSettings::kWechatAppId),
                         ServerSettings::value(ServerSettings::kWechatAppSecret),
                         ServerSettings::value(ServerSettings::kNewHost));
    // The path is appended directly, so the host setting must not end in a slash. This callback is
    // built on the old host, whereas the WeChat setup above takes the new one.
    share.openNewSinaSSO(ServerSettings::value(ServerSettings::kOldHost) + "/weibo/callback");
    share.setQQWithAppId(ServerSettings::value(ServerSettings::kQQAppId), ServerSettings::value(ServerSettings::kQQAppKey),
                         ServerSettings::value(ServerSettings::kQQLinkPage));
}

void AppDelegate::setupApplocationWithOptions(const base::Value& launchOptions) {
    // The automatic offline download of news: skipped on a cellular network.
    auto download = Util::personalInfoValueForKey("isDownLoad");
    // The download is opt-in: a missing or false setting is written back as false, so later
    // readers find a value.
    if (!download || !download->boolValue()) {
        Util::setPersonalInfoValue(base::Value(false), "isDownLoad");
    } else {
        Download::sharedInstance(true)->download();
    }

    sdk::AppAnalytics::setAppVersion(bundleShortVersion());
    sdk::AppAnalytics::startWithAppkey(ServerSettings::value(ServerSettings::kShareAppKey),
                                       sdk::ReportPolicy::RealTime, "");

    rootNavigation_ = ui::NavigationController::create(QVHomeLoadingADViewController::create());
    rootNavigation_->setNavigationBarHidden(true);
    window_->setRootViewController(rootNavigation_);
    // Replaces the white from didFinishLaunching before the window is first shown.
    window_->setBackgroundColor(ui::Color::blackColor());
    window_->makeKeyAndVisible();

    const base::Value* launchPayload = launchOptions.find(kRemoteNotificationKey);
    const base::Dictionary* payload = launchPayload ? launchPayload->asDictionary() : nullptr;
    const base::Value* mark = payload ? payload->find("m") : nullptr;
    // Comparing the text form accepts both the number 1 and the string "1". Any other mark, or a
    // payload without one, opens nothing. This runs after the window is visible because the item
    // opens over the root screen.
    if (mark && mark->description() == "1") showPushNews(*payload);

    findNewLocation();
}

void AppDelegate::findNewLocation() {
    // Subscribed before the service starts, so an answer that comes at once is not missed.
    fnd::NotificationCenter::defaultCenter().addObserver(shared_from_this(), &AppDelegate::locaitionFindFinished,
                                                         LocationManager::kFindLocationFinishedNotification);
    LocationManager::defaultManager()->startLocation(kCityLookupTimeOut);
}

// The first answer ends the lookup; the location service goes on naming the
// fix's city and storing its record by itself.
void AppDelegate::locaitionFindFinished(const fnd::Notification& note) {
    // Stopping and unsubscribing make this handler run once for a findNewLocation call. If it
    // stayed subscribed, a later notification from the shared service would start another lookup
    // and replace the city.
    LocationManager::defaultManager()->stopLocation();
    fnd::NotificationCenter::defaultCenter().removeObserver(weak_from_this(),
                                                            LocationManager::kFindLocationFinishedNotification);
    // The thread below gets its own copy, because the notification is only borrowed for the length
    // of this call. Missing user info becomes an empty dictionary, which getCityInfo takes as an
    // answer without a fix.
    const base::Dictionary* userInfo = note.userInfo.asDictionary();
    // The reverse geocoder is asked synchronously: off the main thread.
    rt::Thread::detach([self = shared_from_this(), userInfo = userInfo ? *userInfo : base::Dictionary()] {
        self->getCityInfo(userInfo);
    });
}

void AppDelegate::getCityInfo(const base::Dictionary& userInfo) {
    const base::Value* carried = userInfo.find(LocationManager::kLocationKey);
    // Null when the answer carries no location, as after a failure or a time-out. The lookup then
    // goes on with the coordinate a default City starts with.
    auto location = carried ? carried->asObject<sdk::Location>() : nullptr;
    std::shared_ptr<City> city;
    if (location) {
        const auto coordinate = location->coordinate();
        city = City::initWithCoor(City::Coordinate{coordinate.latitude, coordinate.longitude});
    } else {
        city = City::init();
    }
    // A failed lookup leaves the name empty.
    city->cityName = city->getCNCityNameByCoord(city->coord);
    // The shared resource is read on the main thread; the city joins it there.
    rt::performOnMainThread([city] { Resource::sharedResource()->setCity(city); });
}

// Resets what an older version left behind: the cached database first, then the signed-in user,
// and the version number last. A user with a usable id is therefore signed out by an update.
// Because the number is written only at the end, a run that stops early is repeated in full at the
// next launch.
void AppDelegate::clearCacheForAppUpdate() {
    fnd::FileManager::defaultManager().removeItemAtPath(
        fnd::stringByAppendingPathComponent(fnd::cachesDirectory(), "db.sqlite"));
    // A connection the launch already opened (the 2.0 migration, the
    // offline download) still points at the deleted file, where SQLite
    // refuses every write: the shared database starts again on a new file.
    if (!Resource::isNull()) {
        // Only an existing shared resource can hold an open connection, so without one there is
        // nothing to reopen.
        if (auto db = Resource::sharedResource()->db()) db->reopenDB();
    }
    auto user = InforResource::getPersonalInfo();
    if (user && user->hasUsableUserId()) {
        // Removed before the sign-out is tried, so the detail entry is gone even when logOut
        // fails.
        fnd::UserDefaults::standardUserDefaults()->removeObjectForKey("user_info_Detail");
        // A sign-out that failed (a full disk) leaves the user signed in: the
        // new version is not recorded, so the next launch signs out again.
        if (!InforResource::logOut()) return;
        VekSMController::sharedController()->clearSignedOutAccounts();
    }
    QVDataSingleton::getInstance().setLocalAppVersion(bundleShortVersion());
}

// Launch calls this on a detached thread, so nothing in it may touch the window or its views.
void AppDelegate::reloadStatistics() { NewPublicNetWorkClass().sendModelStatistics("1"); }

// Only a reply that is a dictionary with a "data" dictionary inside has an effect; otherwise the
// values from setDefaults stay in place.
void AppDelegate::requestConfiguration() {
    const base::Dictionary parameters{{"platform", "2"}};
    QVHTTPDomain_New::POST(
        kConfigurationPath, &parameters,
        [weak = weak_from_this()](const QVHTTPRequestOperation::Pointer&,
                                  const QVHTTPRequestOperation::ResponseObject& reply) {
            // The request holds the delegate weakly, so it does not keep it alive, and a reply
            // that arrives after its end is dropped.
            auto self = weak.lock();
            const base::Dictionary* envelope = reply ? reply->asDictionary() : nullptr;
            const base::Dictionary* data = envelope ? envelope->findDictionary("data") : nullptr;
            if (self && data) self->applyConfiguration(*data);
        },
        nullptr);
}

void AppDelegate::applyConfiguration(const base::Dictionary& data) {
    // An empty answer must not reach the setters: every path below would read as "" and wipe the
    // times already set.
    if (data.empty()) return;
    const std::string version = textAtPath(data, {"dataList", "version", "version"});
    auto& configuration = SystemConfiguration::getInstance();
    // With huandeng 5 and guangbo 3 the first home time becomes "5", the second "3" and the life
    // time "5". All three are set before the version check, so they apply whether or not an
    // upgrade is offered.
    configuration.setHome_Ad1Time(textAtPath(data, {"dataList", "config", "index", "huandeng"}));
    configuration.setHome_Ad2Time(textAtPath(data, {"dataList", "config", "index", "guangbo"}));
    configuration.setLife_AdTime(textAtPath(data, {"dataList", "config", "index", "huandeng"}));
    if (!Utility::appVersionCompare(version)) return;

    const base::Value* forced = valueAtPath(data, {"dataList", "version", "forced_update"});
    const std::string description = textAtPath(data, {"dataList", "version", "description"});
    // Stored before the alert is shown, because clickedButtonAtIndex reads it when the user
    // answers.
    updateURL_ = textAtPath(data, {"dataList", "version", "ios_url"});
    // A missing forced_update counts as 0, which makes the upgrade optional.
    showUpgradeAlert(forced ? forced->intValue() : 0, description);
}

// The value picks the alert: 0 offers a confirm and a cancel button, 1 offers confirm alone. Any
// other number, such as 2, leaves the pointer null and shows nothing. The tags let
// clickedButtonAtIndex tell these two from the other alerts this delegate answers.
void AppDelegate::showUpgradeAlert(long forcedUpdate, const std::string& description) {
    std::shared_ptr<ui::AlertView> alert;
    if (forcedUpdate == 0) {
        alert = ui::AlertView::create("提示", description, weak_from_this(), "确定", {"取消"});
        alert->setTag(kOptionalUpgradeTag);
    } else if (forcedUpdate == 1) {
        alert = ui::AlertView::create("提示", description, weak_from_this(), "确定");
        alert->setTag(kForcedUpgradeTag);
    }
    if (alert) alert->show();
}

void AppDelegate::clickedButtonAtIndex(ui::AlertView& alertView, long index) {
    const bool upgrade = alertView.tag() == kOptionalUpgradeTag || alertView.tag() == kForcedUpgradeTag;
    // The confirm button is index 0 in both upgrade alerts; cancel is index 1 and opens nothing.
    // An empty address, from a reply without ios_url, opens nothing either.
    if (upgrade && index == 0 && !updateURL_.empty()) ui::Application::shared().openURL(updateURL_);
}

// ---- lifecycle ----

void AppDelegate::willResignActive(ui::Application&) {}

void AppDelegate::willTerminate(ui::Application&) {}

void AppDelegate::didEnterBackground(ui::Application& application) {
    application.beginReceivingRemoteControlEvents();
    // Stored news and the caches are trimmed on the way to the background; the database step is
    // passed over when none is open.
    if (auto db = Resource::sharedResource()->db()) db->deleteOutDateNews();
    sdk::ImageCache::sharedImageCache().cleanDisk();
    VekTaCache::currentCache()->clearCache();
}

void AppDelegate::willEnterForeground(ui::Application&) {
    if (window_) window_->becomeFirstResponder();
    // Opens the short period in which an arriving notification counts as the user's tap. With a
    // window of 0.1 seconds, one that arrives after 0.05 finds the flag set, and one after 0.5
    // finds it cleared.
    triggeredByPush_ = true;
    rt::performAfterDelay(shared_from_this(), "clearTriggeredByPushFlag",
                          [](AppDelegate& self) { self.clearTriggeredByPushFlag(); }, kForegroundWindow);
    // The system does not send viewWillAppear when an application returns from the background, so
    // the root is told by hand and can refresh what it shows.
    if (auto root = window_ ? window_->rootViewController() : nullptr) root->viewWillAppear(false);
}

void AppDelegate::didBecomeActive(ui::Application& application) {
    sdk::ShareClient::shared().applicationDidBecomeActive();
    fnd::NotificationCenter::defaultCenter().postNotificationName("stop", base::Value(),
                                                                  base::Value(base::Dictionary{{"key", "1"}}));
    // The monitor was started during launch, so it is already running at the first activation. The
    // message comes up at each activation that finds no network, not just the first.
    if (!ReachabilityManager::sharedInstance()->status()) {
        ui::AlertView::create(kNoNetworkTitle, kNoNetworkMessage, {}, "确定")->show();
    }
    // Launch resets the badge, so a positive number here points to notifications that have come in
    // since.
    if (application.applicationIconBadgeNumber() > 0) fetchPushNewsList();
}
