/*
 * Lays out, draws and animates a map callout that sits inside its pin's view. addedToSuperview
 * runs the sequence: refresh sets the size, the placement and the inner frames,
 * adjustMapRegionIfNeeded recentres the map when the bubble would stand too near an edge, and
 * animateIn scales the bubble up from about its pointer. Placement, drawing and scaling rely on
 * the same clamped pointer x, so a change to one must be carried to the others. With the default
 * content of 250 by 80 and the 23-point arrow the frame is 293 by 108, the size used in the
 * examples below.
 */
#include "app/utilities/electricity/outlets/CalloutMapAnnotationView.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Guard.h"
#include "platform/sdk/map/AnnotationView.h"
#include "platform/sdk/map/MapView.h"
#include "platform/ui/app/DeviceProfile.h"
#include "platform/ui/canvas/Canvas.h"
#include "platform/ui/canvas/Path.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/views/Button.h"

namespace {

// The bubble's geometry: its side margins around the content, the
// content's top inset, the pointer's height and half width, the corner
// radius, and the pointer's placement offset from its tip.
constexpr double kCalloutSideMargin = 10;
constexpr double kCalloutContentTop = 3;
constexpr double kCalloutBottomMargin = 8;
// In the layout this is how far the frame's bottom edge reaches below the pin's top; the drawn
// pointer's depth comes from kCalloutPointerWidth.
constexpr double kCalloutPointerHeight = 6;
constexpr double kCalloutPointerWidth = 15;
constexpr double kCalloutRadius = 7;
// Equal to offsetFromParent_.x: the tip always lands at this x inside the pin, while the map
// position is worked out from that offset, so the two must stay the same.
constexpr double kCalloutPlacementShift = 10;
constexpr double kCalloutAccessoryRightMargin = 15;
// How near the map's edges the bubble and pin may come.
constexpr double kCalloutTopClearance = 7;
constexpr double kCalloutBottomClearance = 10;
constexpr double kCalloutLeftStand = 32;

// The four corners as quarter circles, drawn the way the outlines run
// (down the left edge, along the bottom, up the right edge, back along the
// top): each from the edge it follows onto the next.
void bottomLeftCorner(ui::Path& path, double left, double bottom, double radius) {
    // With y running down, angle pi points left and pi/2 points down, so the arc starts at {left,
    // bottom - radius} and ends at {left + radius, bottom}, where the next line goes on.
    path.addArc({left + radius, bottom - radius}, radius, M_PI, M_PI / 2, true);
}
void bottomRightCorner(ui::Path& path, double right, double bottom, double radius) {
    path.addArc({right - radius, bottom - radius}, radius, M_PI / 2, 0, true);
}
void topRightCorner(ui::Path& path, double right, double top, double radius) {
    path.addArc({right - radius, top + radius}, radius, 0, -M_PI / 2, true);
}
void topLeftCorner(ui::Path& path, double left, double top, double radius) {
    path.addArc({left + radius, top + radius}, radius, -M_PI / 2, -M_PI, true);
}

// Builds the bubble's outline inside `r`, the pointer's tip at x `tipX`,
// hanging `kCalloutPointerWidth` below the bottom edge; corners of radius
// kCalloutRadius.
ui::Path bubblePath(const ui::Rect& r, double tipX) {
    const double left = r.origin.x;
    const double top = r.origin.y;
    const double right = left + r.size.width;
    const double bottom = top + r.size.height;
    const double rad = kCalloutRadius;
    ui::Path path;
    path.moveTo({left, top + rad});
    path.lineTo({left, bottom - rad});
    bottomLeftCorner(path, left, bottom, rad);
    // The pointer's base is 30 wide, so tipX must stay at least 15 + 7 from either side or the
    // base would run into a corner. The clamp to kPointerMargin ensures it: at tip 42 the base
    // starts at 27, and the corner ends at 14.5.
    path.lineTo({tipX - kCalloutPointerWidth, bottom});
    path.lineTo({tipX, bottom + kCalloutPointerWidth});
    path.lineTo({tipX + kCalloutPointerWidth, bottom});
    path.lineTo({right - rad, bottom});
    bottomRightCorner(path, right, bottom, rad);
    path.lineTo({right, top + rad});
    topRightCorner(path, right, top, rad);
    path.lineTo({left + rad, top});
    topLeftCorner(path, left, top, rad);
    path.close();
    return path;
}

// A rectangle with top corners of one radius and bottom corners of another.
ui::Path glossPath(const ui::Rect& g, double topRadius, double bottomRadius) {
    const double left = g.origin.x;
    const double top = g.origin.y;
    const double right = left + g.size.width;
    const double bottom = top + g.size.height;
    ui::Path path;
    path.moveTo({left, top + topRadius});
    path.lineTo({left, bottom - bottomRadius});
    bottomLeftCorner(path, left, bottom, bottomRadius);
    path.lineTo({right - bottomRadius, bottom});
    bottomRightCorner(path, right, bottom, bottomRadius);
    path.lineTo({right, top + topRadius});
    topRightCorner(path, right, top, topRadius);
    path.lineTo({left + topRadius, top});
    topLeftCorner(path, left, top, topRadius);
    path.close();
    return path;
}

}  // namespace

std::shared_ptr<CalloutMapAnnotationView> CalloutMapAnnotationView::create() {
    return adopt(new CalloutMapAnnotationView());
}

CalloutMapAnnotationView::~CalloutMapAnnotationView() = default;

// The tap action needs sharedFromThis, which works only once a shared_ptr owns the object, so this
// cannot move into the constructor.
void CalloutMapAnnotationView::didCreate() {
    setBackgroundColor(ui::Color::clearColor());
    accessory_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    accessory_->setName("calloutAccessory");
    accessory_->setBackgroundImage(ui::Image::imageNamed("ShuiWu_PushMark_Image.png"), ui::ControlState::Normal);
    // Only the size lasts: prepareFrameSize adds the width to the bubble's, and
    // prepareAccessoryFrame replaces the origin.
    accessory_->setFrame({20, 20, 23, 23});
    accessory_->setExclusiveTouch(true);
    accessory_->setEnabled(true);
    // A weak handle, because the callout owns the button and a strong one in its action would keep
    // both alive for good.
    std::weak_ptr<CalloutMapAnnotationView> weak = sharedFromThis<CalloutMapAnnotationView>();
    accessory_->addAction(
        "calloutAccessoryTapped",
        base::guard(weak, [](CalloutMapAnnotationView& self, ui::Control&, const ui::Event*) {
            self.calloutAccessoryTapped();
        }),
        ui::ControlEvent::TouchUpInside | ui::ControlEvent::TouchCancel);
    addSubview(accessory_);
    setUserInteractionEnabled(true);
}

const std::shared_ptr<ui::View>& CalloutMapAnnotationView::contentView() {
    if (!contentView_) {
        contentView_ = ui::View::create({});
        contentView_->setName("calloutContent");
        contentView_->setBackgroundColor(ui::Color::clearColor());
        contentView_->setAutoresizingMask(ui::AutoresizingMask::FlexibleWidth | ui::AutoresizingMask::FlexibleHeight);
        addSubview(contentView_);
    }
    return contentView_;
}

double CalloutMapAnnotationView::yShadowOffset() const {
    if (!yShadowOffset_) yShadowOffset_ = ui::DeviceProfile::current().systemVersionFloat() >= 3.2 ? 6 : -6;
    return *yShadowOffset_;
}

// --- placement ---------------------------------------------------------------

ui::Point CalloutMapAnnotationView::parentOriginInMap() const {
    auto pin = parentAnnotationView();
    auto map = mapView();
    if (!pin || !map) return {};
    auto holder = pin->superview();
    return holder ? holder->convertPointToView(pin->frame().origin, map.get()) : pin->frame().origin;
}

double CalloutMapAnnotationView::mapWidth() const {
    auto map = mapView();
    return map ? map->bounds().size.width : 0;
}

// Scales the pin's x on the map down to the bubble's width, so a bubble narrower than the map
// stays inside it. On a map 320 wide with the pin's origin at 150, (150 + 10) * 293 / 320 = 146.5,
// and the bubble spans 13.5 to 306.5. Without a map x is 0 and the lower clamp gives 42.
double CalloutMapAnnotationView::relativeParentXPositionActual() const {
    const double width = bounds().size.width;
    const double mapW = mapWidth();
    const double x = mapW > 0 ? (parentOriginInMap().x + offsetFromParent_.x) * (width / mapW) : 0;
    return std::max(kPointerMargin, std::min(x, width - kPointerMargin));
}

// The same clamped x less kCalloutPlacementShift, which is how far the bubble's left edge lies to
// the left of the pin's origin. Keep its clamp in step with relativeParentXPositionActual.
double CalloutMapAnnotationView::relativeParentXPosition() const {
    const double width = bounds().size.width;
    const double mapW = mapWidth();
    const double x = mapW > 0 ? (parentOriginInMap().x + offsetFromParent_.x) * (width / mapW) : 0;
    if (x < kPointerMargin) return kPointerMargin - kCalloutPlacementShift;
    if (x > width - kPointerMargin) return width - kPointerMargin - kCalloutPlacementShift;
    return x - kCalloutPlacementShift;
}

void CalloutMapAnnotationView::refresh() {
    // The size must come first: the placement and the arrow's frame are worked out from the new
    // bounds.
    prepareFrameSize();
    prepareOffset();
    prepareContentFrame();
    prepareAccessoryFrame();
    setNeedsDisplay();
}

void CalloutMapAnnotationView::prepareFrameSize() {
    const ui::Rect old = frame();
    const double width = contentWidth_ + 2 * kCalloutSideMargin + accessory_->frame().size.width;
    // offsetFromParent_.y is negative, so subtracting it adds height: 80 + 8 + 6 + 14 = 108.
    const double height = contentHeight_ + kCalloutBottomMargin + kCalloutPointerHeight - offsetFromParent_.y;
    setFrame({old.origin.x, old.origin.y, width, height});
}

void CalloutMapAnnotationView::prepareOffset() {
    const ui::Size size = bounds().size;
    // In the pin's coordinates the left edge comes to -relativeParentXPosition and the bottom edge
    // to 6. With the tip at 146.5 the left edge is at -136.5, which puts the tip at x 10.
    setCenter({size.width / 2 - relativeParentXPosition(), kCalloutPointerHeight - size.height / 2});
}

void CalloutMapAnnotationView::prepareContentFrame() {
    // Set after the callout's own frame, since the flexible mask lets a resize of the callout
    // stretch this view.
    contentView()->setFrame({kCalloutSideMargin, kCalloutContentTop, contentWidth_, contentHeight_});
}

void CalloutMapAnnotationView::prepareAccessoryFrame() {
    const ui::Size arrow = accessory_->frame().size;
    // Centres the arrow on the content's height: (80 + 3 - 23) / 2 = 30 from the top.
    accessory_->setFrame({bounds().size.width - arrow.width - kCalloutAccessoryRightMargin,
                          (contentHeight_ + kCalloutContentTop - arrow.height) / 2, arrow.width, arrow.height});
}

void CalloutMapAnnotationView::adjustMapRegionIfNeeded() {
    auto map = mapView();
    auto pin = parentAnnotationView();
    if (!map || !pin) return;
    const ui::Point origin = parentOriginInMap();
    const double width = bounds().size.width;
    const double mapW = map->bounds().size.width;
    const double mapH = map->bounds().size.height;

    const double actual = relativeParentXPositionActual();
    double xShift = 0;
    // Exact comparison works because the clamp returns this very value. The shift brings the pin's
    // origin to x 32, so the tip stands at 42 and the bubble's left edge meets the map's. A pin at
    // 5 gives a shift of 27.
    if (actual == kPointerMargin) {
        xShift = kCalloutLeftStand - origin.x;
    } else if (actual == width - kPointerMargin) {
        // The mirror case: on a map 320 wide the origin moves to 268, the tip to 278 and the
        // bubble's right edge to 320.
        xShift = mapW - (origin.x + kCalloutLeftStand + 2 * kCalloutPlacementShift);
    }

    const double mapTopInPin = pin->convertPointFromView(map->frame().origin, map->superview().get()).y;
    double yShift = 0;
    // How far the bubble's top stands above the map's top; negative when it is inside. With the
    // pin 50 below the map's top this is -50 + 108 - 6 = 52, and the map moves down 59 to leave 7
    // clear.
    const double top = mapTopInPin + bounds().size.height - kCalloutPointerHeight;
    if (top > -kCalloutTopClearance) {
        yShift = top + kCalloutTopClearance;
    } else {
        // Room between the pin's bottom and the map's bottom, looked at only when the top already
        // fits. With 4 points left the map moves up 6.
        const double below = mapTopInPin + mapH - pin->bounds().size.height;
        if (below < kCalloutBottomClearance) yShift = -(kCalloutBottomClearance - below);
    }

    if (xShift == 0 && yShift == 0) return;
    const sdk::CoordinateRegion region = map->region();
    // Size over span gives points per degree, turning the shifts into degrees. Moving the centre
    // north slides the map down and moving it west slides the map right, hence the plus for
    // latitude and the minus for longitude.
    const sdk::LocationCoordinate2D centre{
        region.center.latitude + yShift / (mapH / region.span.latitudeDelta),
        region.center.longitude - xShift / (mapW / region.span.longitudeDelta)};
    map->setCenterCoordinate(centre, ui::Animated::Yes);
}

// --- the tap -----------------------------------------------------------------

void CalloutMapAnnotationView::calloutAccessoryTapped() {
    auto map = mapView();
    auto pin = parentAnnotationView();
    if (!map || !pin || !map->delegate()) return;
    map->calloutAccessoryTapped(*pin, *accessory_);
}

// --- the pop-in --------------------------------------------------------------

void CalloutMapAnnotationView::addedToSuperview() {
    // refresh sets the bounds that the map adjustment measures, and animateIn must come last
    // because it stores the final frame and then scales the view.
    refresh();
    adjustMapRegionIfNeeded();
    animateIn();
}

double CalloutMapAnnotationView::xTransformForScale(double scale) const {
    // Distance from the tip to the bubble's centre, about which the view scales; the shift cancels
    // the tip's drift. With the tip at 42, a is 104.5 and a scale of 1.1 needs 10.45.
    const double a = endFrame_.size.width / 2 - relativeParentXPositionActual();
    return a * scale - a;
}

double CalloutMapAnnotationView::yTransformForScale(double scale) const {
    // The point held still lies 54 - 14 + 6 + 2 = 48 below the centre, at y 102, just under the
    // drawn tip at 100.5.
    const double a = endFrame_.size.height / 2 + offsetFromParent_.y + kCalloutPointerHeight + 2;
    return a - a * scale;
}

void CalloutMapAnnotationView::setScaleTransform(double scale) {
    setTransform({scale, 0, 0, scale, xTransformForScale(scale), yTransformForScale(scale)});
}

void CalloutMapAnnotationView::animateStep(const char* name, ui::AnimationCurve curve, double duration, double scale,
                                           void (CalloutMapAnnotationView::*next)()) {
    ui::View::beginAnimations(name);
    ui::View::setAnimationCurve(curve);
    ui::View::setAnimationDuration(duration);
    ui::View::setAnimationDelegate(std::weak_ptr<void>(sharedFromThis<CalloutMapAnnotationView>()));
    if (next != nullptr) {
        std::weak_ptr<CalloutMapAnnotationView> weak = sharedFromThis<CalloutMapAnnotationView>();
        ui::View::setAnimationDidStopCallback(
            base::guard(weak, [next](CalloutMapAnnotationView& self, const std::string&, bool, const std::any&) {
                (self.*next)();
            }));
    }
    // Has to stay between begin and commit, as only changes made there are animated.
    setScaleTransform(scale);
    ui::View::commitAnimations();
}

void CalloutMapAnnotationView::animateIn() {
    // Read before any scaling, since both shifts depend on the full size.
    endFrame_ = frame();
    setScaleTransform(0.001);
    animateStep(kAnimateIn, ui::AnimationCurve::EaseOut, 0.075, 1.1, &CalloutMapAnnotationView::animateInStepTwo);
}

void CalloutMapAnnotationView::animateInStepTwo() {
    animateStep(kAnimateInStepTwo, ui::AnimationCurve::EaseInOut, 0.1, 0.95,
                &CalloutMapAnnotationView::animateInStepThree);
}

void CalloutMapAnnotationView::animateInStepThree() {
    // At scale 1 both shifts are 0, so the pop-in ends with the plain, untransformed frame.
    animateStep(kAnimateInStepThree, ui::AnimationCurve::EaseInOut, 0.075, 1.0, nullptr);
}

// --- drawing -----------------------------------------------------------------

void CalloutMapAnnotationView::drawRect(ui::Canvas& canvas, const ui::Rect&) {
    const ui::Rect b = bounds();
    const double tipX = relativeParentXPositionActual();
    // The half points centre the one-point outline on whole points. The height leaves 108 - 23 =
    // 85 for the body, so the pointer ends at 100.5, inside the frame.
    const ui::Rect r{b.origin.x + kCalloutRadius + 0.5, b.origin.y + 0.5, b.size.width - 2 * kCalloutRadius - 1,
                     b.size.height - (3 - offsetFromParent_.y + kCalloutPointerHeight)};
    const ui::Path outline = bubblePath(r, tipX);

    // The body, with its shadow on the fill only.
    canvas.saveGState();
    canvas.setShadow({0, yShadowOffset()}, 6, ui::Color::colorWithWhite(0, 0.8));
    canvas.setFillColor(ui::Color::colorWithWhite(0, 0.6));
    canvas.beginPath();
    canvas.addPath(outline);
    canvas.fillPath();
    canvas.restoreGState();

    canvas.setStrokeColor(ui::Color::darkGrayColor().colorWithAlphaComponent(0.9));
    canvas.setLineWidth(1);
    canvas.setLineCap(ui::LineCap::Square);
    canvas.beginPath();
    canvas.addPath(outline);
    canvas.strokePath();

    // The gloss over the upper half.
    const ui::Rect g{r.origin.x + 0.5, b.origin.y + r.origin.y + 0.5, r.size.width - 1, (r.size.height - 1) / 2};
    const double topRadius = kCalloutRadius - 0.5;
    const double bottomRadius = kCalloutRadius / 1.5;
    const ui::Path gloss = glossPath(g, topRadius, bottomRadius);
    const ui::Point glossTop{g.origin.x, g.origin.y};
    const ui::Point glossBottom{g.origin.x, g.origin.y + g.size.height};
    // A clip can only be narrowed, so the state is restored before the rim is drawn, whose band
    // reaches outside the gloss.
    canvas.saveGState();
    canvas.beginPath();
    canvas.addPath(gloss);
    canvas.clip();
    canvas.drawLinearGradient({{ui::Color::colorWithWhite(1, 0.3), ui::Color::colorWithWhite(1, 0.1)}, {0, 1}},
                              glossTop, glossBottom);
    canvas.restoreGState();

    // Its rim: the gloss outline stroked two points wide (the band between
    // the outline widened and narrowed by a point), filled with a gradient
    // over the gloss's height that fades from 30% white through 10% at a
    // tenth of the way down to nothing at the bottom.
    const ui::Rect outer{g.origin.x - 1, g.origin.y - 1, g.size.width + 2, g.size.height + 2};
    const ui::Rect inner{g.origin.x + 1, g.origin.y + 1, g.size.width - 2, g.size.height - 2};
    canvas.saveGState();
    canvas.beginPath();
    canvas.addPath(glossPath(outer, topRadius + 1, bottomRadius + 1));
    canvas.addPath(glossPath(inner, topRadius - 1, bottomRadius - 1));
    // Both outlines run the same way round, so the winding rule would take in the middle too.
    // Even-odd leaves out what lies inside both and keeps just the band.
    canvas.clip(ui::FillRule::EvenOdd);
    canvas.drawLinearGradient({{ui::Color::colorWithWhite(1, 0.3), ui::Color::colorWithWhite(1, 0.1),
                                ui::Color::colorWithWhite(1, 0)},
                               {0, 0.1, 1}},
                              glossTop, glossBottom);
    canvas.restoreGState();
}
