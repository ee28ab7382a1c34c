/*
 * Loads one category's records page by page into a table and opens the detail of a tapped record.
 * `pageNum_` names the page to request, and `reloadTableViewDataSource()` is the one way to ask
 * for it, whether for the first load, a pull or a load-more. Replies go into `listMainModel_`,
 * from which the table methods read. Two pieces of state keep loads apart: `reloading_` marks a
 * running load-more, and `firstPagesOnTheirWay_` counts unanswered requests for page 1.
 */
#include "app/disclose/screens/DiscloseInforListView.h"

#include <algorithm>

#include "app/disclose/screens/DiscloseLoadMoreRow.h"
#include "app/disclose/screens/Disclose_ListDetailViewController.h"
#include "app/disclose/screens/Disclose_listCustom_Cell.h"
#include "app/network/ServerSettings.h"
#include "platform/runloop/Clock.h"
#include "platform/sdk/analytics/EventAnalytics.h"
#include "platform/sdk/hud/ProgressHUD.h"
#include "platform/sdk/toast/Toast.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/views/Label.h"

namespace {

constexpr const char* kLoadMoreIdentifier = "DiscloseLoadMoreCell";
constexpr const char* kEventLabel = "手机爆料";
constexpr const char* kEventCategory = "列表";

}  // namespace

std::shared_ptr<DiscloseInforListView> DiscloseInforListView::initWithFrame(const ui::Rect& frame,
                                                                            const base::Dictionary& category) {
    return adopt(new DiscloseInforListView(frame, category));
}

// Only stores the category. The remaining setup waits for `didCreate()`, because it needs a shared
// handle to this view, which does not exist during construction.
DiscloseInforListView::DiscloseInforListView(const ui::Rect& frame, base::Dictionary category)
    : ui::View(frame), currentDic_(std::move(category)) {}

DiscloseInforListView::~DiscloseInforListView() {
    // A request still running may keep the sender alive, so the sender must stop pointing at this
    // view before it goes.
    if (request_) request_->setDelegateMainDisclose();
}

void DiscloseInforListView::didCreate() {
    ui::View::didCreate();
    const auto self = sharedFromThis<DiscloseInforListView>();
    const ui::Size size = bounds().size;
    setBackgroundColor(ui::Color::grey255(248));

    listTableView_ = ui::TableView::create(ui::Rect(0, 0, size.width, size.height));
    listTableView_->setName("listTableView");
    listTableView_->setBackgroundColor(ui::Color::clearColor());
    listTableView_->setBackgroundView(nullptr);
    listTableView_->setSeparatorColor(ui::Color::clearColor());
    // A short list can still be pulled to refresh or past its end.
    listTableView_->setAlwaysBounceVertical(true);
    listTableView_->setDataSource(self);
    listTableView_->setDelegate(self);
    addSubview(listTableView_);

    // Added after the table, so the HUD is drawn over the rows.
    publicProgress_ = sdk::ProgressHUD::initWithView(self);
    publicProgress_->setName("publicProgress");
    addSubview(publicProgress_);

    // Sits directly above the table's content: in a 320 by 400 view its frame is (0, -400, 320,
    // 400), so its lower edge touches the first row. As a subview of the table it moves with the
    // content and comes into sight when the list is pulled down.
    refreshHeaderView_ =
        GlimRefreshTableHeaderView::create(ui::Rect(0, -size.height, size.width, size.height), glim_position::kHeader);
    refreshHeaderView_->setDelegate(self);
    listTableView_->addSubview(refreshHeaderView_);

    // The sender and the page number must be in place before the first request below, and the
    // model before its reply arrives.
    request_ = SendPublicNetworkRequest::initWithTarget(this, self);
    listMainModel_ = Disclose_ListMainModel::create();
    pageNum_ = 1;
    reloadTableViewDataSource();
}

void DiscloseInforListView::reloadTableViewDataSource() {
    publicProgress_->show(ui::Animated::Yes);
    // A counter and not a flag, because a pull can start while the first load is still running.
    // That gives 2, and load-more stays blocked until both have been answered.
    if (pageNum_ == 1) ++firstPagesOnTheirWay_;
    request_->add_PostData(base::Value(std::to_string(pageNum_)), "page");
    const base::Value* categoryId = currentDic_.find("id");
    // A category without an "id" passes an empty optional for "cateid" instead of a made-up value.
    request_->add_PostData(categoryId ? std::optional<base::Value>(*categoryId) : std::nullopt, "cateid");
    request_->setHttpIP(ServerSettings::value(ServerSettings::kNewHost), kListPath);
    request_->doGetAsyncConnnect_RequestWithType(kListRequestType);
}

void DiscloseInforListView::doneLoadingTableViewData() {
    // Cleared before anything is redrawn, since both the load-more text and the answer to the
    // header's loading question come from this flag.
    reloading_ = false;
    refreshHeaderView_->glimRefreshScrollViewDataSourceDidFinishedLoading(*listTableView_);
}

// ---- replies ----

void DiscloseInforListView::withOpt(PublicHttpNetworkRequest& request, const base::Value& info) {
    if (request.requestType() != kListRequestType) return;
    // While page 1 is on its way no other page is asked for (a pull waits
    // for a load-more through the header's is-loading question), so this is
    // the answer to one of them.
    if (firstPagesOnTheirWay_ > 0) --firstPagesOnTheirWay_;
    publicProgress_->hide(ui::Animated::Yes);
    // Has to come before `reloadData()`, so that a load-more row built by the reload no longer
    // shows the loading text.
    doneLoadingTableViewData();
    const base::Dictionary* data = info.findDictionary("data");
    // Page 1 replaces the old rows and later pages are added after them. A reply without "data" is
    // handed over as an empty page.
    listMainModel_->takePage(data ? *data : base::Dictionary(), pageNum_ == 1);
    listTableView_->reloadData();
}

void DiscloseInforListView::withOpt(PublicHttpNetworkRequest& request, const std::optional<fnd::Error>&) {
    if (request.requestType() != kListRequestType) return;
    // While page 1 is on its way no other page is asked for (a pull waits
    // for a load-more through the header's is-loading question), so this is
    // the answer to one of them.
    if (firstPagesOnTheirWay_ > 0) --firstPagesOnTheirWay_;
    // The page that failed is asked for again by the next load.
    if (reloading_ && pageNum_ > 1) {
        // Undoes the step taken in `loadMore()`: if page 3 fails, the counter returns to 2 and the
        // next load-more asks for 3 again. A failed page 1 does not come here, as `reloading_` is
        // false for it.
        --pageNum_;
        nextPageGate_.pageFailed();
    }
    // Must follow the check above, which still needs `reloading_` to know that a load-more failed.
    doneLoadingTableViewData();
    publicProgress_->hide(ui::Animated::Yes);
    sdk::Toast::show(kFailureToast);
    // A failure does not reload the table, so the visible load-more row has its text changed
    // directly.
    showLoadMoreText();
}

// ---- table ----

long DiscloseInforListView::numberOfRowsInSection(ui::TableView&, long) {
    // With 20 records and more to come there are 21 rows, and row 20 is the load-more row; once
    // the list has ended there are 20. The cell, height and tap methods tell the two kinds apart
    // by comparing the row with the record count.
    return static_cast<long>(listMainModel_->listArray.size()) + (showsLoadMoreRow() ? 1 : 0);
}

ui::TableViewCellPtr DiscloseInforListView::cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    const auto& records = listMainModel_->listArray;
    if (ip.row < static_cast<long>(records.size())) {
        auto cell = std::dynamic_pointer_cast<Disclose_listCustom_Cell>(
            table.dequeueReusableCellWithIdentifier(Disclose_listCustom_Cell::kReuseIdentifier));
        if (!cell) cell = Disclose_listCustom_Cell::create();
        cell->setSelectionStyle(ui::CellSelectionStyle::Gray);
        cell->setAccessoryType(ui::CellAccessoryType::None);
        cell->setInforWithDic(records[static_cast<std::size_t>(ip.row)]);
        return cell;
    }
    // Remembered so that `showLoadMoreText()` can find this row again without a table reload.
    currentIndexPath_ = ip;
    return disclose_list::loadMoreCell(table, kLoadMoreIdentifier, loadMoreText());
}

std::optional<double> DiscloseInforListView::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) {
    const auto& records = listMainModel_->listArray;
    if (ip.row < static_cast<long>(records.size())) {
        return Disclose_listCustom_Cell::heightForRecord(*records[static_cast<std::size_t>(ip.row)]);
    }
    return kLoadMoreRowHeight;
}

void DiscloseInforListView::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    table.deselectRowAtIndexPath(ip, ui::Animated::Yes);
    const auto& records = listMainModel_->listArray;
    // A tap on the load-more row only deselects it; loading is started by scrolling.
    if (ip.row >= static_cast<long>(records.size())) return;
    openDetail(records[static_cast<std::size_t>(ip.row)]);
}

void DiscloseInforListView::openDetail(const std::shared_ptr<Disclose_listCellModel>& record) {
    sdk::EventAnalytics::event(record->title, kEventLabel, kEventCategory);
    // The detail takes the list's own record, so what it changes (the
    // comment count) shows here too.
    auto detail = Disclose_ListDetailViewController::create();
    detail->setDetailCellModel(record);
    detail->loaddiscloseWithId(record->disclose_id);
    // The controller is held weakly and may be gone, or may have no navigation controller; in
    // either case nothing is pushed.
    auto owner = superControll_.lock();
    if (auto navigation = owner ? owner->navigationController() : nullptr) {
        navigation->pushViewController(detail, ui::Animated::Yes);
    }
}

// ---- scrolling ----

void DiscloseInforListView::scrollViewDidScroll(ui::ScrollView& scrollView) {
    refreshHeaderView_->glimRefreshScrollViewDidScroll(scrollView);
    // The last argument tells the gate that a load is running. `reloading_` alone would not do,
    // because the first load and a pull to refresh leave it false.
    if (nextPageGate_.opens(scrollView, showsLoadMoreRow(), reloading_ || firstPagesOnTheirWay_ > 0)) loadMore();
}

void DiscloseInforListView::scrollViewWillBeginDragging(ui::ScrollView&) { nextPageGate_.dragBegan(); }

void DiscloseInforListView::scrollViewDidEndDragging(ui::ScrollView& scrollView, bool) {
    refreshHeaderView_->glimRefreshScrollViewDidEndDragging(scrollView);
}

// The order matters: the flag is set first because the row's text is made from it, and the counter
// is raised before the request that reads it. The page asked for is therefore 2 or higher and is
// not counted as a first page.
void DiscloseInforListView::loadMore() {
    reloading_ = true;
    showLoadMoreText();
    ++pageNum_;
    reloadTableViewDataSource();
}

void DiscloseInforListView::showLoadMoreText() {
    // Empty until a load-more row has been built for the first time.
    if (!currentIndexPath_) return;
    if (auto cell = listTableView_->cellForRowAtIndexPath(*currentIndexPath_)) {
        // The remembered path can be out of date: if row 20 was the load-more row and another page
        // came in, row 20 is now a record's card. The type check keeps the text off such a card,
        // and a row that is not on screen yields no cell.
        if (!std::dynamic_pointer_cast<Disclose_listCustom_Cell>(cell)) cell->textLabel()->setText(loadMoreText());
    }
}

// ---- pull to refresh ----

void DiscloseInforListView::glimRefreshTableHeaderDidTriggerRefresh(GlimRefreshTableHeaderView&) {
    // `reloading_` stays false here, so the refresh is tracked by the page 1 counter alone, and
    // its failure does not lower `pageNum_`.
    pageNum_ = 1;
    reloadTableViewDataSource();
}

bool DiscloseInforListView::glimRefreshTableHeaderDataSourceIsLoading(GlimRefreshTableHeaderView&) {
    // True only during a load-more. This holds back a pull, which would otherwise set `pageNum_`
    // to 1 and make the late page replace the rows instead of extending them.
    return reloading_;
}

base::Date DiscloseInforListView::glimRefreshTableHeaderDataSourceLastUpdated(GlimRefreshTableHeaderView&) {
    return rt::now();
}
