#pragma once

#include <memory>

#include "app/news/screens/NewsListView.h"

// The activities list: a news list fed page by page from the activities
// service ("/huodong/main/RegularNewsList", "page"), marked as the
// activities list so that the item page it opens uses the activity comment
// services. Paging, the end of the list, pull-to-refresh and the stored
// rows shown when a page fails on an empty list are the news list's.
class QVHuoDongNewsListView : public NewsListView {
public:
    // initWithFrame:isPullDown: the news list's, marked as the activities list.
    static std::shared_ptr<QVHuoDongNewsListView> initWithFrame(const ui::Rect& frame, PullDown isPullDown);
    // initWithFrame, by default with pull-to-refresh.
    static std::shared_ptr<QVHuoDongNewsListView> create(const ui::Rect& frame, PullDown pullDown = PullDown::Yes) {
        return initWithFrame(frame, pullDown);
    }
    std::string className() const override { return "QVHuoDongNewsListView"; }

protected:
    using NewsListView::NewsListView;
    void didCreate() override;
    void requestNewsPage(std::int64_t page, QVHTTPRequestEngine::Success success,
                         QVHTTPRequestEngine::Failure failure) override;
};
