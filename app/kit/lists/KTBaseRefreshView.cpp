/*
 * Runs a paged list: a table with a pull-down header and a pull-up footer, and the page counter
 * their loads move. A pull reaches beginToReloadData(), which sets the counter and the loading
 * flag; queryListData() then asks for the page, and doneLoadingTableViewData() settles the counter
 * and ends the load in both views. isHeadLoading_ covers header and footer loads alike. An
 * override of queryListData() has to lead to doneLoadingTableViewData(), or the flag stays set and
 * footer pulls are ignored.
 */
#include "app/kit/lists/KTBaseRefreshView.h"

#include <algorithm>

#include "app/kit/lists/EmptyControl.h"
#include "platform/base/Guard.h"
#include "platform/runloop/Clock.h"
#include "platform/runloop/Dispatch.h"
#include "platform/ui/table/TableViewCell.h"

std::shared_ptr<KTBaseRefreshView> KTBaseRefreshView::initWithFrame(const ui::Rect& frame) {
    return adopt(new KTBaseRefreshView(frame));
}

std::shared_ptr<KTBaseRefreshView> KTBaseRefreshView::create(const ui::Rect& frame) { return initWithFrame(frame); }

void KTBaseRefreshView::didCreate() {
    ui::View::didCreate();
    setBackgroundColor(ui::Color::rgb255(235, 235, 235, 1.0));
    addSubview(baseTable());
    // The header and footer are children of the table, not of this view, so they scroll with the
    // rows.
    baseTable()->addSubview(slimeView());
    baseTable()->addSubview(refreshFooterView());
}

const std::shared_ptr<ui::TableView>& KTBaseRefreshView::baseTable() {
    if (baseTable_) return baseTable_;
    baseTable_ = ui::TableView::create(bounds(), ui::TableViewStyle::Plain);
    auto self = sharedFromThis<KTBaseRefreshView>();
    // Weak because this view owns the table; a strong pointer back would keep both alive.
    baseTable_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
    baseTable_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
    baseTable_->setBackgroundColor(ui::Color::clearColor());
    baseTable_->setBackgroundView(nullptr);
    baseTable_->registerClass(kCellIdentifier, [](const std::string& identifier) {
        return ui::TableViewCell::create(ui::TableViewCellStyle::Default, identifier);
    });
    baseTable_->setSeparatorStyle(ui::SeparatorStyle::None);
    baseTable_->setShowsVerticalScrollIndicator(false);
    return baseTable_;
}

const std::shared_ptr<sdk::ElasticRefreshView>& KTBaseRefreshView::slimeView() {
    if (slimeView_) return slimeView_;
    slimeView_ = sdk::ElasticRefreshView::create();
    slimeView_->setVanishesWhenPulledBack(true);
    slimeView_->setBodyColor(ui::Color::rgb255(225, 18, 32, 1.0));
    slimeView_->setOutlineColor(ui::Color::whiteColor());
    slimeView_->setOutlineWidth(1);
    slimeView_->setBackgroundColor(ui::Color::clearColor());
    slimeView_->setDelegate(std::weak_ptr<sdk::ElasticRefreshViewDelegate>(sharedFromThis<KTBaseRefreshView>()));
    return slimeView_;
}

// More than a getter: each call also moves the footer, hides it on the last page and renews its
// date. setIsLastPage() only stores its flag, so the footer follows at the next call.
const std::shared_ptr<GlimRefreshTableFooterView>& KTBaseRefreshView::refreshFooterView() {
    const auto& table = baseTable();
    // A short list keeps the footer below the frame: content of 300 in a frame of 480 gives 480,
    // while content of 1200 gives 1200.
    const double y = std::max(table->contentSize().height, table->frame().size.height);
    const ui::Rect frame{0, y, table->frame().size.width, bounds().size.height};
    if (!refreshFooterView_) {
        refreshFooterView_ = GlimRefreshTableFooterView::initWithFrame(frame);
        refreshFooterView_->setBackgroundColor(ui::Color::clearColor());
        refreshFooterView_->setDelegate(std::weak_ptr<GlimRefreshTableDelegate>(sharedFromThis<KTBaseRefreshView>()));
    } else {
        refreshFooterView_->setFrame(frame);
    }
    refreshFooterView_->setHidden(isLastPage_);
    refreshFooterView_->refreshLastUpdatedDate();
    return refreshFooterView_;
}

void KTBaseRefreshView::setIsNeedHeadRefresh(bool need) {
    isNeedHeadRefresh_ = need;
    slimeView()->setHidden(!need);
}

void KTBaseRefreshView::queryListData() {
    auto weakSelf = std::weak_ptr<KTBaseRefreshView>(sharedFromThis<KTBaseRefreshView>());
    rt::DispatchQueue::main()->async(
        base::guard(weakSelf, [](KTBaseRefreshView& self) { self.doneLoadingTableViewData(); }));
}

// Changes neither the page counter nor isHeadLoading_, unlike a load started by a pull.
void KTBaseRefreshView::refreshData() {
    if (isNeedHeadRefresh_) queryListData();
}

void KTBaseRefreshView::beginToReloadData(std::int32_t position) {
    isHeadLoading_ = true;
    if (position == glim_trigger::kFooter) {
        if (!isLastPage_) {
            // From page 3 this keeps 3 and asks for 4; a failed load goes back to 3, a successful
            // one stays at 4.
            pageBeforeLoad_ = currentPage_;
            currentPage_ += 1;
        }
    } else if (position == glim_trigger::kHeader) {
        // With nothing kept to go back to, a failed reload leaves the counter at 1.
        pageBeforeLoad_.reset();
        currentPage_ = 1;
    }
    reloadTableViewDataSource();
}

void KTBaseRefreshView::reloadTableViewDataSource() {
    isHeadLoading_ = true;
    queryListData();
}

void KTBaseRefreshView::doneLoadingTableViewData(PageLoadOutcome outcome) {
    // A next page that did not arrive is asked for again next time.
    if (outcome == PageLoadOutcome::Failed && pageBeforeLoad_) currentPage_ = *pageBeforeLoad_;
    pageBeforeLoad_.reset();
    finishedLoadData();
    refreshFooterView();
}

void KTBaseRefreshView::finishedLoadData() {
    // Cleared before the footer is told, because the footer's is-loading question is answered from
    // this flag.
    isHeadLoading_ = false;
    slimeView()->endRefresh();
    refreshFooterView()->glimRefreshScrollViewDataSourceDidFinishedLoading(*baseTable());
    refreshFooterView();
}

void KTBaseRefreshView::showEmpty(const std::string& title) {
    for (const auto& subview : subviews()) {
        // An empty view already in place is kept, along with its earlier title.
        if (subview->tag() == kEmptyViewTag) return;
    }
    auto weakSelf = std::weak_ptr<KTBaseRefreshView>(sharedFromThis<KTBaseRefreshView>());
    // Retry calls the load hook directly, so it asks for the current page again without moving the
    // counter.
    auto empty = EmptyControl::initWithTitle(title, baseTable()->frame(),
                                      base::guard(weakSelf, [](KTBaseRefreshView& self) { self.queryListData(); }));
    empty->setTag(kEmptyViewTag);
    insertSubviewAtIndex(empty, 1);
}

void KTBaseRefreshView::scrollViewDidScroll(ui::ScrollView& scrollView) {
    if (isNeedHeadRefresh_) slimeView()->scrollViewDidScroll();
    refreshFooterView()->glimRefreshScrollViewDidScroll(scrollView);
}

void KTBaseRefreshView::scrollViewDidEndDragging(ui::ScrollView& scrollView, bool) {
    if (isNeedHeadRefresh_) slimeView()->scrollViewDidEndDragging();
    // Keeps a second pull from moving the counter while a load is running, and stops footer loads
    // after the last page.
    if (!isHeadLoading_ && !isLastPage_) refreshFooterView()->glimRefreshScrollViewDidEndDragging(scrollView);
}

// Gives the time of asking; no time of the last load is kept here.
base::Date KTBaseRefreshView::glimRefreshTableDataSourceLastUpdated(ui::View&) { return rt::now(); }

ui::TableViewCellPtr KTBaseRefreshView::cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) {
    // Relies on the cell class registered in baseTable(). The base reports no rows, so this serves
    // subclasses that override the row count but not this method.
    return table.dequeueReusableCellWithIdentifier(kCellIdentifier, indexPath);
}
