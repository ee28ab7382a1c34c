/*
 * Shows a street map and keeps the views of its annotations, overlays and own-position dot in step
 * with it. The centre and the zoom level are the whole state of the projection: conversions
 * between degrees and points are worked out from them and the bounds when asked for. A change of
 * either asks for layout and display, after which layoutSubviews puts the subviews in their new
 * places and drawRect paints the ground again. Subviews are stacked with overlays lowest, then the
 * dot, then the marks. The delegate supplies views as items are added and hears of region changes,
 * selection and the first appearance in a window.
 */
#include "platform/sdk/map/MapView.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Format.h"
#include "platform/base/Guard.h"
#include "platform/runloop/RunLoop.h"
#include "platform/sdk/StandInLog.h"
#include "platform/sdk/map/AnnotationView.h"
#include "platform/sdk/map/MapGround.h"
#include "platform/ui/canvas/Canvas.h"
#include "platform/ui/gestures/GestureRecognizer.h"
#include "platform/ui/views/Layer.h"

namespace sdk {

namespace {
constexpr double kTileSize = 256;
constexpr double kMapPi = 3.14159265358979323846;
// The own-position dot and the map's own route line.
constexpr double kUserDotSize = 14;
constexpr double kDefaultLineWidth = 4;
constexpr double kCircleRimWidth = 2;
// How far above its place a dropping pin starts.
constexpr double kPinDropHeight = 60;

// The ground's colours: land outside the area, the town inside it, and each
// street kind's surface over a darker casing.
ui::Color landColor() { return ui::Color::rgb255(232, 229, 221); }
ui::Color townColor() { return ui::Color::rgb255(244, 242, 237); }
ui::Color casingColor(StreetKind kind) {
    return kind == StreetKind::Arterial ? ui::Color::rgb255(222, 172, 88) : ui::Color::rgb255(212, 206, 196);
}
ui::Color surfaceColor(StreetKind kind) {
    return kind == StreetKind::Arterial ? ui::Color::rgb255(255, 214, 138) : ui::Color::whiteColor();
}

// Street widths grow with the zoom level: minor streets are one point wide
// at level 12 and one point wider a level, up to six.
double minorStreetWidth(double zoom) { return std::clamp(zoom - 11, 1.0, 6.0); }

// At level 14 a minor street is 3 points wide, a main one 5 and an arterial 7. From level 17 on
// they stay at 6, 8 and 10.
double streetWidth(StreetKind kind, double zoom) {
    switch (kind) {
        case StreetKind::Arterial: return minorStreetWidth(zoom) + 4;
        case StreetKind::Main: return minorStreetWidth(zoom) + 2;
        case StreetKind::Minor: break;
    }
    return minorStreetWidth(zoom);
}
}  // namespace

std::shared_ptr<MapView> MapView::create(const ui::Rect& frame) { return adopt(new MapView(frame)); }

// The recogniser is built here and not in the constructor because sharedFromThis needs a
// shared_ptr that already owns the map.
void MapView::didCreate() {
    ui::View::didCreate();
    dragRecognizer_ = ui::PanGestureRecognizer::create(sharedFromThis<MapView>(), &MapView::dragged);
    addGestureRecognizer(dragRecognizer_);
}

// The flag stops panBy and the recogniser's switch stops drags, so both have to change together.
// setCenterCoordinate, setRegion and setZoomLevel still move the map while scrolling is off. The
// recogniser exists from didCreate on, so this must not be called earlier.
void MapView::setScrollEnabled(bool enabled) {
    scrollEnabled_ = enabled;
    dragRecognizer_->setEnabled(enabled);
}

// The overlay count includes overlays that have no view, since each one added gets an entry in
// shapes_.
std::string MapView::describeContent() const {
    return base::format("center=%.6f,%.6f zoom=%.2f marks=%d overlays=%d", center_.latitude, center_.longitude,
                        zoomLevel_, static_cast<int>(marks_.size()), static_cast<int>(shapes_.size()));
}

double MapView::longitudePerPoint() const { return 360.0 / (kTileSize * std::pow(2.0, zoomLevel_)); }

// Degrees of longitude shrink on the ground with the cosine of the latitude, so this factor makes
// a point cover the same distance both ways. At 60 degrees north a point is half as many degrees
// of latitude as of longitude. The centre's latitude sets one scale for the whole view, so moving
// north or south changes the vertical scale too.
double MapView::latitudePerPoint() const {
    return longitudePerPoint() * std::cos(center_.latitude * kMapPi / 180.0);
}

void MapView::setZoomLevel(double level) {
    changeRegion(center_, std::clamp(level, kMinZoomLevel, kMaxZoomLevel), ui::Animated::No);
}

// An invalid centre is dropped before the delegate hears of any change.
void MapView::setCenterCoordinate(LocationCoordinate2D center, ui::Animated animated) {
    if (!locationCoordinate2DIsValid(center)) return;
    changeRegion(center, zoomLevel_, animated);
}

// The span follows from the view's size and the zoom level, so after setRegion it can be wider
// than the one asked for along one axis. A view without a size reports a span of zero.
CoordinateRegion MapView::region() const {
    const ui::Size size = bounds().size;
    return {center_, {size.height * latitudePerPoint(), size.width * longitudePerPoint()}};
}

// Each axis gives the level at which its span just fills the view, and the smaller level wins so
// that both fit. A view 512 by 256 points asked for 90 by 90 degrees at the equator gets log2(8) =
// 3 from its width and log2(4) = 2 from its height. Level 2 is used, which shows 180 degrees of
// longitude.
void MapView::setRegion(const CoordinateRegion& region, ui::Animated animated) {
    if (!locationCoordinate2DIsValid(region.center)) return;
    const ui::Size size = bounds().size;
    // An axis with no span or no size sets no limit, so a region set before the view has a size
    // ends at the greatest level.
    double zoom = kMaxZoomLevel;
    // Taken at the asked centre, not the current one, because the vertical scale will be that of
    // the new centre.
    const double cosLat = std::cos(region.center.latitude * kMapPi / 180.0);
    // The largest level whose visible span still holds the asked one.
    if (region.span.longitudeDelta > 0 && size.width > 0) {
        zoom = std::min(zoom, std::log2(360.0 * size.width / (kTileSize * region.span.longitudeDelta)));
    }
    // The test of the cosine keeps log2 from an argument of zero or less.
    if (region.span.latitudeDelta > 0 && size.height > 0 && cosLat > 0) {
        zoom = std::min(zoom, std::log2(360.0 * cosLat * size.height / (kTileSize * region.span.latitudeDelta)));
    }
    changeRegion(region.center, std::clamp(zoom, kMinZoomLevel, kMaxZoomLevel), animated);
}

// Latitude grows northwards while y grows downwards, hence the minus for y. In a view 256 points
// square at level 0 centred on 0,0, longitude 90 lies 64 points right of the middle, at x = 192.
ui::Point MapView::convertCoordinate(LocationCoordinate2D c) const {
    const ui::Rect b = bounds();
    const double x = b.size.width / 2 + (c.longitude - center_.longitude) / longitudePerPoint();
    const double y = b.size.height / 2 - (c.latitude - center_.latitude) / latitudePerPoint();
    return {b.origin.x + x, b.origin.y + y};
}

// The inverse of convertCoordinate as long as centre, zoom and bounds stay the same. The result is
// not limited to valid coordinates: a point beyond the edge of the world gives a longitude past
// 180.
LocationCoordinate2D MapView::convertPoint(ui::Point p) const {
    const ui::Rect b = bounds();
    const double dx = p.x - b.origin.x - b.size.width / 2;
    const double dy = p.y - b.origin.y - b.size.height / 2;
    return {center_.latitude - dy * latitudePerPoint(), center_.longitude + dx * longitudePerPoint()};
}

ui::Point MapView::convertCoordinateToPointToView(LocationCoordinate2D coordinate, const ui::View* view) const {
    return convertPointToView(convertCoordinate(coordinate), view);
}

LocationCoordinate2D MapView::convertPointToCoordinateFromView(ui::Point point, const ui::View* view) const {
    return convertPoint(convertPointFromView(point, view));
}

// North is up, so the top left corner has the greater latitude and the smaller longitude. Taking
// the corners in this order makes width and height positive for a region with positive spans.
ui::Rect MapView::convertRegionToRectToView(const CoordinateRegion& region, const ui::View* view) const {
    const LocationCoordinate2D c = region.center;
    const ui::Point topLeft = convertCoordinateToPointToView(
        {c.latitude + region.span.latitudeDelta / 2, c.longitude - region.span.longitudeDelta / 2}, view);
    const ui::Point bottomRight = convertCoordinateToPointToView(
        {c.latitude - region.span.latitudeDelta / 2, c.longitude + region.span.longitudeDelta / 2}, view);
    return {topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y};
}

// Points and degrees are in linear relation at a given centre and zoom, so the mean of two
// opposite corners is the region's exact centre.
CoordinateRegion MapView::convertRectToRegionFromView(const ui::Rect& rect, const ui::View* view) const {
    const LocationCoordinate2D topLeft = convertPointToCoordinateFromView(rect.origin, view);
    const LocationCoordinate2D bottomRight = convertPointToCoordinateFromView(
        {rect.origin.x + rect.size.width, rect.origin.y + rect.size.height}, view);
    return {{(topLeft.latitude + bottomRight.latitude) / 2, (topLeft.longitude + bottomRight.longitude) / 2},
            {topLeft.latitude - bottomRight.latitude, bottomRight.longitude - topLeft.longitude}};
}

void MapView::calloutAccessoryTapped(AnnotationView& view, ui::Control& control) {
    // Keeps the map alive until the delegate returns, in case the callback lets go of its last
    // other owner. The same line serves this purpose in the methods below.
    auto self = sharedFromThis<MapView>();
    if (auto d = delegate()) d->calloutAccessoryControlTapped(*this, view, control);
}

// Sends one will-change and one did-change call for each real change, and none when centre and
// zoom are already as asked. Callers clamp the zoom beforehand. An animated change also takes its
// final values at once; only the did-change call comes later.
void MapView::changeRegion(LocationCoordinate2D center, double zoom, ui::Animated animated) {
    if (center == center_ && zoom == zoomLevel_) return;
    auto self = sharedFromThis<MapView>();
    const bool isAnimated = animated == ui::Animated::Yes;
    // The delegate still sees the old region here. A region it sets during this call is
    // overwritten by the assignments that follow. It is looked up again for the second call
    // because it may have been replaced meanwhile.
    if (auto d = delegate()) d->regionWillChangeAnimated(*this, isAnimated);
    center_ = center;
    zoomLevel_ = zoom;
    setNeedsLayout();
    setNeedsDisplay();
    if (!isAnimated) {
        if (auto d = delegate()) d->regionDidChangeAnimated(*this, false);
        return;
    }
    // The animation's end: reported once the current turn is over.
    std::weak_ptr<MapView> weak = self;
    // Only a weak pointer is queued, so a pending report does not keep the map alive. The delegate
    // is looked up when the report runs, so the one set by then gets it. Two animated changes in
    // one turn give two reports.
    rt::postToMainLoop(base::guard(weak, [](MapView& map) {
        if (auto d = map.delegate()) d->regionDidChangeAnimated(map, true);
    }));
}

void MapView::setShowsUserLocation(bool shows) {
    showsUserLocation_ = shows;
    placeUserLocation();
}

// While tracking, the map is centred first so that the dot is then placed against the new centre.
// A null location, or one without a fix, leaves the centre alone and hides the dot.
void MapView::updateLocationData(const std::shared_ptr<UserLocation>& userLocation) {
    userLocation_ = userLocation;
    if (trackingMode_ != UserTrackingMode::None && userLocation && userLocation->location()) {
        setCenterCoordinate(userLocation->location()->coordinate());
    }
    placeUserLocation();
}

// Runs at every layout as well as on new data, so it has to be cheap to repeat: the dot is created
// on first need and afterwards only hidden, shown or moved.
void MapView::placeUserLocation() {
    const bool hasFix = userLocation_ && userLocation_->location();
    if (!showsUserLocation_ || !hasFix) {
        if (userLocationView_) userLocationView_->setHidden(true);
        return;
    }
    if (!userLocationView_) {
        userLocationView_ = ui::View::create({0, 0, kUserDotSize, kUserDotSize});
        userLocationView_->setBackgroundColor(ui::Color::rgb255(30, 136, 229));
        userLocationView_->layer().setCornerRadius(kUserDotSize / 2);
        userLocationView_->layer().setBorderWidth(2);
        userLocationView_->layer().setBorderColor(ui::Color::whiteColor());
        userLocationView_->setUserInteractionEnabled(false);
    }
    // Above the overlays, below the marks.
    if (userLocationView_->superview().get() != this) insertSubviewAtIndex(userLocationView_, shapes_.size());
    userLocationView_->setHidden(false);
    userLocationView_->setCenter(convertCoordinate(userLocation_->location()->coordinate()));
}

void MapView::viewWillAppear() {
    paused_ = false;
    StandInLog::shared().record("map", "mapViewWillAppear");
}

void MapView::viewWillDisappear() {
    paused_ = true;
    StandInLog::shared().record("map", "mapViewWillDisappear");
}

LocationCoordinate2D MapView::centerMovedBy(ui::Point delta) const {
    // Dragging the content right shows what lies to the west.
    return {center_.latitude + delta.y * latitudePerPoint(), center_.longitude - delta.x * longitudePerPoint()};
}

// The result says whether scrolling is enabled, not whether the map moved: a zero delta returns
// true without a call to the delegate.
bool MapView::panBy(ui::Point delta) {
    if (!scrollEnabled_) return false;
    changeRegion(centerMovedBy(delta), zoomLevel_, ui::Animated::No);
    return true;
}

// Sets the centre directly instead of through changeRegion, which would send a pair of delegate
// calls for each step. A whole drag thus gives one will-change at its start and one did-change at
// its end, whether it ended or was cancelled.
void MapView::dragged(ui::PanGestureRecognizer& drag) {
    auto self = sharedFromThis<MapView>();
    const ui::GestureState state = drag.state();
    if (state == ui::GestureState::Began) {
        if (auto d = delegate()) d->regionWillChangeAnimated(*this, false);
    }
    // Each step moves the map by the finger's way since the last one.
    const ui::Point step = drag.translationInView(this);
    // Without this reset the next reading would include the way already applied: two moves of 5
    // points would read as 5 and 10 and shift the map by 15.
    drag.setTranslation({0, 0}, this);
    const LocationCoordinate2D center = centerMovedBy(step);
    // A step that would carry the centre past a pole is discarded whole, and the drag goes on from
    // the last valid centre.
    if (locationCoordinate2DIsValid(center) && !(center == center_)) {
        center_ = center;
        setNeedsLayout();
        setNeedsDisplay();
    }
    // Comes after the last step has been applied, so the delegate reads the final region.
    if (state == ui::GestureState::Ended || state == ui::GestureState::Cancelled) {
        if (auto d = delegate()) d->regionDidChangeAnimated(*this, false);
    }
}

// Null and an annotation already on the map are ignored; sameness is by pointer, so two objects
// with equal coordinates both get a mark. The delegate may supply any view, and a pin stands in
// when it gives none.
void MapView::addAnnotation(const std::shared_ptr<Annotation>& annotation) {
    if (!annotation) return;
    for (const auto& a : annotations_) {
        if (a == annotation) return;
    }
    auto self = sharedFromThis<MapView>();
    std::shared_ptr<ui::View> view;
    if (auto d = delegate()) view = d->viewForAnnotation(*this, annotation);
    if (!view) {
        auto pin = PinAnnotationView::create(annotation, {});
        // placeMark puts the view's centre at the coordinate plus this offset, so raising it by
        // half the height rests the pin's bottom edge on the place.
        pin->setCenterOffset({0, -PinAnnotationView::kPinHeight / 2});
        view = pin;
    }
    annotations_.push_back(annotation);
    marks_.push_back({annotation, view});
    addSubview(view);
    // The mark must be in place before the drop is set up, because the animation takes its end
    // from the view's centre.
    placeMark(marks_.back());
    auto pin = std::dynamic_pointer_cast<PinAnnotationView>(view);
    // Covers pins from the delegate as well as the default one. A pin whose centre belongs at y =
    // 200 falls from 140 to 200; only the layer is animated, and the view's own centre is final
    // from the start.
    if (pin && pin->animatesDrop()) {
        ui::LayerAnimation drop = ui::LayerAnimation::basic("position.y");
        drop.fromValue = view->center().y - kPinDropHeight;
        drop.toValue = view->center().y;
        drop.timingFunction = "easeIn";
        view->layer().addAnimation(drop, PinAnnotationView::kDropAnimationKey);
    }
}

void MapView::addAnnotations(const std::vector<std::shared_ptr<Annotation>>& annotations) {
    for (const auto& a : annotations) addAnnotation(a);
}

void MapView::removeAnnotation(const std::shared_ptr<Annotation>& annotation) {
    // A copy: `annotation` may refer into annotations_, which changes below.
    const std::shared_ptr<Annotation> doomed = annotation;
    // Removing the selected annotation clears the selection without a didDeselectAnnotation call.
    if (selected_ == doomed) selected_.reset();
    for (auto it = marks_.begin(); it != marks_.end(); ++it) {
        if (it->annotation != doomed) continue;
        // This copy keeps the view alive once its mark is erased, so that recycle can still take
        // it.
        const std::shared_ptr<ui::View> view = it->view;
        view->removeFromSuperview();
        marks_.erase(it);
        recycle(view);
        break;
    }
    std::erase(annotations_, doomed);
}

// Views that are not AnnotationViews, or have no reuse identifier, are not kept. The others are
// reset and detached from their annotation before they join the queue for their identifier.
void MapView::recycle(const std::shared_ptr<ui::View>& view) {
    auto annotationView = std::dynamic_pointer_cast<AnnotationView>(view);
    if (!annotationView || annotationView->reuseIdentifier().empty()) return;
    annotationView->prepareForReuse();
    annotationView->setAnnotation(nullptr);
    reuseQueues_[annotationView->reuseIdentifier()].push_back(annotationView);
}

// Takes the view out of its queue, so one view cannot be handed out for two annotations. Null
// means that none is waiting and the caller has to create one. A view comes back without an
// annotation, which the caller must set.
std::shared_ptr<AnnotationView> MapView::dequeueReusableAnnotationView(const std::string& reuseIdentifier) {
    auto found = reuseQueues_.find(reuseIdentifier);
    if (found == reuseQueues_.end() || found->second.empty()) return nullptr;
    auto view = found->second.back();
    found->second.pop_back();
    return view;
}

// Null and overlays already added are ignored. An overlay for which neither the delegate nor the
// default gives a view is still recorded, so it appears in the lists and can be removed later.
void MapView::addOverlay(const std::shared_ptr<Overlay>& overlay) {
    if (!overlay) return;
    for (const auto& o : overlays_) {
        if (o == overlay) return;
    }
    auto self = sharedFromThis<MapView>();
    std::shared_ptr<OverlayView> view;
    if (auto d = delegate()) view = d->viewForOverlay(*this, overlay);
    if (!view) view = defaultOverlayView(overlay);
    overlays_.push_back(overlay);
    shapes_.push_back({overlay, view});
    if (!view) return;
    // Above the overlays before it, below the own position and the marks.
    std::size_t drawn = 0;
    // Counts the overlay views already there. The new one is in shapes_ by now and is left out,
    // and overlays without a view take no place: after two drawn overlays and one without a view,
    // the index is 2.
    for (const auto& shape : shapes_) drawn += shape.view && shape.view != view ? 1 : 0;
    insertSubviewAtIndex(view, drawn);
    placeShape(shapes_.back());
}

// Lines and circles have a default look; other kinds of overlay get null and stay undrawn unless
// the delegate supplies a view.
std::shared_ptr<OverlayView> MapView::defaultOverlayView(const std::shared_ptr<Overlay>& overlay) {
    const ui::Color blue = ui::Color::rgb255(30, 136, 229);
    if (auto line = std::dynamic_pointer_cast<Polyline>(overlay)) {
        auto lineView = PolylineView::create(line);
        lineView->setStrokeColor(blue);
        lineView->setLineWidth(kDefaultLineWidth);
        return lineView;
    }
    if (auto circle = std::dynamic_pointer_cast<Circle>(overlay)) {
        auto circleView = CircleView::create(circle);
        circleView->setFillColor(blue.colorWithAlphaComponent(0.2));
        circleView->setStrokeColor(blue);
        circleView->setLineWidth(kCircleRimWidth);
        return circleView;
    }
    return nullptr;
}

void MapView::removeOverlay(const std::shared_ptr<Overlay>& overlay) {
    // The caller's reference may point into overlays_ or shapes_, whose elements are erased below,
    // so the pointer is copied first.
    const std::shared_ptr<Overlay> doomed = overlay;
    for (auto it = shapes_.begin(); it != shapes_.end(); ++it) {
        if (it->overlay != doomed) continue;
        if (it->view) it->view->removeFromSuperview();
        shapes_.erase(it);
        break;
    }
    std::erase(overlays_, doomed);
}

void MapView::removeOverlays(const std::vector<std::shared_ptr<Overlay>>& overlays) {
    // Copied because the caller may pass the map's own list, which shrinks as the loop runs.
    const auto doomed = overlays;
    for (const auto& o : doomed) removeOverlay(o);
}

// Null can mean that the overlay is not on the map or that it is there without a view.
std::shared_ptr<OverlayView> MapView::viewForOverlay(const std::shared_ptr<Overlay>& overlay) const {
    for (const auto& shape : shapes_) {
        if (shape.overlay == overlay) return shape.view;
    }
    return nullptr;
}

// The overlay's view covers the whole map, and its shape is kept in MapPoints. These go through
// degrees to screen points, and the result holds only for the current centre, zoom and size, so
// each layout works it out again.
void MapView::placeShape(const Shape& shape) const {
    if (!shape.view) return;
    shape.view->setFrame(bounds());
    shape.view->updateScreenPoints(
        [this](MapPoint p) { return convertCoordinate(coordinateForMapPoint(p)); });
}

void MapView::removeAnnotations(const std::vector<std::shared_ptr<Annotation>>& annotations) {
    // A copy: the caller may pass annotations() itself.
    const auto doomed = annotations;
    for (const auto& a : doomed) removeAnnotation(a);
}

std::shared_ptr<ui::View> MapView::viewForAnnotation(const std::shared_ptr<Annotation>& annotation) const {
    for (const auto& mark : marks_) {
        if (mark.annotation == annotation) return mark.view;
    }
    return nullptr;
}

// Does nothing for an annotation that has no mark or is already selected. The earlier selection is
// ended first, so at most one annotation is selected and the delegate hears of the deselection
// before the new selection.
void MapView::selectAnnotation(const std::shared_ptr<Annotation>& annotation, ui::Animated) {
    auto view = viewForAnnotation(annotation);
    if (!view || selected_ == annotation) return;
    auto self = sharedFromThis<MapView>();
    if (selected_) deselectAnnotation(selected_);
    selected_ = annotation;
    bringSubviewToFront(view);
    if (auto annotationView = std::dynamic_pointer_cast<AnnotationView>(view)) annotationView->setSelected(true);
    if (auto d = delegate()) d->didSelectAnnotation(*this, annotation);
}

void MapView::deselectAnnotation(const std::shared_ptr<Annotation>& annotation, ui::Animated) {
    if (!annotation || selected_ != annotation) return;
    // A copy: `annotation` may be selected_ itself.
    const std::shared_ptr<Annotation> deselected = std::move(selected_);
    if (auto annotationView = std::dynamic_pointer_cast<AnnotationView>(viewForAnnotation(deselected))) {
        annotationView->setSelected(false);
    }
    if (auto d = delegate()) d->didDeselectAnnotation(*this, deselected);
}

// A touch may land on something inside a mark's view, so descendants count as the mark itself.
std::shared_ptr<Annotation> MapView::markHolding(const ui::View& view) const {
    for (const auto& mark : marks_) {
        if (mark.view && (mark.view.get() == &view || view.isDescendantOfView(mark.view.get()))) return mark.annotation;
    }
    return nullptr;
}

// A touch on a mark selects it, and one on the bare map ends the selection. A touch on another
// subview, such as an overlay's view, changes nothing.
void MapView::touchesEnded(const ui::TouchSet& touches, const ui::Event*) {
    auto self = sharedFromThis<MapView>();
    for (const auto& touch : touches) {
        auto touched = touch->view();
        if (!touched) continue;
        if (auto mark = markHolding(*touched)) {
            selectAnnotation(mark, ui::Animated::Yes);
        } else if (touched.get() == this && selected_) {
            deselectAnnotation(selected_, ui::Animated::Yes);
        }
    }
}

std::vector<std::shared_ptr<Annotation>> MapView::selectedAnnotations() const {
    if (!selected_) return {};
    return {selected_};
}

// Subview positions are derived from the centre, zoom and bounds, so all of them are set anew
// here; a method that changes centre or zoom only has to ask for layout.
void MapView::layoutSubviews() {
    for (const auto& shape : shapes_) placeShape(shape);
    placeUserLocation();
    for (const auto& mark : marks_) placeMark(mark);
}

void MapView::placeMark(const Mark& mark) const {
    const ui::Point p = convertCoordinate(mark.annotation->coordinate());
    if (auto annotationView = std::dynamic_pointer_cast<AnnotationView>(mark.view)) {
        const ui::Point offset = annotationView->centerOffset();
        mark.view->setCenter({p.x + offset.x, p.y + offset.y});
        return;
    }
    // A plain view's bottom centre stands on its coordinate, as a pin does.
    const ui::Size size = mark.view->bounds().size;
    // A view 40 points high whose coordinate falls at y = 300 gets its centre at 280, which leaves
    // its bottom edge at 300.
    mark.view->setCenter({p.x, p.y - size.height / 2});
}

bool MapView::drawsContent() const { return MapGround::area().has_value(); }

// Paints from back to front: land over the whole view, the town's rectangle, then the streets.
// Without an area nothing is painted, which matches drawsContent.
void MapView::drawRect(ui::Canvas& canvas, const ui::Rect&) {
    const auto& area = MapGround::area();
    if (!area) return;
    const ui::Rect b = bounds();
    canvas.saveGState();
    canvas.clipToRect(b);
    canvas.setFillColor(landColor());
    canvas.fillRect(b);
    const ui::Point northWest = convertCoordinate({area->north, area->west});
    const ui::Point southEast = convertCoordinate({area->south, area->east});
    canvas.setFillColor(townColor());
    canvas.fillRect({northWest.x, northWest.y, southEast.x - northWest.x, southEast.y - northWest.y});

    // The loop below treats a run of neighbouring streets of one kind as a group, so streets of a
    // kind have to stand together in this list. Later groups are painted over earlier ones.
    const std::vector<Street> streets = MapGround::streets(*area, region(), zoomLevel_);
    canvas.setLineCap(ui::LineCap::Butt);
    // Each kind in two passes, casings then surfaces, so a street's surface
    // runs unbroken through crossings of its own kind.
    std::size_t begin = 0;
    while (begin < streets.size()) {
        const StreetKind kind = streets[begin].kind;
        std::size_t end = begin;
        while (end < streets.size() && streets[end].kind == kind) ++end;
        // The casing is 1.5 points wider than the surface, so 0.75 shows on each side: at level 14
        // a minor street has a surface of 3 points over a casing of 4.5.
        const double width = streetWidth(kind, zoomLevel_);
        for (const auto& [color, lineWidth] :
             {std::pair{casingColor(kind), width + 1.5}, std::pair{surfaceColor(kind), width}}) {
            canvas.setStrokeColor(color);
            canvas.setLineWidth(lineWidth);
            // All streets of the group go into one path and are stroked together, so every casing
            // is down before the first surface is painted.
            canvas.beginPath();
            for (std::size_t i = begin; i < end; ++i) {
                const ui::Point from = convertCoordinate(streets[i].from);
                const ui::Point to = convertCoordinate(streets[i].to);
                canvas.moveToPoint(from.x, from.y);
                canvas.addLineToPoint(to.x, to.y);
            }
            canvas.strokePath();
        }
        // The inner loop takes in at least the street at begin, so this moves forward each time
        // and the outer loop ends.
        begin = end;
    }
    canvas.restoreGState();
}

// Reports loading once in the map's life, on its first arrival in a window; leaving a window or
// moving to another reports nothing. The flag is set before posting so that a second move in the
// same turn queues no second report. A delegate set later in that turn still gets the call.
void MapView::didMoveToWindow() {
    if (loadReported_ || !window()) return;
    loadReported_ = true;
    std::weak_ptr<MapView> weak = sharedFromThis<MapView>();
    rt::postToMainLoop(base::guard(weak, [](MapView& map) {
        if (auto d = map.delegate()) d->didFinishLoadingMap(map);
    }));
}

}  // namespace sdk
