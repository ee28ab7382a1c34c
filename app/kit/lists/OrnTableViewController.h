#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/foundation/KeyedArchiver.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/table/TableView.h"

// A base screen for a table with a pull-down refresh header and a
// load-more footer that a subclass supplies as plain views. It tracks
// dragging, refreshing and loading more, pins the header open while a
// refresh runs, and asks for more rows once the user scrolls within the
// footer's height of the end (or, with intDiffer 1, lets go past the end).
// Subclasses override willBeginRefresh (calling it) and
// willBeginLoadingMore to start their requests, and report the replies with
// refreshCompleted / loadMoreCompleted.
class OrnTableViewController : public ui::ViewController,
                               public ui::TableViewDataSource,
                               public ui::TableViewDelegate {
public:
    // init and initWithCoder: (from an interface file) alike: the plain
    // set-up, then initialize; the coder is not read.
    static std::shared_ptr<OrnTableViewController> init();
    static std::shared_ptr<OrnTableViewController> initWithCoder(const fnd::KeyedUnarchiver& coder);
    static std::shared_ptr<OrnTableViewController> create() { return init(); }
    ~OrnTableViewController() override;
    std::string className() const override { return "OrnTableViewController"; }

    bool isDragging() const { return isDragging_; }
    bool isRefreshing() const { return isRefreshing_; }
    bool isLoadingMore() const { return isLoadingMore_; }
    const ui::Rect& headerViewFrame() const { return headerViewFrame_; }

    bool canLoadMore() const { return canLoadMore_; }
    void setCanLoadMore(bool can) { canLoadMore_ = can; }
    bool pullToRefreshEnabled() const { return pullToRefreshEnabled_; }
    void setPullToRefreshEnabled(bool enabled) { pullToRefreshEnabled_ = enabled; }
    bool clearsSelectionOnViewWillAppear() const { return clearsSelectionOnViewWillAppear_; }
    void setClearsSelectionOnViewWillAppear(bool clears) { clearsSelectionOnViewWillAppear_ = clears; }
    // 1: a release past the end of the content loads more.
    std::int32_t intDiffer() const { return intDiffer_; }
    void setIntDiffer(std::int32_t value) { intDiffer_ = value; }
    std::int32_t intView() const { return intView_; }
    void setIntView(std::int32_t value) { intView_ = value; }

    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
    void setTableView(std::shared_ptr<ui::TableView> table) { tableView_ = std::move(table); }
    const std::shared_ptr<ui::View>& headerView() const { return headerView_; }
    // Ignored until the table exists; a new header sits just above the content.
    void setHeaderView(std::shared_ptr<ui::View> view);
    const std::shared_ptr<ui::View>& footerView() const { return footerView_; }
    // Ignored until the table exists; a new footer becomes the table's footer.
    void setFooterView(std::shared_ptr<ui::View> view);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidUnload() override;

    // --- refresh ------------------------------------------------------------
    double headerRefreshHeight() const;
    void pinHeaderView();
    void unpinHeaderView();
    // Pins the header; subclasses start their refresh here (calling this).
    virtual void willBeginRefresh();
    virtual void willShowHeaderView(ui::ScrollView& scrollView) {}
    virtual void headerViewDidScroll(bool pastRefreshHeight, ui::ScrollView& scrollView) {}
    // False when a refresh already runs.
    bool refresh();
    void refreshCompleted();

    // --- load more ------------------------------------------------------------
    virtual void willBeginLoadingMore() {}
    // False when a load-more already runs.
    bool loadMore();
    void loadMoreCompleted();
    double footerLoadMoreHeight() const;
    void setFooterViewVisibility(bool visible);
    void allLoadingCompleted();

    void releaseViewComponents();

    // --- table ------------------------------------------------------------
    long numberOfRowsInSection(ui::TableView&, long) override { return 0; }
    ui::TableViewCellPtr cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return nullptr; }
    void scrollViewWillBeginDragging(ui::ScrollView& scrollView) override;
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    void scrollViewDidEndDragging(ui::ScrollView& scrollView, bool willDecelerate) override;

    static constexpr double kDefaultLoadHeight = 52;
    static constexpr double kPinDuration = 0.3;

protected:
    OrnTableViewController();
    // Sets the defaults: refresh and load-more on, selection cleared on appearance.
    void initialize();

private:
    bool isDragging_ = false;
    bool isRefreshing_ = false;
    bool isLoadingMore_ = false;
    ui::Rect headerViewFrame_;
    bool canLoadMore_ = false;
    bool pullToRefreshEnabled_ = false;
    bool clearsSelectionOnViewWillAppear_ = false;
    std::int32_t intDiffer_ = 0;
    std::int32_t intView_ = 0;
    std::shared_ptr<ui::TableView> tableView_;
    std::shared_ptr<ui::View> headerView_;
    std::shared_ptr<ui::View> footerView_;
};
