#pragma once

// Page 0 of the smart-traffic module: the road reports around the user on a
// map or in a list (the title bar's right button switches them with a cube
// turn), and the voice broadcast, which reads the broadcast list's reports
// aloud one after the other through the shared voice player, skipping the
// ones already heard (NorvektTrafficAlreader).
//
// Two lists come from "/api/traffic/get_traffic_by_location": the broadcast
// list ("long_type" "1"), refreshed on the map's 30-second tick with the
// shared paging id, and the nearby list ("long_type" "2") around the user or
// the map's new centre, shown as marks and rows. Requests block, so each
// runs on a thread of its own with every value it needs taken on the main
// thread first; replies come back to the main thread and are dropped when
// the screen has gone.
//
// Without location services (off, or denied to this application) it says
// so and requests nothing. The notification "dissmisNorvektTraffic" and
// the back button stop the broadcast and the timers.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/kit/frame/BaseOfBelvoViewController.h"
#include "app/traffic/list/TrafficVoiceListView.h"
#include "app/traffic/main/NorvektTrafficAlreader.h"
#include "app/traffic/main/TrafficVoiceMapView.h"
#include "platform/base/Value.h"
#include "platform/sdk/map/UserLocationService.h"

namespace sdk {
class ProgressHUD;
}

class NorvektTrafficMainViewController : public BaseOfBelvoViewController,
                                         public TrafficVoiceMapViewDelegate,
                                         public TrafficVoiceListViewDelegate,
                                         public sdk::UserLocationServiceDelegate {
public:
    static constexpr const char* kNoLocationMessage = "您还未开启定位，请开启定位！";
    static constexpr const char* kRefusedToast = "网络请求失败，请重试！";
    static constexpr const char* kEndOfBroadcastToast = "周边暂无新的路况信息！";
    static constexpr const char* kBroadcastOffImage = "Traffic_ListType_BGImage.png";
    static constexpr const char* kBroadcastOnImage = "Traffic_ListType_BGImageON.png";
    static constexpr double kModeTurnSeconds = 0.5;

    static std::shared_ptr<NorvektTrafficMainViewController> create();
    std::string className() const override { return "NorvektTrafficMainViewController"; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void leftButtonPressed(ui::Button& sender) override;

    // Replies (on the main thread; nothing for no reply).
    void finishTrafficByLocationData(const std::optional<base::Value>& reply);
    void finishRefreshTrafficByLocationData(const std::optional<base::Value>& reply);
    void finishRefreshTrafficByLocationAndDistanceData(const std::optional<base::Value>& reply);

    // The broadcast walk.
    void startPlayTrafficVoice();
    void startPlay();
    // The voice player's callbacks.
    void TrafficMainView_StartMethods();
    void TrafficMainView_StopMethods();
    void TrafficMainView_CompleteMethods();
    void TrafficMainView_CancelMethods();

    // Controls.
    void voiceButtonPressed(ui::Button& sender);
    void discloseButtonPressed(ui::Button& sender);
    void rightButtonPressed(ui::Button& sender);
    void startShowViewModel(bool mapToFront);
    void pushToSearch();
    // "dissmisNorvektTraffic" and back: the broadcast and the timers stop.
    void dissmisNotificaition();

    // TrafficVoiceMapViewDelegate and TrafficVoiceListViewDelegate.
    void pushTrafficDetailView(const TrafficReport& report) override;
    void pushAdDetailView() override;
    void refreshMapDataWSLat(const std::string& latitude, const std::string& longitude) override;
    void runTimeReloadDataWSLat(const std::string& latitude, const std::string& longitude) override;
    void reloadTrafficListData() override;
    void pushListAdDetailView() override;

    const std::shared_ptr<TrafficVoiceMapView>& trafficMapView() const { return trafficMapView_; }
    const std::shared_ptr<TrafficVoiceListView>& trafficList() const { return trafficList_; }
    const std::shared_ptr<ui::ImageView>& typeBgImage() const { return typeBgImage_; }
    const std::shared_ptr<ui::Button>& voiceButton() const { return voiceButton_; }
    const std::shared_ptr<ui::Button>& discloseButton() const { return discloseButton_; }
    const std::shared_ptr<sdk::ProgressHUD>& publicProgress() const { return publicProgress_; }
    const std::vector<TrafficReport>& trafficArray() const { return trafficArray_; }
    const std::vector<TrafficReport>& trafficArray_D() const { return trafficArray_D_; }
    const std::vector<std::string>& readIds() const { return alreadyArrayC_.ids(); }
    const NorvektTrafficAlreader& alreadyArrayC() const { return alreadyArrayC_; }
    // "data" of the last successful broadcast reply.
    const base::Dictionary& resultDic() const { return resultDic_; }
    // "data" of the last successful nearby reply.
    const base::Dictionary& resultDic_D() const { return resultDic_D_; }
    bool refreshStatusBool() const { return refreshStatusBool_; }
    bool firstRunBool() const { return firstRunBool_; }
    std::int32_t currentPlayNum() const { return currentPlayNum_; }
    const std::string& fiveLat() const { return fiveLat_; }
    const std::string& fiveLng() const { return fiveLng_; }
    bool mapInFront() const;
    // The location service that tracks the user while the screen is on show.
    const std::shared_ptr<sdk::UserLocationService>& locService() const { return locService_; }

protected:
    NorvektTrafficMainViewController() = default;

private:
    void buildTitleBar();
    void buildVoiceBar();
    // The coordinates a request sends: the own fix, else the service city's
    // default position.
    std::pair<std::string, std::string> requestCoordinates() const;
    static bool locationDenied();
    static bool locationUsable();
    static void showNoLocationAlert();
    void showProgress();
    void hideProgress();

    // Requests, each on a thread of its own.
    void getTrafficByLocationData();
    void refreshTrafficByLocationData();
    void refreshTrafficByLocationAndDistance();
    void refreshTrafficPointByLocationAndDistance();
    void requestNearby(std::string latitude, std::string longitude);
    void requestBroadcast(std::optional<std::string> lastId,
                          void (NorvektTrafficMainViewController::*finish)(const std::optional<base::Value>&));
    // A broadcast reply's data becomes the list the walk plays.
    void takeBroadcast(base::Dictionary data);

    // Skips the reports already heard.
    void getVoiceDic();
    bool playNumInside() const;
    void goOnOrEnd();
    // The list row showing the report at `currentPlayNum_`, when on screen.
    std::shared_ptr<VoiceListCustomCell> playingCell() const;
    void leavePlayingState();
    void stopVoice();
    void stopBroadcastAndTimers();
    void setBroadcastImage(bool on);
    void openBanner();
    void pushScreen(const std::shared_ptr<ui::ViewController>& screen);

    std::shared_ptr<sdk::UserLocationService> locService_;
    std::int32_t currentPlayNum_ = 0;
    bool refreshStatusBool_ = false;
    bool firstRunBool_ = true;
    bool nearbyReceived_ = false;
    std::shared_ptr<TrafficVoiceMapView> trafficMapView_;
    std::shared_ptr<TrafficVoiceListView> trafficList_;
    std::shared_ptr<ui::ImageView> typeBgImage_;
    std::shared_ptr<ui::Button> voiceButton_;
    std::shared_ptr<ui::Button> discloseButton_;
    std::shared_ptr<sdk::ProgressHUD> publicProgress_;
    std::vector<TrafficReport> trafficArray_;
    std::vector<TrafficReport> trafficArray_D_;
    base::Dictionary resultDic_;
    base::Dictionary resultDic_D_;
    NorvektTrafficAlreader alreadyArrayC_;
    std::string fiveLat_;
    std::string fiveLng_;
};
