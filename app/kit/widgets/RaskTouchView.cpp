/*
 * Attaches a tap recogniser at creation and forwards its taps to the delegate while that is still
 * alive.
 */
#include "app/kit/widgets/RaskTouchView.h"

#include "platform/ui/gestures/GestureRecognizer.h"

std::shared_ptr<RaskTouchView> RaskTouchView::initWithFrame(const ui::Rect& frame) {
    return adopt(new RaskTouchView(frame));
}

void RaskTouchView::didCreate() {
    ui::View::didCreate();
    setBackgroundColor(ui::Color::clearColor());
    addGestureRecognizer(ui::TapGestureRecognizer::create(sharedFromThis<RaskTouchView>(), &RaskTouchView::viewTaped));
}

void RaskTouchView::viewTaped(ui::GestureRecognizer&) {
    // Keeps the view alive through the call, even if the delegate drops its last owner.
    auto keep = sharedFromThis<RaskTouchView>();
    if (auto d = delegate()) d->touchedInView(*this);
}
