/*
 * Shows model marks and walking routes on one inner SDK map and hands region changes and callout
 * taps to a weakly held owner. Placing and drawing are separate steps: placement adds
 * BikeAnnotation objects that carry a tag, or a type and an angle, and viewForAnnotation later
 * turns these back into a view when the map asks. Model marks hold only an index, so modelArray_
 * has to stay in step with the marks on the map. A walking request is answered later through the
 * route search delegate, and that answer clears the map before it draws.
 */
#include "app/transit/map/QVBaiduMapView.h"

#include "app/kit/widgets/ImageRotation.h"
#include "app/location/QvbvLocalMagnder.h"
#include "app/network/ServerSettings.h"
#include "app/transit/map/BikeAnnotation.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/sdk/map/AnnotationView.h"
#include "platform/sdk/map/MapBundle.h"
#include "platform/sdk/map/MapProjection.h"
#include "platform/ui/views/Button.h"

namespace {

// Route directions come in twelfths of a turn.
constexpr std::int32_t kDegreesPerDirection = 30;
constexpr double kRightButtonSide = 23;
constexpr double kLeftButtonSide = 30;
constexpr double kCalloutButtonOrigin = 20;

// A view of the map's queue for the identifier, or a new one, showing the
// mark. Views from the queue were prepared for reuse by the map.
template <class View>
std::shared_ptr<View> reusedOrNew(sdk::MapView& map, const char* reuseIdentifier,
                                  const std::shared_ptr<sdk::Annotation>& mark) {
    // A queued view of another class fails the cast and a new one is made, so each identifier
    // should stay with one view class. A reused view still refers to its former mark until
    // setAnnotation gives it the new one.
    if (auto view = std::dynamic_pointer_cast<View>(map.dequeueReusableAnnotationView(reuseIdentifier))) {
        view->setAnnotation(mark);
        return view;
    }
    return View::create(mark, reuseIdentifier);
}

sdk::PinColor pinColorForTag(int colorTag) {
    switch (colorTag) {
        case 1: return sdk::PinColor::Purple;
        case 2: return sdk::PinColor::Green;
        default: return sdk::PinColor::Red;
    }
}

}  // namespace

std::shared_ptr<QVBaiduMapView> QVBaiduMapView::initWithMyFrame(const ui::Rect& frame) {
    return adopt(new QVBaiduMapView(frame));
}

// This set-up cannot move into the constructor: sharedFromThis needs an object that a shared
// pointer already owns.
void QVBaiduMapView::didCreate() {
    mapView_ = sdk::MapView::create();
    routesearch_ = sdk::RouteSearch::create();
    // The platform's map always brings a selected mark's view to the front.
    mapView_->setZoomLevel(kInitialZoomLevel);
    mapView_->setDelegate(sharedFromThis<QVBaiduMapView>());
    // The own position shows, but the map never follows it.
    mapView_->setShowsUserLocation(false);
    mapView_->setUserTrackingMode(sdk::UserTrackingMode::None);
    mapView_->setShowsUserLocation(true);
    const ui::Size size = bounds().size;
    mapView_->setFrame({0, 0, size.width, size.height});
    addSubview(mapView_);
    fnd::NotificationCenter::defaultCenter().addObserver(sharedFromThis<QVBaiduMapView>(),
                                                         &QVBaiduMapView::baiduLocationNote,
                                                         QvbvLocalMagnder::kNotification);
}

void QVBaiduMapView::set_mapView(std::shared_ptr<sdk::MapView> map) {
    // Null is refused because the other methods use mapView_ without a check. The incoming map
    // receives only a frame and its place in the view; its delegate, zoom and marks are left as
    // they are, so setMapDelegate must follow if this view is to supply its mark views.
    if (!map || map == mapView_) return;
    mapView_->removeFromSuperview();
    mapView_ = std::move(map);
    const ui::Size size = bounds().size;
    mapView_->setFrame({0, 0, size.width, size.height});
    addSubview(mapView_);
}

void QVBaiduMapView::setMapDelegate() { mapView_->setDelegate(sharedFromThis<QVBaiduMapView>()); }

void QVBaiduMapView::clearMapDelegate() { mapView_->setDelegate({}); }

void QVBaiduMapView::setRoutesDelegate() { routesearch_->setDelegate(sharedFromThis<QVBaiduMapView>()); }

void QVBaiduMapView::clearRoutesDelegate() { routesearch_->setDelegate({}); }

// Only scrolling is switched; zooming is not touched here.
void QVBaiduMapView::setMapEnable(bool enabled) { mapView_->setScrollEnabled(enabled); }

void QVBaiduMapView::setMapZoonLevel(float level) { mapView_->setZoomLevel(level); }

void QVBaiduMapView::setMapCenterCoordinate(sdk::LocationCoordinate2D center) {
    mapView_->setCenterCoordinate(center);
}

void QVBaiduMapView::setRegion(const sdk::CoordinateRegion& region, ui::Animated animated) {
    mapView_->setRegion(region, animated);
}

void QVBaiduMapView::updateMyLocation(const std::shared_ptr<sdk::UserLocation>& userLocation) {
    mapView_->updateLocationData(userLocation);
}

void QVBaiduMapView::baiduLocationNote(const fnd::Notification& note) {
    // A note without a user-location object hands the map none.
    const base::Value* userLocation = note.userInfo.find(QvbvLocalMagnder::kNotificationUserLocationKey);
    updateMyLocation(userLocation ? userLocation->asObject<sdk::UserLocation>() : nullptr);
}

// --- model marks ----------------------------------------------------------

void QVBaiduMapView::setModelArray(std::vector<std::shared_ptr<QVBaiduMapModel>> models) {
    placeModels(std::move(models), true);
}

void QVBaiduMapView::setTrafficModelArray(std::vector<std::shared_ptr<QVBaiduMapModel>> models) {
    placeModels(std::move(models), false);
}

// The models must not be null, as each is dereferenced. An empty array adds no marks and leaves
// the map where it is, even with centreOnFirst.
void QVBaiduMapView::placeModels(std::vector<std::shared_ptr<QVBaiduMapModel>> models, bool centreOnFirst) {
    // The array is stored before any mark is added, because the map may ask for a mark's view as
    // soon as it has the mark, and modelMarkView then looks the model up here.
    modelArray_ = std::move(models);
    for (std::size_t i = 0; i < modelArray_.size(); ++i) {
        const QVBaiduMapModel& model = *modelArray_[i];
        const sdk::LocationCoordinate2D point{static_cast<double>(model.lag), static_cast<double>(model.lng)};
        auto mark = std::make_shared<BikeAnnotation>(point, model.title.value_or(""), model.subtitle.value_or(""));
        // The tag is the only link from the mark to its model: the third model gets tag 2 and is
        // found again as modelArray_[2]. It has to be set before the mark goes to the map.
        mark->setTag(static_cast<std::int32_t>(i));
        mapView_->addAnnotation(mark);
        if (centreOnFirst && i == 0) mapView_->setCenterCoordinate(point);
    }
}

// Takes away route marks as well as model marks. Route lines stay on the map and modelArray_ keeps
// its models.
void QVBaiduMapView::removeAllAnnotation() {
    // A copy: removing changes the map's list.
    const auto marks = mapView_->annotations();
    mapView_->removeAnnotations(marks);
}

// --- mark views -----------------------------------------------------------

std::shared_ptr<ui::View> QVBaiduMapView::viewForAnnotation(sdk::MapView& map,
                                                            const std::shared_ptr<sdk::Annotation>& annotation) {
    auto mark = std::dynamic_pointer_cast<BikeAnnotation>(annotation);
    // For any other kind of annotation, null leaves the drawing to the map.
    if (!mark) return nullptr;
    // placeModels sets no type, so its marks reach the default branch only as long as a new
    // BikeAnnotation starts with none of the three route types.
    switch (mark->type()) {
        case BikeAnnotation::kRouteNode:
        case BikeAnnotation::kWalkStart:
        case BikeAnnotation::kWalkEnd: return routeMarkView(map, mark);
        default: return modelMarkView(map, mark);
    }
}

std::shared_ptr<ui::View> QVBaiduMapView::routeMarkView(sdk::MapView& map, const std::shared_ptr<BikeAnnotation>& mark) {
    if (mark->type() == BikeAnnotation::kRouteNode) {
        auto view = reusedOrNew<sdk::AnnotationView>(map, kRouteNodeReuse, mark);
        // Without the arrow picture there is nothing to turn; the mark still gets its view and its
        // callout.
        if (auto arrow = sdk::mapBundleImage(kRouteNodeImage)) {
            // The turned copy comes at scale 1: shown at the icon's own scale
            // it keeps the icon's size.
            view->setImage(imageRotatedByDegrees(*arrow, mark->degree())->withScale(arrow->scale()));
        }
        view->setCanShowCallout(true);
        return view;
    }
    const bool isStart = mark->type() == BikeAnnotation::kWalkStart;
    auto view = reusedOrNew<sdk::AnnotationView>(map, isStart ? kStartReuse : kEndReuse, mark);
    // The picture is set before the offset is worked out from the view's bounds. A view 40 points
    // high moves up by 20.
    view->setImage(sdk::mapBundleImage(isStart ? kStartImage : kEndImage));
    view->setCanShowCallout(true);
    // The flag's foot stands on the point.
    view->setCenterOffset({0, -view->bounds().size.height / 2});
    return view;
}

std::shared_ptr<ui::View> QVBaiduMapView::modelMarkView(sdk::MapView& map, const std::shared_ptr<BikeAnnotation>& mark) {
    // Guards against marks left over from a longer array: tag 5 with three models gives null
    // instead of a read past the end. A leftover tag 1 passes the check and would show the new
    // array's second model, which is why old marks must be removed before a new array is set.
    if (mark->tag() < 0 || static_cast<std::size_t>(mark->tag()) >= modelArray_.size()) return nullptr;
    const QVBaiduMapModel& model = *modelArray_[static_cast<std::size_t>(mark->tag())];
    // Built only when a branch below calls it. The button carries the model's index as its tag, so
    // the owner can find the model in modelArray() from the tapped button.
    auto rightButton = [&] {
        return calloutButton(kRightButtonImage, kRightButtonSide, mark->tag(),
                             &ToRegionMapDelegate::rightCalloutAccessoryBTNClick);
    };
    if (model.showsPin()) {
        auto pin = reusedOrNew<sdk::PinAnnotationView>(map, kPinReuse, mark);
        pin->setPinColor(pinColorForTag(model.colorTag));
        pin->setAnimatesDrop(true);
        pin->setDraggable(false);
        pin->setCenterOffset({0, -pin->bounds().size.height / 2});
        // A pin opens a callout only if it has the right button; otherwise its title and subtitle
        // do not show on a tap. Picture marks open one in either case.
        pin->setCanShowCallout(model.canShowRightBTN);
        if (model.canShowRightBTN) pin->setRightCalloutAccessoryView(rightButton());
        return pin;
    }
    auto view = reusedOrNew<sdk::AnnotationView>(map, kPictureReuse, mark);
    // showsPin() was false, so imageName is present and not empty and can be dereferenced.
    view->setImage(ui::Image::imageNamed(*model.imageName));
    view->setCanShowCallout(true);
    if (model.canShowRightBTN) {
        view->setRightCalloutAccessoryView(rightButton());
        // The left button depends on the right one: canShowLeftBTN without canShowRightBTN adds
        // nothing, and pins ignore it altogether.
        if (model.canShowLeftBTN) {
            view->setLeftCalloutAccessoryView(calloutButton(model.leftBTNName.value_or(""), kLeftButtonSide, mark->tag(),
                                                            &ToRegionMapDelegate::leftCalloutAccessoryBTNClick));
        }
    }
    return view;
}

// `action` is a member of the delegate interface, so one helper serves both buttons. The owner is
// looked up when the button is built: with no owner at that moment the button shows but has no
// target, and a later setDelegate does not change buttons already made. Set the delegate before
// placing marks.
std::shared_ptr<ui::Button> QVBaiduMapView::calloutButton(const std::string& imageName, double side, std::int32_t tag,
                                                          void (ToRegionMapDelegate::*action)(ui::Button&)) const {
    auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
    button->setBackgroundImage(ui::Image::imageNamed(imageName), ui::ControlState::Normal);
    button->setFrame({kCalloutButtonOrigin, kCalloutButtonOrigin, side, side});
    button->setTag(tag);
    // The owner is the button's target: its tap goes straight to it.
    if (auto owner = delegate()) button->addTarget(owner, action, ui::ControlEvent::TouchUpInside);
    return button;
}

// --- region ---------------------------------------------------------------

void QVBaiduMapView::regionWillChangeAnimated(sdk::MapView& map, bool) {
    // delegate() returns a shared pointer that keeps the owner alive during the call; if the owner
    // is already gone, the report is dropped. The owner receives the map's centre in place of the
    // animated flag.
    if (auto owner = delegate()) owner->ToRegionMapWillChangeAnimatedwMethod(map.centerCoordinate());
}

void QVBaiduMapView::regionDidChangeAnimated(sdk::MapView& map, bool) {
    if (auto owner = delegate()) owner->ToRegionMapChangeAnimatedwMethod(map.centerCoordinate());
}

void QVBaiduMapView::didFinishLoadingMap(sdk::MapView& map) {
    if (auto owner = delegate()) owner->mapViewDidFinishLoadingMap(map);
}

sdk::LocationCoordinate2D QVBaiduMapView::retunConvertBaiduCoorFromGPS(double latitude, double longitude) const {
    return sdk::coordinateFromGPS({latitude, longitude});
}

sdk::LocationCoordinate2D QVBaiduMapView::retunConvertBaiduCoorFromCOMMON(double latitude, double longitude) const {
    return retunConvertBaiduCoorFromGPS(latitude, longitude);
}

std::optional<std::string> QVBaiduMapView::getMyBundlePath1(const std::optional<std::string>& fileName) {
    if (!fileName) return std::nullopt;
    return sdk::mapBundleFilePath(*fileName);
}

// --- walking route --------------------------------------------------------

void QVBaiduMapView::baiduMapLookOutWalkRoute(const std::string& startName, sdk::LocationCoordinate2D start,
                                              const std::string& endName, sdk::LocationCoordinate2D end) {
    // The same city goes with both ends of the route. Nothing is cleared here: the marks and lines
    // on the map stay until onGetWalkingRouteResult receives an answer.
    const std::string city = ServerSettings::value(ServerSettings::kCityMapName);
    routesearch_->walkingSearch({startName, start, city}, {endName, end, city});
}

void QVBaiduMapView::onGetWalkingRouteResult(sdk::RouteSearch&, const sdk::RouteResult& result,
                                             sdk::SearchErrorCode error) {
    // Clearing comes before the error check, so a failed or empty search also leaves the map
    // without marks and lines. Model marks go too, and the owner has to set its array again to get
    // them back.
    removeAllAnnotation();
    const auto lines = mapView_->overlays();
    mapView_->removeOverlays(lines);
    if (error != sdk::SearchErrorCode::NoError || result.routes.empty()) return;

    // Only the first route is drawn; further ones in the result are ignored.
    const sdk::RouteLine& route = result.routes.front();
    const std::size_t count = route.steps.size();
    std::vector<sdk::MapPoint> points;
    // Each step adds a turn mark at its entrance, and the first and last steps add a flag as well.
    // Three steps give five marks: start and turn, turn, end and turn.
    for (std::size_t i = 0; i < count; ++i) {
        const sdk::RouteStep& step = route.steps[i];
        // A one-step route has its start mark but no end mark.
        if (i == 0) {
            addRouteMark(route.starting, kStartTitle, BikeAnnotation::kWalkStart, 0);
        } else if (i == count - 1) {
            addRouteMark(route.terminal, kEndTitle, BikeAnnotation::kWalkEnd, 0);
        }
        // Direction 3 becomes 90 degrees, the angle by which routeMarkView turns the arrow.
        addRouteMark(step.entrance, step.instruction, BikeAnnotation::kRouteNode, step.direction * kDegreesPerDirection);
        // The steps' points are joined in travel order, so the whole route becomes one line
        // instead of one line per step.
        points.insert(points.end(), step.points.begin(), step.points.end());
    }
    mapView_->addOverlay(sdk::Polyline::polylineWithPoints(std::move(points)));
}

void QVBaiduMapView::addRouteMark(sdk::LocationCoordinate2D at, const std::string& title, std::int32_t type,
                                  std::int32_t degree) {
    auto mark = std::make_shared<BikeAnnotation>(at, title);
    // Type and angle are set before the mark is added, since the map may ask for its view at once
    // and viewForAnnotation chooses by type. The tag is left alone because routeMarkView does not
    // read it.
    mark->setType(type);
    mark->setDegree(degree);
    mapView_->addAnnotation(mark);
}
