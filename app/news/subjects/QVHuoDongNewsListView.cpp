/*
 * Adapts the general news list to activities by marking it as such on creation and sending its
 * page requests to the activities service.
 */
#include "app/news/subjects/QVHuoDongNewsListView.h"

std::shared_ptr<QVHuoDongNewsListView> QVHuoDongNewsListView::initWithFrame(const ui::Rect& frame,
                                                                            PullDown isPullDown) {
    return adopt(new QVHuoDongNewsListView(frame, isPullDown));
}

void QVHuoDongNewsListView::didCreate() {
    NewsListView::didCreate();
    setIsHuodong(true);
}

void QVHuoDongNewsListView::requestNewsPage(std::int64_t page, QVHTTPRequestEngine::Success success,
                                            QVHTTPRequestEngine::Failure failure) {
    // Both callbacks are moved on unchanged, so replies and failures go straight to the handlers
    // passed in.
    QVHTTPRequestEngine::getInstance()->getHuoDongNewsList(page, std::move(success), std::move(failure));
}
