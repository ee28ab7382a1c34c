#pragma once

// The application's own map view, which the traffic and transit screens put
// on their screens: one map of the map SDK covering the view, the marks of
// an array of QVBaiduMapModel records (pins or pictures, with callout
// buttons that go straight to the owner), the start, end and turn marks of
// a walking route with its line, and the device's own position, which
// follows every "baiduLocationNote". Region changes and callout taps go to
// the weakly held ToRegionMapDelegate.
//
// Owners call setMapDelegate when their screen comes into view and
// clearMapDelegate when it leaves and before they let the view go: while
// detached, the view supplies no mark views (the map draws plain pins) and
// reports no region changes. Walking results reach the view only after
// setRoutesDelegate. The view never recentres the map on the own position
// by itself.
//
// Marks placed by setModelArray/setTrafficModelArray carry the index of
// their model as their tag; the two never remove marks already shown, so
// owners call removeAllAnnotation before they give a new array. A mark
// whose tag lies outside the current array gets the map's plain pin.
//
// Main thread only.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/transit/map/QVBaiduMapModel.h"
#include "app/transit/map/ToRegionMapDelegate.h"
#include "platform/sdk/map/MapSearch.h"
#include "platform/sdk/map/MapView.h"
#include "platform/ui/views/View.h"

namespace fnd {
struct Notification;
}

class BikeAnnotation;

class QVBaiduMapView : public ui::View, public sdk::MapViewDelegate, public sdk::RouteSearchDelegate {
public:
    static constexpr double kInitialZoomLevel = 13;
    // The images of the walking route's marks in the map SDK's bundle, and
    // the callout buttons' sizes and picture.
    static constexpr const char* kRouteNodeImage = "images/icon_direction.png";
    static constexpr const char* kStartImage = "images/icon_nav_start.png";
    static constexpr const char* kEndImage = "images/icon_nav_end.png";
    static constexpr const char* kRightButtonImage = "ShuiWu_PushMark_Image.png";
    static constexpr const char* kStartTitle = "起点";
    static constexpr const char* kEndTitle = "终点";
    // Reuse identifiers of the mark views.
    static constexpr const char* kRouteNodeReuse = "route_node";
    static constexpr const char* kStartReuse = "start_node";
    static constexpr const char* kEndReuse = "end_node";
    static constexpr const char* kPinReuse = "myAnnotation";
    static constexpr const char* kPictureReuse = "bike_node";

    static std::shared_ptr<QVBaiduMapView> initWithMyFrame(const ui::Rect& frame);
    std::string className() const override { return "QVBaiduMapView"; }

    const std::shared_ptr<sdk::MapView>& mapView() const { return mapView_; }
    // Puts another inner map in the place of the current one.
    void set_mapView(std::shared_ptr<sdk::MapView> map);
    std::shared_ptr<ToRegionMapDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ToRegionMapDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::shared_ptr<sdk::RouteSearch>& routesearch() const { return routesearch_; }
    void setRoutesearch(std::shared_ptr<sdk::RouteSearch> search) { routesearch_ = std::move(search); }
    const std::vector<std::shared_ptr<QVBaiduMapModel>>& modelArray() const { return modelArray_; }

    void setMapDelegate();
    void clearMapDelegate();
    void setRoutesDelegate();
    void clearRoutesDelegate();

    void setMapEnable(bool enabled);
    void setMapZoonLevel(float level);
    void setMapCenterCoordinate(sdk::LocationCoordinate2D center);
    void setRegion(const sdk::CoordinateRegion& region, ui::Animated animated);
    // Moves the own-position mark.
    void updateMyLocation(const std::shared_ptr<sdk::UserLocation>& userLocation);

    // Keeps the array and places one mark per model; setModelArray centres
    // the map on the first one, setTrafficModelArray leaves the map where
    // it is.
    void setModelArray(std::vector<std::shared_ptr<QVBaiduMapModel>> models);
    void setTrafficModelArray(std::vector<std::shared_ptr<QVBaiduMapModel>> models);
    void removeAllAnnotation();

    // A GPS position in the map's coordinates (both names do the same).
    sdk::LocationCoordinate2D retunConvertBaiduCoorFromGPS(double latitude, double longitude) const;
    sdk::LocationCoordinate2D retunConvertBaiduCoorFromCOMMON(double latitude, double longitude) const;

    // Asks for a walking route in the service city; the result replaces
    // every mark and line on the map.
    void baiduMapLookOutWalkRoute(const std::string& startName, sdk::LocationCoordinate2D start,
                                  const std::string& endName, sdk::LocationCoordinate2D end);

    // The path of a file in the map SDK's resource bundle; nothing for no
    // name or no bundle.
    static std::optional<std::string> getMyBundlePath1(const std::optional<std::string>& fileName);

    // "baiduLocationNote": the user location under "key".
    void baiduLocationNote(const fnd::Notification& note);

    // sdk::MapViewDelegate
    std::shared_ptr<ui::View> viewForAnnotation(sdk::MapView& map,
                                                const std::shared_ptr<sdk::Annotation>& annotation) override;
    void regionWillChangeAnimated(sdk::MapView& map, bool animated) override;
    void regionDidChangeAnimated(sdk::MapView& map, bool animated) override;
    void didFinishLoadingMap(sdk::MapView& map) override;
    // sdk::RouteSearchDelegate
    void onGetWalkingRouteResult(sdk::RouteSearch& search, const sdk::RouteResult& result,
                                 sdk::SearchErrorCode error) override;

protected:
    explicit QVBaiduMapView(const ui::Rect& frame) : ui::View(frame) {}
    void didCreate() override;

private:
    void placeModels(std::vector<std::shared_ptr<QVBaiduMapModel>> models, bool centreOnFirst);
    void addRouteMark(sdk::LocationCoordinate2D at, const std::string& title, std::int32_t type, std::int32_t degree);
    std::shared_ptr<ui::View> routeMarkView(sdk::MapView& map, const std::shared_ptr<BikeAnnotation>& mark);
    std::shared_ptr<ui::View> modelMarkView(sdk::MapView& map, const std::shared_ptr<BikeAnnotation>& mark);
    std::shared_ptr<ui::Button> calloutButton(const std::string& imageName, double side, std::int32_t tag,
                                              void (ToRegionMapDelegate::*action)(ui::Button&)) const;

    std::shared_ptr<sdk::MapView> mapView_;
    std::weak_ptr<ToRegionMapDelegate> delegate_;
    std::shared_ptr<sdk::RouteSearch> routesearch_;
    std::vector<std::shared_ptr<QVBaiduMapModel>> modelArray_;
};
