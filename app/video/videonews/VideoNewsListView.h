#pragma once

// One video channel's paged list: a table of QVVideoNewsListCell rows under
// a banner carousel (made with the first non-empty banner and kept for the
// life of the list), pull-down refresh, and a footer that asks for the next
// page once the table is pulled 10 points past its end.
//
// The new host's "/news/main/videoNewsList" answers a page by "channelid"
// and "page": "data" with "banner", "list", "isend" (no further page) and
// "str" (the total number of items; the footer goes once the pages of 24
// it implies have arrived). A first-page load (selection or refresh)
// replaces the banner and the rows, a next page appends its rows. One
// request at a time; a failed page is asked again next time.
//
// Main thread only. The list is the weakly held delegate of its table,
// carousel and refresh header; a reply for a list that has gone is
// dropped.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/kit/lists/GlimRefreshTableHeaderView.h"
#include "app/video/videonews/CoverFlowView.h"
#include "platform/base/Value.h"
#include "platform/ui/table/TableView.h"
#include "platform/ui/views/View.h"

class Channel;
class RaskLoadingView;
class VideoNews;
namespace ui {
class Label;
}

// Receives the item a row or a banner cover chose.
class ToVideoListViewOperationDelegate {
public:
    virtual ~ToVideoListViewOperationDelegate() = default;
    virtual void ToPushVideoNextView(const std::shared_ptr<VideoNews>& news) = 0;
};

class VideoNewsListView : public ui::View,
                          public ui::TableViewDataSource,
                          public ui::TableViewDelegate,
                          public CoverFlowViewDataSource,
                          public CoverFlowViewDelegate,
                          public GlimRefreshTableHeaderDelegate {
public:
    static constexpr const char* kMoreText = "上拉加载更多新闻";
    static constexpr const char* kLoadingText = "正在加载新闻";
    static constexpr const char* kEmptyMessage = "该频道暂无新闻数据";
    static constexpr const char* kFailureToast = "获得视频新闻列表失败";
    static constexpr double kFooterHeight = 56;
    static constexpr double kBannerHeight = 164;
    // Items a page holds, for the footer's page rule.
    static constexpr std::int64_t kPageSize = 24;
    // How far past the end a pull asks for the next page.
    static constexpr double kNextPageDistance = 10;

    enum LoadType : int { kFirstPage = 0, kNextPage = 1 };

    // The footer (initLoadMoreVIEW), the table and the pull-down header.
    static std::shared_ptr<VideoNewsListView> initWithFrame(const ui::Rect& frame);
    std::string className() const override { return "VideoNewsListView"; }

    void setDelegate(std::weak_ptr<ToVideoListViewOperationDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<ToVideoListViewOperationDelegate> delegate() const { return delegate_.lock(); }

    // Asks for page 1 of the channel; nothing at all while a page is on
    // its way.
    void startLoadeVideoNewsListWithChannel(const std::shared_ptr<Channel>& channel);
    void getVideoNewsListWithChannel(const std::shared_ptr<Channel>& channel, std::int64_t page);
    void clickAtIndex(std::size_t index);

    const std::shared_ptr<ui::TableView>& videoTableView() const { return videoTableView_; }
    const std::shared_ptr<GlimRefreshTableHeaderView>& refreshView() const { return refreshView_; }
    const std::shared_ptr<RaskLoadingView>& loadingView() const { return loadingView_; }
    const std::shared_ptr<ui::View>& loadMoreView() const { return loadMoreView_; }
    const std::shared_ptr<ui::Label>& MarkLabel() const { return markLabel_; }
    std::shared_ptr<CoverFlowView> banner() const;
    const std::vector<std::shared_ptr<VideoNews>>& commendNewsList() const { return commendNewsList_; }
    const std::vector<std::shared_ptr<VideoNews>>& videoNewsList() const { return videoNewsList_; }
    const std::shared_ptr<Channel>& currentChannel() const { return currentChannel_; }
    std::int64_t nowPage() const { return nowPage_; }
    int loadType() const { return loadType_; }
    bool refresh() const { return refresh_; }
    bool isLoading() const { return isLoading_; }
    bool isend() const { return isend_; }
    std::int64_t newsCount() const { return newsCount_; }

    // Table.
    long numberOfRowsInSection(ui::TableView& table, long section) override;
    ui::TableViewCellPtr cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    void scrollViewDidEndDragging(ui::ScrollView& scrollView, bool willDecelerate) override;

    // Carousel.
    std::size_t numberOfCoversInCoverFlowView(CoverFlowView& view) override;
    std::shared_ptr<const FlowCover> coverFlowViewCoverAtIndex(CoverFlowView& view, std::size_t index) override;
    void coverFlowViewCoverClickedAtIndex(CoverFlowView& view, std::size_t index) override;

    // Refresh header.
    void glimRefreshTableHeaderDidTriggerRefresh(GlimRefreshTableHeaderView& view) override;
    bool glimRefreshTableHeaderDataSourceIsLoading(GlimRefreshTableHeaderView&) override { return isLoading_; }
    base::Date glimRefreshTableHeaderDataSourceLastUpdated(GlimRefreshTableHeaderView& view) override;
    bool respondsToLastUpdated() const override { return true; }

protected:
    using ui::View::View;
    void didCreate() override;

private:
    void initLoadMoreVIEW();
    void replied(const base::Value* reply);
    void failed();
    void takeBanner(const base::Value& data);
    void takeList(const base::Value& data);
    // Clears the loading state whatever the reply held.
    void endLoading();
    void applyPageRule();

    std::weak_ptr<ToVideoListViewOperationDelegate> delegate_;
    std::shared_ptr<ui::TableView> videoTableView_;
    std::shared_ptr<GlimRefreshTableHeaderView> refreshView_;
    std::shared_ptr<RaskLoadingView> loadingView_;
    std::shared_ptr<ui::View> loadMoreView_;
    std::shared_ptr<ui::Label> markLabel_;
    std::shared_ptr<Channel> currentChannel_;
    std::vector<std::shared_ptr<VideoNews>> commendNewsList_;
    std::vector<std::shared_ptr<VideoNews>> videoNewsList_;
    std::int64_t nowPage_ = 1;
    int loadType_ = kFirstPage;
    bool refresh_ = false;
    bool isLoading_ = false;
    bool isend_ = false;
    std::int64_t newsCount_ = 0;
};
