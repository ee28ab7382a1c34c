#pragma once

// The map face of the smart-traffic main screen: the nearby road reports as
// marks on the transit map view, each mark's callout playing the report
// (left button) or opening its detail (right button), the server's banner
// over the top, and the screen's two clocks: a 30-second tick that asks the
// owner to refresh the broadcast, and, while the broadcast plays, a
// 300-second re-centring on the user with the map held still. While held,
// a pan asks whether to leave the broadcast; while free, moving the map
// asks the owner for the reports around the new centre.
//
// Every position it reads is written to PublicLocationInformation as the
// current latitude and longitude ("%.6f"). Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "app/traffic/models/TrafficReport.h"
#include "app/transit/map/ToRegionMapDelegate.h"
#include "platform/sdk/map/UserLocationService.h"
#include "platform/ui/alerts/AlertView.h"
#include "platform/ui/views/View.h"

class QVBaiduMapView;
namespace rt {
class Timer;
}
namespace sdk {
class MarqueeLabel;
}
namespace ui {
class Button;
class PanGestureRecognizer;
}  // namespace ui

class TrafficVoiceMapViewDelegate {
public:
    virtual ~TrafficVoiceMapViewDelegate() = default;
    // A mark's detail button.
    virtual void pushTrafficDetailView(const TrafficReport& report) = 0;
    // The banner was tapped.
    virtual void pushAdDetailView() = 0;
    // The reports around a new centre are wanted (texts "%f").
    virtual void refreshMapDataWSLat(const std::string& latitude, const std::string& longitude) = 0;
    // The 30-second tick, with the current position texts.
    virtual void runTimeReloadDataWSLat(const std::string& latitude, const std::string& longitude) = 0;
};

class TrafficVoiceMapView : public ui::View,
                            public ToRegionMapDelegate,
                            public sdk::UserLocationServiceDelegate,
                            public ui::AlertViewDelegate {
public:
    static constexpr double kTickSeconds = 30;
    static constexpr double kRecentreSeconds = 300;
    static constexpr double kBannerHeight = 40;
    static constexpr double kBannerRate = 100;
    static constexpr double kBannerFadeLength = 10;
    static constexpr long kPanAlertTag = 111112;
    static constexpr const char* kPanAlertMessage = "是否退出语音播报！";
    // Where a mark's record's topic picks its picture.
    static constexpr const char* kMarkImageFormat = "Traffic_MapMark_Image%d.png";

    // initWithFrame:andDelegate:
    static std::shared_ptr<TrafficVoiceMapView> initWithFrame(const ui::Rect& frame,
                                                              std::weak_ptr<TrafficVoiceMapViewDelegate> delegate);
    ~TrafficVoiceMapView() override;
    std::string className() const override { return "TrafficVoiceMapView"; }

    std::shared_ptr<TrafficVoiceMapViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<TrafficVoiceMapViewDelegate> delegate) { delegate_ = std::move(delegate); }

    // The 30-second tick.
    void startRunDistance();
    void stopRunDistance();
    bool isTicking() const;
    // True frees the map (it scrolls, moving it asks for reports); false
    // holds it on the user while the broadcast plays.
    void SetCurrentMovingMapView(bool moving);
    // Replaces the marks with one per report.
    void MapAddAnnations(std::vector<TrafficReport> reports);
    // The banner: built (replacing any), removed, its text restarted.
    void bulidAdViewWsContent(const std::string& text);
    void removeAdViewWsContent();
    void startRunLabel();

    // Centres on the user (or the last located position).
    void showLocationForMapAgain();
    void locationButPressed(ui::Button& sender);
    void panned();
    void bannerPressed(ui::Button& sender);

    // ToRegionMapDelegate
    void ToRegionMapChangeAnimatedwMethod(sdk::LocationCoordinate2D center) override;
    void rightCalloutAccessoryBTNClick(ui::Button& sender) override;
    void leftCalloutAccessoryBTNClick(ui::Button& sender) override;
    // The map has loaded: the position texts from the map's own user location.
    void mapViewDidFinishLoadingMap(sdk::MapView& map) override;
    // sdk::UserLocationServiceDelegate
    void didUpdateUserLocation(const std::shared_ptr<sdk::UserLocation>& userLocation) override;
    void didUpdateUserHeading(const std::shared_ptr<sdk::UserLocation>& userLocation) override;
    // ui::AlertViewDelegate
    void clickedButtonAtIndex(ui::AlertView& alert, long index) override;

    // The voice player's callbacks.
    void TrafficMap_StopMethods();
    void TrafficMap_CompleteMethods();
    void TrafficMap_StartMethods();
    void TrafficMap_CancelMethods();

    const std::shared_ptr<QVBaiduMapView>& mapView() const { return mapView_; }
    // The user-location service, started at creation.
    const std::shared_ptr<sdk::UserLocationService>& locService() const { return locService_; }
    const std::vector<TrafficReport>& mapPointArray() const { return mapPointArray_; }
    const std::shared_ptr<ui::View>& adView() const { return adView_; }
    const std::shared_ptr<sdk::MarqueeLabel>& rateLabelOne() const { return rateLabelOne_; }
    const std::shared_ptr<ui::AlertView>& alterReport() const { return alterReport_; }
    const std::shared_ptr<ui::PanGestureRecognizer>& panGes() const { return panGes_; }
    // The callout play button pressed last.
    std::shared_ptr<ui::Button> selectVoiceBt() const { return selectVoiceBt_.lock(); }
    const std::shared_ptr<rt::Timer>& keepTimer() const { return keepTimer_; }
    const std::shared_ptr<rt::Timer>& locationTimer() const { return locationTimer_; }
    bool runBool() const { return runBool_; }
    bool mapMoveBool() const { return mapMoveBool_; }
    bool isHeld() const;
    bool isRecentring() const { return locationTimer_ != nullptr; }

protected:
    TrafficVoiceMapView(const ui::Rect& frame, std::weak_ptr<TrafficVoiceMapViewDelegate> delegate);
    void didCreate() override;

private:
    // Writes the user's position as the current texts; false without a fix.
    bool writeCurrentPosition() const;
    // Writes a fix (0, 0 without one) as the current position texts.
    static bool writePosition(const std::shared_ptr<sdk::Location>& fix);
    void tick();
    void stopLocationTimer();

    std::shared_ptr<QVBaiduMapView> mapView_;
    std::shared_ptr<sdk::UserLocationService> locService_;
    std::vector<TrafficReport> mapPointArray_;
    std::weak_ptr<ui::Button> selectVoiceBt_;
    // The button of a mark's report that a newer mark's play interrupted,
    // while the cancel that interruption sends is still on its way.
    std::weak_ptr<ui::Button> interruptedVoiceBt_;
    bool cancelOfInterrupted_ = false;
    std::shared_ptr<rt::Timer> keepTimer_;
    std::shared_ptr<rt::Timer> locationTimer_;
    bool runBool_ = false;
    std::shared_ptr<ui::View> adView_;
    std::shared_ptr<sdk::MarqueeLabel> rateLabelOne_;
    bool mapMoveBool_ = true;
    std::shared_ptr<ui::PanGestureRecognizer> panGes_;
    std::shared_ptr<ui::AlertView> alterReport_;
    std::weak_ptr<TrafficVoiceMapViewDelegate> delegate_;
};
