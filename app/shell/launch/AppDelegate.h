#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/storage/WSOperation.h"
#include "platform/base/Value.h"
#include "platform/ui/alerts/AlertView.h"
#include "platform/ui/app/Application.h"

namespace fnd {
struct Notification;
}  // namespace fnd
namespace sdk {
class LocationManager;
class MapManager;
}  // namespace sdk
namespace ui {
class NavigationController;
class Window;
}  // namespace ui
namespace ui {
class Button;
class ViewController;
}  // namespace ui
class QvbvLocalMagnder;

// The application delegate: starts the service clients (audio session, the
// two push services, analytics, the map SDK, location, social sharing),
// asks the server for its configuration (advert rotation times and the
// upgrade notice), builds the window whose root navigation stack holds the
// start-up advert (with the home page under it), and resets the caches when
// a new application version runs for the first time. It also reacts to the
// moves between foreground and background.
//
// It is also where notifications and URL callbacks arrive. A remote
// notification opens its pushed news or subject over the root screen: at
// once when the user's tap on it brought the application forward (it came
// within kForegroundWindow seconds of entering the foreground), otherwise
// after the user agrees in the push alert. Becoming active with a badge
// fetches the latest pushed news and shows it over everything. A pushed
// payload is outside input: it only ever opens a news page or a subject on
// the old application server, by id, through the kit's screen table.
// URL callbacks go to the payment and sharing clients; the cashier's own
// handler follows in the application's handler chain.
//
// Every key and id the clients start with is a ServerSettings value.
class AppDelegate : public ui::ApplicationDelegate,
                    public ui::AlertViewDelegate,
                    public WSOperationDelegate,
                    public std::enable_shared_from_this<AppDelegate> {
public:
    static constexpr const char* kConfigurationPath = "/systemapi_v38/appConf/index/";
    static constexpr const char* kRemoteNotificationKey = "UIApplicationLaunchOptionsRemoteNotificationKey";
    static constexpr long kOptionalUpgradeTag = 777;
    static constexpr long kForcedUpgradeTag = 888;
    static constexpr const char* kNoNetworkTitle = "网络不可用";
    static constexpr const char* kNoNetworkMessage = "当前网络不可用，请连接至数据网络或wifi后再试.";
    static constexpr long kPushAlertTag = 10;
    static constexpr long kLocalNotificationAlertTag = 222;
    // The old web service's "GetRichmediaPushListLast".
    static constexpr std::int32_t kPushListRequestType = 4;
    // How long after entering the foreground a notification counts as the
    // user's tap on it.
    static constexpr double kForegroundWindow = 0.1;

    static std::shared_ptr<AppDelegate> create();
    ~AppDelegate() override;

    // ---- ui::ApplicationDelegate ----
    bool didFinishLaunching(ui::Application& application, const base::Value& launchOptions) override;
    // Resigning active and terminating do nothing.
    void willResignActive(ui::Application& application) override;
    void willTerminate(ui::Application& application) override;
    void didEnterBackground(ui::Application& application) override;
    void willEnterForeground(ui::Application& application) override;
    void didBecomeActive(ui::Application& application) override;
    void didRegisterForRemoteNotifications(ui::Application& application, const base::Data& deviceToken) override;
    void didRegisterUserNotificationSettings(ui::Application& application, unsigned types) override;
    void didReceiveRemoteNotification(ui::Application& application, const base::Value& payload) override;
    void didReceiveLocalNotification(ui::Application& application, const base::Value& notification) override;
    // application:didReceiveRemoteNotification:fetchCompletionHandler:
    // The completion hears whether the fetch brought data, as the system's
    // background-fetch results say.
    enum class FetchResult { NewData = 0, NoData = 1, Failed = 2 };
    using FetchCompletion = std::function<void(FetchResult)>;
    void didReceiveRemoteNotification(ui::Application& application, const base::Value& payload,
                                      const FetchCompletion& completion);
    // application:openURL:sourceApplication:annotation:
    bool openURL(ui::Application& application, const std::string& url, const std::string& sourceApplication,
                 const base::Value& annotation) override;
    // application:handleOpenURL:, for systems without the entry above.
    bool handleOpenURL(ui::Application& application, const std::string& url);

    static constexpr double kCityLookupTimeOut = 40;

    // ---- launch pieces ----
    void setupApplocationWithOptions(const base::Value& launchOptions);
    void clearCacheForAppUpdate();
    void reloadStatistics();
    // The city lookup after launch: the shared location service runs until
    // its first answer (a fix, a failure or its 40-second time-out); it
    // names the city and stores the weather service's record of it for the
    // weather screen. The fix's city, named by the reverse geocoder off the
    // main thread, becomes the shared resource's city.
    void findNewLocation();
    void locaitionFindFinished(const fnd::Notification& note);
    void getCityInfo(const base::Dictionary& userInfo);
    // The configuration request and what its reply sets.
    void requestConfiguration();
    void applyConfiguration(const base::Dictionary& data);

    // ---- pushed items ----
    // Opens a payload whose "t" is 1 (news) or 4 (subject) over the root.
    void showPushNews(const base::Dictionary& payload);
    // Opens the payload's "audience" → "extras" news item, when it names one.
    void showPushExtrasNews(const base::Dictionary& payload);
    // The pushed news list: asks the old web service for it.
    void fetchPushNewsList();
    void showNormalNews(const base::Dictionary& item);
    void showRichTextNews(const base::Dictionary& item);
    // Fades a shown pushed item in (alpha to 1 over 0.125 s, ease in and out).
    void showPushNewsAnimated(const std::shared_ptr<ui::View>& view);
    void dismissPushNews();
    void dismissRichTextPushNews();
    void clearTriggeredByPushFlag() { triggeredByPush_ = false; }
    // ---- WSOperationDelegate (the pushed news list) ----
    void wsopt(WSOperation& operation, const base::Value& info) override;
    bool wsopt(WSOperation& operation, const fnd::Error& error) override;

    // ---- the upgrade and push alerts ----
    void clickedButtonAtIndex(ui::AlertView& alertView, long index) override;
    void didDismissWithButtonIndex(ui::AlertView& alertView, long index) override;

    const std::shared_ptr<ui::Window>& window() const { return window_; }
    const std::shared_ptr<ui::NavigationController>& rootNavigation() const { return rootNavigation_; }
    const std::string& updateURL() const { return updateURL_; }
    const std::shared_ptr<sdk::MapManager>& mapManager() const { return mapManager_; }
    const std::shared_ptr<QvbvLocalMagnder>& locak() const { return locak_; }
    const base::Dictionary& pushPayload() const { return pushPayload_; }
    bool triggeredByPush() const { return triggeredByPush_; }
    // The channel push service's user and channel id, as its registration
    // left them (empty before it has answered).
    std::string pushServiceUserId() const;
    std::string pushServiceChannelid() const;
    // The screens of the pushed news list, while shown: a news detail and a
    // rich-text news page, made through the screen table (the news screens
    // lie above the shell), so held as plain screens.
    const std::shared_ptr<ui::ViewController>& deatilPushNewsViewController() const {
        return deatilPushNewsViewController_;
    }
    const std::shared_ptr<ui::ViewController>& richTextPushNewsViewController() const {
        return richTextPushNewsViewController_;
    }

protected:
    AppDelegate() = default;

private:
    void registerForRemoteNotifications(ui::Application& application);
    void startLocationUpdates();
    void configureSharing();
    // The payment clients pay in place against the providers' servers: the
    // window has no Alipay or UnionPay application to hand off to.
    void configurePayments();
    void showUpgradeAlert(long forcedUpdate, const std::string& description);
    void presentOverRoot(const std::shared_ptr<ui::ViewController>& screen);
    // Shows a listed pushed item in the screen kept in `slot`, added to the
    // window over everything, whose back button runs `back`.
    void showListedNews(std::shared_ptr<ui::ViewController>& slot, const char* className,
                        const base::Dictionary& properties, void (AppDelegate::*back)());
    void removeListedNews(std::shared_ptr<ui::ViewController>& slot);

    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<ui::NavigationController> rootNavigation_;
    std::string updateURL_;
    std::shared_ptr<sdk::MapManager> mapManager_;
    std::shared_ptr<sdk::LocationManager> locationManager_;
    std::shared_ptr<QvbvLocalMagnder> locak_;
    base::Dictionary pushPayload_;
    // Each push alert still on screen with the payload it was shown for, so
    // that an answer opens that alert's item even after a later payload has
    // replaced pushPayload_.
    std::vector<std::pair<std::weak_ptr<ui::AlertView>, base::Dictionary>> pushAlertPayloads_;
    bool triggeredByPush_ = false;
    std::shared_ptr<ui::ViewController> deatilPushNewsViewController_;
    std::shared_ptr<ui::ViewController> richTextPushNewsViewController_;
    std::uint64_t pushListRequest_ = 0;
};
