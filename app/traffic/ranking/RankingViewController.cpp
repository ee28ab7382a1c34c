/*
 * Shows a paged list that can be pulled to refresh. The first load, a pull and a scroll past the
 * end all lead to getDone(), which sends a request for the page paging_ names, under a new token.
 * finishRequestInformationData() drops outdated replies, updates rankArray_ and paging_, and ends
 * in doneLoadingTableViewData(), which puts the progress panel and the refresh header to rest.
 * paging_ must be set to the wanted page before getDone() is called.
 */
#include "app/traffic/ranking/RankingViewController.h"

#include "app/kit/frame/BackByTag.h"
#include "app/kit/frame/FrameMetrics.h"
#include "app/traffic/client/TrafficRequest.h"
#include "app/traffic/models/TrafficServerReply.h"
#include "app/traffic/ranking/RankingCell.h"
#include "platform/base/Format.h"
#include "platform/runloop/Clock.h"
#include "platform/sdk/analytics/AppAnalytics.h"

std::shared_ptr<RankingViewController> RankingViewController::create() {
    return std::shared_ptr<RankingViewController>(new RankingViewController());
}

void RankingViewController::viewDidLoad() {
    BaseOfBelvoViewController::viewDidLoad();
    styleHouseBar(kTitle, kit::BackTag::Pop);
    view()->setBackgroundColor(ui::Color::lightGrayColor());

    auto self = sharedFromThis<RankingViewController>();
    const double top = ios7Hight_ + kit::kBarHeight;
    const ui::Rect frame(0, top, kit::screenWidth(), view()->bounds().size.height - top);
    rankTable_ = ui::TableView::create(frame, ui::TableViewStyle::Plain);
    rankTable_->setName("rankTable");
    // Passed as weak pointers: this controller owns the table, so a strong reference back would
    // keep both alive for good.
    rankTable_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
    rankTable_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
    view()->addSubview(rankTable_);

    // Lies wholly above the first row, out of sight until the list is pulled down: for a table 400
    // points high it spans -400 to 0.
    refreshHeaderView_ = GlimRefreshNewTableHeaderView::create(
        ui::Rect(0, -frame.size.height, view()->bounds().size.width, frame.size.height), glim_position::kHeader);
    refreshHeaderView_->setDelegate(std::weak_ptr<GlimRefreshNewTableHeaderDelegate>(self));
    rankTable_->addSubview(refreshHeaderView_);

    publicProgress_ = ProgressPanel::initWithDiscloseView(view());
    publicProgress_->setName("publicProgress");
    view()->addSubview(publicProgress_);
    publicProgress_->show(ui::Animated::Yes);
    // Every load of the view starts at page 1: a view loaded again (after a
    // memory warning) replaces the pages it had instead of adding to them.
    paging_.restart();
    // Must come before getDone(), which reads the page number from paging_ as it builds the
    // request.
    paging_.requested();
    getDone();
}

void RankingViewController::viewDidAppear(bool animated) {
    BaseOfBelvoViewController::viewDidAppear(animated);
    sdk::AppAnalytics::beginLogPageView(className());
}

void RankingViewController::viewDidDisappear(bool animated) {
    BaseOfBelvoViewController::viewDidDisappear(animated);
    sdk::AppAnalytics::endLogPageView(className());
}

// ---- pages ----

void RankingViewController::getDone() {
    // Each request outdates those before it. If request 2 leaves while 1 is still out, reply 1
    // finds requestToken_ at 2 and is dropped.
    const std::uint64_t token = ++requestToken_;
    startTrafficRequest<RankingViewController>(
        sharedFromThis<RankingViewController>(),
        [page = base::format("%d", paging_.page())](RankingPostData& client) { return postRequest(client, page); },
        [token](RankingViewController& self, const RankingPostData::Reply& reply) {
            self.finishRequestInformationData(token, reply);
        });
}

// Static, so that the worker thread has no access to the controller's members.
RankingPostData::Reply RankingViewController::postRequest(RankingPostData& client, const std::string& page) {
    return client.getRankingPage(page, std::string(RankingPostData::kPageSize));
}

void RankingViewController::finishRequestInformationData(std::uint64_t token, const std::optional<base::Value>& reply) {
    // An outdated reply leaves before doneLoadingTableViewData() too, so the progress signs stay
    // until the latest request is answered.
    if (token != requestToken_) return;
    if (reply && trafficReplySucceeded(*reply)) {
        paging_.arrived();
        // The old list goes only once its replacement is here. Clearing, filling and reloading
        // happen in one call, so the table is not left with rows that rankArray_ no longer has.
        if (paging_.page() == 1) rankArray_.clear();
        // Held in a local because entries points into it. A successful reply whose data is no
        // array adds nothing, and on page 1 leaves the list empty.
        const base::Value data = trafficReplyData(*reply);
        if (const base::Array* entries = data.asArray()) {
            for (const base::Value& entry : *entries) rankArray_.push_back(entry);
        }
        shownPage_ = paging_.page();
        rankTable_->reloadData();
    } else {
        // The list stays; the same page is asked for by the next scroll.
        paging_.failed();
        // A failed pull (page 1) leaves the pages shown: the next scroll
        // goes on after the last of them, not with page 2 under them.
        if (!rankArray_.empty() && paging_.page() < shownPage_) paging_.resumeAfter(shownPage_);
    }
    doneLoadingTableViewData();
}

void RankingViewController::doneLoadingTableViewData() {
    publicProgress_->hide(ui::Animated::Yes);
    // Cleared before the refresh header is told, so that if it asks during that call it hears that
    // loading is over.
    reloading_ = false;
    refreshHeaderView_->glimRefreshScrollViewDataSourceDidFinishedLoading(*rankTable_);
}

void RankingViewController::scrollViewDidScroll(ui::ScrollView& scrollView) {
    if (&scrollView != rankTable_.get()) return;
    // The refresh header follows every scroll of the table, also when no next page is due.
    refreshHeaderView_->glimRefreshScrollViewDidScroll(scrollView);
    if (!paging_.takeScroll(scrollView, true)) return;
    reloading_ = true;
    getDone();
}

void RankingViewController::scrollViewDidEndDragging(ui::ScrollView& scrollView, bool) {
    if (&scrollView != rankTable_.get()) return;
    refreshHeaderView_->glimRefreshScrollViewDidEndDragging(scrollView);
}

void RankingViewController::glimRefreshTableHeaderDidTriggerRefresh(GlimRefreshNewTableHeaderView&) {
    // rankArray_ and shownPage_ are left alone so that a failed pull can recover: with 3 pages
    // shown, page 1 failing is below 3, so paging goes on after 3. A failed page 4 is not below 3
    // and is simply asked for again.
    paging_.restart();
    paging_.requested();
    getDone();
}

bool RankingViewController::glimRefreshTableHeaderDataSourceIsLoading(GlimRefreshNewTableHeaderView&) {
    // Set only by a scroll to the next page; the first load and a pull leave it false.
    return reloading_;
}

base::Date RankingViewController::glimRefreshTableHeaderDataSourceLastUpdated(GlimRefreshNewTableHeaderView&) {
    return rt::now();
}

// ---- rows ----

long RankingViewController::numberOfRowsInSection(ui::TableView&, long) { return static_cast<long>(rankArray_.size()); }

ui::TableViewCellPtr RankingViewController::cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) {
    // Rows count from 0 and places from 1, so the place is the entry's position across all pages:
    // the first row of the second page of ten is place 11.
    return RankingCell::create(rankArray_[static_cast<std::size_t>(indexPath.row)], indexPath.row + 1);
}

std::optional<double> RankingViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
    return RankingCell::kHeight;
}
