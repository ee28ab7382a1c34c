#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/kit/lists/GlimRefreshTableHeaderView.h"
#include "app/network/QVHTTPRequestEngine.h"
#include "app/storage/WSOperation.h"
#include "platform/base/Value.h"
#include "platform/ui/alerts/AlertView.h"
#include "platform/ui/table/TableView.h"
#include "platform/ui/views/View.h"

namespace ui {
class ActivityIndicatorView;
class Button;
class GestureRecognizer;
class ImageView;
class ViewController;
}  // namespace ui
class News;

// Whether the host's channel bar is to be hidden.
enum class BarHidden { No, Yes };

// What a list asks of its host (the news home): hide the channel bar while
// the user reads down, show it again when they scroll back.
class ToChangeInforViewDelegate {
public:
    virtual ~ToChangeInforViewDelegate() = default;
    virtual void hiddenSecondeView(BarHidden hide) = 0;
    // Whether the bar is shown.
    virtual bool retunSecondeViewBool() = 0;
};

// The scrolling list of one news channel: the channel's banner as the table
// header, its items with adverts placed among them, a page more when the
// list is pulled past its end, pull-to-refresh at the top, and the items
// stored in the application database when the network fails. In subject
// mode it lists the special topics instead.
//
// Requests go to the new host through the request engine; a reply for a
// list that has gone is dropped. One page is asked for at a time: a page
// asked for while another is on its way is not asked for, and a
// pull-to-refresh drops the reply of a page asked for before it.
//
// Taps open their screens through the kit's screen table, presented from
// `viewController` (animated):
//   "NewsDetailViewController"  {"isHuodong", "newsList" (the News records),
//                               "index"} for a row; {"isHuodong", "news"}
//                               for a banner of type 1
//   "ImageGelleryController"    {"newsID", "title", "imageURL", "link"}, and
//                               for a row also "shareLink" and "pics"; made
//                               on the first gallery tap and kept, later
//                               items loaded into it through the table's
//                               loader
//   "AdDetailViewController"    {"ad"}
//   "SubjectListViewController" {"subject"}
//   "VideoNewsDetailViewController" {"newsId", "title", "src", "link"}
//   "VoteidViewController"      {"nibName", "voteId"}, in a navigation
//                               controller with a hidden bar
//   "QVNewWebViewController"    {"requestUrl"}, likewise
// Record values are the records themselves (base::Value objects).
class NewsListView : public ui::View,
                     public ui::TableViewDataSource,
                     public ui::TableViewDelegate,
                     public GlimRefreshTableHeaderDelegate,
                     public WSOperationDelegate,
                     public ui::AlertViewDelegate {
public:
    enum class PullDown { No, Yes };
    enum class ReOrder { No, Yes };

    // List kinds (publicTag): only a news channel of the news section shows
    // a banner and keeps its rows in the database.
    static constexpr std::int32_t kActivitiesList = 0;
    static constexpr std::int32_t kNewsChannel = 1;
    static constexpr std::int32_t kGridChannel = 2;

    // Row kinds (cellType).
    static constexpr long kNewsRow = 0;
    static constexpr long kAdvertRow = 1;
    static constexpr long kSubjectKind = 2;
    static constexpr long kSubjectRow = 3;
    static constexpr long kOtherRow = 4;
    // Tags of the row views in their cells.
    static constexpr long kNewsViewTag = 1;
    static constexpr long kAdvertViewTag = 2;
    static constexpr long kSubjectViewTag = 3;

    static constexpr double kRowHeight = 70;
    static constexpr double kOtherRowHeight = 39;
    static constexpr double kBannerHeight = 140;
    // A list scrolled this far past its end, or further, asks for the next page.
    static constexpr double kLoadMoreDistance = 5;
    // Scrolling up within this distance of the end keeps the bar hidden.
    static constexpr double kBarEndMargin = 30;
    static constexpr std::size_t kSubjectPageSize = 10;

    static constexpr const char* kMoreIdentifier = "More";
    static constexpr const char* kMoreText = "上拉加载更多";
    static constexpr const char* kLoadingText = "正在加载 ...";
    static constexpr const char* kEmptyChannelMessage = "该频道暂无新闻数据";
    static constexpr const char* kNoServerMessage = "无法链接到服务器，请稍后重试";
    static constexpr const char* kBannerPlaceholder = "default_174_130.png";
    static constexpr const char* kBannerShadeImage = "bg2.png";
    // The old web service's methods the list answers.
    static constexpr std::int32_t kGetNewsListByChannelIdMethod = 7;
    static constexpr std::int32_t kGetSubjectListMethod = 16;

    // initWithFrame:isPullDown: the list over `frame`, with pull-to-refresh
    // when `isPullDown` is Yes.
    static std::shared_ptr<NewsListView> initWithFrame(const ui::Rect& frame, PullDown isPullDown);
    // initWithFrame, by default with pull-to-refresh.
    static std::shared_ptr<NewsListView> create(const ui::Rect& frame, PullDown pullDown = PullDown::Yes) {
        return initWithFrame(frame, pullDown);
    }
    // A list of no size yet, with pull-to-refresh.
    static std::shared_ptr<NewsListView> init() { return create(ui::Rect(), PullDown::Yes); }
    // The old web service's calls answered to this list are cancelled.
    ~NewsListView() override;
    std::string className() const override { return "NewsListView"; }

    // ---- loading ----
    // Shows the channel; with ReOrder::Yes the rows are dropped and page 1
    // comes again. An empty list asks for its banner (news channels) and its
    // page; a list with rows keeps them.
    void updateNewsList(const std::string& channelId, ReOrder reOrder = ReOrder::No);
    // Subject mode: an empty list asks for page 1 of the subjects.
    void updateSubject();
    void getMoreNewsList();
    void getSubjects();
    void getMoreSubjectList();
    void getInforAdvertisementData();
    void finishInforAdvertisementData(const base::Value* reply);
    void parseListView(const base::Value* reply);

    // ---- pull to refresh ----
    void reloadTableViewDataSource();
    // The same restart, always of the channel's news.
    void refreshTable();
    void doneLoadingTableViewData();
    void glimRefreshTableHeaderDidTriggerRefresh(GlimRefreshTableHeaderView& view) override;
    bool glimRefreshTableHeaderDataSourceIsLoading(GlimRefreshTableHeaderView& view) override { return reloading_; }
    base::Date glimRefreshTableHeaderDataSourceLastUpdated(GlimRefreshTableHeaderView& view) override;
    bool respondsToLastUpdated() const override { return true; }

    // ---- taps ----
    // The banner's tap, by the banner's type.
    void present();
    // A row view's tap; the button's tag is the row.
    void showNewsWithBtn(ui::Button& sender);

    // ---- rows ----
    long cellType(long row) const;
    double cellHeight(long row) const;
    // The reuse identifier of the row's kind.
    std::string cellIdf(long row) const;
    void setupCell(ui::TableViewCell& cell, long row);
    void assignNews(ui::TableViewCell& cell, long row);

    // ---- table and scrolling ----
    long numberOfRowsInSection(ui::TableView& table, long section) override;
    ui::TableViewCellPtr cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;
    // Every row may be selected.
    std::optional<ui::IndexPath> willSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override {
        return ip;
    }
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    void scrollViewDidEndDragging(ui::ScrollView& scrollView, bool willDecelerate) override;
    void scrollViewDidEndScrollingAnimation(ui::ScrollView& scrollView) override;

    // The empty-channel alert's button: nothing follows it.
    void clickedButtonAtIndex(ui::AlertView& alert, long index) override;

    // ---- the old web service (methods 7 and 16) ----
    void wsopt(WSOperation& operation, const base::Value& info) override;
    bool wsopt(WSOperation& operation, const fnd::Error& error) override;

    // ---- host settings ----
    std::shared_ptr<ui::ViewController> viewController() const { return viewController_.lock(); }
    void setViewController(std::weak_ptr<ui::ViewController> controller) { viewController_ = std::move(controller); }
    std::shared_ptr<ToChangeInforViewDelegate> listDelegate() const { return listDelegate_.lock(); }
    void setListDelegate(std::weak_ptr<ToChangeInforViewDelegate> delegate) { listDelegate_ = std::move(delegate); }
    std::int32_t publicTag() const { return publicTag_; }
    void setPublicTag(std::int32_t tag) { publicTag_ = tag; }
    bool isHuodong() const { return isHuodong_; }
    void setIsHuodong(bool isHuodong) { isHuodong_ = isHuodong; }
    const std::string& channelStr() const { return channelStr_; }
    void setChannelStr(std::string name) { channelStr_ = std::move(name); }
    bool diffMovBool() const { return diffMovBool_; }
    void setDiffMovBool(bool hidden) { diffMovBool_ = hidden; }

    // ---- read back ----
    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
    const std::shared_ptr<ui::ActivityIndicatorView>& newsListUpdatingIndicator() const {
        return newsListUpdatingIndicator_;
    }
    const std::shared_ptr<GlimRefreshTableHeaderView>& refreshHeaderView() const { return refreshHeaderView_; }
    const std::vector<std::shared_ptr<base::Object>>& dataList() const { return dataList_; }
    const std::vector<std::shared_ptr<base::Object>>& channels() const { return channels_; }
    const std::vector<std::shared_ptr<News>>& newsList() const { return newsList_; }
    // The items a detail opened from the list pages through.
    void setNewsList(std::vector<std::shared_ptr<News>> list) { newsList_ = std::move(list); }
    const std::optional<std::string>& curChannelId() const { return curChannelId_; }
    const std::optional<base::Dictionary>& adDic() const { return adDic_; }
    const std::shared_ptr<ui::ImageView>& adImageView() const { return adImageView_; }
    std::uint64_t pageNum() const { return pageNum_; }
    bool isMore() const { return isMore_; }
    bool isend() const { return isend_; }
    bool reloading() const { return reloading_; }
    const std::optional<ui::IndexPath>& currentIndexPath() const { return currentIndexPath_; }
    bool subjectList() const { return subjectList_; }
    void setSubjectList(bool subjects) { subjectList_ = subjects; }
    bool isPageLoading() const { return pageLoading_; }
    float currentFloat() const { return currentFloat_; }
    // The gallery screen the list made on its first gallery tap, or none yet.
    const std::shared_ptr<ui::ViewController>& imageGelleryController() const { return imageGelleryController_; }

protected:
    NewsListView(const ui::Rect& frame, PullDown pullDown) : ui::View(frame), pullDown_(pullDown) {}
    void didCreate() override;
    // Asks for one page of the list's news: the channel's page by default;
    // a list of another source (the activities) asks its own service.
    virtual void requestNewsPage(std::int64_t page, QVHTTPRequestEngine::Success success,
                                 QVHTTPRequestEngine::Failure failure);

private:
    enum class Mode { News, Subjects };
    using Page = std::vector<std::shared_ptr<base::Object>>;

    std::shared_ptr<NewsListView> self();
    void startIndicator();
    void stopIndicator();
    bool hasMoreRow() const;
    void restartFromPageOne();
    // The page request of the mode, sent unless a page is on its way.
    void requestPage(Mode mode);
    void pageReplied(Mode mode, const base::Value* reply);
    void newsPageFailed();
    void subjectPageFailed();
    void endFailedLoad();
    void parseSubjectList(const base::Value* reply);
    // Appends the page (or replaces the rows with it) and keeps the list's
    // News records in order.
    void takePage(Page page);
    // Steps shared by both news replies: the page's items join newsList,
    // the adverts go in, the items are numbered and the page is taken.
    void takeNewsPage(Page page, const base::Value* adverts, bool pageHadItems);
    // Stores the rows (news channels), reloads, and alerts on an empty list.
    void storeAndShowRows();
    void takeSubjectPage(Page page);
    void rebuildNewsListFromRows();
    void showStoredNews();
    void showStoredSubjects();
    Page newsPageFrom(const base::Value* items) const;
    static void placeAdverts(Page& page, const base::Value* adverts, bool pageHadItems);
    void buildBanner(const base::Dictionary& record);
    void bannerTapped(ui::GestureRecognizer& recognizer);
    void loadMoreAtMark(ui::ScrollView& scrollView);
    void followScrollForBar(float offset);
    void openNewsDetail(const News& news);
    void openGallery(const News& news);
    // Shows the item in the kept gallery, made on first use.
    void showGallery(const base::Dictionary& properties);
    void presentScreen(std::string_view className, const base::Dictionary& properties);
    void presentInNavigation(std::string_view className, const base::Dictionary& properties);

    PullDown pullDown_;
    std::shared_ptr<ui::ActivityIndicatorView> newsListUpdatingIndicator_;
    std::shared_ptr<ui::TableView> tableView_;
    std::vector<std::shared_ptr<base::Object>> dataList_;
    // Made empty with the list; nothing fills it.
    std::vector<std::shared_ptr<base::Object>> channels_;
    std::optional<std::string> curChannelId_;
    bool reloading_ = false;
    bool isMore_ = false;
    std::uint64_t pageNum_ = 1;
    std::shared_ptr<GlimRefreshTableHeaderView> refreshHeaderView_;
    std::weak_ptr<ui::ViewController> viewController_;
    std::optional<ui::IndexPath> currentIndexPath_;
    float currentFloat_ = 0;
    std::shared_ptr<ui::ImageView> adImageView_;
    std::optional<base::Dictionary> adDic_;
    std::shared_ptr<ui::ViewController> imageGelleryController_;
    bool isend_ = false;
    bool subjectList_ = false;
    bool diffMovBool_ = false;
    bool isHuodong_ = false;
    std::int32_t publicTag_ = 0;
    std::weak_ptr<ToChangeInforViewDelegate> listDelegate_;
    std::vector<std::shared_ptr<News>> newsList_;
    std::string channelStr_;
    // A page request is on its way; its reply carries `pageRequest_`, and a
    // pull-to-refresh moves that number on so an older reply is dropped.
    bool pageLoading_ = false;
    std::uint64_t pageRequest_ = 0;
};
