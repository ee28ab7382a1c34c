#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/kit/lists/GlimRefreshTableDelegate.h"
#include "app/kit/lists/GlimRefreshTableFooterView.h"
#include "app/kit/lists/QVGlimRefreshTableHeaderView.h"
#include "platform/base/Value.h"
#include "platform/sdk/refresh/ElasticRefreshView.h"
#include "platform/ui/table/TableView.h"

// How a page request ended, as a subclass reports it.
enum class PageLoadOutcome { Succeeded, Failed };

// The base of the paged list views: a table, the elastic pull-down header
// that reloads from page 1, the plain pull-up footer that loads the next
// page, the page counter and loading flags, and an empty view with retry.
//
// Subclasses fill the table (overriding the data-source methods) and
// override queryListData() to request page currentPage(); when the reply
// is in baseListArr and the table reloaded — or the request failed — they
// call doneLoadingTableViewData() with the outcome. A failed next page puts
// the counter back, so the next pull asks for the same page again.
//
// The list view is its table's data source and delegate and the header's
// and footer's delegate (all weak); it forwards the table's scroll events
// to both. Main thread only.
class KTBaseRefreshView : public ui::View,
                          public GlimRefreshTableDelegate,
                          public sdk::ElasticRefreshViewDelegate,
                          public ui::TableViewDataSource,
                          public ui::TableViewDelegate {
public:
    static std::shared_ptr<KTBaseRefreshView> create(const ui::Rect& frame);
    // initWithFrame: the grey view with its table, pull header and load footer.
    static std::shared_ptr<KTBaseRefreshView> initWithFrame(const ui::Rect& frame);
    std::string className() const override { return "KTBaseRefreshView"; }

    // The tag the empty view carries.
    static constexpr long kEmptyViewTag = 1111;
    static constexpr const char* kCellIdentifier = "cell";

    // --- flags and counters ---------------------------------------------------
    bool isHeadLoading() const { return isHeadLoading_; }
    void setIsHeadLoading(bool loading) { isHeadLoading_ = loading; }
    bool isTailLoading() const { return isTailLoading_; }
    void setIsTailLoading(bool loading) { isTailLoading_ = loading; }
    bool isNeedHeadRefresh() const { return isNeedHeadRefresh_; }
    // Shows the elastic header (and feeds it the scroll events) or hides it.
    void setIsNeedHeadRefresh(bool need);
    bool isLastPage() const { return isLastPage_; }
    void setIsLastPage(bool last) { isLastPage_ = last; }
    std::int32_t pulldownState() const { return pulldownState_; }
    void setPulldownState(std::int32_t state) { pulldownState_ = state; }
    std::int64_t currentPage() const { return currentPage_; }
    void setCurrentPage(std::int64_t page) { currentPage_ = page; }

    // --- parts ---------------------------------------------------------------
    // The three made on first use; their setters replace the stored pointer
    // only (a part already shown stays until the caller removes it).
    const std::shared_ptr<ui::TableView>& baseTable();
    void setBaseTable(std::shared_ptr<ui::TableView> table) { baseTable_ = std::move(table); }
    std::vector<base::Value>& baseListArr() { return baseListArr_; }
    void setBaseListArr(std::vector<base::Value> rows) { baseListArr_ = std::move(rows); }
    const std::shared_ptr<sdk::ElasticRefreshView>& slimeView();
    void setSlimeView(std::shared_ptr<sdk::ElasticRefreshView> view) { slimeView_ = std::move(view); }
    // Places (and on first use makes) the footer below the content.
    const std::shared_ptr<GlimRefreshTableFooterView>& refreshFooterView();
    void setRefreshFooterView(std::shared_ptr<GlimRefreshTableFooterView> view) {
        refreshFooterView_ = std::move(view);
    }
    const std::shared_ptr<QVGlimRefreshTableHeaderView>& refreshHeadView() const { return refreshHeadView_; }
    void setRefreshHeadView(std::shared_ptr<QVGlimRefreshTableHeaderView> v) { refreshHeadView_ = std::move(v); }
    const std::shared_ptr<ui::View>& endView() const { return endView_; }
    void setEndView(std::shared_ptr<ui::View> v) { endView_ = std::move(v); }

    // --- loading -------------------------------------------------------------
    // The load hook. The base only ends the load on the next main-queue turn.
    virtual void queryListData();
    // Reloads the current page when the header is offered.
    void refreshData();
    // Position 0 (the header) starts again at page 1; position 1 (the
    // footer) moves to the next page unless the last one has arrived.
    void beginToReloadData(std::int32_t position);
    void reloadTableViewDataSource();
    void doneLoadingTableViewData(PageLoadOutcome outcome = PageLoadOutcome::Succeeded);
    void finishedLoadData();
    // Puts the empty view with the title above the table, once.
    void showEmpty(const std::string& title);

    // --- delegates -------------------------------------------------------------
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    void scrollViewDidEndDragging(ui::ScrollView& scrollView, bool willDecelerate) override;
    void glimRefreshTableDidTriggerRefresh(std::int32_t position) override { beginToReloadData(position); }
    bool glimRefreshTableDataSourceIsLoading(ui::View&) override { return isHeadLoading_; }
    base::Date glimRefreshTableDataSourceLastUpdated(ui::View&) override;
    bool respondsToLastUpdated() const override { return true; }
    void elasticRefreshStartRefresh(sdk::ElasticRefreshView&) override { beginToReloadData(glim_trigger::kHeader); }
    long numberOfSectionsInTableView(ui::TableView&) override { return 1; }
    long numberOfRowsInSection(ui::TableView&, long) override { return 0; }
    ui::TableViewCellPtr cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override;

protected:
    explicit KTBaseRefreshView(const ui::Rect& frame) : ui::View(frame) {}
    void didCreate() override;

private:
    bool isHeadLoading_ = false;
    bool isTailLoading_ = false;
    bool isNeedHeadRefresh_ = false;
    bool isLastPage_ = false;
    std::int32_t pulldownState_ = 0;
    std::shared_ptr<ui::TableView> baseTable_;
    std::vector<base::Value> baseListArr_;
    std::int64_t currentPage_ = 0;
    // The page before a footer load moved the counter, until that load ends.
    std::optional<std::int64_t> pageBeforeLoad_;
    std::shared_ptr<sdk::ElasticRefreshView> slimeView_;
    std::shared_ptr<GlimRefreshTableFooterView> refreshFooterView_;
    std::shared_ptr<QVGlimRefreshTableHeaderView> refreshHeadView_;
    std::shared_ptr<ui::View> endView_;
};
