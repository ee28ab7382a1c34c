#pragma once

// The bus line on the map: a place search in the service city by the line's
// name keeps the bus and subway lines found, and the bus-line search of the
// first draws it: a mark per stop (a stop where a bus is now shows the bus
// picture and its arrival time in the title) and one line through all the
// points. A search that finds nothing or fails leaves the map empty.

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/Value.h"
#include "platform/sdk/map/MapSearch.h"
#include "platform/sdk/map/MapView.h"

class RouteDetailMapView : public ui::View,
                           public sdk::MapViewDelegate,
                           public sdk::PoiSearchDelegate,
                           public sdk::BusLineSearchDelegate {
public:
    static constexpr const char* kStopReuseIdentifier = "bus_node";
    // The map SDK's own bus-stop icon, for stops without a bus.
    static constexpr const char* kBusStopIcon = "images/icon_nav_bus.png";
    static constexpr const char* kBusHereImage = "Bus_detailNewStation.png";
    static constexpr int kPageCapacity = 10;

    // initWithFrame:andLine:andArray: `stationArray`: the stops of the line
    // detail where a bus is now. Starts the search at once.
    static std::shared_ptr<RouteDetailMapView> initWithFrame(const ui::Rect& frame, std::string lineNum,
                                                             base::Array stationArray);
    static std::shared_ptr<RouteDetailMapView> create(const ui::Rect& frame, std::string lineNum,
                                                      base::Array stationArray);
    std::string className() const override { return "RouteDetailMapView"; }

    // Searches the line again.
    void startSearchLine();
    // The owner's appearance: the map resumes and this view is the map's
    // and the line search's delegate again, or the map pauses and both
    // delegates are cleared.
    void viewWillAppear();
    void viewWillDisappear();

    const std::string& lineNum() const { return lineNum_; }
    // Stored only; the search made at creation used the name given then.
    void setLineNum(std::string name) { lineNum_ = std::move(name); }
    const base::Array& stationArray() const { return stationArray_; }
    const std::vector<sdk::PoiInfo>& busPoiArray() const { return busPoiArray_; }
    const std::shared_ptr<sdk::MapView>& mapView() const { return mapView_; }

    // sdk::MapViewDelegate
    std::shared_ptr<ui::View> viewForAnnotation(sdk::MapView& map,
                                                const std::shared_ptr<sdk::Annotation>& annotation) override;
    std::shared_ptr<sdk::OverlayView> viewForOverlay(sdk::MapView& map,
                                                     const std::shared_ptr<sdk::Overlay>& overlay) override;
    // sdk::PoiSearchDelegate
    void onGetPoiResult(sdk::PoiSearch& search, const sdk::PoiResult& result, sdk::SearchErrorCode error) override;
    // sdk::BusLineSearchDelegate
    void onGetBusDetailResult(sdk::BusLineSearch& search, const sdk::BusLineResult& result,
                              sdk::SearchErrorCode error) override;

protected:
    RouteDetailMapView(const ui::Rect& frame, std::string lineNum, base::Array stationArray);
    void didCreate() override;

private:
    void clearMap();
    // The title of a stop with a bus ("SName  InTime") for a mark titled
    // with its name or that title already; nothing for other stops.
    std::optional<std::string> busHereTitle(const std::string& title) const;

    std::string lineNum_;
    base::Array stationArray_;
    std::vector<sdk::PoiInfo> busPoiArray_;
    std::shared_ptr<sdk::MapView> mapView_;
    std::shared_ptr<sdk::PoiSearch> poiSearch_;
    std::shared_ptr<sdk::BusLineSearch> busLineSearch_;
};
