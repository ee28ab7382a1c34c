#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/kit/lists/VekTaNGridBaseCell.h"
#include "app/kit/lists/VekTaNGridRefreshView.h"
#include "app/kit/lists/VekTaNGridViewLoadMoreView.h"
#include "platform/ui/scroll/ScrollView.h"

class VekTaNGridView;

// The grid's items. The per-row count and row height are optional: a data
// source that answers them says so through the responds…() queries.
class VekTaNGridViewDataSource {
public:
    virtual ~VekTaNGridViewDataSource() = default;
    virtual long numberOfItemsInGridView(VekTaNGridView& grid) = 0;
    // The cell for a position (row = grid row, section = column), normally
    // from dequeueReusableCell or VekTaNGridBaseCell::cell<T>().
    virtual std::shared_ptr<VekTaNGridBaseCell> gridViewCellAtIndexPath(VekTaNGridView& grid,
                                                                        const ui::IndexPath& indexPath) = 0;
    virtual long numberOfItemsInRow(long row) { return 0; }
    virtual bool respondsToNumberOfItemsInRow() const { return false; }
    virtual double heightOfRow(long row) { return 0; }
    virtual bool respondsToHeightOfRow() const { return false; }
};

// Everything is optional.
class VekTaNGridViewDelegate {
public:
    virtual ~VekTaNGridViewDelegate() = default;
    // A cell got its frame in a layout pass.
    virtual void gridViewWillDisplayCell(VekTaNGridView& grid, VekTaNGridBaseCell& cell,
                                         const ui::IndexPath& indexPath) {}
    virtual void gridViewWillSelectCellAtIndexPath(VekTaNGridView& grid, const ui::IndexPath& indexPath) {}
    virtual void gridViewDidSelectCellAtIndexPath(VekTaNGridView& grid, const ui::IndexPath& indexPath) {}
    // The header asks for a refresh; the grid expects doneReLoading().
    virtual void gridVieweBeginRefresh(VekTaNGridView& grid) {}
    // The grid asks for the next page; the grid expects doneLoadingMore().
    // It comes at every scroll event near the end: ignore the ones that
    // arrive while a page request runs.
    virtual void gridViewBeginLoadMore(VekTaNGridView& grid) {}
};

// A vertically scrolling grid: rows of `columnsCount` cells (or a per-row
// count from the data source), cells made only for the rows in view and
// recycled by reuse identifier when they leave it, an optional pull-down
// header above the content and an optional load-more strip below it.
//
// Geometry: reloadData() counts the rows and computes every cell
// rectangle once; each layout pass recycles the cells that left the
// bounds and, when the visible row range changed, walks from the previous
// range to the new one and fills it. The grid is its own scroll delegate.
class VekTaNGridView : public ui::ScrollView,
                       public ui::ScrollViewDelegate,
                       public VekTaNGridRefreshDelegate,
                       public loadMoreDelegate {
public:
    static std::shared_ptr<VekTaNGridView> create(const ui::Rect& frame = {});
    // initWithFrame: the empty containers and defaults (configure).
    static std::shared_ptr<VekTaNGridView> initWithFrame(const ui::Rect& frame);
    // initWithCoder: the grid as an interface file makes it, with the same
    // configure; the platform builds interface files in code, so the frame
    // comes in place of the coder.
    static std::shared_ptr<VekTaNGridView> initWithCoder(const ui::Rect& frame);
    std::string className() const override { return "VekTaNGridView"; }

    std::shared_ptr<VekTaNGridViewDelegate> gridViewDelegate() const { return gridViewDelegate_.lock(); }
    void setGridViewDelegate(std::weak_ptr<VekTaNGridViewDelegate> d) { gridViewDelegate_ = std::move(d); }
    std::shared_ptr<VekTaNGridViewDataSource> gridViewDataSource() const { return gridViewDataSource_.lock(); }
    void setGridViewDataSource(std::weak_ptr<VekTaNGridViewDataSource> d) { gridViewDataSource_ = std::move(d); }

    void reloadData();
    // An idle cell of that identifier, taken out of the pool; nothing when none.
    std::shared_ptr<VekTaNGridBaseCell> dequeueReusableCell(const std::string& identifier);
    // The flat item index of a position; -1 for no position with fixed columns.
    long indexForIndexPath(const std::optional<ui::IndexPath>& indexPath) const;
    std::shared_ptr<VekTaNGridBaseCell> visibleCellForIndexPath(const ui::IndexPath& indexPath) const;

    // --- settings -----------------------------------------------------------
    std::uint64_t columnsCount() const { return columnsCount_; }
    // Reloads. A count below 1 is refused (the grid needs a column).
    void setColumnsCount(std::uint64_t count);
    double rowHeight() const { return rowHeight_; }
    // Takes effect at the next reloadData(); the cells shown stay put.
    void setRowHeight(double height);
    double marginWidth() const { return marginWidth_; }
    // Takes effect at the next reloadData(); the cells shown stay put.
    void setMarginWidth(double margin);
    double marginHeight() const { return marginHeight_; }
    void setMarginHeight(double margin) { marginHeight_ = margin; }
    bool bNeedRefreshHeadView() const { return bNeedRefreshHeadView_; }
    void setBNeedRefreshHeadView(bool need);
    bool bNeedAutoLoadMore() const { return bNeedAutoLoadMore_; }
    void setBNeedAutoLoadMore(bool need) { bNeedAutoLoadMore_ = need; }
    bool bCanLoadingMore() const { return bCanLoadingMore_; }
    // The load-more strip follows at the next reloadData().
    void setBCanLoadingMore(bool can) { bCanLoadingMore_ = can; }
    bool bLoadingMore() const { return bLoadingMore_; }
    void setBLoadingMore(bool loading) { bLoadingMore_ = loading; }
    bool bReloading() const { return bReloading_; }
    void setBReloading(bool reloading) { bReloading_ = reloading; }
    std::int32_t cellsLayoutStyle() const { return cellsLayoutStyle_; }
    void setCellsLayoutStyle(std::int32_t style) { cellsLayoutStyle_ = style; }

    // --- refresh and load-more ------------------------------------------------
    void doneReLoading();
    // Scrolls (animated) to show the header area.
    void triggleReloadAnimation();
    void prepareLoadingMore();
    void beginLoadMore();
    void doneLoadingMore();
    // The load-more strip's request.
    void loadMore(ui::View& sender) override;

    // --- state for subclasses and tests --------------------------------------
    // The setters only store; the next reloadData() works everything out
    // again.
    long lastRowMissingCellIndex() const { return lastRowMissingCellIndex_; }
    void setLastRowMissingCellIndex(long index) { lastRowMissingCellIndex_ = index; }
    long firstRowVisible() const { return firstRowVisible_; }
    void setFirstRowVisible(long row) { firstRowVisible_ = row; }
    long lastRowVisible() const { return lastRowVisible_; }
    void setLastRowVisible(long row) { lastRowVisible_ = row; }
    std::uint64_t rowsHeight() const { return rowsHeight_; }
    void setRowsHeight(std::uint64_t height) { rowsHeight_ = height; }
    std::uint64_t rowsCount() const { return rowsCount_; }
    void setRowsCount(std::uint64_t count) { rowsCount_ = count; }
    const std::vector<std::shared_ptr<VekTaNGridBaseCell>>& visibleCells() const { return visibleCells_; }
    const std::map<ui::IndexPath, std::shared_ptr<VekTaNGridBaseCell>>& visibleCellIndexPath() const {
        return visibleCellIndexPath_;
    }
    void setVisibleCellIndexPath(std::map<ui::IndexPath, std::shared_ptr<VekTaNGridBaseCell>> cells) {
        visibleCellIndexPath_ = std::move(cells);
    }
    const std::map<long, long>& cellSumAtRowDict() const { return cellSumAtRowDict_; }
    void setCellSumAtRowDict(std::map<long, long> sums) { cellSumAtRowDict_ = std::move(sums); }
    const std::map<long, std::vector<ui::Rect>>& allCellsFrame() const { return allCellsFrame_; }
    void setAllCellsFrame(std::map<long, std::vector<ui::Rect>> frames) { allCellsFrame_ = std::move(frames); }
    const std::map<std::string, std::vector<std::shared_ptr<VekTaNGridBaseCell>>>& recyclePool() const {
        return recyclePool_;
    }
    std::size_t recyclePoolSize(const std::string& identifier) const;
    // A header or load-more view set here replaces the stored one only; the
    // view shown stays in the grid until the grid removes it.
    const std::shared_ptr<VekTaNGridRefreshView>& refreshHeaderView() const { return refreshHeaderView_; }
    void setRefreshHeaderView(std::shared_ptr<VekTaNGridRefreshView> view) { refreshHeaderView_ = std::move(view); }
    const std::shared_ptr<VekTaNGridViewLoadMoreView>& loadMoreCell() const { return loadMoreCell_; }
    void setLoadMoreCell(std::shared_ptr<VekTaNGridViewLoadMoreView> view) { loadMoreCell_ = std::move(view); }

    long getItemsCount();
    void getRowsCount();
    long columnCountForRow(long row);
    std::uint64_t heightForRow(long row);
    void getAllCellFrames();
    ui::Rect frameForCellAtRow(long row, long column) const;
    double minYAtRow(long row) const;
    double maxYAtRow(long row) const;
    long getFirstRowShouldVisible() const;
    long getLastRowShouldVisible() const;
    void addViewToRecyclePool(const std::shared_ptr<VekTaNGridBaseCell>& cell);
    void handleLoadMoreCell();
    void removeLoadMoreFooterView();
    void addRefreshView();

    // --- view and delegate hooks --------------------------------------------
    void layoutSubviews() override;
    void willMoveToWindow(ui::Window* newWindow) override;
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    void scrollViewDidEndDragging(ui::ScrollView& scrollView, bool willDecelerate) override;
    void VekTaNGridRefreshDidTriggerRefresh(VekTaNGridRefreshView& view) override;
    bool VekTaNGridRefreshDataSourceIsLoading(VekTaNGridRefreshView& view) override { return bReloading_; }

    // Extra content height kept for the load-more strip.
    static constexpr double kLoadMoreHeight = 55;
    // How close to the end a scroll asks for more.
    static constexpr double kLoadMoreThreshold = 35;
    static constexpr const char* kLoadingMoreText = "正在加载新闻";

protected:
    explicit VekTaNGridView(const ui::Rect& frame) : ui::ScrollView(frame) {}
    void didCreate() override;

private:
    void configure();
    void recycleVisibleCell(const std::shared_ptr<VekTaNGridBaseCell>& cell);
    bool perRowCounts() const;

    std::vector<std::shared_ptr<VekTaNGridBaseCell>> visibleCells_;
    std::map<std::string, std::vector<std::shared_ptr<VekTaNGridBaseCell>>> recyclePool_;
    bool bNeedRefreshHeadView_ = false;
    bool bNeedAutoLoadMore_ = false;
    bool bLoadingMore_ = false;
    bool bCanLoadingMore_ = false;
    bool bReloading_ = false;
    std::int32_t cellsLayoutStyle_ = 0;
    std::weak_ptr<VekTaNGridViewDelegate> gridViewDelegate_;
    std::weak_ptr<VekTaNGridViewDataSource> gridViewDataSource_;
    std::uint64_t columnsCount_ = 2;
    double marginWidth_ = 1.0;
    double marginHeight_ = 1.0;
    std::map<ui::IndexPath, std::shared_ptr<VekTaNGridBaseCell>> visibleCellIndexPath_;
    std::map<long, long> cellSumAtRowDict_;
    long lastRowMissingCellIndex_ = 0;
    long firstRowVisible_ = -1;
    long lastRowVisible_ = 0;
    double rowHeight_ = 150;
    std::uint64_t rowsHeight_ = 0;
    std::map<long, std::vector<ui::Rect>> allCellsFrame_;
    std::vector<double> rowTops_;
    std::uint64_t rowsCount_ = 0;
    std::shared_ptr<VekTaNGridRefreshView> refreshHeaderView_;
    std::shared_ptr<VekTaNGridViewLoadMoreView> loadMoreCell_;
};

// Resolves file names inside the application's resources.
class VekTaNGridViewCommon {
public:
    static std::string fullBundlePath(const std::string& fileName);
};
