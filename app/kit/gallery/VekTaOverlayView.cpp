#include "app/kit/gallery/VekTaOverlayView.h"

std::shared_ptr<VekTaOverlayView> VekTaOverlayView::initWithFrame(const ui::Rect& frame) {
    return adopt(new VekTaOverlayView(frame));
}

std::shared_ptr<VekTaOverlayView> VekTaOverlayView::create(const ui::Rect& frame) { return initWithFrame(frame); }

std::shared_ptr<ui::View> VekTaOverlayView::hitTest(ui::Point point, const ui::Event* event) {
    if (pointInside(point, event) && block_) {
        // A copy: the action may remove this view and drop the action.
        auto action = block_;
        auto keepAlive = shared_from_this();
        action();
    }
    return nullptr;
}
