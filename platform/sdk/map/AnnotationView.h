#pragma once

// The views that show marks on a map (the map SDK's annotation views).
//
// AnnotationView shows an image (it takes the image's size) and may open a
// callout over itself when selected: the mark's title and subtitle between
// an optional left and right accessory view. Its centre stands on the
// mark's point moved by centerOffset. Views carry a reuse identifier: the
// map keeps the views of removed marks per identifier
// (MapView::dequeueReusableAnnotationView), and a view taken back from
// there has been through prepareForReuse(), so it is set up as a new one.
//
// PinAnnotationView draws the standard pin in one of three colours; it can
// drop onto the map with an animation as it is added.
//
// A tap on a callout accessory that is a control (a button) reaches the
// map's delegate as calloutAccessoryControlTapped, with the mark's view and
// the control. Subclasses may override hitTest to route touches on a
// callout of their own.

#include <memory>
#include <string>

#include "platform/ui/image/Image.h"
#include "platform/ui/views/View.h"

namespace ui {
class Label;
class ImageView;
}  // namespace ui

namespace sdk {

class Annotation;

// The bubble over a selected mark.
class CalloutView : public ui::View {
public:
    static std::shared_ptr<CalloutView> create();
    std::string className() const override { return "CalloutView"; }

    // Fills the bubble and sizes it to its content.
    void show(const std::string& title, const std::string& subtitle, std::shared_ptr<ui::View> left,
              std::shared_ptr<ui::View> right);
    const std::shared_ptr<ui::Label>& titleLabel() const { return title_; }
    const std::shared_ptr<ui::Label>& subtitleLabel() const { return subtitle_; }
    const std::shared_ptr<ui::View>& leftAccessory() const { return left_; }
    const std::shared_ptr<ui::View>& rightAccessory() const { return right_; }

protected:
    CalloutView() : ui::View(ui::Rect{}) {}
    void didCreate() override;

private:
    std::shared_ptr<ui::Label> title_;
    std::shared_ptr<ui::Label> subtitle_;
    std::shared_ptr<ui::View> left_;
    std::shared_ptr<ui::View> right_;
};

class AnnotationView : public ui::View {
public:
    static std::shared_ptr<AnnotationView> create(std::shared_ptr<Annotation> annotation, std::string reuseIdentifier);
    std::string className() const override { return "AnnotationView"; }
    std::string describeContent() const override;

    const std::string& reuseIdentifier() const { return reuseIdentifier_; }
    const std::shared_ptr<Annotation>& annotation() const { return annotation_; }
    void setAnnotation(std::shared_ptr<Annotation> annotation) { annotation_ = std::move(annotation); }

    // The mark's picture; the view takes its size (null: the view keeps its
    // size and shows nothing).
    const ui::ImagePtr& image() const { return image_; }
    virtual void setImage(ui::ImagePtr image);
    // Points from the mark's point to the view's centre.
    ui::Point centerOffset() const { return centerOffset_; }
    void setCenterOffset(ui::Point offset) { centerOffset_ = offset; }

    bool canShowCallout() const { return canShowCallout_; }
    void setCanShowCallout(bool can);
    const std::shared_ptr<ui::View>& leftCalloutAccessoryView() const { return leftAccessory_; }
    void setLeftCalloutAccessoryView(std::shared_ptr<ui::View> view) { leftAccessory_ = std::move(view); }
    const std::shared_ptr<ui::View>& rightCalloutAccessoryView() const { return rightAccessory_; }
    void setRightCalloutAccessoryView(std::shared_ptr<ui::View> view) { rightAccessory_ = std::move(view); }
    bool isDraggable() const { return draggable_; }
    void setDraggable(bool draggable) { draggable_ = draggable; }

    // Selected views with canShowCallout show their callout (built from the
    // mark and the accessories as they are at that moment) when the mark has
    // a title; a mark without one shows no callout. A subclass that
    // shows its own callout overrides setSelected and calls this first; the
    // map selects and deselects through it.
    bool isSelected() const { return selected_; }
    virtual void setSelected(bool selected);
    void setSelected(bool selected, ui::Animated) { setSelected(selected); }
    // The open callout, or null.
    const std::shared_ptr<CalloutView>& callout() const { return callout_; }

    // Back to a new view's state (no image, no offset, no callout, no
    // accessories, not draggable, not selected); the map calls it before
    // it hands the view out again.
    virtual void prepareForReuse();

    void layoutSubviews() override;
    // The open callout stands above the view, outside its bounds: touches
    // there reach the callout and its accessories.
    std::shared_ptr<ui::View> hitTest(ui::Point point, const ui::Event* event) override;

protected:
    AnnotationView(std::shared_ptr<Annotation> annotation, std::string reuseIdentifier);
    void didCreate() override;

private:
    void updateCallout();
    // Sends a control accessory's taps to the map's delegate.
    void wireAccessory(const std::shared_ptr<ui::View>& accessory);

    std::shared_ptr<Annotation> annotation_;
    std::string reuseIdentifier_;
    ui::ImagePtr image_;
    std::shared_ptr<ui::ImageView> imageView_;
    ui::Point centerOffset_;
    bool canShowCallout_ = false;
    std::shared_ptr<ui::View> leftAccessory_;
    std::shared_ptr<ui::View> rightAccessory_;
    bool draggable_ = false;
    bool selected_ = false;
    std::shared_ptr<CalloutView> callout_;
};

enum class PinColor { Red = 0, Green = 1, Purple = 2 };

class PinAnnotationView : public AnnotationView {
public:
    static constexpr double kPinWidth = 16;
    static constexpr double kPinHeight = 32;
    // The key of the drop animation on the view's layer.
    static constexpr const char* kDropAnimationKey = "pinDrop";

    static std::shared_ptr<PinAnnotationView> create(std::shared_ptr<Annotation> annotation,
                                                     std::string reuseIdentifier);
    std::string className() const override { return "PinAnnotationView"; }
    std::string describeContent() const override;

    PinColor pinColor() const { return pinColor_; }
    void setPinColor(PinColor color);
    bool animatesDrop() const { return animatesDrop_; }
    void setAnimatesDrop(bool animates) { animatesDrop_ = animates; }
    // The pin's head colour for a pin colour.
    static ui::Color headColor(PinColor color);

    void prepareForReuse() override;
    bool drawsContent() const override { return true; }
    void drawRect(ui::Canvas& canvas, const ui::Rect& rect) override;

protected:
    using AnnotationView::AnnotationView;

private:
    PinColor pinColor_ = PinColor::Red;
    bool animatesDrop_ = false;
};

}  // namespace sdk
