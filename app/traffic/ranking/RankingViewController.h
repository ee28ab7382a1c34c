#pragma once

// The reporters' ranking, opened from the more menu: the citizens who sent
// the most road reports, ten a page, best first ("排行榜"). Page 1 loads at
// once; a pull on the refresh header asks for page 1 again, which replaces
// the list when it comes; scrolling to 5 points past the end (or further)
// asks for the next page, which is appended. One page is on its way at a
// time; a page that fails is asked for again by the next scroll, and a
// failure shows nothing and keeps the list (a failed pull keeps its pages,
// so the next scroll asks for the page after the last one shown).
//
// Main thread only; each page is fetched on a worker thread of its own.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/kit/frame/BaseOfBelvoViewController.h"
#include "app/kit/frame/ProgressPanel.h"
#include "app/kit/lists/GlimRefreshNewTableHeaderView.h"
#include "app/kit/lists/NextPagePaging.h"
#include "app/traffic/client/RankingPostData.h"
#include "platform/base/Value.h"
#include "platform/ui/table/TableView.h"

class RankingViewController : public BaseOfBelvoViewController,
                              public ui::TableViewDataSource,
                              public ui::TableViewDelegate,
                              public GlimRefreshNewTableHeaderDelegate {
public:
    static constexpr const char* kTitle = "排行榜";
    static constexpr double kNextPageDistance = 5;

    static std::shared_ptr<RankingViewController> create();
    std::string className() const override { return "RankingViewController"; }

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    long numberOfRowsInSection(ui::TableView& table, long section) override;
    ui::TableViewCellPtr cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override;
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    void scrollViewDidEndDragging(ui::ScrollView& scrollView, bool willDecelerate) override;

    void glimRefreshTableHeaderDidTriggerRefresh(GlimRefreshNewTableHeaderView& view) override;
    bool glimRefreshTableHeaderDataSourceIsLoading(GlimRefreshNewTableHeaderView& view) override;
    base::Date glimRefreshTableHeaderDataSourceLastUpdated(GlimRefreshNewTableHeaderView& view) override;
    bool respondsToLastUpdated() const override { return true; }

    const std::shared_ptr<ui::TableView>& rankTable() const { return rankTable_; }
    const std::shared_ptr<GlimRefreshNewTableHeaderView>& refreshHeaderView() const { return refreshHeaderView_; }
    const base::Array& rankArray() const { return rankArray_; }
    int pageNum() const { return paging_.page(); }
    const std::shared_ptr<ProgressPanel>& publicProgress() const { return publicProgress_; }
    // Whether a next page is on its way (what the refresh header asks).
    bool reloading() const { return reloading_; }

protected:
    RankingViewController() = default;

private:
    void getDone();
    // Worker thread: asks for one page of the ranking.
    static RankingPostData::Reply postRequest(RankingPostData& client, const std::string& page);
    void finishRequestInformationData(std::uint64_t token, const std::optional<base::Value>& reply);
    void doneLoadingTableViewData();

    std::shared_ptr<GlimRefreshNewTableHeaderView> refreshHeaderView_;
    bool reloading_ = false;
    kit::NextPagePaging paging_{kNextPageDistance};
    // The screen's own progress panel, without the base's loading text.
    std::shared_ptr<ProgressPanel> publicProgress_;
    std::shared_ptr<ui::TableView> rankTable_;
    base::Array rankArray_;
    // The number of the last page appended to rankArray_ (0: none yet).
    int shownPage_ = 0;
    // Only the reply to the latest request is taken (a pull outruns a next page).
    std::uint64_t requestToken_ = 0;
};
