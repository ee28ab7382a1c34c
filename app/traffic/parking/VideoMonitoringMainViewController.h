#pragma once

// The parking finder, titled "停车场查询": a map with a pin fixed over its
// middle. Wherever the map stops, or at a destination chosen in the
// address search (the shared search record's endSearchA), the car parks
// around that point are fetched from the maker's API host and shown as
// marks with their charges and free places. A mark's button opens the
// navigation chooser, which hands the way to the car park to the map
// service's outside application or to the system maps.
//
// Searches only run inside the service city's area box (the "city.area*"
// settings) and while the network is reachable; otherwise the error label
// says so until the next search. Requests run one at a time on the
// screen's serial queue, each taking its point by value; replies come back
// on the main thread and are dropped when the screen has gone. Presented
// modally inside a navigation controller; back posts
// "dissmisNorvektTraffic" and dismisses it.

#include <memory>
#include <optional>
#include <string>

#include "app/kit/frame/BaseOfBelvoViewController.h"
#include "app/traffic/parking/ParkLocalHelpDelegate.h"
#include "app/transit/map/CentrePinMap.h"
#include "app/transit/map/ToRegionMapDelegate.h"
#include "platform/base/Value.h"
#include "platform/sdk/map/UserLocationService.h"

class QVBaiduMapView;
class parkLocalMagnder;
namespace rt {
class OperationQueue;
}
namespace ui {
class Label;
}

class VideoMonitoringMainViewController : public BaseOfBelvoViewController,
                                          public ToRegionMapDelegate,
                                          public sdk::UserLocationServiceDelegate,
                                          public ParkLocalHelpDelegate {
public:
    static constexpr const char* kClassName = "VideoMonitoringMainViewController";
    static constexpr const char* kTitle = "停车场查询";
    static constexpr const char* kSearchHint = "移动图钉选择位置,或点击搜索";
    static constexpr const char* kOfflineMessage = "当前网络不可用,请在网络可用后再试";
    static constexpr const char* kOutsideAppScheme = "baidumap://";
    static constexpr const char* kReturnScheme = "BelvoTV://";
    static constexpr const char* kNoOutsideAppMessage = "未安装百度app";
    static constexpr long kErrorLabelTag = 10001;
    // The chooser's and the search bar's buttons.
    static constexpr long kOutsideAppTag = 100;
    static constexpr long kSystemMapsTag = 101;
    static constexpr long kCancelTag = 102;
    static constexpr long kSearchTag = 103;
    static constexpr double kSpanDegrees = 0.01;
    static constexpr double kChooserSlideSeconds = 0.2;

    static std::shared_ptr<VideoMonitoringMainViewController> create();
    ~VideoMonitoringMainViewController() override;
    std::string className() const override { return kClassName; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    // Posts "dissmisNorvektTraffic" and dismisses the finder.
    void leftButtonPressed(ui::Button& sender) override;

    // Searches around the point (latitude, longitude).
    void showDestination(double latitude, double longitude);
    // The chooser's and the search bar's buttons, by tag.
    void getAntherViewClick(ui::Button& sender);
    // The locate button: centres the map on the user's own position.
    void locateButtonClick(ui::Button& sender);
    // Shows the error label with the text.
    void requestError(const std::string& text);

    // ToRegionMapDelegate
    void ToRegionMapChangeAnimatedwMethod(sdk::LocationCoordinate2D center) override;
    void rightCalloutAccessoryBTNClick(ui::Button& sender) override;
    // sdk::UserLocationServiceDelegate: own positions and headings go to
    // the map's own-position mark.
    void didUpdateUserLocation(const std::shared_ptr<sdk::UserLocation>& userLocation) override;
    void didUpdateUserHeading(const std::shared_ptr<sdk::UserLocation>& userLocation) override;
    // ParkLocalHelpDelegate: presents the location help page.
    void pushParkHelpController() override;

    double LAT() const { return LAT_; }
    double LNG() const { return LNG_; }
    const std::shared_ptr<QVBaiduMapView>& mapView() const { return mapView_; }
    const std::shared_ptr<ui::ImageView>& imageLocation() const { return imageLocation_; }
    const std::shared_ptr<ui::View>& littleView() const { return littleView_; }
    const std::shared_ptr<ui::View>& middleView() const { return middleView_; }
    const std::shared_ptr<ui::View>& changeMapView() const { return changeMapView_; }
    const std::shared_ptr<ui::Button>& locateButton() const { return locateButton_; }
    const std::shared_ptr<parkLocalMagnder>& parkLocat() const { return parkLocat_; }
    const std::shared_ptr<sdk::UserLocationService>& locService() const { return locService_; }
    const base::Array& datalist() const { return datalist_; }
    const base::Dictionary& toMapData() const { return toMapData_; }
    const std::shared_ptr<rt::OperationQueue>& operationQueue() const { return operationQueue_; }
    // The error label while it is shown.
    std::shared_ptr<ui::Label> errorLabel() const;
    // A chooser or search bar button by its tag.
    std::shared_ptr<ui::Button> buttonTagged(long tag) const;

protected:
    VideoMonitoringMainViewController() = default;

private:
    void buildSearchBar(const ui::Rect& mapFrame);
    void initMapChaView();
    void setAddressContent();
    void centreOnOwnPosition();
    bool insideServiceArea(double latitude, double longitude) const;
    void finishRequestData(const std::optional<base::Value>& reply);
    void showChooser();
    void hideChooser();
    void handToOutsideApp();
    void openSystemMaps();
    void pushAddressSearch();

    double LAT_ = 0;
    double LNG_ = 0;
    std::shared_ptr<rt::OperationQueue> operationQueue_;
    std::shared_ptr<QVBaiduMapView> mapView_;
    std::shared_ptr<sdk::UserLocationService> locService_;
    std::shared_ptr<ui::ImageView> imageLocation_;
    std::shared_ptr<parkLocalMagnder> parkLocat_;
    std::shared_ptr<ui::View> littleView_;
    std::shared_ptr<ui::View> middleView_;
    std::shared_ptr<ui::View> changeMapView_;
    std::shared_ptr<ui::Button> locateButton_;
    base::Array datalist_;
    base::Dictionary toMapData_;
};
