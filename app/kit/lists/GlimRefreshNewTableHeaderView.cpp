/*
 * Routes the base header's delegate hooks to this class's own delegate. Each hook locks the weak
 * pointer first, which keeps the delegate alive during the call; once it is gone, a trigger is
 * dropped and both questions are answered with false.
 */
#include "app/kit/lists/GlimRefreshNewTableHeaderView.h"

std::shared_ptr<GlimRefreshNewTableHeaderView> GlimRefreshNewTableHeaderView::initWithFrame(
    const ui::Rect& frame, std::int32_t positionStyle) {
    return adopt(new GlimRefreshNewTableHeaderView(frame, positionStyle));
}

std::shared_ptr<GlimRefreshNewTableHeaderView> GlimRefreshNewTableHeaderView::create(const ui::Rect& frame,
                                                                                     std::int32_t positionStyle) {
    return initWithFrame(frame, positionStyle);
}

void GlimRefreshNewTableHeaderView::delegateDidTriggerRefresh() {
    if (auto d = delegate()) d->glimRefreshTableHeaderDidTriggerRefresh(*this);
}

bool GlimRefreshNewTableHeaderView::delegateIsLoading() {
    auto d = delegate();
    return d && d->glimRefreshTableHeaderDataSourceIsLoading(*this);
}

bool GlimRefreshNewTableHeaderView::delegateAnswersLastUpdated() const {
    auto d = delegate();
    return d && d->respondsToLastUpdated();
}
