/*
 * Ties a callout bubble to a map pin's selection and routes touches on it. The callout is handed
 * over before selection: selecting adds it to the pin, and deselecting takes it off. Hit-testing
 * reads the same selection state and callout pointer, so the bubble takes touches only while both
 * are set.
 */
#include "app/utilities/electricity/outlets/PNTBHotelAnnotationView.h"

#include "app/utilities/electricity/outlets/CalloutMapAnnotationView.h"
#include "platform/base/Guard.h"
#include "platform/runloop/Dispatch.h"

std::shared_ptr<PNTBHotelAnnotationView> PNTBHotelAnnotationView::initWithAnnotation(
    std::shared_ptr<sdk::Annotation> annotation, std::string reuseIdentifier) {
    auto pin = adopt(new PNTBHotelAnnotationView(std::move(annotation), std::move(reuseIdentifier)));
    pin->setBounds({0, 0, kPinWidth, kPinHeight});
    return pin;
}

PNTBHotelAnnotationView::~PNTBHotelAnnotationView() = default;

void PNTBHotelAnnotationView::setCallout(std::shared_ptr<CalloutMapAnnotationView> callout) {
    callout_ = std::move(callout);
}

void PNTBHotelAnnotationView::setSelected(bool selected) {
    sdk::PinAnnotationView::setSelected(selected);
    if (!selected) {
        // Found by tag rather than through callout_, so the bubble on display leaves even if
        // setCallout has replaced the pointer since.
        if (auto shown = viewWithTag(CalloutMapAnnotationView::kCalloutTag)) shown->removeFromSuperview();
        return;
    }
    if (!callout_) return;
    callout_->setTag(CalloutMapAnnotationView::kCalloutTag);
    addSubview(callout_);
    callout_->addedToSuperview();
}

std::shared_ptr<ui::View> PNTBHotelAnnotationView::hitTest(ui::Point point, const ui::Event* event) {
    auto hit = sdk::PinAnnotationView::hitTest(point, event);
    // The point and the callout's frame are both in the pin's coordinates, because the callout is
    // a direct subview.
    if (!isSelected() || !callout_ || !callout_->frame().contains(point)) {
        return hit;
    }
    if (!performOnce_) {
        performOnce_ = true;
        callout_->calloutAccessoryTapped();
        // The system may hit-test one touch several times: the flag clears
        // once this turn of the main loop is over.
        std::weak_ptr<PNTBHotelAnnotationView> weak = sharedFromThis<PNTBHotelAnnotationView>();
        rt::DispatchQueue::main()->async(base::guard(weak, [](PNTBHotelAnnotationView& pin) { pin.performOnce_ = false; }));
    }
    return callout_;
}
