/*
 * Builds a table over the whole root view and turns its scroll callbacks into refresh and
 * load-more requests. The table comes into being in viewDidLoad, and the header and footer setters
 * do nothing while there is no table. Scrolling or letting go reaches refresh() or loadMore(),
 * each of which calls its willBegin hook and then raises a flag that blocks a second start. The
 * flag stays up until the matching completed method, or allLoadingCompleted, takes it down, so
 * each reply, a failed one included, has to be reported.
 */
#include "app/kit/lists/OrnTableViewController.h"

#include "app/kit/lists/RefreshSupport.h"

std::shared_ptr<OrnTableViewController> OrnTableViewController::init() {
    return std::shared_ptr<OrnTableViewController>(new OrnTableViewController());
}

std::shared_ptr<OrnTableViewController> OrnTableViewController::initWithCoder(const fnd::KeyedUnarchiver&) {
    return init();
}

OrnTableViewController::OrnTableViewController() : ui::ViewController() { initialize(); }

OrnTableViewController::~OrnTableViewController() { releaseViewComponents(); }

void OrnTableViewController::initialize() {
    pullToRefreshEnabled_ = true;
    canLoadMore_ = true;
    clearsSelectionOnViewWillAppear_ = true;
}

void OrnTableViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    auto root = view();
    tableView_ = ui::TableView::create(root->bounds());
    tableView_->setAutoresizingMask(ui::AutoresizingMask::FlexibleWidth | ui::AutoresizingMask::FlexibleHeight);
    auto self = sharedFromThis<OrnTableViewController>();
    tableView_->setDataSource(self);
    tableView_->setDelegate(self);
    root->addSubview(tableView_);
}

void OrnTableViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    if (!clearsSelectionOnViewWillAppear_ || !tableView_) return;
    if (auto selected = tableView_->indexPathForSelectedRow()) {
        tableView_->deselectRowAtIndexPath(*selected, animated ? ui::Animated::Yes : ui::Animated::No);
    }
}

void OrnTableViewController::viewDidUnload() {
    ui::ViewController::viewDidUnload();
    releaseViewComponents();
}

void OrnTableViewController::releaseViewComponents() {
    headerView_.reset();
    footerView_.reset();
    tableView_.reset();
}

void OrnTableViewController::setHeaderView(std::shared_ptr<ui::View> view) {
    if (!tableView_) return;
    // Only a header still inside this table is taken out; one that has since moved to another
    // parent stays there.
    if (headerView_ && headerView_->superview() == tableView_) headerView_->removeFromSuperview();
    headerView_.reset();
    if (!view) return;
    headerView_ = std::move(view);
    const ui::Rect frame = headerView_->frame();
    // A header 60 tall gets y -60, so its lower edge meets the content's top and it shows only
    // when the table is pulled down or its inset is open.
    headerViewFrame_ = {frame.origin.x, -frame.size.height, frame.size.width, frame.size.height};
    headerView_->setFrame(headerViewFrame_);
    tableView_->addSubview(headerView_);
}

double OrnTableViewController::headerRefreshHeight() const {
    return headerViewFrame_.isEmpty() ? kDefaultLoadHeight : headerViewFrame_.size.height;
}

void OrnTableViewController::pinHeaderView() {
    if (tableView_) refresh_support::animateInset(*tableView_, refresh_support::topInset(headerRefreshHeight()), kPinDuration);
}

void OrnTableViewController::unpinHeaderView() {
    if (tableView_) refresh_support::animateInset(*tableView_, ui::EdgeInsets::zero(), kPinDuration);
}

void OrnTableViewController::willBeginRefresh() {
    if (pullToRefreshEnabled_) pinHeaderView();
}

bool OrnTableViewController::refresh() {
    if (isRefreshing_) return false;
    // The hook runs before the flag is set, so an override still sees isRefreshing() false, and
    // refreshCompleted has to come after refresh() has returned.
    willBeginRefresh();
    isRefreshing_ = true;
    return true;
}

void OrnTableViewController::refreshCompleted() {
    isRefreshing_ = false;
    if (pullToRefreshEnabled_) unpinHeaderView();
}

void OrnTableViewController::setFooterView(std::shared_ptr<ui::View> view) {
    if (!tableView_) return;
    tableView_->setTableFooterView(nullptr);
    footerView_ = std::move(view);
    if (footerView_) tableView_->setTableFooterView(footerView_);
}

bool OrnTableViewController::loadMore() {
    if (isLoadingMore_) return false;
    willBeginLoadingMore();
    isLoadingMore_ = true;
    return true;
}

void OrnTableViewController::loadMoreCompleted() { isLoadingMore_ = false; }

double OrnTableViewController::footerLoadMoreHeight() const {
    return footerView_ ? footerView_->frame().size.height : kDefaultLoadHeight;
}

// Hiding takes the footer off the table but keeps footerView_, so a later show can put the same
// view back.
void OrnTableViewController::setFooterViewVisibility(bool visible) {
    if (!tableView_) return;
    if (!visible) {
        tableView_->setTableFooterView(nullptr);
    } else if (tableView_->tableFooterView() != footerView_) {
        tableView_->setTableFooterView(footerView_);
    }
}

void OrnTableViewController::allLoadingCompleted() {
    if (isRefreshing_) refreshCompleted();
    if (isLoadingMore_) loadMoreCompleted();
}

void OrnTableViewController::scrollViewWillBeginDragging(ui::ScrollView&) {
    if (!isRefreshing_) isDragging_ = true;
}

void OrnTableViewController::scrollViewDidScroll(ui::ScrollView& scrollView) {
    const double y = scrollView.contentOffset().y;
    // A pull at the top goes to the header alone. Without the return a short list could load more
    // here: content 300, frame 600 and y -10 leave -290, below the threshold.
    if (!isRefreshing_ && isDragging_ && y < 0) {
        headerViewDidScroll(y < -headerRefreshHeight(), scrollView);
        return;
    }
    // Content 1000, frame 600 and y 350 leave 50, which is under the default 52 and loads more.
    const double remaining = scrollView.contentSize().height - scrollView.frame().size.height - y;
    // Any point closer than the threshold, so a fast scroll that jumps past it still loads.
    if (!isLoadingMore_ && canLoadMore_ && remaining < footerLoadMoreHeight()) loadMore();
}

void OrnTableViewController::scrollViewDidEndDragging(ui::ScrollView& scrollView, bool) {
    const double y = scrollView.contentOffset().y;
    const double remaining = scrollView.contentSize().height - scrollView.frame().size.height - y;
    if (isRefreshing_) return;
    isDragging_ = false;
    // A release at exactly the header height refreshes, although headerViewDidScroll is told true
    // only beyond it.
    if (y <= -headerRefreshHeight() && pullToRefreshEnabled_) refresh();
    if (remaining < 0 && intDiffer_ == 1) loadMore();
}
