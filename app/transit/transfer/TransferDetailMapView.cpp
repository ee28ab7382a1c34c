/*
 * Draws a transfer plan on a map: marks for the start, each step and the end, and one line through
 * the points of all steps. The steps are handed over at construction; didCreate sets up the map
 * and schedules the centring and the marks for a little later. addMapAnnotation only adds data,
 * and the map then asks back through viewForAnnotation and viewForOverlay for the views that show
 * it. A mark's type links the two halves, as it selects the picture and the reuse queue.
 */
#include "app/transit/transfer/TransferDetailMapView.h"

#include "app/location/QvbvLocalMagnder.h"
#include "app/transit/bus/detail/ListOrMapMenu.h"
#include "app/transit/map/QVBaiduMapView.h"
#include "app/transit/transfer/RouteAnnotation.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/runloop/Perform.h"
#include "platform/sdk/map/AnnotationView.h"
#include "platform/sdk/map/MapBundle.h"
#include "platform/sdk/map/MapProjection.h"

namespace {

// Each kind has its own reuse identifier, so a dequeued view was last used for the same kind. That
// matters for the centre offset, which is set only for marks that stand on their tip.
struct PlanMarkLook {
    const char* reuseIdentifier;
    const char* image;
    bool standsOnItsTip;
};

std::optional<PlanMarkLook> planMarkLook(int type) {
    switch (type) {
        case RouteAnnotation::kStart: return PlanMarkLook{"start_node", "images/icon_nav_start.png", true};
        case RouteAnnotation::kEnd: return PlanMarkLook{"end_node", "images/icon_nav_end.png", true};
        case RouteAnnotation::kStep: return PlanMarkLook{"rail_node", "images/icon_nav_rail.png", false};
        default: return std::nullopt;
    }
}

// The plan keeps positions as "%f" texts; the marks read them in single
// precision.
sdk::LocationCoordinate2D stepPosition(const base::Value& step) {
    // Single precision costs little here: between 64 and 128 degrees neighbouring values lie about
    // 0.0000076 apart, less than a metre on the ground.
    return {static_cast<double>(step.get("lat").floatValue()), static_cast<double>(step.get("lng").floatValue())};
}

std::shared_ptr<RouteAnnotation> planMark(const base::Value& step, std::string title, int type) {
    auto mark = std::make_shared<RouteAnnotation>(stepPosition(step), std::move(title));
    mark->setType(type);
    return mark;
}

// A step's "pointsCount" points of its "pointArray", never more than the
// array holds.
void appendStepPoints(const base::Value& step, std::vector<sdk::MapPoint>& points) {
    const base::Array* stored = step.get("pointArray").asArray();
    if (!stored) return;
    const long count = step.get("pointsCount").intValue();
    // Stops at the smaller of the two counts: with "pointsCount" 5 and 3 stored points, 3 are
    // added. A zero or negative count adds none.
    for (long index = 0; index < count && index < static_cast<long>(stored->size()); ++index) {
        const base::Value& point = (*stored)[static_cast<std::size_t>(index)];
        // These are x and y on the map's projected plane, not degrees, so a mark placed from them
        // needs coordinateForMapPoint first.
        points.push_back({point.get("x").doubleValue(), point.get("y").doubleValue()});
    }
}

}  // namespace

TransferDetailMapView::TransferDetailMapView(const ui::Rect& frame, base::Array steps)
    : ui::View(frame), stepsArray_(std::move(steps)) {}

std::shared_ptr<TransferDetailMapView> TransferDetailMapView::initWithFrame(const ui::Rect& frame, base::Array steps) {
    return adopt(new TransferDetailMapView(frame, std::move(steps)));
}

TransferDetailMapView::~TransferDetailMapView() {
    // Detaches the map, which may outlive this view if something else holds it. The check covers a
    // view destroyed before didCreate made the map.
    if (mapView_) mapView_->setDelegate({});
}

void TransferDetailMapView::didCreate() {
    ui::View::didCreate();
    setName("mapView");
    setBackgroundColor(ui::Color::grey255(238));
    mapView_ = sdk::MapView::create(bounds());
    mapView_->setDelegate(std::weak_ptr<sdk::MapViewDelegate>(sharedFromThis<TransferDetailMapView>()));
    mapView_->setZoomLevel(kZoomLevel);
    mapView_->setShowsUserLocation(true);
    mapView_->setUserTrackingMode(sdk::UserTrackingMode::None);
    addSubview(mapView_);
    auto self = sharedFromThis<TransferDetailMapView>();
    // Both calls wait for kMarksDelay instead of running during creation. Neither uses a result of
    // the other.
    rt::performAfterDelay(self, "showLocationForMap", [](TransferDetailMapView& map) { map.showLocationForMap(); },
                          kMarksDelay);
    rt::performAfterDelay(self, "addMapAnnotation", [](TransferDetailMapView& map) { map.addMapAnnotation(); },
                          kMarksDelay);
}

// Centres on the position stored under QvbvLocalMagnder's key, not on the plan. With nothing
// stored the map keeps its region.
void TransferDetailMapView::showLocationForMap() {
    const auto stored = fnd::UserDefaults::standardUserDefaults()->objectForKey(QvbvLocalMagnder::kStoreKey);
    if (!stored) return;
    const sdk::CoordinateRegion region{{stored->get("Lat").doubleValue(), stored->get("Lng").doubleValue()},
                                       {kSpanDegrees, kSpanDegrees}};
    mapView_->setRegion(region, ui::Animated::Yes);
}

// Walks the steps once, adding marks and gathering points for a single line. Three steps give five
// marks: the start and the first step, the second step, then the end and the third step. The end
// mark needs at least two steps.
void TransferDetailMapView::addMapAnnotation() {
    std::vector<sdk::MapPoint> points;
    for (std::size_t index = 0; index < stepsArray_.size(); ++index) {
        const base::Value& step = stepsArray_[index];
        if (index == 0) mapView_->addAnnotation(planMark(step, "起点", RouteAnnotation::kStart));
        // Remembers the count so the end mark can tell whether the last step added points. Without
        // it, points.back() could belong to an earlier step; when nothing was added the end stays
        // at the step's own position.
        const std::size_t before = points.size();
        appendStepPoints(step, points);
        if (index > 0 && index + 1 == stepsArray_.size()) {
            // The end stands where the line ends: the last step's own
            // position is where that step begins.
            auto end = planMark(step, "终点", RouteAnnotation::kEnd);
            if (points.size() > before) end->setCoordinate(sdk::coordinateForMapPoint(points.back()));
            mapView_->addAnnotation(end);
        }
        // The mark is titled with the instruction as it is: only a text counts.
        const std::string* instruction = step.get("stepInstruction").asString();
        mapView_->addAnnotation(planMark(step, instruction ? *instruction : std::string(), RouteAnnotation::kStep));
    }
    if (stepsArray_.empty()) return;
    // Moves the points out, so this has to remain their last use.
    mapView_->addOverlay(sdk::Polyline::polylineWithPoints(std::move(points)));
}

std::shared_ptr<ui::View> TransferDetailMapView::viewForAnnotation(
    sdk::MapView& map, const std::shared_ptr<sdk::Annotation>& annotation) {
    return getRouteAnnotationView(map, annotation);
}

std::shared_ptr<ui::View> TransferDetailMapView::getRouteAnnotationView(
    sdk::MapView& map, const std::shared_ptr<sdk::Annotation>& annotation) {
    auto mark = std::dynamic_pointer_cast<RouteAnnotation>(annotation);
    // Marks of another class, or of a type without a look, get no view from here.
    if (!mark) return nullptr;
    const auto look = planMarkLook(mark->type());
    if (!look) return nullptr;
    auto view = map.dequeueReusableAnnotationView(look->reuseIdentifier);
    if (view) {
        view->setAnnotation(mark);
    } else {
        view = sdk::AnnotationView::create(mark, look->reuseIdentifier);
    }
    // A view from the queue was reset for reuse, so it is dressed again.
    view->setImage(getMyBundlePath1(look->image) ? sdk::mapBundleImage(look->image) : nullptr);
    // Moves the view up by half its height so that its bottom edge, not its middle, sits on the
    // position: a view 40 high shifts by -20. Step marks stay centred.
    if (look->standsOnItsTip) view->setCenterOffset(ui::Point(0, -view->bounds().size.height / 2));
    view->setCanShowCallout(true);
    return view;
}

// Forwards to QVBaiduMapView so both map views look up bundle pictures the same way.
std::optional<std::string> TransferDetailMapView::getMyBundlePath1(const std::optional<std::string>& fileName) {
    return QVBaiduMapView::getMyBundlePath1(fileName);
}

std::shared_ptr<sdk::OverlayView> TransferDetailMapView::viewForOverlay(sdk::MapView&,
                                                                        const std::shared_ptr<sdk::Overlay>& overlay) {
    // The line's look comes from the shared list_or_map helper, so a change of style there shows
    // here too.
    return list_or_map::lineViewFor(overlay);
}
