/*
 * Draws one bus line through two chained searches: the city place search yields candidates, the
 * first bus or subway line among them supplies a uid, and the line search for that uid brings the
 * stops and points. didCreate makes this view the delegate of the map and of both searches before
 * it starts the chain, so each step continues in a callback. Marks and the line are added as data
 * only; the map then asks viewForAnnotation and viewForOverlay for their looks, where the stored
 * stops with a bus decide a mark's picture and title.
 */
#include "app/transit/bus/detail/RouteDetailMapView.h"

#include "app/network/ServerSettings.h"
#include "app/transit/bus/detail/BusLineAnnotation.h"
#include "app/transit/bus/detail/BusLook.h"
#include "app/transit/bus/detail/ListOrMapMenu.h"
#include "platform/base/Format.h"
#include "platform/sdk/map/AnnotationView.h"
#include "platform/sdk/map/MapBundle.h"
#include "platform/ui/image/Image.h"

namespace {

// A null value becomes empty text, so a stop named "A" with a null InTime is titled "A" followed
// by the two separating spaces.
std::string stopText(const base::Value& value) { return value.isNull() ? std::string() : value.description(); }

}  // namespace

RouteDetailMapView::RouteDetailMapView(const ui::Rect& frame, std::string lineNum, base::Array stationArray)
    : ui::View(frame), lineNum_(std::move(lineNum)), stationArray_(std::move(stationArray)) {}

std::shared_ptr<RouteDetailMapView> RouteDetailMapView::initWithFrame(const ui::Rect& frame, std::string lineNum,
                                                                      base::Array stationArray) {
    return adopt(new RouteDetailMapView(frame, std::move(lineNum), std::move(stationArray)));
}

std::shared_ptr<RouteDetailMapView> RouteDetailMapView::create(const ui::Rect& frame, std::string lineNum,
                                                               base::Array stationArray) {
    return initWithFrame(frame, std::move(lineNum), std::move(stationArray));
}

void RouteDetailMapView::didCreate() {
    ui::View::didCreate();
    setName("mapView");
    // The map draws no tiles of its own: its ground hides the list behind.
    setBackgroundColor(bus_look::kScreenGrey);
    mapView_ = sdk::MapView::create(bounds());
    addSubview(mapView_);
    poiSearch_ = sdk::PoiSearch::create();
    busLineSearch_ = sdk::BusLineSearch::create();
    // Needs an owning shared_ptr, so this can't move into the constructor. The map and searches
    // are members of this view and get it only as a weak_ptr, which avoids an ownership cycle.
    auto self = sharedFromThis<RouteDetailMapView>();
    mapView_->setDelegate(std::weak_ptr<sdk::MapViewDelegate>(self));
    poiSearch_->setDelegate(std::weak_ptr<sdk::PoiSearchDelegate>(self));
    busLineSearch_->setDelegate(std::weak_ptr<sdk::BusLineSearchDelegate>(self));
    startSearchLine();
}

void RouteDetailMapView::startSearchLine() {
    sdk::PoiCitySearchOption option;
    option.city = ServerSettings::value(ServerSettings::kCityMapName);
    option.keyword = lineNum_;
    // Only the first page is asked for, at most 10 places of whatever kind; the filter for lines
    // runs on these afterwards.
    option.pageIndex = 0;
    option.pageCapacity = kPageCapacity;
    poiSearch_->poiSearchInCity(option);
}

void RouteDetailMapView::viewWillAppear() {
    mapView_->viewWillAppear();
    // viewWillDisappear empties these two delegates. Unless they are set again, new marks would
    // get no view from here and a line reply would not reach onGetBusDetailResult.
    auto self = sharedFromThis<RouteDetailMapView>();
    mapView_->setDelegate(std::weak_ptr<sdk::MapViewDelegate>(self));
    busLineSearch_->setDelegate(std::weak_ptr<sdk::BusLineSearchDelegate>(self));
}

void RouteDetailMapView::viewWillDisappear() {
    mapView_->viewWillDisappear();
    mapView_->setDelegate({});
    busLineSearch_->setDelegate({});
}

void RouteDetailMapView::onGetPoiResult(sdk::PoiSearch&, const sdk::PoiResult& result, sdk::SearchErrorCode error) {
    if (error != sdk::SearchErrorCode::NoError) return;
    // Reached only after a successful place search; a failed one keeps the earlier candidates.
    busPoiArray_.clear();
    for (const auto& poi : result.poiInfoList) {
        if (poi.kind == sdk::PoiKind::BusLine || poi.kind == sdk::PoiKind::SubwayLine) busPoiArray_.push_back(poi);
    }
    if (busPoiArray_.empty()) return;
    // The first candidate wins: a reply of stop, bus line A, subway line B leaves A and B in the
    // list, and A's uid is looked up.
    busLineSearch_->busLineSearch(ServerSettings::value(ServerSettings::kCityMapName), busPoiArray_.front().uid);
}

void RouteDetailMapView::onGetBusDetailResult(sdk::BusLineSearch&, const sdk::BusLineResult& result,
                                              sdk::SearchErrorCode error) {
    // Clears before the error check, so a failed line search empties the map and a repeated one
    // does not stack a second set of marks.
    clearMap();
    if (error != sdk::SearchErrorCode::NoError) return;
    for (const auto& station : result.stations) {
        auto mark = std::make_shared<BusLineAnnotation>(station.location, station.title);
        mark->setType(BusLineAnnotation::kBusStop);
        mapView_->addAnnotation(mark);
    }
    mapView_->addOverlay(sdk::Polyline::polylineWithPoints(result.points));
    if (!result.stations.empty()) mapView_->setCenterCoordinate(result.stations.front().location, ui::Animated::Yes);
}

void RouteDetailMapView::clearMap() {
    // Works on copies of both lists, so removing items can't change the list being walked.
    const auto marks = mapView_->annotations();
    mapView_->removeAnnotations(marks);
    const auto lines = mapView_->overlays();
    mapView_->removeOverlays(lines);
}

// Matches by text, and the first matching stop wins. With SName "A" and InTime "3", the titles "A"
// and "A  3" both give "A  3", so asking twice never appends the time twice.
std::optional<std::string> RouteDetailMapView::busHereTitle(const std::string& title) const {
    for (const auto& stop : stationArray_) {
        const std::string name = stopText(stop.get("SName"));
        const std::string withTime = base::format("%@  %@", name, stopText(stop.get("InTime")));
        // A mark asked for again already carries the time.
        if (title == name || title == withTime) return withTime;
    }
    return std::nullopt;
}

std::shared_ptr<ui::View> RouteDetailMapView::viewForAnnotation(sdk::MapView& map,
                                                                const std::shared_ptr<sdk::Annotation>& annotation) {
    auto stop = std::dynamic_pointer_cast<BusLineAnnotation>(annotation);
    if (!stop) return nullptr;
    auto view = map.dequeueReusableAnnotationView(kStopReuseIdentifier);
    if (view) {
        view->setAnnotation(stop);
    } else {
        view = sdk::AnnotationView::create(stop, kStopReuseIdentifier);
    }
    view->setCanShowCallout(true);
    // Chosen for every stop, a reused view too: it may have shown a bus.
    if (const auto busHere = busHereTitle(stop->title())) {
        // The title is written into the mark itself, not the view, so it outlives the reused view
        // and comes back here in its longer form.
        stop->setTitle(*busHere);
        view->setImage(ui::Image::imageNamed(kBusHereImage));
    } else {
        view->setImage(sdk::mapBundleImage(kBusStopIcon));
    }
    return view;
}

std::shared_ptr<sdk::OverlayView> RouteDetailMapView::viewForOverlay(sdk::MapView&,
                                                                     const std::shared_ptr<sdk::Overlay>& overlay) {
    return list_or_map::lineViewFor(overlay);
}
