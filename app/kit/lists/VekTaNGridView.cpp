/*
 * Lays out a scrolling grid from cached geometry, reuses its cells, and passes refresh and
 * load-more requests to the grid delegate. reloadData() fills the caches (row count, cell
 * rectangles, row tops, total height) and layoutSubviews() reads them, so changed data needs a
 * reload before the next layout pass. Each pass turns the bounds into a row range, starting from
 * the range stored by the pass before. Cells move between visibleCells_, visibleCellIndexPath_ and
 * recyclePool_, which have to change together. Scroll events feed the header and the load-more
 * request; doneReLoading() and doneLoadingMore() clear the flags that those set.
 */
#include "app/kit/lists/VekTaNGridView.h"

#include <algorithm>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/FileManager.h"
#include "platform/ui/views/Label.h"

std::shared_ptr<VekTaNGridView> VekTaNGridView::initWithFrame(const ui::Rect& frame) {
    return adopt(new VekTaNGridView(frame));
}

std::shared_ptr<VekTaNGridView> VekTaNGridView::initWithCoder(const ui::Rect& frame) {
    return adopt(new VekTaNGridView(frame));
}

std::shared_ptr<VekTaNGridView> VekTaNGridView::create(const ui::Rect& frame) { return initWithFrame(frame); }

void VekTaNGridView::didCreate() {
    ui::ScrollView::didCreate();
    configure();
}

void VekTaNGridView::configure() {
    visibleCells_.clear();
    recyclePool_.clear();
    visibleCellIndexPath_.clear();
    cellSumAtRowDict_.clear();
    allCellsFrame_.clear();
    columnsCount_ = 2;
    marginWidth_ = 1.0;
    marginHeight_ = 1.0;
    rowHeight_ = 150;
    setBounces(true);
    setAlwaysBounceVertical(true);
    setClipsToBounds(true);
    // sharedFromThis needs an owning shared_ptr, which does not exist yet inside the constructor,
    // so this setup runs from didCreate(). The reference is weak because the grid is its own
    // delegate: a strong one would keep it alive forever.
    setDelegate(std::weak_ptr<ui::ScrollViewDelegate>(sharedFromThis<VekTaNGridView>()));
    bNeedRefreshHeadView_ = false;
    bCanLoadingMore_ = false;
    bNeedAutoLoadMore_ = false;
}

// --- counting and geometry ----------------------------------------------------

bool VekTaNGridView::perRowCounts() const {
    auto source = gridViewDataSource();
    return source && source->respondsToNumberOfItemsInRow();
}

// Without a data source, or with a negative answer, the grid counts as empty, so the row
// arithmetic never sees a count below zero.
long VekTaNGridView::getItemsCount() {
    auto source = gridViewDataSource();
    return source ? std::max(0L, source->numberOfItemsInGridView(*this)) : 0;
}

// Works out rowsCount_ and lastRowMissingCellIndex_, and for per-row counts also the running sums
// that indexForIndexPath() uses. It must run before getAllCellFrames(), which loops up to
// rowsCount_.
void VekTaNGridView::getRowsCount() {
    const long items = getItemsCount();
    lastRowMissingCellIndex_ = 0;
    cellSumAtRowDict_.clear();
    auto source = gridViewDataSource();
    if (source && source->respondsToNumberOfItemsInRow()) {
        long row = 0;
        long sum = 0;
        long remaining = items;
        while (remaining > 0) {
            const long count = source->numberOfItemsInRow(row);
            // A row that takes no items would never use the rest up.
            if (count <= 0) break;
            // The sum is stored before this row's own items are added, so it is the flat index of
            // the row's first item: row counts 3, 2, 4 store 0, 3, 5.
            cellSumAtRowDict_[row] = sum;
            ++row;
            // Five items in rows of two: rows 0 and 1 leave one item, fewer than row 2 holds, so
            // the index becomes 1, the first empty column. When the last row is exactly full, the
            // loop ends with the index still 0, which the layout reads as no gap.
            if (remaining < count) {
                lastRowMissingCellIndex_ = remaining;
                break;
            }
            sum += count;
            remaining -= count;
        }
        rowsCount_ = static_cast<std::uint64_t>(row);
        return;
    }
    const long columns = static_cast<long>(columnsCount_);
    const long rows = items == 0 ? 0 : (items - 1) / columns + 1;
    // Here the index is the number of cells in the last row. Five items in two columns make 3 rows
    // and 5 + 2 - 6 = 1; four items make 2 rows and 4 + 2 - 4 = 2, the full column count, so no
    // column reaches it.
    lastRowMissingCellIndex_ = items + columns - columns * rows;
    rowsCount_ = static_cast<std::uint64_t>(rows);
}

long VekTaNGridView::columnCountForRow(long row) {
    auto source = gridViewDataSource();
    if (source && source->respondsToNumberOfItemsInRow()) return source->numberOfItemsInRow(row);
    return static_cast<long>(columnsCount_);
}

// Drops the fraction, so a height of 150.7 becomes 150 and the row tops stay whole numbers that
// add up exactly in rowsHeight_. Zero and negative heights give 0, since a negative double has no
// valid conversion to an unsigned type.
std::uint64_t VekTaNGridView::heightForRow(long row) {
    auto source = gridViewDataSource();
    const double height = source && source->respondsToHeightOfRow() ? source->heightOfRow(row) : rowHeight_;
    return height > 0 ? static_cast<std::uint64_t>(height) : 0;
}

// Builds each row from the top down, with rowsHeight_ serving as the running top edge. The last
// row gets rectangles for all its columns, even those without an item; layoutSubviews() is what
// stops at the gap.
void VekTaNGridView::getAllCellFrames() {
    allCellsFrame_.clear();
    rowTops_.clear();
    rowsHeight_ = 0;
    const double width = bounds().size.width;
    const double m = marginWidth_;
    for (long row = 0; row < static_cast<long>(rowsCount_); ++row) {
        const long columns = columnCountForRow(row);
        const double height = static_cast<double>(heightForRow(row));
        const double top = static_cast<double>(rowsHeight_);
        std::vector<ui::Rect> rects;
        if (columns > 0) {
            // One margin is set aside before, between and after the columns. For width 320, two
            // columns and margin 1, that is (320 - 3) / 2 = 158.5, so the units start at 0 and
            // 159.5. The inset below then takes the margins off each unit, so the first cell runs
            // from 1 to 157.5.
            const double cellWidth = (width - static_cast<double>(columns + 1) * m) / static_cast<double>(columns);
            for (long column = 0; column < columns; ++column) {
                const ui::Rect unit(static_cast<double>(column) * (cellWidth + m), top, cellWidth, height);
                rects.push_back(ui::insetRect(unit, {marginHeight_, m, marginHeight_, m}));
            }
        }
        allCellsFrame_[row] = std::move(rects);
        // Kept apart from the rectangles so that a row with no cells still has a position for
        // minYAtRow().
        rowTops_.push_back(top);
        rowsHeight_ += static_cast<std::uint64_t>(height);
    }
}

// An unknown row or a column outside the row gives an empty rectangle instead of reading past the
// vector.
ui::Rect VekTaNGridView::frameForCellAtRow(long row, long column) const {
    auto it = allCellsFrame_.find(row);
    if (it == allCellsFrame_.end() || column < 0 || column >= static_cast<long>(it->second.size())) return {};
    return it->second[static_cast<std::size_t>(column)];
}

// For a row with cells this is the cell's top, margin included, not the row's edge: with height
// 150 and margin 1, row 1 starts at 151 and maxYAtRow() gives 299.
double VekTaNGridView::minYAtRow(long row) const {
    auto it = allCellsFrame_.find(row);
    if (it != allCellsFrame_.end() && !it->second.empty()) return it->second.front().minY();
    // A row without cells: its top edge.
    return row >= 0 && row < static_cast<long>(rowTops_.size()) ? rowTops_[static_cast<std::size_t>(row)] : 0;
}

double VekTaNGridView::maxYAtRow(long row) const {
    auto it = allCellsFrame_.find(row);
    if (it != allCellsFrame_.end() && !it->second.empty()) return it->second.front().maxY();
    return minYAtRow(row);
}

// Walks from the previous first row, so a small scroll checks few rows. With rows of 150 and
// margin 1, a top of 320 moves from row 0 past row 1 (ends at 299) to row 2 (ends at 449). A top
// above the content, or no stored range after a reload, gives row 0.
long VekTaNGridView::getFirstRowShouldVisible() const {
    const double top = bounds().minY();
    if (top < 0 || firstRowVisible_ < 0) return 0;
    const long last = static_cast<long>(rowsCount_) - 1;
    long i = std::min(firstRowVisible_, last);
    if (top < minYAtRow(i)) {
        while (i > 0 && maxYAtRow(i - 1) >= top) --i;
    } else if (maxYAtRow(i) < top) {
        while (i < last) {
            ++i;
            if (maxYAtRow(i) > top) break;
        }
    }
    return i;
}

// Counterpart for the bottom edge, also starting from the stored row. With cell tops at 1, 151,
// 301, 451 and 601, a bottom of 480 gives row 3. Past the end of the content the answer is the
// last row, which is -1 when there are no rows.
long VekTaNGridView::getLastRowShouldVisible() const {
    const double bottom = bounds().maxY();
    const long last = static_cast<long>(rowsCount_) - 1;
    if (bottom > contentSize().height) return last;
    long i = std::clamp(lastRowVisible_, 0L, std::max(last, 0L));
    if (minYAtRow(i) > bottom) {
        long k = i - 1;
        while (k >= 0 && minYAtRow(k) >= bottom) --k;
        i = std::max(k, 0L);
    } else if (maxYAtRow(i) < bottom) {
        while (i < last && minYAtRow(i + 1) <= bottom) ++i;
    }
    return i;
}

// --- data -----------------------------------------------------------------------

void VekTaNGridView::reloadData() {
    getRowsCount();
    getAllCellFrames();
    // No layout pass has filled this new geometry yet. With -1 stored, getFirstRowShouldVisible()
    // answers 0, so the next pass can't match the stored range and does ask for cells.
    firstRowVisible_ = -1;
    lastRowVisible_ = 0;
    const double extra = bCanLoadingMore_ ? kLoadMoreHeight : 0;
    setContentSize({bounds().size.width, static_cast<double>(rowsHeight_) + extra});
    for (const auto& cell : visibleCells_) {
        addViewToRecyclePool(cell);
        cell->removeFromSuperview();
    }
    visibleCells_.clear();
    visibleCellIndexPath_.clear();
    // Comes after the geometry because the strip is placed by rowsHeight_.
    handleLoadMoreCell();
    setNeedsLayout();
}

std::shared_ptr<VekTaNGridBaseCell> VekTaNGridView::dequeueReusableCell(const std::string& identifier) {
    auto it = recyclePool_.find(identifier);
    if (it == recyclePool_.end() || it->second.empty()) return nullptr;
    // The cell leaves the pool as it is handed out, so two positions can't be given the same idle
    // cell.
    auto cell = it->second.back();
    it->second.pop_back();
    return cell;
}

std::size_t VekTaNGridView::recyclePoolSize(const std::string& identifier) const {
    auto it = recyclePool_.find(identifier);
    return it == recyclePool_.end() ? 0 : it->second.size();
}

void VekTaNGridView::addViewToRecyclePool(const std::shared_ptr<VekTaNGridBaseCell>& cell) {
    if (!cell) return;
    auto& pool = recyclePool_[cell->reuseIdentifier()];
    // A cell pooled twice could be dequeued for two positions at once, so duplicates are dropped.
    if (std::find(pool.begin(), pool.end(), cell) == pool.end()) pool.push_back(cell);
}

long VekTaNGridView::indexForIndexPath(const std::optional<ui::IndexPath>& indexPath) const {
    // With row counts 3 and 2, row 1, column 1 is 3 + 1 = 4; no position gives 0. With two fixed
    // columns, row 2, column 1 is 1 + 2 * 2 = 5. The sums date from the last getRowsCount().
    if (perRowCounts()) {
        const long row = indexPath ? indexPath->row : 0;
        auto it = cellSumAtRowDict_.find(row);
        const long before = it == cellSumAtRowDict_.end() ? 0 : it->second;
        return before + (indexPath ? indexPath->section : 0);
    }
    if (!indexPath) return -1;
    return indexPath->section + indexPath->row * static_cast<long>(columnsCount_);
}

std::shared_ptr<VekTaNGridBaseCell> VekTaNGridView::visibleCellForIndexPath(const ui::IndexPath& indexPath) const {
    auto it = visibleCellIndexPath_.find(indexPath);
    return it == visibleCellIndexPath_.end() ? nullptr : it->second;
}

// --- settings -------------------------------------------------------------------

void VekTaNGridView::setColumnsCount(std::uint64_t count) {
    // getRowsCount() divides by this number, so zero must not get through.
    if (count < 1) return;
    columnsCount_ = count;
    reloadData();
}

// The cell rectangles are computed once per reload, so a new height or
// margin shows at the next reloadData(); until then the cells stay put.
void VekTaNGridView::setRowHeight(double height) {
    rowHeight_ = height;
    setNeedsLayout();
}

void VekTaNGridView::setMarginWidth(double margin) {
    marginWidth_ = margin;
    setNeedsLayout();
}

void VekTaNGridView::setBNeedRefreshHeadView(bool need) {
    bNeedRefreshHeadView_ = need;
    if (need) {
        addRefreshView();
    } else if (refreshHeaderView_) {
        refreshHeaderView_->removeFromSuperview();
        refreshHeaderView_.reset();
    }
}

// Does nothing when a header is already there, so switching the setting on twice adds no second
// one. The header sits one grid height above the content and comes into view only when pulled
// down.
void VekTaNGridView::addRefreshView() {
    if (!bNeedRefreshHeadView_ || refreshHeaderView_) return;
    const ui::Size size = bounds().size;
    refreshHeaderView_ = VekTaNGridRefreshView::create({0, -size.height, size.width, size.height});
    refreshHeaderView_->setDelegate(std::weak_ptr<VekTaNGridRefreshDelegate>(sharedFromThis<VekTaNGridView>()));
    addSubview(refreshHeaderView_);
}

// --- refresh and load-more --------------------------------------------------------

void VekTaNGridView::doneReLoading() {
    if (!bReloading_) return;
    // Cleared before the header is told, so a header that asks whether the grid is loading already
    // hears no.
    bReloading_ = false;
    if (refreshHeaderView_) refreshHeaderView_->vekTaRefreshScrollViewDataSourceDidFinishedLoading(*this);
}

// Only scrolls; bReloading_ is not touched here.
void VekTaNGridView::triggleReloadAnimation() { setContentOffset({0, -60}, ui::Animated::Yes); }

void VekTaNGridView::prepareLoadingMore() {
    bLoadingMore_ = true;
    if (loadMoreCell_ && loadMoreCell_->label()) loadMoreCell_->label()->setText(kLoadingMoreText);
}

void VekTaNGridView::beginLoadMore() {
    if (!bCanLoadingMore_) return;
    if (auto d = gridViewDelegate()) d->gridViewBeginLoadMore(*this);
}

void VekTaNGridView::doneLoadingMore() {
    if (!bLoadingMore_) return;
    bLoadingMore_ = false;
    if (loadMoreCell_) loadMoreCell_->endLoadingMore();
}

void VekTaNGridView::loadMore(ui::View&) {
    prepareLoadingMore();
    beginLoadMore();
}

void VekTaNGridView::VekTaNGridRefreshDidTriggerRefresh(VekTaNGridRefreshView&) {
    // Set before the delegate is called, so a delegate that finishes at once and calls
    // doneReLoading() is not turned away by its check.
    bReloading_ = true;
    if (!bNeedRefreshHeadView_) return;
    if (auto d = gridViewDelegate()) d->gridVieweBeginRefresh(*this);
}

// Makes the strip on first need and keeps it for later reloads. If the interface file yields no
// view of the right type, the grid goes on without a strip.
void VekTaNGridView::handleLoadMoreCell() {
    if (!bCanLoadingMore_) {
        removeLoadMoreFooterView();
        return;
    }
    if (!loadMoreCell_) {
        VekTaNGridViewLoadMoreView::registerInterfaceFileIfNeeded();
        auto objects = ui::NibRegistry::loadNibNamed(VekTaNGridViewLoadMoreView::kInterfaceFileName, this);
        if (!objects.empty()) loadMoreCell_ = std::dynamic_pointer_cast<VekTaNGridViewLoadMoreView>(objects.front());
        if (!loadMoreCell_) return;
        loadMoreCell_->setDelegate(std::weak_ptr<loadMoreDelegate>(sharedFromThis<VekTaNGridView>()));
    }
    loadMoreCell_->removeFromSuperview();
    // Ends at 10 + 35 = 45 below the rows, inside the 55 that reloadData() adds to the content.
    loadMoreCell_->setFrame({20, static_cast<double>(rowsHeight_) + 10, 273, 35});
    addSubview(loadMoreCell_);
}

void VekTaNGridView::removeLoadMoreFooterView() {
    if (loadMoreCell_) {
        loadMoreCell_->removeFromSuperview();
        loadMoreCell_.reset();
    }
    // The room kept below the rows goes whether or not a strip was shown.
    setContentSize({bounds().size.width, static_cast<double>(rowsHeight_)});
}

// --- layout and scrolling -------------------------------------------------------

void VekTaNGridView::recycleVisibleCell(const std::shared_ptr<VekTaNGridBaseCell>& cell) {
    addViewToRecyclePool(cell);
    cell->removeFromSuperview();
    visibleCells_.erase(std::remove(visibleCells_.begin(), visibleCells_.end(), cell), visibleCells_.end());
    // One cell can stand at several positions, so the whole map is searched instead of stopping at
    // the first match.
    for (auto it = visibleCellIndexPath_.begin(); it != visibleCellIndexPath_.end();) {
        it = it->second == cell ? visibleCellIndexPath_.erase(it) : std::next(it);
    }
}

void VekTaNGridView::layoutSubviews() {
    ui::ScrollView::layoutSubviews();
    if (getItemsCount() < 1) return;
    const ui::Rect visible = bounds();
    // A copy, because recycleVisibleCell() erases from visibleCells_ while this loop runs.
    const auto shown = visibleCells_;
    for (const auto& cell : shown) {
        if (!cell->frame().intersects(visible)) recycleVisibleCell(cell);
    }
    const long first = getFirstRowShouldVisible();
    const long last = getLastRowShouldVisible();
    // Scrolling within the same rows ends here, without asking the data source for cells.
    if (first == firstRowVisible_ && last == lastRowVisible_) return;
    firstRowVisible_ = first;
    lastRowVisible_ = last;
    if (first > last) return;
    auto source = gridViewDataSource();
    const long lastRow = static_cast<long>(rowsCount_) - 1;
    for (long row = first; row <= last; ++row) {
        const long columns = columnCountForRow(row);
        for (long column = 0; column < columns; ++column) {
            // Only the last row can be short, so nothing is left to lay out after its first empty
            // column.
            if (row == lastRow && lastRowMissingCellIndex_ >= 1 && column >= lastRowMissingCellIndex_) return;
            const auto indexPath = ui::IndexPath::forRow(row, column);
            auto cell = visibleCellForIndexPath(indexPath);
            if (!cell) {
                if (!source) return;
                cell = source->gridViewCellAtIndexPath(*this, indexPath);
                if (!cell) continue;
                cell->setIndexPath(indexPath);
                // The visible cells are a set: a cell given for two positions is one cell.
                if (std::find(visibleCells_.begin(), visibleCells_.end(), cell) == visibleCells_.end()) {
                    visibleCells_.push_back(cell);
                }
                visibleCellIndexPath_[indexPath] = cell;
                addSubview(cell);
            }
            // Cells already shown pass here too, so the delegate hears of them again whenever the
            // row range changes.
            cell->setFrame(frameForCellAtRow(row, column));
            if (auto d = gridViewDelegate()) d->gridViewWillDisplayCell(*this, *cell, indexPath);
        }
    }
}

void VekTaNGridView::willMoveToWindow(ui::Window* newWindow) {
    ui::ScrollView::willMoveToWindow(newWindow);
    // Entering a window reloads; leaving one, with a null window, keeps the cells as they are.
    if (newWindow) reloadData();
}

void VekTaNGridView::scrollViewDidScroll(ui::ScrollView&) {
    if (bNeedRefreshHeadView_ && refreshHeaderView_) refreshHeaderView_->vekTaRefreshScrollViewDidScroll(*this);
    // Any point closer than the threshold, so a fast scroll that jumps past it still asks.
    const double remaining = contentSize().height - frame().size.height - contentOffset().y;
    // With content 1055 high, a frame of 480 and an offset of 545, 30 remain and the grid asks.
    // Content shorter than the frame gives a negative rest and so asks at any scroll without a
    // pull-down.
    if (remaining < kLoadMoreThreshold) {
        prepareLoadingMore();
        beginLoadMore();
    }
}

void VekTaNGridView::scrollViewDidEndDragging(ui::ScrollView&, bool) {
    if (bNeedRefreshHeadView_ && refreshHeaderView_) refreshHeaderView_->vekTaRefreshScrollViewDidEndDragging(*this);
}

std::string VekTaNGridViewCommon::fullBundlePath(const std::string& fileName) {
    return fnd::stringByAppendingPathComponent(fnd::Bundle::mainBundle()->resourcePath(), fileName);
}
