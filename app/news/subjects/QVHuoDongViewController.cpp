/*
 * Hosts the activities list under a titled bar, starts its first load and reports page views to
 * analytics while the screen comes and goes.
 */
#include "app/news/subjects/QVHuoDongViewController.h"

#include "app/news/subjects/QVHuoDongNewsListView.h"
#include "platform/sdk/analytics/AppAnalytics.h"

std::shared_ptr<QVHuoDongViewController> QVHuoDongViewController::create() {
    return std::shared_ptr<QVHuoDongViewController>(new QVHuoDongViewController());
}

void QVHuoDongViewController::viewDidLoad() {
    QVBasicViewController::viewDidLoad();
    titleBarView_->setTitle(kTitle);
    listView_ = QVHuoDongNewsListView::initWithFrame(contentView_->bounds(), NewsListView::PullDown::Yes);
    listView_->setName("huodongList");
    // The list is tagged, tied to this controller and added to the screen before updateNewsList
    // starts loading, so its setup is complete by then.
    listView_->setPublicTag(NewsListView::kActivitiesList);
    listView_->setViewController(sharedFromThis<QVHuoDongViewController>());
    contentView_->addSubview(listView_);
    listView_->updateNewsList(kChannelId, NewsListView::ReOrder::No);
}

void QVHuoDongViewController::viewWillAppear(bool animated) {
    QVBasicViewController::viewWillAppear(animated);
    sdk::AppAnalytics::beginLogPageView(className());
}

void QVHuoDongViewController::viewWillDisappear(bool animated) {
    QVBasicViewController::viewWillDisappear(animated);
    // Closes the page view opened in viewWillAppear; both calls must use the same name to pair up.
    sdk::AppAnalytics::endLogPageView(className());
}

void QVHuoDongViewController::backBtnClicked(ui::Button&) { dismissViewControllerAnimated(ui::Animated::Yes); }
