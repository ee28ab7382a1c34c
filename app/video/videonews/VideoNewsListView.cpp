/*
 * Shows one channel's video news page by page: a request asks for a page, its reply fills the
 * banner and row vectors, and the carousel and the table read those vectors back through their
 * data source calls. Selection, pull-down refresh and a pull past the end all lead to
 * getVideoNewsListWithChannel, and a reply or a failure leads to endLoading. loadType_ is set
 * before the request and tells the reply whether to replace the rows or append to them, so it must
 * not change while isLoading_ is set. refresh_ marks a refresh until the load ends.
 */
#include "app/video/videonews/VideoNewsListView.h"

#include "app/kit/frame/FrameMetrics.h"
#include "app/kit/frame/RaskLoadingView.h"
#include "app/network/QVHTTPRequestEngine.h"
#include "app/news/Channel.h"
#include "app/video/VideoNews.h"
#include "app/video/videonews/VideoNewsCells.h"
#include "app/video/videonews/VideoNewsReplies.h"
#include "platform/base/Guard.h"
#include "platform/runloop/Clock.h"
#include "platform/sdk/toast/Toast.h"
#include "platform/ui/alerts/AlertView.h"
#include "platform/ui/nib/NibRegistry.h"
#include "platform/ui/views/Label.h"

std::shared_ptr<VideoNewsListView> VideoNewsListView::initWithFrame(const ui::Rect& frame) {
    return adopt(new VideoNewsListView(frame));
}

void VideoNewsListView::didCreate() {
    ui::View::didCreate();
    // The views are built here and not in the constructor because they take this list as delegate
    // and data source through a shared pointer, which needs a shared owner to exist already.
    const auto self = sharedFromThis<VideoNewsListView>();
    const double width = kit::screenWidth();
    const double height = bounds().size.height;
    setBackgroundColor(ui::Color::grey255(248));
    // Builds only the footer; the table gets it later from takeBanner or applyPageRule, and until
    // then scrollViewDidScroll asks for no next page.
    initLoadMoreVIEW();

    videoTableView_ = ui::TableView::create(ui::Rect(0, 0, width, height));
    videoTableView_->setName("videoTableView");
    videoTableView_->setBackgroundColor(ui::Color::grey255(248));
    videoTableView_->setSeparatorColor(ui::Color::clearColor());
    videoTableView_->setDataSource(self);
    videoTableView_->setDelegate(self);
    addSubview(videoTableView_);

    // The header lies in the table's own content, directly above its start: with a height of 400
    // it runs from -400 to 0 and shows only when the table is pulled down.
    refreshView_ = GlimRefreshTableHeaderView::create(ui::Rect(0, -height, width, height), glim_position::kHeader);
    refreshView_->setName("refreshView");
    refreshView_->setDelegate(self);
    videoTableView_->addSubview(refreshView_);
}

void VideoNewsListView::initLoadMoreVIEW() {
    nowPage_ = 1;
    loadMoreView_ = ui::View::create(ui::Rect(0, 0, kit::screenWidth(), kFooterHeight));
    loadMoreView_->setName("loadMoreView");
    loadMoreView_->setBackgroundColor(ui::Color::grey255(248));
    markLabel_ = ui::Label::create(loadMoreView_->bounds());
    markLabel_->setName("MarkLabel");
    markLabel_->setTextAlignment(ui::TextAlignment::Center);
    markLabel_->setTextColor(ui::Color::blackColor());
    markLabel_->setText(kMoreText);
    loadMoreView_->addSubview(markLabel_);
}

std::shared_ptr<CoverFlowView> VideoNewsListView::banner() const {
    return std::dynamic_pointer_cast<CoverFlowView>(videoTableView_->tableHeaderView());
}

// ---- loading ----

void VideoNewsListView::startLoadeVideoNewsListWithChannel(const std::shared_ptr<Channel>& channel) {
    // A first page is not asked while a page is on its way, so neither is
    // the load type nor the page number touched: the page on its way is
    // still placed as the page it was asked as, not read as a fresh page 1.
    if (isLoading_) return;
    loadType_ = kFirstPage;
    nowPage_ = 1;
    currentChannel_ = channel;
    getVideoNewsListWithChannel(channel, 1);
}

void VideoNewsListView::getVideoNewsListWithChannel(const std::shared_ptr<Channel>& channel, std::int64_t page) {
    // Once a reply has set isend_, only a refresh gets past here, so refresh_ has to be set before
    // the call. The blank text replaces the loading text that a scroll has just put into the
    // footer.
    if (isend_ && !refresh_) {
        markLabel_->setText("");
        return;
    }
    if (isLoading_ || !channel) return;
    if (!loadingView_) {
        // Made once, on the first request, and laid over the table as its sibling, so the table's
        // frame rather than its bounds places it.
        loadingView_ = RaskLoadingView::create(videoTableView_->frame());
        loadingView_->setName("loadingView");
        addSubview(loadingView_);
    }
    loadingView_->show();
    isLoading_ = true;
    const std::weak_ptr<VideoNewsListView> weak = sharedFromThis<VideoNewsListView>();
    QVHTTPRequestEngine::getInstance()->getVideoNewsList(
        channel->channelId.value_or(""), page,
        base::guard(weak,
                    [](VideoNewsListView& list, const QVHTTPRequestOperation::Pointer&,
                       const QVHTTPRequestOperation::ResponseObject& reply) { list.replied(reply ? &*reply : nullptr); }),
        base::guard(weak, [](VideoNewsListView& list, const QVHTTPRequestOperation::Pointer&, const fnd::Error&) {
            list.failed();
        }));
}

// Takes a page in a fixed order: flags and vectors first, then the reload that reads them, then
// the page number, and endLoading after the last use of refresh_, which it clears.
void VideoNewsListView::replied(const base::Value* reply) {
    // A reply that is no record changes no data but still ends the load.
    if (!reply || !reply->asDictionary()) {
        endLoading();
        return;
    }
    markLabel_->setText(kMoreText);
    const base::Value* found = reply->find("data");
    const base::Value data = found ? *found : base::Value();
    const base::Value* isend = data.find("isend");
    // The end flag and the total below are overwritten by each usable reply, an absent key giving
    // false and 0, so neither keeps a value from an earlier page.
    isend_ = isend && isend->boolValue();
    const base::Value* count = data.find("str");
    newsCount_ = count ? count->intValue() : 0;
    takeBanner(data);
    takeList(data);

    if (loadType_ == kFirstPage && !refresh_) videoTableView_->setContentOffset(ui::Point(0, 0), ui::Animated::No);
    videoTableView_->setSeparatorColor(ui::Color::lightGrayColor());
    videoTableView_->reloadData();
    // Checks all the rows held, not this page's: an empty next page raises no alert while earlier
    // rows stand.
    if (videoNewsList_.empty()) {
        ui::AlertView::create(std::string(), std::string(kEmptyMessage), {}, std::string("确定"))->show();
    }
    // Advanced only by a usable reply, so a failed page 3 leaves 3 to be asked again. It comes
    // before applyPageRule, which compares the advanced number.
    ++nowPage_;
    endLoading();
    applyPageRule();
}

void VideoNewsListView::takeBanner(const base::Value& data) {
    const base::Value* found = data.find("banner");
    const base::Array* items = found ? found->asArray() : nullptr;
    // A reply without a banner array leaves the covers as they are. An empty array clears them on
    // a first page but is ignored on a next page, so that scrolling on does not wipe the banner.
    if (!items || (loadType_ != kFirstPage && items->empty())) return;
    commendNewsList_.clear();
    for (const base::Value& element : *items) {
        if (element.asDictionary()) commendNewsList_.push_back(videonews::bannerItemOf(element));
    }
    if (!items->empty() && !videoTableView_->tableHeaderView()) {
        auto carousel = CoverFlowView::initWithStyle(1, ui::Rect(0, 0, kit::screenWidth(), kBannerHeight));
        carousel->setName("banner");
        carousel->setDataSource(sharedFromThis<VideoNewsListView>());
        carousel->setDelegate(sharedFromThis<VideoNewsListView>());
        videoTableView_->setTableHeaderView(carousel);
    }
    if (!videoTableView_->tableFooterView()) videoTableView_->setTableFooterView(loadMoreView_);
    if (auto carousel = banner()) carousel->reloadData();
}

void VideoNewsListView::takeList(const base::Value& data) {
    const base::Value* found = data.find("list");
    const base::Array* items = found ? found->asArray() : nullptr;
    if (!items) return;
    // Cleared only once an array has arrived: a first-page reply without a list keeps the rows
    // shown so far.
    if (loadType_ == kFirstPage) videoNewsList_.clear();
    for (const base::Value& element : *items) {
        if (element.asDictionary()) videoNewsList_.push_back(videonews::listItemOf(element));
    }
}

void VideoNewsListView::failed() {
    sdk::Toast::show(kFailureToast);
    endLoading();
}

void VideoNewsListView::endLoading() {
    if (loadingView_) loadingView_->dismiss();
    isLoading_ = false;
    refresh_ = false;
    // Told after the flags are cleared, because the header can ask
    // glimRefreshTableHeaderDataSourceIsLoading, which answers with isLoading_.
    refreshView_->glimRefreshScrollViewDataSourceDidFinishedLoading(*videoTableView_);
}

// The footer goes once the pages the total implies have all arrived.
void VideoNewsListView::applyPageRule() {
    if (nowPage_ == newsCount_ / kPageSize + 1) {
        videoTableView_->setTableFooterView(nullptr);
    } else {
        videoTableView_->setTableFooterView(loadMoreView_);
    }
}

// ---- table ----

long VideoNewsListView::numberOfRowsInSection(ui::TableView&, long) {
    return static_cast<long>(videoNewsList_.size());
}

ui::TableViewCellPtr VideoNewsListView::cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    auto cell = std::dynamic_pointer_cast<QVVideoNewsListCell>(
        table.dequeueReusableCellWithIdentifier(QVVideoNewsListCell::kReuseIdentifier));
    if (!cell) {
        // A new row is the first object of its interface file, owned by this list.
        QVVideoNewsListCell::registerInterfaceFileIfNeeded();
        cell = ui::NibRegistry::loadFirst<QVVideoNewsListCell>(QVVideoNewsListCell::kInterfaceFileName, this);
        if (!cell) cell = QVVideoNewsListCell::create();
    }
    cell->setTag(ip.row);
    if (ip.row >= 0 && ip.row < static_cast<long>(videoNewsList_.size())) {
        cell->setUpCellWithVideoNews(*videoNewsList_[static_cast<std::size_t>(ip.row)]);
    }
    cell->setSelectionStyle(ui::CellSelectionStyle::None);
    return cell;
}

std::optional<double> VideoNewsListView::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
    return QVVideoNewsListCell::kRowHeight;
}

void VideoNewsListView::didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) {
    // A negative row is dropped before the cast, which would turn -1 into a huge index.
    if (ip.row >= 0) clickAtIndex(static_cast<std::size_t>(ip.row));
}

void VideoNewsListView::clickAtIndex(std::size_t index) {
    if (auto delegate = delegate_.lock()) delegate->ToPushVideoNextView(videoNewsList_[index]);
}

void VideoNewsListView::scrollViewDidScroll(ui::ScrollView& scrollView) {
    // Forwarded before any return, so the header follows the movement even when the table has no
    // footer.
    refreshView_->glimRefreshScrollViewDidScroll(scrollView);
    if (!videoTableView_->tableFooterView()) return;
    const double contentHeight = scrollView.contentSize().height;
    const double frameHeight = scrollView.frame().size.height;
    if (contentHeight <= scrollView.bounds().size.height) return;
    // With 1000 points of content in a 400-point frame the limit is 1000 - 400 + 10 = 610: an
    // offset of 610 still waits, 611 asks for the next page.
    if (scrollView.contentOffset().y <= contentHeight - frameHeight + kNextPageDistance) return;
    markLabel_->setText(kLoadingText);
    // A load on its way keeps its own type: a first page asked before this
    // scroll still replaces the rows when it comes.
    if (isLoading_) return;
    loadType_ = kNextPage;
    // When isend_ is set no request goes out, and the loading text set above is blanked again.
    getVideoNewsListWithChannel(currentChannel_, nowPage_);
}

void VideoNewsListView::scrollViewDidEndDragging(ui::ScrollView& scrollView, bool) {
    refreshView_->glimRefreshScrollViewDidEndDragging(scrollView);
}

// ---- carousel ----

std::size_t VideoNewsListView::numberOfCoversInCoverFlowView(CoverFlowView&) { return commendNewsList_.size(); }

std::shared_ptr<const FlowCover> VideoNewsListView::coverFlowViewCoverAtIndex(CoverFlowView&, std::size_t index) {
    return commendNewsList_[index];
}

void VideoNewsListView::coverFlowViewCoverClickedAtIndex(CoverFlowView&, std::size_t index) {
    if (auto delegate = delegate_.lock()) delegate->ToPushVideoNextView(commendNewsList_[index]);
}

// ---- pull-down refresh ----

void VideoNewsListView::glimRefreshTableHeaderDidTriggerRefresh(GlimRefreshTableHeaderView&) {
    // Set first: it carries the request past isend_ and tells replied to leave the scroll offset
    // alone. A pull during a load marks that load as a refresh until endLoading clears it.
    refresh_ = true;
    startLoadeVideoNewsListWithChannel(currentChannel_);
}

base::Date VideoNewsListView::glimRefreshTableHeaderDataSourceLastUpdated(GlimRefreshTableHeaderView&) {
    return rt::now();
}
