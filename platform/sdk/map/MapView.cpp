#include "platform/sdk/map/MapView.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Format.h"
#include "platform/base/Guard.h"
#include "platform/runloop/RunLoop.h"
#include "platform/sdk/StandInLog.h"

namespace sdk {

namespace {
constexpr double kTileSize = 256;
constexpr double kMapPi = 3.14159265358979323846;
// The size of the plain pin drawn for marks without a view of their own.
constexpr double kPinWidth = 16;
constexpr double kPinHeight = 32;
}  // namespace

std::shared_ptr<MapView> MapView::create(const ui::Rect& frame) { return adopt(new MapView(frame)); }

std::string MapView::describeContent() const {
    return base::format("center=%.6f,%.6f zoom=%.2f marks=%d", center_.latitude, center_.longitude, zoomLevel_,
                        static_cast<int>(marks_.size()));
}

double MapView::longitudePerPoint() const { return 360.0 / (kTileSize * std::pow(2.0, zoomLevel_)); }

double MapView::latitudePerPoint() const {
    return longitudePerPoint() * std::cos(center_.latitude * kMapPi / 180.0);
}

void MapView::setZoomLevel(double level) {
    changeRegion(center_, std::clamp(level, kMinZoomLevel, kMaxZoomLevel), ui::Animated::No);
}

void MapView::setCenterCoordinate(LocationCoordinate2D center, ui::Animated animated) {
    if (!locationCoordinate2DIsValid(center)) return;
    changeRegion(center, zoomLevel_, animated);
}

CoordinateRegion MapView::region() const {
    const ui::Size size = bounds().size;
    return {center_, {size.height * latitudePerPoint(), size.width * longitudePerPoint()}};
}

void MapView::setRegion(const CoordinateRegion& region, ui::Animated animated) {
    if (!locationCoordinate2DIsValid(region.center)) return;
    const ui::Size size = bounds().size;
    double zoom = kMaxZoomLevel;
    const double cosLat = std::cos(region.center.latitude * kMapPi / 180.0);
    // The largest level whose visible span still holds the asked one.
    if (region.span.longitudeDelta > 0 && size.width > 0) {
        zoom = std::min(zoom, std::log2(360.0 * size.width / (kTileSize * region.span.longitudeDelta)));
    }
    if (region.span.latitudeDelta > 0 && size.height > 0 && cosLat > 0) {
        zoom = std::min(zoom, std::log2(360.0 * cosLat * size.height / (kTileSize * region.span.latitudeDelta)));
    }
    changeRegion(region.center, std::clamp(zoom, kMinZoomLevel, kMaxZoomLevel), animated);
}

ui::Point MapView::convertCoordinate(LocationCoordinate2D c) const {
    const ui::Rect b = bounds();
    const double x = b.size.width / 2 + (c.longitude - center_.longitude) / longitudePerPoint();
    const double y = b.size.height / 2 - (c.latitude - center_.latitude) / latitudePerPoint();
    return {b.origin.x + x, b.origin.y + y};
}

LocationCoordinate2D MapView::convertPoint(ui::Point p) const {
    const ui::Rect b = bounds();
    const double dx = p.x - b.origin.x - b.size.width / 2;
    const double dy = p.y - b.origin.y - b.size.height / 2;
    return {center_.latitude - dy * latitudePerPoint(), center_.longitude + dx * longitudePerPoint()};
}

void MapView::changeRegion(LocationCoordinate2D center, double zoom, ui::Animated animated) {
    if (center == center_ && zoom == zoomLevel_) return;
    auto self = sharedFromThis<MapView>();
    const bool isAnimated = animated == ui::Animated::Yes;
    if (auto d = delegate()) d->regionWillChangeAnimated(*this, isAnimated);
    center_ = center;
    zoomLevel_ = zoom;
    setNeedsLayout();
    if (!isAnimated) {
        if (auto d = delegate()) d->regionDidChangeAnimated(*this, false);
        return;
    }
    // The animation's end: reported once the current turn is over.
    std::weak_ptr<MapView> weak = self;
    rt::postToMainLoop(base::guard(weak, [](MapView& map) {
        if (auto d = map.delegate()) d->regionDidChangeAnimated(map, true);
    }));
}

void MapView::updateLocationData(const std::shared_ptr<UserLocation>& userLocation) {
    userLocation_ = userLocation;
    if (trackingMode_ != UserTrackingMode::None && userLocation && userLocation->location()) {
        setCenterCoordinate(userLocation->location()->coordinate());
    }
}

void MapView::viewWillAppear() {
    paused_ = false;
    StandInLog::shared().record("map", "mapViewWillAppear");
}

void MapView::viewWillDisappear() {
    paused_ = true;
    StandInLog::shared().record("map", "mapViewWillDisappear");
}

bool MapView::panBy(ui::Point delta) {
    if (!scrollEnabled_) return false;
    // Dragging the content right shows what lies to the west.
    const LocationCoordinate2D center{center_.latitude + delta.y * latitudePerPoint(),
                                      center_.longitude - delta.x * longitudePerPoint()};
    changeRegion(center, zoomLevel_, ui::Animated::No);
    return true;
}

void MapView::addAnnotation(const std::shared_ptr<Annotation>& annotation) {
    if (!annotation) return;
    for (const auto& a : annotations_) {
        if (a == annotation) return;
    }
    auto self = sharedFromThis<MapView>();
    std::shared_ptr<ui::View> view;
    if (auto d = delegate()) view = d->viewForAnnotation(*this, annotation);
    if (!view) view = ui::View::create({0, 0, kPinWidth, kPinHeight});
    annotations_.push_back(annotation);
    marks_.push_back({annotation, view});
    addSubview(view);
    placeMark(marks_.back());
}

void MapView::addAnnotations(const std::vector<std::shared_ptr<Annotation>>& annotations) {
    for (const auto& a : annotations) addAnnotation(a);
}

void MapView::removeAnnotation(const std::shared_ptr<Annotation>& annotation) {
    // A copy: `annotation` may refer into annotations_, which changes below.
    const std::shared_ptr<Annotation> doomed = annotation;
    if (selected_ == doomed) selected_.reset();
    for (auto it = marks_.begin(); it != marks_.end(); ++it) {
        if (it->annotation != doomed) continue;
        it->view->removeFromSuperview();
        marks_.erase(it);
        break;
    }
    std::erase(annotations_, doomed);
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

void MapView::selectAnnotation(const std::shared_ptr<Annotation>& annotation, ui::Animated) {
    auto view = viewForAnnotation(annotation);
    if (!view || selected_ == annotation) return;
    auto self = sharedFromThis<MapView>();
    if (selected_) deselectAnnotation(selected_);
    selected_ = annotation;
    bringSubviewToFront(view);
    if (auto d = delegate()) d->didSelectAnnotation(*this, annotation);
}

void MapView::deselectAnnotation(const std::shared_ptr<Annotation>& annotation, ui::Animated) {
    if (!annotation || selected_ != annotation) return;
    // A copy: `annotation` may be selected_ itself.
    const std::shared_ptr<Annotation> deselected = std::move(selected_);
    if (auto d = delegate()) d->didDeselectAnnotation(*this, deselected);
}

std::vector<std::shared_ptr<Annotation>> MapView::selectedAnnotations() const {
    if (!selected_) return {};
    return {selected_};
}

void MapView::layoutSubviews() {
    for (const auto& mark : marks_) placeMark(mark);
}

void MapView::placeMark(const Mark& mark) const {
    // The mark's bottom centre stands on its coordinate, as a pin does.
    const ui::Point p = convertCoordinate(mark.annotation->coordinate());
    const ui::Size size = mark.view->bounds().size;
    mark.view->setCenter({p.x, p.y - size.height / 2});
}

void MapView::didMoveToWindow() {
    if (loadReported_ || !window()) return;
    loadReported_ = true;
    std::weak_ptr<MapView> weak = sharedFromThis<MapView>();
    rt::postToMainLoop(base::guard(weak, [](MapView& map) {
        if (auto d = map.delegate()) d->didFinishLoadingMap(map);
    }));
}

}  // namespace sdk
