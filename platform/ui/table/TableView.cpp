/*
 * Measures a whole table up front and keeps cells only for the rows in view. reloadData clears the
 * old state, and measure asks for the counts and heights and caches each section's positions,
 * which later geometry queries and hit tests read. On layout and scrolling, updateVisibleCells
 * compares that cache with the bounds and moves cells between visible_ and the reuse pool. The
 * cache does not follow the data source, so changed data needs reloadData or refresh. Taps and
 * delete confirmations map cells back to rows through visible_ before they report to the delegate
 * or data source.
 */
#include "platform/ui/table/TableView.h"

#include <algorithm>

#include "platform/ui/nib/NibRegistry.h"
#include "platform/ui/views/Event.h"

namespace ui {

std::string toString(const IndexPath& ip) {
    return "[" + std::to_string(ip.section) + ", " + std::to_string(ip.row) + "]";
}

TableView::TableView(const Rect& frame, TableViewStyle style) : ScrollView(frame), style_(style) {}

std::shared_ptr<TableView> TableView::create(const Rect& frame, TableViewStyle style) {
    return adopt(new TableView(frame, style));
}

void TableView::didCreate() {
    ScrollView::didCreate();
    // Makes canScrollVertically true whatever the content height, so a table with few rows can
    // still be dragged and springs back.
    setAlwaysBounceVertical(true);
    setBackgroundColor(style_ == TableViewStyle::Grouped ? Color::grey255(239) : Color::whiteColor());
}

void TableView::setDelegate(std::weak_ptr<TableViewDelegate> d) {
    // Two weak references to one object: the base class uses its own for scroll callbacks, this
    // class the typed one for rows and sections. An expired pointer leaves both without a
    // delegate.
    tableDelegate_ = d;
    ScrollView::setDelegate(std::weak_ptr<ScrollViewDelegate>(d.lock()));
}

long TableView::numberOfRowsInSection(long section) const {
    // Answers from the last measure(), not from the data source, and gives 0 for a section out of
    // range.
    return section >= 0 && section < numberOfSections() ? rows_[static_cast<std::size_t>(section)] : 0;
}

bool TableView::isRowValid(const IndexPath& ip) const {
    return ip.section >= 0 && ip.section < numberOfSections() && ip.row >= 0 &&
           ip.row < rows_[static_cast<std::size_t>(ip.section)];
}

// --- reload -------------------------------------------------------------------

void TableView::reloadData() {
    auto keep = sharedFromThis<TableView>();
    // While set, recycle sends no did-end-displaying and offset changes do not place cells,
    // because the geometry is about to be rebuilt.
    reloading_ = true;
    // Must come before the cells are recycled, since it finds the confirming cell through
    // visible_.
    hideDeleteConfirmation();
    auto cells = visible_;
    for (auto& [ip, cell] : cells) recycle(ip, cell);
    visible_.clear();
    for (auto& [s, v] : headerViews_) v->removeFromSuperview();
    for (auto& [s, v] : footerViews_) v->removeFromSuperview();
    headerViews_.clear();
    footerViews_.clear();
    // A plain reload loses the selection; refresh saves and restores it.
    selected_.reset();
    measure();
    loaded_ = true;
    // Cleared before cells are placed, so offset changes made from the callbacks of that pass are
    // followed again.
    reloading_ = false;
    updateVisibleCells();
}

void TableView::refresh() {
    // While an update block is open nothing reloads; endUpdates calls this again when the count
    // reaches zero, so nested blocks cause one reload.
    if (updates_ > 0) return;
    // Copied because reloadData clears it. The selection returns by position, not by content: if
    // [0, 2] was selected, the row now at [0, 2] is selected, without telling the delegate.
    const auto selected = selected_;
    reloadData();
    if (selected && isRowValid(*selected)) selectRowAtIndexPath(selected, Animated::No, TableScrollPosition::None);
}

void TableView::endUpdates() {
    // The count stops at zero, so a surplus call only refreshes once more.
    if (updates_ > 0) --updates_;
    if (updates_ == 0) refresh();
}

double TableView::defaultHeaderHeight(long section, bool header) {
    auto source = dataSource();
    auto delegate = tableDelegate();
    bool hasTitle = false;
    if (source) {
        hasTitle = header ? source->titleForHeaderInSection(*this, section).has_value()
                          : source->titleForFooterInSection(*this, section).has_value();
    }
    // A negative preset means unset. 0 is a real height and hides the view, because
    // updateSectionViews shows only heights above zero.
    const double preset = header ? headerHeight_ : footerHeight_;
    if (preset >= 0) return preset;
    if (style_ == TableViewStyle::Grouped) return hasTitle ? kGroupedTitleHeight : kGroupedSpacing;
    bool hasView = false;
    // The view obtained here only tells whether there is one. makeSectionView asks again when the
    // section comes into sight, so the delegate must expect more than one call per section.
    if (!hasTitle && delegate) {
        hasView = header ? delegate->viewForHeaderInSection(*this, section) != nullptr
                         : delegate->viewForFooterInSection(*this, section) != nullptr;
    }
    return hasTitle || hasView ? kPlainHeaderHeight : 0;
}

// Asks for every count and height once and lays the sections out.
void TableView::measure() {
    auto source = dataSource();
    auto delegate = tableDelegate();
    rows_.clear();
    geometry_.clear();
    // Negative counts from the data source are taken as zero, here and for rows. Without a data
    // source the table has no sections.
    const long sections = source ? std::max(0L, source->numberOfSectionsInTableView(*this)) : 0;
    double y = tableHeader_ ? tableHeader_->frame().size.height : 0;
    for (long s = 0; s < sections; ++s) {
        const long count = std::max(0L, source->numberOfRowsInSection(*this, s));
        // rows_ and geometry_ get one entry per section in the same order. isRowValid checks an
        // index path against rows_, and the row lookups then index geometry_ with it.
        rows_.push_back(count);
        SectionGeometry g;
        // With a table header of 40, a section header of 20 and two rows of 44, top is 40, the
        // rows start at 60 and 104, and the footer starts at 148.
        g.top = y;
        auto header = delegate ? delegate->heightForHeaderInSection(*this, s) : std::nullopt;
        g.header = header ? *header : defaultHeaderHeight(s, true);
        y += g.header;
        for (long r = 0; r < count; ++r) {
            // An empty answer falls back to the table's row height; a given height, even 0, is
            // used as it is.
            auto h = delegate ? delegate->heightForRowAtIndexPath(*this, {s, r}) : std::nullopt;
            g.rowTops.push_back(y);
            g.rowHeights.push_back(h ? *h : rowHeight_);
            y += g.rowHeights.back();
        }
        auto footer = delegate ? delegate->heightForFooterInSection(*this, s) : std::nullopt;
        g.footer = footer ? *footer : defaultHeaderHeight(s, false);
        y += g.footer;
        geometry_.push_back(std::move(g));
    }
    // Needs the finished geometry, because the table footer is placed below the last section's
    // footer.
    placeHeaderAndFooterViews();
    const double footerHeight = tableFooter_ ? tableFooter_->frame().size.height : 0;
    setContentSize({bounds().size.width, y + footerHeight});
}

void TableView::placeHeaderAndFooterViews() {
    const double width = bounds().size.width;
    if (tableHeader_) {
        // Only the width is fitted to the table. The view keeps its own height, which measure()
        // has already used as the start of the first section.
        tableHeader_->setFrame({0, 0, width, tableHeader_->frame().size.height});
        if (tableHeader_->superview().get() != this) addSubview(tableHeader_);
    }
    if (tableFooter_) {
        double y = geometry_.empty() ? (tableHeader_ ? tableHeader_->frame().size.height : 0)
                                     : rectForFooterInSection(numberOfSections() - 1).maxY();
        tableFooter_->setFrame({0, y, width, tableFooter_->frame().size.height});
        if (tableFooter_->superview().get() != this) addSubview(tableFooter_);
    }
}

void TableView::setTableHeaderView(std::shared_ptr<View> view) {
    // Setting the same view again leaves it in place and, once loaded, measures the table anew,
    // which is how a changed header height reaches the rows.
    if (tableHeader_ && tableHeader_ != view) tableHeader_->removeFromSuperview();
    tableHeader_ = std::move(view);
    if (loaded_) reloadData();
    else placeHeaderAndFooterViews();
}

void TableView::setTableFooterView(std::shared_ptr<View> view) {
    if (tableFooter_ && tableFooter_ != view) tableFooter_->removeFromSuperview();
    tableFooter_ = std::move(view);
    if (loaded_) reloadData();
    else placeHeaderAndFooterViews();
}

void TableView::setBackgroundView(std::shared_ptr<View> view) {
    if (backgroundView_) backgroundView_->removeFromSuperview();
    backgroundView_ = std::move(view);
    if (backgroundView_) {
        // The bounds include the content offset, so the background stays still while the rows
        // scroll; layoutSubviews repeats this for later offsets. Index 0 puts it behind the other
        // subviews.
        backgroundView_->setFrame(bounds());
        insertSubviewAtIndex(backgroundView_, 0);
    }
}

// --- geometry -------------------------------------------------------------------

Rect TableView::rectForRowAtIndexPath(const IndexPath& ip) const {
    if (!isRowValid(ip)) return Rect::zero();
    const auto& g = geometry_[static_cast<std::size_t>(ip.section)];
    const auto r = static_cast<std::size_t>(ip.row);
    return {0, g.rowTops[r], bounds().size.width, g.rowHeights[r]};
}

Rect TableView::rectForHeaderInSection(long section) const {
    if (section < 0 || section >= numberOfSections()) return Rect::zero();
    const auto& g = geometry_[static_cast<std::size_t>(section)];
    return {0, g.top, bounds().size.width, g.header};
}

Rect TableView::rectForFooterInSection(long section) const {
    if (section < 0 || section >= numberOfSections()) return Rect::zero();
    const auto& g = geometry_[static_cast<std::size_t>(section)];
    // An empty section has its footer right below its header.
    double rowsEnd = g.rowTops.empty() ? g.top + g.header : g.rowTops.back() + g.rowHeights.back();
    return {0, rowsEnd, bounds().size.width, g.footer};
}

Rect TableView::rectForSection(long section) const {
    Rect header = rectForHeaderInSection(section), footer = rectForFooterInSection(section);
    return {0, header.origin.y, bounds().size.width, footer.maxY() - header.origin.y};
}

std::optional<IndexPath> TableView::indexPathForRowAtPoint(Point point) const {
    for (std::size_t s = 0; s < geometry_.size(); ++s) {
        const auto& g = geometry_[s];
        for (std::size_t r = 0; r < g.rowTops.size(); ++r) {
            // The top edge belongs to the row and the bottom edge to the next: with rows at 60 and
            // 104, y = 104 is the second row. x is ignored, and points on headers, footers or rows
            // of height 0 match nothing.
            if (point.y >= g.rowTops[r] && point.y < g.rowTops[r] + g.rowHeights[r]) {
                return IndexPath{static_cast<long>(s), static_cast<long>(r)};
            }
        }
    }
    return std::nullopt;
}

void TableView::scrollToRowAtIndexPath(const IndexPath& ip, TableScrollPosition position, Animated animated) {
    // Before the first load no geometry exists and each index path would be invalid.
    if (!loaded_) reloadData();
    if (!isRowValid(ip)) return;
    const Rect row = rectForRowAtIndexPath(ip);
    const double h = bounds().size.height;
    Point offset = contentOffset();
    switch (position) {
        case TableScrollPosition::Top: offset.y = row.minY(); break;
        // For a row from 440 to 484 in a view 480 high, the offset is 462 - 240 = 222. The clamp
        // below may keep rows near either end from reaching the position asked for.
        case TableScrollPosition::Middle: offset.y = row.midY() - h / 2; break;
        case TableScrollPosition::Bottom: offset.y = row.maxY() - h; break;
        case TableScrollPosition::None: scrollRectToVisible(row, animated); return;
    }
    setContentOffset(clampedOffset(offset), animated);
}

// --- cells ------------------------------------------------------------------------

void TableView::layoutSubviews() {
    ScrollView::layoutSubviews();
    // The first layout with a data source loads the table. reloadData places the cells itself, so
    // nothing is left to do here.
    if (!loaded_ && dataSource()) {
        reloadData();
        return;
    }
    if (backgroundView_) backgroundView_->setFrame(bounds());
    updateVisibleCells();
}

void TableView::contentOffsetDidChange() {
    if (loaded_ && !reloading_) updateVisibleCells();
}

void TableView::recycle(const IndexPath& ip, const TableViewCellPtr& cell) {
    cell->removeFromSuperview();
    // Reset before pooling, so the next row to use this cell does not inherit the old row's state.
    cell->setSelected(false);
    cell->setHighlighted(false);
    cell->hideDeleteConfirmation();
    if (auto d = tableDelegate(); d && !reloading_) d->didEndDisplayingCell(*this, *cell, ip);
    // A cell without an identifier cannot be asked for again, so it is not pooled and goes away
    // with its last reference.
    if (!cell->reuseIdentifier().empty()) pool_[cell->reuseIdentifier()].push_back(cell);
}

// Drops the cells that left the visible bounds into the pool and asks for
// the rows that came into it.
void TableView::updateVisibleCells() {
    auto source = dataSource();
    const Rect visible = bounds();
    const double width = visible.size.width;
    auto isVisible = [&](double top, double height) {
        // Both comparisons are strict: with the bounds starting at 100, a row from 56 to 100 only
        // touches the edge and is not visible.
        return height > 0 && top + height > visible.minY() && top < visible.maxY();
    };
    // The cell holding the first responder stays while its row is valid, as
    // on the platform: a field scrolled out of sight keeps the keyboard, and
    // it would lose it by leaving the window.
    auto firstResponder = std::dynamic_pointer_cast<View>(Responder::currentFirstResponder());
    // A copy, because the loop erases from visible_ and recycle calls the delegate, which may
    // change it as well.
    auto cells = visible_;
    for (auto& [ip, cell] : cells) {
        const Rect r = rectForRowAtIndexPath(ip);
        if (isRowValid(ip) && firstResponder && firstResponder->isDescendantOfView(cell.get())) continue;
        if (!isRowValid(ip) || !isVisible(r.origin.y, r.size.height)) {
            // Erased before recycle, so a delegate told that the cell has gone no longer finds it
            // with cellForRowAtIndexPath.
            visible_.erase(ip);
            if (confirming_ == ip) confirming_.reset();
            recycle(ip, cell);
        }
    }
    for (std::size_t s = 0; s < geometry_.size() && source; ++s) {
        const auto& g = geometry_[s];
        for (std::size_t r = 0; r < g.rowTops.size(); ++r) {
            if (!isVisible(g.rowTops[r], g.rowHeights[r])) continue;
            const IndexPath ip{static_cast<long>(s), static_cast<long>(r)};
            auto it = visible_.find(ip);
            if (it != visible_.end()) {
                // Cells that stay are placed again, since the table's width may have changed since
                // they were made.
                it->second->setFrame({0, g.rowTops[r], width, g.rowHeights[r]});
                continue;
            }
            auto cell = source->cellForRowAtIndexPath(*this, ip);
            if (!cell) cell = TableViewCell::create();
            cell->setFrame({0, g.rowTops[r], width, g.rowHeights[r]});
            cell->setSelected(selected_ == ip);
            // The delegate gets the cell with its frame and selection set but before it joins the
            // table, so its changes come last. The cell is not yet in visible_, so
            // cellForRowAtIndexPath does not find it during this call.
            if (auto d = tableDelegate()) d->willDisplayCell(*this, *cell, ip);
            addSubview(cell);
            cell->layoutIfNeeded();
            visible_[ip] = cell;
        }
    }
    updateSectionViews();
}

std::shared_ptr<View> TableView::makeSectionView(long section, bool header) {
    auto delegate = tableDelegate();
    std::shared_ptr<View> view;
    // A view from the delegate wins; the data source's title is asked for only when there is none.
    if (delegate) view = header ? delegate->viewForHeaderInSection(*this, section)
                                : delegate->viewForFooterInSection(*this, section);
    if (view) return view;
    auto source = dataSource();
    auto title = !source ? std::nullopt
                 : header ? source->titleForHeaderInSection(*this, section)
                          : source->titleForFooterInSection(*this, section);
    if (!title) return nullptr;
    auto label = Label::create();
    label->setText(*title);
    label->setName(header ? "section.header" : "section.footer");
    return label;
}

void TableView::updateSectionViews() {
    const Rect visible = bounds();
    auto update = [&](std::map<long, std::shared_ptr<View>>& views, bool header) {
        for (long s = 0; s < numberOfSections(); ++s) {
            const Rect r = header ? rectForHeaderInSection(s) : rectForFooterInSection(s);
            const bool shown = r.size.height > 0 && r.maxY() > visible.minY() && r.minY() < visible.maxY();
            auto it = views.find(s);
            if (!shown) {
                if (it != views.end()) {
                    it->second->removeFromSuperview();
                    // Section views are dropped, not pooled, so the delegate or data source is
                    // asked again when the section returns.
                    views.erase(it);
                }
                continue;
            }
            if (it == views.end()) {
                auto view = makeSectionView(s, header);
                if (!view) continue;
                addSubview(view);
                it = views.emplace(s, view).first;
            }
            // The frame is the section's own place in the content, so headers scroll away with
            // their rows and do not stick to the top edge.
            it->second->setFrame(r);
        }
    };
    update(headerViews_, true);
    update(footerViews_, false);
}

std::shared_ptr<View> TableView::headerViewForSection(long section) const {
    auto it = headerViews_.find(section);
    return it == headerViews_.end() ? nullptr : it->second;
}

std::shared_ptr<View> TableView::footerViewForSection(long section) const {
    auto it = footerViews_.find(section);
    return it == footerViews_.end() ? nullptr : it->second;
}

TableViewCellPtr TableView::dequeueReusableCellWithIdentifier(const std::string& identifier) {
    auto it = pool_.find(identifier);
    if (it != pool_.end() && !it->second.empty()) {
        auto cell = it->second.back();
        it->second.pop_back();
        // Only cells from the pool need this; one from a factory below has shown no row of this
        // table yet.
        cell->prepareForReuse();
        return cell;
    }
    auto factory = factories_.find(identifier);
    if (factory != factories_.end()) {
        auto cell = factory->second(identifier);
        // A cell loaded from a nib may carry no identifier, and recycle would then not pool it.
        if (cell && cell->reuseIdentifier().empty()) cell->setReuseIdentifier(identifier);
        return cell;
    }
    return nullptr;
}

TableViewCellPtr TableView::dequeueReusableCellWithIdentifier(const std::string& identifier, const IndexPath&) {
    // Unlike the call without an index path, this one falls back to a default cell carrying the
    // identifier, which recycle can pool later.
    if (auto cell = dequeueReusableCellWithIdentifier(identifier)) return cell;
    return TableViewCell::create(TableViewCellStyle::Default, identifier);
}

void TableView::registerClass(const std::string& identifier, CellFactory factory) {
    factories_[identifier] = std::move(factory);
}

void TableView::registerNib(const std::string& nibName, const std::string& identifier) {
    // The nib is looked up at each load, so its builder may be registered after this call. If the
    // nib is unknown or holds no cell, the factory gives null.
    registerClass(identifier, [nibName](const std::string&) { return NibRegistry::loadFirst<TableViewCell>(nibName); });
}

std::size_t TableView::reusePoolSize(const std::string& identifier) const {
    auto it = pool_.find(identifier);
    return it == pool_.end() ? 0 : it->second.size();
}

TableViewCellPtr TableView::cellForRowAtIndexPath(const IndexPath& ip) const {
    auto it = visible_.find(ip);
    return it == visible_.end() ? nullptr : it->second;
}

std::optional<IndexPath> TableView::indexPathForCell(const TableViewCell& cell) const {
    for (auto& [ip, c] : visible_) {
        // Compared by identity among the cells on show, so a pooled cell has no index path.
        if (c.get() == &cell) return ip;
    }
    return std::nullopt;
}

std::vector<TableViewCellPtr> TableView::visibleCells() const {
    std::vector<TableViewCellPtr> out;
    for (auto& [ip, c] : visible_) out.push_back(c);
    return out;
}

std::vector<IndexPath> TableView::indexPathsForVisibleRows() const {
    std::vector<IndexPath> out;
    for (auto& [ip, c] : visible_) out.push_back(ip);
    return out;
}

// --- selection -------------------------------------------------------------------

void TableView::selectRowAtIndexPath(const std::optional<IndexPath>& ip, Animated animated,
                                     TableScrollPosition position) {
    if (selected_) {
        if (auto cell = cellForRowAtIndexPath(*selected_)) cell->setSelected(false, animated);
    }
    selected_.reset();
    // An empty or invalid index path just clears the selection. None of this tells the delegate;
    // userSelectRow does that.
    if (!ip || !isRowValid(*ip)) return;
    selected_ = ip;
    // Scrolling comes first because it may create the row's cell, which is then found below.
    // selected_ is already set, so updateVisibleCells marks that cell as selected too.
    if (position != TableScrollPosition::None) scrollToRowAtIndexPath(*ip, position, animated);
    if (auto cell = cellForRowAtIndexPath(*ip)) cell->setSelected(true, animated);
}

void TableView::deselectRowAtIndexPath(const IndexPath& ip, Animated animated) {
    if (selected_ != ip) return;
    selected_.reset();
    if (auto cell = cellForRowAtIndexPath(ip)) cell->setSelected(false, animated);
}

bool TableView::userSelectRow(const IndexPath& ip) {
    if (!allowsSelection_ || !isRowValid(ip)) return false;
    auto keep = sharedFromThis<TableView>();
    auto delegate = tableDelegate();
    // The delegate may return another row to redirect the tap, or nothing to refuse it.
    std::optional<IndexPath> target = delegate ? delegate->willSelectRowAtIndexPath(*this, ip) : ip;
    if (!target || !isRowValid(*target)) return false;
    // Tapping the selected row again sends no did-deselect, but did-select is still sent.
    if (selected_ && selected_ != target) {
        const IndexPath old = *selected_;
        deselectRowAtIndexPath(old, Animated::No);
        if (auto d = tableDelegate()) d->didDeselectRowAtIndexPath(*this, old);
    }
    selectRowAtIndexPath(target, Animated::No, TableScrollPosition::None);
    if (auto d = tableDelegate()) d->didSelectRowAtIndexPath(*this, *target);
    return true;
}

// --- swipe to delete ------------------------------------------------------------------

bool TableView::showDeleteConfirmation(const IndexPath& ip) {
    auto source = dataSource();
    auto cell = cellForRowAtIndexPath(ip);
    if (!source || !cell || !source->respondsToCommitEditingStyle() || !source->canEditRowAtIndexPath(*this, ip)) {
        return false;
    }
    auto delegate = tableDelegate();
    if (delegate && delegate->editingStyleForRowAtIndexPath(*this, ip) != CellEditingStyle::Delete) return false;
    auto keep = sharedFromThis<TableView>();
    // Only one confirmation is open at a time, and the old row's did-end-editing comes before the
    // new row's will-begin-editing.
    hideDeleteConfirmation();
    if (delegate) delegate->willBeginEditingRowAtIndexPath(*this, ip);
    const std::string title =
        delegate ? delegate->titleForDeleteConfirmationButtonForRowAtIndexPath(*this, ip) : std::string("Delete");
    // The table holds the cell and the cell may keep this closure, so strong references would form
    // a cycle.
    std::weak_ptr<TableView> weak = keep;
    std::weak_ptr<TableViewCell> weakCell = cell;
    cell->showDeleteConfirmation(title, [weak, weakCell] {
        auto table = weak.lock();
        auto cell = weakCell.lock();
        if (!table || !cell) return;
        // The row is looked up when the button is pressed, as rows may have moved since the swipe.
        // It must happen before the confirmation closes, because the delegate's did-end-editing
        // may reload the table and take the cell away.
        auto at = table->indexPathForCell(*cell);
        auto source = table->dataSource();
        table->hideDeleteConfirmation();
        if (at && source) source->commitEditingStyle(*table, CellEditingStyle::Delete, *at);
    });
    confirming_ = ip;
    return true;
}

void TableView::hideDeleteConfirmation() {
    if (!confirming_) return;
    const IndexPath ip = *confirming_;
    // Cleared before the calls below, so a delegate that reloads the table from did-end-editing
    // does not come through here a second time.
    confirming_.reset();
    if (auto cell = cellForRowAtIndexPath(ip)) cell->hideDeleteConfirmation();
    if (auto d = tableDelegate()) d->didEndEditingRowAtIndexPath(*this, ip);
}

// --- touches ------------------------------------------------------------------------------

std::shared_ptr<TableViewCell> TableView::cellUnder(const Touch& touch) const {
    auto ip = indexPathForRowAtPoint(touch.locationInView(this));
    return ip ? cellForRowAtIndexPath(*ip) : nullptr;
}

void TableView::touchesBegan(const TouchSet& touches, const Event*) {
    if (touches.empty() || isDragging()) return;
    auto cell = cellUnder(*touches.front());
    touchedCell_ = cell;
    // With a confirmation open, a tap only closes it, so no highlight announces a selection.
    if (cell && allowsSelection_ && !confirming_) cell->setHighlighted(true);
}

// Movement needs no tracking, because touchesEnded compares the cell under the finger with the one
// first touched.
void TableView::touchesMoved(const TouchSet&, const Event*) {}

void TableView::touchesEnded(const TouchSet& touches, const Event*) {
    auto cell = touchedCell_.lock();
    touchedCell_.reset();
    // The highlight goes before the checks below, so it also ends when the touch became a drag.
    if (cell) cell->setHighlighted(false);
    if (touches.empty() || isDragging()) return;
    if (confirming_) {
        hideDeleteConfirmation();  // a tap elsewhere only closes the confirmation
        return;
    }
    // A tap counts only if it ends on the cell where it began. A cell recycled in the meantime has
    // no index path and selects nothing.
    if (cell && cell == cellUnder(*touches.front())) {
        if (auto ip = indexPathForCell(*cell)) userSelectRow(*ip);
    }
}

void TableView::touchesCancelled(const TouchSet&, const Event*) {
    if (auto cell = touchedCell_.lock()) cell->setHighlighted(false);
    touchedCell_.reset();
}

std::string TableView::describeContent() const {
    return ScrollView::describeContent() + " sections=" + std::to_string(numberOfSections()) +
           " visibleRows=" + std::to_string(visible_.size());
}

}  // namespace ui
