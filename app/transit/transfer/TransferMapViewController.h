#pragma once

// The transfer route map: a map with a pin fixed over its middle; each time
// the map stops, the address of the point under the pin is looked up and
// shown as a mark with a callout there. One second after it opens the map
// centres on the stored position ("QVBVLOCAL"), and the refresh button
// brings it back there. The point shown goes to no other screen.
//
// Each stop is looked up on a thread of its own (the point by value), and
// each answer replaces the mark in the order the answers come. The map
// centring on a mark it placed is a stop like any other.

#include <memory>
#include <string>

#include "app/kit/frame/BaseOfBelvoViewController.h"
#include "app/transit/map/CentrePinMap.h"
#include "app/transit/map/ToRegionMapDelegate.h"
#include "platform/base/Value.h"
#include "platform/sdk/map/MapSearch.h"

class QVBaiduMapView;
class QvbvLocalMagnder;
namespace sdk {
class ProgressHUD;
}

class TransferMapViewController : public BaseOfBelvoViewController,
                                  public ToRegionMapDelegate,
                                  public sdk::GeoCodeSearchDelegate {
public:
    static constexpr const char* kClassName = "TransferMapViewController";
    static constexpr const char* kPinImage = "location.png";
    static constexpr double kPinWidth = 194;
    static constexpr double kPinHeight = 199;
    static constexpr double kSpanDegrees = 0.02;

    // init: the screen, ready to push.
    static std::shared_ptr<TransferMapViewController> init();
    static std::shared_ptr<TransferMapViewController> create();
    ~TransferMapViewController() override;
    std::string className() const override { return kClassName; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // Centres the map on the stored position; nothing without one.
    void showLocationForMap();
    void refreshMapButton(ui::Button& sender);

    // ToRegionMapDelegate
    void ToRegionMapWillChangeAnimatedwMethod(sdk::LocationCoordinate2D center) override {}
    void ToRegionMapChangeAnimatedwMethod(sdk::LocationCoordinate2D center) override;
    // sdk::GeoCodeSearchDelegate
    void onGetReverseGeoCodeResult(sdk::GeoCodeSearch& search, const sdk::ReverseGeoCodeResult& result,
                                   sdk::SearchErrorCode error) override;

    // Runs on a worker thread: reads {"lat", "lng"} in single precision
    // ((0, 0) when either is missing) and sends the reverse geocoding.
    static void getMapAddress(const base::Dictionary& point, const std::shared_ptr<sdk::GeoCodeSearch>& search);

    const std::shared_ptr<QVBaiduMapView>& mapView() const { return mapView_; }
    const std::shared_ptr<ui::ImageView>& pinView() const { return pinView_; }
    const std::shared_ptr<sdk::ProgressHUD>& progressLoad() const { return progressLoad_; }
    const std::shared_ptr<ui::Button>& refreshButton() const { return refreshButton_; }
    double latFloat() const { return latFloat_; }
    double lngFloat() const { return lngFloat_; }
    // The one-shot location helper that refreshes the stored position.
    const std::shared_ptr<QvbvLocalMagnder>& locak() const { return locak_; }

protected:
    TransferMapViewController() = default;

private:
    void initNav();
    void addShopAnnotation(const std::string& address);

    std::shared_ptr<QVBaiduMapView> mapView_;
    std::shared_ptr<QvbvLocalMagnder> locak_;
    std::shared_ptr<sdk::GeoCodeSearch> geoSearch_;
    std::shared_ptr<ui::ImageView> pinView_;
    std::shared_ptr<sdk::ProgressHUD> progressLoad_;
    std::shared_ptr<ui::Button> refreshButton_;
    double latFloat_ = 0;
    double lngFloat_ = 0;
};
