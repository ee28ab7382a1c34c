#pragma once

// "我的爆料": the signed-in user's own tip-offs, page by page, newest
// first as the server sends them, with pull-to-refresh and a load-more row
// while the list has not ended. A tap on a row opens the tip-off's detail.
// A page without tip-offs says "暂无爆料！"; a failed page says
// "网络请求失败！", keeps the rows and is asked for again by the next load.
// Load-more starts once the list is pulled 5 points past its end or
// further, once per load, and not while page 1 (the first load or a pull
// to refresh) is on its way.
//
// Main thread only; replies for a screen that has gone are dropped.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/disclose/models/Disclose_ListMainModel.h"
#include "app/disclose/screens/DiscloseLoadMoreRow.h"
#include "app/kit/frame/BaseOfDravinViewController.h"
#include "app/kit/lists/GlimRefreshTableHeaderView.h"
#include "app/requests/SendPublicNetworkRequest.h"
#include "platform/ui/table/TableView.h"

class ProgressPanel;

class UserCenter_MyDiscloseController : public BaseOfDravinViewController,
                                        public ui::TableViewDataSource,
                                        public ui::TableViewDelegate,
                                        public GlimRefreshTableHeaderDelegate,
                                        public PublicRequestDelegate {
public:
    static constexpr const char* kTitle = "我的爆料";
    static constexpr const char* kListPath = "/disclosure/main/list?";
    static constexpr const char* kListRequestType = "UserDISCLOSELIST";
    static constexpr const char* kLoadMoreText = "上拉加载更多....";
    static constexpr const char* kLoadingText = "正在加载 ...";
    static constexpr const char* kEmptyToast = "暂无爆料！";
    static constexpr const char* kFailureToast = "网络请求失败！";

    static std::shared_ptr<UserCenter_MyDiscloseController> create();
    ~UserCenter_MyDiscloseController() override;
    std::string className() const override { return "UserCenter_MyDiscloseController"; }

    void viewDidLoad() override;
    // The analytics page view under the class name lasts from will-appear
    // to will-disappear.
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    // Requests the page in pageNum.
    void reloadTableViewDataSource();

    // Table.
    long numberOfRowsInSection(ui::TableView& table, long section) override;
    ui::TableViewCellPtr cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    void scrollViewWillBeginDragging(ui::ScrollView& scrollView) override;
    void scrollViewDidEndDragging(ui::ScrollView& scrollView, bool willDecelerate) override;

    // Refresh header.
    void glimRefreshTableHeaderDidTriggerRefresh(GlimRefreshTableHeaderView& view) override;
    bool glimRefreshTableHeaderDataSourceIsLoading(GlimRefreshTableHeaderView& view) override;
    base::Date glimRefreshTableHeaderDataSourceLastUpdated(GlimRefreshTableHeaderView& view) override;
    bool respondsToLastUpdated() const override { return true; }

    // Request sender.
    void withOpt(PublicHttpNetworkRequest& request, const base::Value& info) override;
    void withOpt(PublicHttpNetworkRequest& request, const std::optional<fnd::Error>& error) override;

    const std::shared_ptr<ui::TableView>& discloseTableView() const { return discloseTableView_; }
    const std::shared_ptr<GlimRefreshTableHeaderView>& refreshHeaderView() const { return refreshHeaderView_; }
    const std::shared_ptr<Disclose_ListMainModel>& listMainModel() const { return listMainModel_; }
    const std::shared_ptr<ProgressPanel>& publicProgress() const { return publicProgress_; }
    // The sender of the list's pages, released with the screen.
    const std::shared_ptr<SendPublicNetworkRequest>& request() const { return request_; }
    std::uint64_t pageNum() const { return pageNum_; }
    bool reloading() const { return reloading_; }
    // Where the load-more row stands, once the table has drawn it.
    const std::optional<ui::IndexPath>& currentIndexPath() const { return currentIndexPath_; }

protected:
    UserCenter_MyDiscloseController() = default;

private:
    void doneLoadingTableViewData();
    bool showsLoadMoreRow() const { return !listMainModel_->isEnded(); }
    void loadMore();
    void showLoadMoreText();

    std::shared_ptr<ui::TableView> discloseTableView_;
    std::shared_ptr<GlimRefreshTableHeaderView> refreshHeaderView_;
    std::shared_ptr<ProgressPanel> publicProgress_;
    std::shared_ptr<SendPublicNetworkRequest> request_;
    std::shared_ptr<Disclose_ListMainModel> listMainModel_;
    std::optional<ui::IndexPath> currentIndexPath_;
    std::uint64_t pageNum_ = 1;
    bool reloading_ = false;
    // Requests for page 1 (the first load, a pull to refresh) whose reply or
    // failure has not come yet. Load-more waits for them: a page asked
    // meanwhile would raise pageNum, and page 1 would then be appended to
    // the old rows instead of replacing them.
    int firstPagesOnTheirWay_ = 0;
    disclose_list::NextPageGate nextPageGate_;
};
