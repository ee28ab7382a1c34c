/*
 * Dims an area behind a centred spinner; show and dismiss switch visibility and animation
 * together, so the spinner does not run while hidden.
 */
#include "app/kit/frame/RaskLoadingView.h"

std::shared_ptr<RaskLoadingView> RaskLoadingView::initWithFrame(const ui::Rect& frame) {
    return adopt(new RaskLoadingView(frame));
}

std::shared_ptr<RaskLoadingView> RaskLoadingView::create(const ui::Rect& frame) { return initWithFrame(frame); }

void RaskLoadingView::didCreate() {
    ui::View::didCreate();
    setName("loading");
    actView_ = ui::ActivityIndicatorView::create(ui::ActivityIndicatorViewStyle::Gray);
    actView_->setCenter(ui::Point(bounds().size.width / 2, bounds().size.height / 2));
    addSubview(actView_);
    setBackgroundColor(ui::Color::colorWithWhite(0.3, 0.3));
    setHidden(true);
}

void RaskLoadingView::show() {
    setHidden(false);
    if (actView_) actView_->startAnimating();
    // Views added to the parent after the overlay would otherwise lie above it; without a parent
    // there is no order to change.
    if (auto parent = superview()) parent->bringSubviewToFront(sharedFromThis<RaskLoadingView>());
}

void RaskLoadingView::dismiss() {
    setHidden(true);
    if (actView_) actView_->stopAnimating();
}
