#pragma once

// The outlet map's pin: a standard pin that shows its own callout
// (CalloutMapAnnotationView) while it is selected and turns every touch on
// that callout into one tap, however many times the system hit-tests the
// touch. The whole bubble, not only its arrow, acts as the accessory.

#include <memory>

#include "platform/sdk/map/AnnotationView.h"

class CalloutMapAnnotationView;

class PNTBHotelAnnotationView : public sdk::PinAnnotationView {
public:
    static constexpr const char* kClassName = "PNTBHotelAnnotationView";

    // initWithAnnotation:reuseIdentifier: the pin for the annotation.
    static std::shared_ptr<PNTBHotelAnnotationView> initWithAnnotation(std::shared_ptr<sdk::Annotation> annotation,
                                                                       std::string reuseIdentifier);
    ~PNTBHotelAnnotationView() override;
    std::string className() const override { return kClassName; }

    const std::shared_ptr<CalloutMapAnnotationView>& callout() const { return callout_; }
    // A reused pin keeps the newest callout given to it (a reused pin was
    // deselected first, so its earlier bubble is already off it).
    void setCallout(std::shared_ptr<CalloutMapAnnotationView> callout);
    bool performOnce() const { return performOnce_; }

    // Selected: the callout joins the pin (tag 2010) and lays itself out,
    // nudges the map and pops in. Deselected: it leaves.
    void setSelected(bool selected) override;
    using sdk::AnnotationView::setSelected;
    std::shared_ptr<ui::View> hitTest(ui::Point point, const ui::Event* event) override;

protected:
    using sdk::PinAnnotationView::PinAnnotationView;

private:
    std::shared_ptr<CalloutMapAnnotationView> callout_;
    bool performOnce_ = false;
};
