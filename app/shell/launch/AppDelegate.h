#pragma once

#include <memory>
#include <string>

#include "platform/base/Value.h"
#include "platform/ui/alerts/AlertView.h"
#include "platform/ui/app/Application.h"

namespace sdk {
class LocationManager;
class MapManager;
}  // namespace sdk
namespace ui {
class NavigationController;
class Window;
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
// Every key and id the clients start with is a ServerSettings value.
class AppDelegate : public ui::ApplicationDelegate,
                    public ui::AlertViewDelegate,
                    public std::enable_shared_from_this<AppDelegate> {
public:
    static constexpr const char* kConfigurationPath = "/systemapi_v38/appConf/index/";
    static constexpr const char* kRemoteNotificationKey = "UIApplicationLaunchOptionsRemoteNotificationKey";
    static constexpr long kOptionalUpgradeTag = 777;
    static constexpr long kForcedUpgradeTag = 888;
    static constexpr const char* kNoNetworkTitle = "网络不可用";
    static constexpr const char* kNoNetworkMessage = "当前网络不可用，请连接至数据网络或wifi后再试.";

    static std::shared_ptr<AppDelegate> create();
    ~AppDelegate() override;

    // ---- ui::ApplicationDelegate ----
    bool didFinishLaunching(ui::Application& application, const base::Value& launchOptions) override;
    void didEnterBackground(ui::Application& application) override;
    void willEnterForeground(ui::Application& application) override;
    void didBecomeActive(ui::Application& application) override;

    // ---- launch pieces ----
    void setupApplocationWithOptions(const base::Value& launchOptions);
    void clearCacheForAppUpdate();
    void reloadStatistics();
    // The configuration request and what its reply sets.
    void requestConfiguration();
    void applyConfiguration(const base::Dictionary& data);

    // ---- the upgrade alert ----
    void clickedButtonAtIndex(ui::AlertView& alertView, long index) override;

    const std::shared_ptr<ui::Window>& window() const { return window_; }
    const std::shared_ptr<ui::NavigationController>& rootNavigation() const { return rootNavigation_; }
    const std::string& updateURL() const { return updateURL_; }
    const std::shared_ptr<sdk::MapManager>& mapManager() const { return mapManager_; }
    const std::shared_ptr<QvbvLocalMagnder>& locak() const { return locak_; }

protected:
    AppDelegate() = default;

private:
    void registerForRemoteNotifications(ui::Application& application);
    void startLocationUpdates();
    void configureSharing();
    void showUpgradeAlert(long forcedUpdate, const std::string& description);

    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<ui::NavigationController> rootNavigation_;
    std::string updateURL_;
    std::shared_ptr<sdk::MapManager> mapManager_;
    std::shared_ptr<sdk::LocationManager> locationManager_;
    std::shared_ptr<QvbvLocalMagnder> locak_;
};
