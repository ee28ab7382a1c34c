#pragma once

// A minimal map view of the map SDK: a region (centre and zoom level) over
// the view's size, the own position, and marks placed where their
// coordinates fall. No tiles are loaded: the view draws the ground of
// MapGround itself (plain land, the area's streets at the widths of the
// zoom level), or nothing of its own while no ground area is set, so its
// background shows. Region arithmetic is Web-Mercator
// style: at zoom level z one point spans 360 / (256 · 2^z) degrees of
// longitude, and latitude shrinks by the cosine of the centre's latitude.
//
// Delegate calls: regionWillChange at once; regionDidChange at once for
// changes without animation and on the next main-loop turn for animated
// ones; didFinishLoadingMap once, on the main loop after the view first
// enters a window.
//
// Marks: the delegate supplies each mark's view as the mark is added (a
// standard red pin when it gives none). An AnnotationView's centre stands
// on the mark's point moved by its centerOffset; any other view stands
// with its bottom centre on the point. Views of removed marks that carry a
// reuse identifier wait in a queue per identifier, already prepared for
// reuse, for dequeueReusableAnnotationView. A selected AnnotationView opens
// its callout when it can show one.
//
// Overlays lie above the map and below every mark, in the order added;
// their views come from the delegate (a polyline without one gets the
// map's own: a blue line 4 points wide; a circle a translucent blue disc
// with a blue rim).
//
// The own position: while showsUserLocation is on and the last location
// data holds a fix, a blue dot (userLocationView) stands on it.
//
// A finger dragging across the map moves it with the finger (while
// scrolling is on): the delegate hears regionWillChange when the drag
// begins and regionDidChange once it ends, not at every move. With
// scrolling off the map takes no drags, so a pan recogniser of a view
// around it gets them.

#include <memory>
#include <vector>

#include <map>
#include <string>

#include "platform/sdk/map/Annotation.h"
#include "platform/sdk/map/MapTypes.h"
#include "platform/sdk/map/Overlay.h"
#include "platform/sdk/map/UserLocation.h"
#include "platform/ui/views/View.h"

namespace ui {
class Control;
class PanGestureRecognizer;
}  // namespace ui

namespace sdk {

class AnnotationView;
class MapView;

class MapViewDelegate {
public:
    virtual ~MapViewDelegate() = default;
    // The view that shows a mark; null lets the map draw a plain pin.
    virtual std::shared_ptr<ui::View> viewForAnnotation(MapView& map, const std::shared_ptr<Annotation>& annotation) {
        return nullptr;
    }
    // The view that draws an overlay; null lets the map choose (polylines
    // get its own line, circles its own disc, other overlays are not
    // drawn).
    virtual std::shared_ptr<OverlayView> viewForOverlay(MapView& map, const std::shared_ptr<Overlay>& overlay) {
        return nullptr;
    }
    virtual void regionWillChangeAnimated(MapView& map, bool animated) {}
    virtual void regionDidChangeAnimated(MapView& map, bool animated) {}
    virtual void didFinishLoadingMap(MapView& map) {}
    virtual void didSelectAnnotation(MapView& map, const std::shared_ptr<Annotation>& annotation) {}
    virtual void didDeselectAnnotation(MapView& map, const std::shared_ptr<Annotation>& annotation) {}
    // A control of a mark's callout (its accessory) was tapped.
    virtual void calloutAccessoryControlTapped(MapView& map, AnnotationView& view, ui::Control& control) {}
};

enum class UserTrackingMode { None = 0, Follow = 1, FollowWithHeading = 2 };

class MapView : public ui::View {
public:
    static constexpr double kMinZoomLevel = 3;
    static constexpr double kMaxZoomLevel = 19;

    static std::shared_ptr<MapView> create(const ui::Rect& frame = {});
    std::string className() const override { return "MapView"; }
    std::string describeContent() const override;

    std::shared_ptr<MapViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<MapViewDelegate> delegate) { delegate_ = std::move(delegate); }

    // --- region -------------------------------------------------------
    double zoomLevel() const { return zoomLevel_; }
    // Clamped to [kMinZoomLevel, kMaxZoomLevel].
    void setZoomLevel(double level);
    LocationCoordinate2D centerCoordinate() const { return center_; }
    void setCenterCoordinate(LocationCoordinate2D center, ui::Animated animated = ui::Animated::No);
    // The region the view shows at its current size.
    CoordinateRegion region() const;
    // Centres on the region and picks the largest zoom level at which the
    // whole span fits. An invalid centre is refused (nothing changes).
    void setRegion(const CoordinateRegion& region, ui::Animated animated = ui::Animated::No);
    // Screen arithmetic within the view's bounds.
    ui::Point convertCoordinate(LocationCoordinate2D coordinate) const;
    LocationCoordinate2D convertPoint(ui::Point point) const;
    // The same in another view's coordinates (null: the window's), and
    // between regions and rectangles: a region's rectangle spans its
    // centre ± half its span; a rectangle's region is centred on its
    // middle and spans its corners.
    ui::Point convertCoordinateToPointToView(LocationCoordinate2D coordinate, const ui::View* view) const;
    LocationCoordinate2D convertPointToCoordinateFromView(ui::Point point, const ui::View* view) const;
    ui::Rect convertRegionToRectToView(const CoordinateRegion& region, const ui::View* view) const;
    CoordinateRegion convertRectToRegionFromView(const ui::Rect& rect, const ui::View* view) const;

    // --- own position -------------------------------------------------
    bool showsUserLocation() const { return showsUserLocation_; }
    void setShowsUserLocation(bool shows);
    UserTrackingMode userTrackingMode() const { return trackingMode_; }
    void setUserTrackingMode(UserTrackingMode mode) { trackingMode_ = mode; }
    // Gives the map the service's latest own position; while tracking, the
    // map follows it.
    void updateLocationData(const std::shared_ptr<UserLocation>& userLocation);
    const std::shared_ptr<UserLocation>& userLocation() const { return userLocation_; }
    // The own-position dot; null until a fix is shown.
    const std::shared_ptr<ui::View>& userLocationView() const { return userLocationView_; }

    // --- interaction and life -----------------------------------------
    bool isScrollEnabled() const { return scrollEnabled_; }
    void setScrollEnabled(bool enabled);
    bool isZoomEnabled() const { return zoomEnabled_; }
    void setZoomEnabled(bool enabled) { zoomEnabled_ = enabled; }
    // The owning screen's appearance: a map off screen pauses its drawing.
    void viewWillAppear();
    void viewWillDisappear();
    bool isPaused() const { return paused_; }
    // The centre moves by `delta` points as a drag would (the map follows
    // the finger), telling the delegate as one change. Ignored while
    // scrolling is off.
    bool panBy(ui::Point delta);
    // The finger's drag recogniser (disabled while scrolling is off).
    const std::shared_ptr<ui::PanGestureRecognizer>& dragRecognizer() const { return dragRecognizer_; }

    // --- marks ----------------------------------------------------------
    void addAnnotation(const std::shared_ptr<Annotation>& annotation);
    void addAnnotations(const std::vector<std::shared_ptr<Annotation>>& annotations);
    void removeAnnotation(const std::shared_ptr<Annotation>& annotation);
    void removeAnnotations(const std::vector<std::shared_ptr<Annotation>>& annotations);
    const std::vector<std::shared_ptr<Annotation>>& annotations() const { return annotations_; }
    // The view showing a mark of this map, or null.
    std::shared_ptr<ui::View> viewForAnnotation(const std::shared_ptr<Annotation>& annotation) const;
    // Selects one mark (the previous one is deselected) and brings its view
    // to the front. A mark not on this map is ignored.
    void selectAnnotation(const std::shared_ptr<Annotation>& annotation, ui::Animated animated = ui::Animated::No);
    void deselectAnnotation(const std::shared_ptr<Annotation>& annotation, ui::Animated animated = ui::Animated::No);
    std::vector<std::shared_ptr<Annotation>> selectedAnnotations() const;
    // A view of a removed mark kept under the identifier, prepared for
    // reuse; null when none waits.
    std::shared_ptr<AnnotationView> dequeueReusableAnnotationView(const std::string& reuseIdentifier);
    // Hands a tap on a callout's control to the delegate (nothing without
    // one). Mark views and their callouts call it.
    void calloutAccessoryTapped(AnnotationView& view, ui::Control& control);

    // --- overlays -------------------------------------------------------
    void addOverlay(const std::shared_ptr<Overlay>& overlay);
    void removeOverlay(const std::shared_ptr<Overlay>& overlay);
    void removeOverlays(const std::vector<std::shared_ptr<Overlay>>& overlays);
    const std::vector<std::shared_ptr<Overlay>>& overlays() const { return overlays_; }
    // The view drawing an overlay of this map, or null.
    std::shared_ptr<OverlayView> viewForOverlay(const std::shared_ptr<Overlay>& overlay) const;

    void layoutSubviews() override;
    void didMoveToWindow() override;
    bool drawsContent() const override;
    void drawRect(ui::Canvas& canvas, const ui::Rect& rect) override;

    // A tap on a mark's view (or on its open callout) selects the mark; a
    // tap on the map beside every mark lets the selected one go.
    void touchesEnded(const ui::TouchSet& touches, const ui::Event* event) override;

protected:
    explicit MapView(const ui::Rect& frame) : ui::View(frame) {}
    void didCreate() override;

private:
    // The mark whose view holds `view` (the view itself or a descendant).
    std::shared_ptr<Annotation> markHolding(const ui::View& view) const;
    struct Mark {
        std::shared_ptr<Annotation> annotation;
        std::shared_ptr<ui::View> view;
    };
    double longitudePerPoint() const;
    double latitudePerPoint() const;
    void changeRegion(LocationCoordinate2D center, double zoom, ui::Animated animated);
    // The centre `delta` points away, as the content follows a finger.
    LocationCoordinate2D centerMovedBy(ui::Point delta) const;
    void dragged(ui::PanGestureRecognizer& drag);
    struct Shape {
        std::shared_ptr<Overlay> overlay;
        std::shared_ptr<OverlayView> view;
    };
    static std::shared_ptr<OverlayView> defaultOverlayView(const std::shared_ptr<Overlay>& overlay);
    void placeMark(const Mark& mark) const;
    void placeShape(const Shape& shape) const;
    void placeUserLocation();
    void recycle(const std::shared_ptr<ui::View>& view);

    std::weak_ptr<MapViewDelegate> delegate_;
    LocationCoordinate2D center_{39.915, 116.404};
    double zoomLevel_ = 12;
    bool showsUserLocation_ = false;
    UserTrackingMode trackingMode_ = UserTrackingMode::None;
    std::shared_ptr<UserLocation> userLocation_;
    bool scrollEnabled_ = true;
    std::shared_ptr<ui::PanGestureRecognizer> dragRecognizer_;
    bool zoomEnabled_ = true;
    bool paused_ = false;
    bool loadReported_ = false;
    std::vector<std::shared_ptr<Annotation>> annotations_;
    std::vector<Mark> marks_;
    std::shared_ptr<Annotation> selected_;
    std::map<std::string, std::vector<std::shared_ptr<AnnotationView>>> reuseQueues_;
    std::vector<std::shared_ptr<Overlay>> overlays_;
    std::vector<Shape> shapes_;
    std::shared_ptr<ui::View> userLocationView_;
};

}  // namespace sdk
