#pragma once

// The outlet map's own callout: a dark, glossy bubble with rounded corners
// and a pointer down to its pin, a content area for the caller's labels and
// an arrow button at its right. Shown by its pin (PNTBHotelAnnotationView)
// while the pin is selected: it lays itself out over the pin, nudges the
// map when it would stand outside it, and pops in over three animation
// steps. A tap on it reaches the map's delegate as a tap on a callout
// accessory (calloutAccessoryControlTapped with the pin and the arrow).
//
// The callout points back at its pin and its map without holding them: the
// pin owns the callout, the map owns the pin.

#include <memory>
#include <optional>

#include "platform/ui/views/View.h"

namespace sdk {
class AnnotationView;
class MapView;
}  // namespace sdk
namespace ui {
class Button;
}

class CalloutMapAnnotationView : public ui::View {
public:
    static constexpr const char* kClassName = "CalloutMapAnnotationView";
    // The tag the callout carries while it is a subview of its pin.
    static constexpr long kCalloutTag = 2010;
    // The pointer stays this far from either end of the bubble.
    static constexpr double kPointerMargin = 42;
    // The pop-in's three animation names.
    static constexpr const char* kAnimateIn = "animateIn";
    static constexpr const char* kAnimateInStepTwo = "animateInStepTwo";
    static constexpr const char* kAnimateInStepThree = "animateInStepThree";

    static std::shared_ptr<CalloutMapAnnotationView> create();
    ~CalloutMapAnnotationView() override;
    std::string className() const override { return kClassName; }

    std::shared_ptr<sdk::AnnotationView> parentAnnotationView() const { return parent_.lock(); }
    void setParentAnnotationView(std::weak_ptr<sdk::AnnotationView> pin) { parent_ = std::move(pin); }
    std::shared_ptr<sdk::MapView> mapView() const { return map_.lock(); }
    void setMapView(std::weak_ptr<sdk::MapView> map) { map_ = std::move(map); }
    // The frame the pop-in ends at, stored as it starts.
    ui::Rect endFrame() const { return endFrame_; }
    // The caller's content area, made on first use: clear, stretching with
    // the callout.
    const std::shared_ptr<ui::View>& contentView();
    // The shadow falls 6 points down (up on systems before 3.2, whose
    // drawing had y upwards); read once, then kept.
    double yShadowOffset() const;
    ui::Point offsetFromParent() const { return offsetFromParent_; }
    double contentHeight() const { return contentHeight_; }
    void setContentHeight(double height) { contentHeight_ = height; }
    double contentWidth() const { return contentWidth_; }
    const std::shared_ptr<ui::Button>& accessory() const { return accessory_; }

    // The pin has just added the callout: lay out, keep it on the map, pop in.
    void addedToSuperview();
    // Size, place within the pin, content and arrow frames; then redraw.
    void refresh();
    // Moves the map so the bubble stands inside it; nothing when it fits.
    void adjustMapRegionIfNeeded();
    // Tells the map's delegate, when there is one, of a tap on the callout.
    void calloutAccessoryTapped();

    // Where the pointer sits across the bubble: its drawn tip
    // (relativeParentXPositionActual, held 42 points from either end) and
    // the placement offset (relativeParentXPosition).
    double relativeParentXPosition() const;
    double relativeParentXPositionActual() const;
    // The shift that keeps the pointer's tip in place at a scale.
    double xTransformForScale(double scale) const;
    double yTransformForScale(double scale) const;
    void animateIn();
    void animateInStepTwo();
    void animateInStepThree();

    bool drawsContent() const override { return true; }
    void drawRect(ui::Canvas& canvas, const ui::Rect& rect) override;

protected:
    CalloutMapAnnotationView() : ui::View(ui::Rect{}) {}
    void didCreate() override;

private:
    // The pin's origin in the map's coordinates.
    ui::Point parentOriginInMap() const;
    double mapWidth() const;
    void prepareFrameSize();
    void prepareOffset();
    void prepareContentFrame();
    void prepareAccessoryFrame();
    void setScaleTransform(double scale);
    // One pop-in step: animate to `scale`, then run `next` when it stops.
    void animateStep(const char* name, ui::AnimationCurve curve, double duration, double scale,
                     void (CalloutMapAnnotationView::*next)());

    std::weak_ptr<sdk::AnnotationView> parent_;
    std::weak_ptr<sdk::MapView> map_;
    ui::Rect endFrame_;
    std::shared_ptr<ui::View> contentView_;
    ui::Point offsetFromParent_{10, -14};
    double contentHeight_ = 80;
    double contentWidth_ = 250;
    std::shared_ptr<ui::Button> accessory_;
    mutable std::optional<double> yShadowOffset_;
};
