#pragma once

// One category's page of the tip-off community: a table of tip-off cards
// loaded page by page from the server, with pull-to-refresh above and a
// load-more row at the end while the list has not ended. A tap on a card
// records the event and pushes the tip-off's detail on the main screen's
// navigation stack.
//
// A page that fails puts the page counter and the load-more row back, so
// the next try asks for the same page. Load-more fires once the list is
// pulled 5 points past its end (or further), once per load, and not while
// page 1 (the first load or a pull to refresh) is on its way.
//
// Main thread only. The page is the weakly held delegate of its table, its
// refresh header and its request sender; replies for a page that has gone
// are dropped.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/disclose/models/Disclose_ListMainModel.h"
#include "app/disclose/screens/DiscloseLoadMoreRow.h"
#include "app/kit/lists/GlimRefreshTableHeaderView.h"
#include "app/requests/SendPublicNetworkRequest.h"
#include "platform/base/Value.h"
#include "platform/ui/table/TableView.h"
#include "platform/ui/views/View.h"

namespace sdk {
class ProgressHUD;
}
namespace ui {
class ViewController;
}

class DiscloseInforListView : public ui::View,
                              public ui::TableViewDataSource,
                              public ui::TableViewDelegate,
                              public GlimRefreshTableHeaderDelegate,
                              public PublicRequestDelegate {
public:
    static constexpr const char* kListPath = "/disclosure/main/list?";
    static constexpr const char* kListRequestType = "DISCLOSELIST";
    static constexpr const char* kLoadingText = "正在加载 ...";
    static constexpr const char* kFailureToast = "网络请求失败！";
    static constexpr double kLoadMoreRowHeight = disclose_list::kLoadMoreRowHeight;
    static constexpr double kLoadMoreDistance = disclose_list::kLoadMoreDistance;

    // initWithFrame:andDic: the page for one category record ("id", "name",
    // …); builds the page and requests its first page at once.
    static std::shared_ptr<DiscloseInforListView> initWithFrame(const ui::Rect& frame,
                                                                const base::Dictionary& category);
    ~DiscloseInforListView() override;
    std::string className() const override { return "DiscloseInforListView"; }

    std::shared_ptr<ui::ViewController> super_Controll() const { return superControll_.lock(); }
    void setSuper_Controll(const std::shared_ptr<ui::ViewController>& controller) { superControll_ = controller; }

    // Requests the page in pageNum.
    void reloadTableViewDataSource();
    // Ends the load-more state and tells the refresh header loading ended.
    void doneLoadingTableViewData();

    const std::shared_ptr<ui::TableView>& listTableView() const { return listTableView_; }
    const std::shared_ptr<GlimRefreshTableHeaderView>& refreshHeaderView() const { return refreshHeaderView_; }
    const std::shared_ptr<Disclose_ListMainModel>& listMainModel() const { return listMainModel_; }
    const std::shared_ptr<sdk::ProgressHUD>& publicProgress() const { return publicProgress_; }
    const std::shared_ptr<SendPublicNetworkRequest>& request() const { return request_; }
    const base::Dictionary& currentDic() const { return currentDic_; }
    const std::optional<ui::IndexPath>& currentIndexPath() const { return currentIndexPath_; }
    std::uint64_t pageNum() const { return pageNum_; }
    bool reloading() const { return reloading_; }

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

protected:
    DiscloseInforListView(const ui::Rect& frame, base::Dictionary category);
    void didCreate() override;

private:
    bool showsLoadMoreRow() const { return !listMainModel_->isEnded(); }
    void loadMore();
    // The load-more row's text as the state has it.
    std::string loadMoreText() const { return reloading_ ? kLoadingText : ""; }
    void showLoadMoreText();
    void openDetail(const std::shared_ptr<Disclose_listCellModel>& record);

    base::Dictionary currentDic_;
    std::shared_ptr<ui::TableView> listTableView_;
    std::shared_ptr<GlimRefreshTableHeaderView> refreshHeaderView_;
    std::shared_ptr<sdk::ProgressHUD> publicProgress_;
    std::shared_ptr<SendPublicNetworkRequest> request_;
    std::shared_ptr<Disclose_ListMainModel> listMainModel_;
    std::optional<ui::IndexPath> currentIndexPath_;
    std::weak_ptr<ui::ViewController> superControll_;
    std::uint64_t pageNum_ = 1;
    bool reloading_ = false;
    // Requests for page 1 (the first load, a pull to refresh) whose reply or
    // failure has not come yet. Load-more waits for them: a page asked
    // meanwhile would raise pageNum, and page 1 would then be appended to
    // the old rows instead of replacing them.
    int firstPagesOnTheirWay_ = 0;
    disclose_list::NextPageGate nextPageGate_;
};
