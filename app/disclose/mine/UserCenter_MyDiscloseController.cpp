/*
 * Shows the user's own tip-offs as a paged list with pull-to-refresh and a trailing load-more row.
 * Each load goes through reloadTableViewDataSource, which requests the page in pageNum_, and ends
 * in one of the two withOpt replies. Two pieces of state keep loads apart: reloading_ marks a
 * load-more, and firstPagesOnTheirWay_ counts requests for page 1. Because a reply is interpreted
 * by the current pageNum_, a load-more and a first page must not be under way together; the scroll
 * gate and the refresh header's loading question both see to that.
 */
#include "app/disclose/mine/UserCenter_MyDiscloseController.h"

#include <algorithm>

#include "app/account/record/InforResource.h"
#include "app/account/record/PersonalInfo.h"
#include "app/disclose/mine/UserCenter_MyDiscloseDetailController.h"
#include "app/disclose/mine/User_myDiscloseCustomCell.h"
#include "app/kit/frame/ProgressPanel.h"
#include "app/network/ServerSettings.h"
#include "app/util/Utility.h"
#include "platform/runloop/Clock.h"
#include "platform/sdk/analytics/AppAnalytics.h"
#include "platform/sdk/toast/Toast.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/views/Label.h"

namespace {

// Kept apart from the record cells' identifier, so the two kinds of cell are not mixed when the
// table reuses them.
constexpr const char* kOwnLoadMoreIdentifier = "MyDiscloseLoadMoreCell";
constexpr double kOwnListBarHeight = 44;

}  // namespace

std::shared_ptr<UserCenter_MyDiscloseController> UserCenter_MyDiscloseController::create() {
    return std::shared_ptr<UserCenter_MyDiscloseController>(new UserCenter_MyDiscloseController());
}

UserCenter_MyDiscloseController::~UserCenter_MyDiscloseController() {
    // request_ is set in viewDidLoad, so it is still empty if the view was never loaded. The
    // request was given this controller as its target there.
    if (request_) request_->setDelegateMainDisclose();
}

void UserCenter_MyDiscloseController::viewDidLoad() {
    BaseOfDravinViewController::viewDidLoad();
    leftButton_->setHidden(false);
    titleLabel_->setText(kTitle);
    titleLabel_->setTextColor(ui::Color::whiteColor());
    const auto self = sharedFromThis<UserCenter_MyDiscloseController>();
    const ui::Size size = view()->bounds().size;

    // The bar height is taken off twice, as the top offset and from the height. With ios7Hight_ at
    // 20 and a view 568 high, the table starts at 64 and is 504 high.
    discloseTableView_ = ui::TableView::create(
        ui::Rect(0, ios7Hight_ + kOwnListBarHeight, size.width, size.height - ios7Hight_ - kOwnListBarHeight));
    discloseTableView_->setName("discloseTableView");
    discloseTableView_->setBackgroundColor(ui::Color::clearColor());
    discloseTableView_->setSeparatorColor(ui::Color::clearColor());
    discloseTableView_->setDataSource(self);
    discloseTableView_->setDelegate(self);
    view()->addSubview(discloseTableView_);

    const ui::Size table = discloseTableView_->bounds().size;
    // Sits directly above the first row: a table 504 high puts it from -504 to 0, out of sight
    // until the list is pulled down.
    refreshHeaderView_ = GlimRefreshTableHeaderView::initWithFrame(ui::Rect(0, -table.height, size.width, table.height),
                                                                   glim_position::kHeader);
    refreshHeaderView_->setDelegate(self);
    discloseTableView_->addSubview(refreshHeaderView_);

    publicProgress_ = ProgressPanel::initWithDiscloseView(discloseTableView_);
    publicProgress_->setName("publicProgress");
    view()->addSubview(publicProgress_);

    // The request and the model must both exist before the first load, and the table's callbacks
    // read listMainModel_ without a null check.
    request_ = SendPublicNetworkRequest::initWithTarget(this, self);
    listMainModel_ = Disclose_ListMainModel::create();
    pageNum_ = 1;
    reloadTableViewDataSource();
}

void UserCenter_MyDiscloseController::viewWillAppear(bool animated) {
    BaseOfDravinViewController::viewWillAppear(animated);
    sdk::AppAnalytics::beginLogPageView(className());
}

void UserCenter_MyDiscloseController::viewWillDisappear(bool animated) {
    BaseOfDravinViewController::viewWillDisappear(animated);
    sdk::AppAnalytics::endLogPageView(className());
}

void UserCenter_MyDiscloseController::reloadTableViewDataSource() {
    publicProgress_->show(ui::Animated::Yes);
    // A count and not a flag, because a pull leaves reloading_ unset and a second pull can start
    // before the first is answered. With two under way, one answer brings it to 1 and load-more
    // stays blocked.
    if (pageNum_ == 1) ++firstPagesOnTheirWay_;
    auto user = InforResource::getPersonalInfo();
    // Without a stored user the uid is an empty string, and the request is still signed and sent.
    const std::string uid = user ? user->userId : std::string();
    request_->add_PostData(base::Value(uid), "uid");
    request_->add_PostData(base::Value(std::to_string(pageNum_)), "page");
    request_->add_PostData(base::Value(Utility::settingSign(base::Value(uid))), "sign");
    request_->setHttpIP(ServerSettings::value(ServerSettings::kNewHost), kListPath);
    request_->doPostAsyncConnnect_RequestWithType(kListRequestType);
}

void UserCenter_MyDiscloseController::doneLoadingTableViewData() {
    // Comes before the header is told, since the header's loading question is answered from
    // reloading_.
    reloading_ = false;
    refreshHeaderView_->glimRefreshScrollViewDataSourceDidFinishedLoading(*discloseTableView_);
}

// ---- replies ----

void UserCenter_MyDiscloseController::withOpt(PublicHttpNetworkRequest& request, const base::Value& info) {
    if (request.requestType() != kListRequestType) return;
    // While page 1 is on its way no other page is asked for (a pull waits
    // for a load-more through the header's is-loading question), so this is
    // the answer to one of them.
    if (firstPagesOnTheirWay_ > 0) --firstPagesOnTheirWay_;
    // Has to precede reloadData(), because the load-more cell picks its text by reloading_.
    doneLoadingTableViewData();
    publicProgress_->hide(ui::Animated::Yes);
    const base::Dictionary* data = info.findDictionary("data");
    const base::Array* list = data ? data->findArray("list") : nullptr;
    // A reply without "data" is handed on as an empty dictionary. The flag tells the model whether
    // this is page 1 or a further page, which is why pageNum_ must still be the number that was
    // requested.
    listMainModel_->takePage(data ? *data : base::Dictionary(), pageNum_ == 1);
    // A missing list and an empty one are treated alike, on further pages as well as on the first.
    if (!list || list->empty()) sdk::Toast::show(kEmptyToast);
    discloseTableView_->reloadData();
}

void UserCenter_MyDiscloseController::withOpt(PublicHttpNetworkRequest& request, const std::optional<fnd::Error>&) {
    if (request.requestType() != kListRequestType) return;
    // While page 1 is on its way no other page is asked for (a pull waits
    // for a load-more through the header's is-loading question), so this is
    // the answer to one of them.
    if (firstPagesOnTheirWay_ > 0) --firstPagesOnTheirWay_;
    // The page that failed is asked for again by the next load.
    if (reloading_ && pageNum_ > 1) {
        --pageNum_;
        nextPageGate_.pageFailed();
    }
    doneLoadingTableViewData();
    publicProgress_->hide(ui::Animated::Yes);
    sdk::Toast::show(kFailureToast);
    // Runs after reloading_ is cleared, so the row returns from the loading text to the load-more
    // text. The table is not reloaded on failure, so the row has to be updated by hand.
    showLoadMoreText();
}

// ---- table ----

long UserCenter_MyDiscloseController::numberOfRowsInSection(ui::TableView&, long) {
    // The load-more row, when shown, comes after the records: with 10 records it is row 10. The
    // cell, height and tap methods below recognise it by an index not less than the record count.
    return static_cast<long>(listMainModel_->listArray.size()) + (showsLoadMoreRow() ? 1 : 0);
}

ui::TableViewCellPtr UserCenter_MyDiscloseController::cellForRowAtIndexPath(ui::TableView& table,
                                                                            const ui::IndexPath& ip) {
    const auto& records = listMainModel_->listArray;
    if (ip.row < static_cast<long>(records.size())) {
        auto cell = std::dynamic_pointer_cast<User_myDiscloseCustomCell>(
            table.dequeueReusableCellWithIdentifier(User_myDiscloseCustomCell::kReuseIdentifier));
        // The cast yields nothing both for an empty reuse queue and for a cell of another type;
        // either way a new cell is made.
        if (!cell) cell = User_myDiscloseCustomCell::create();
        cell->setSelectionStyle(ui::CellSelectionStyle::Gray);
        cell->setInforWithDic(records[static_cast<std::size_t>(ip.row)]);
        return cell;
    }
    // Remembered so that showLoadMoreText() can find this row later without a reload.
    currentIndexPath_ = ip;
    return disclose_list::loadMoreCell(table, kOwnLoadMoreIdentifier, reloading_ ? kLoadingText : kLoadMoreText);
}

std::optional<double> UserCenter_MyDiscloseController::heightForRowAtIndexPath(ui::TableView&,
                                                                               const ui::IndexPath& ip) {
    const auto& records = listMainModel_->listArray;
    if (ip.row < static_cast<long>(records.size())) {
        return User_myDiscloseCustomCell::heightForRecord(*records[static_cast<std::size_t>(ip.row)]);
    }
    return disclose_list::kLoadMoreRowHeight;
}

void UserCenter_MyDiscloseController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    table.deselectRowAtIndexPath(ip, ui::Animated::Yes);
    const auto& records = listMainModel_->listArray;
    auto navigation = navigationController();
    // A tap on the load-more row ends here after the highlight is cleared; loading more is started
    // by scrolling.
    if (ip.row >= static_cast<long>(records.size()) || !navigation) return;
    auto detail = UserCenter_MyDiscloseDetailController::create();
    detail->setDetailCellModel(records[static_cast<std::size_t>(ip.row)]);
    navigation->pushViewController(detail, ui::Animated::Yes);
}

// ---- scrolling ----

void UserCenter_MyDiscloseController::scrollViewDidScroll(ui::ScrollView& scrollView) {
    refreshHeaderView_->glimRefreshScrollViewDidScroll(scrollView);
    // The gate is told whether there is a further page to fetch and whether anything is loading.
    // Both kinds of load count as busy, since a load-more started during a refresh would raise
    // pageNum_ before page 1 is answered.
    if (nextPageGate_.opens(scrollView, showsLoadMoreRow(), reloading_ || firstPagesOnTheirWay_ > 0)) loadMore();
}

void UserCenter_MyDiscloseController::scrollViewWillBeginDragging(ui::ScrollView&) { nextPageGate_.dragBegan(); }

void UserCenter_MyDiscloseController::scrollViewDidEndDragging(ui::ScrollView& scrollView, bool) {
    refreshHeaderView_->glimRefreshScrollViewDidEndDragging(scrollView);
}

void UserCenter_MyDiscloseController::loadMore() {
    // Set before the text is refreshed, which reads it, and pageNum_ is raised before the request,
    // which sends it. From page 2 this requests page 3.
    reloading_ = true;
    showLoadMoreText();
    ++pageNum_;
    reloadTableViewDataSource();
}

void UserCenter_MyDiscloseController::showLoadMoreText() {
    if (!currentIndexPath_) return;
    auto cell = discloseTableView_->cellForRowAtIndexPath(*currentIndexPath_);
    // The remembered path can be out of date: with 10 records the load-more row was row 10, but
    // after another page row 10 is a record. The type check keeps the text off such a cell, and
    // the null check covers a row that has no cell now.
    if (cell && !std::dynamic_pointer_cast<User_myDiscloseCustomCell>(cell)) {
        cell->textLabel()->setText(reloading_ ? kLoadingText : kLoadMoreText);
    }
}

// ---- pull to refresh ----

void UserCenter_MyDiscloseController::glimRefreshTableHeaderDidTriggerRefresh(GlimRefreshTableHeaderView&) {
    // Leaves reloading_ alone; firstPagesOnTheirWay_, raised by the call below, is what holds back
    // load-more during a refresh.
    pageNum_ = 1;
    reloadTableViewDataSource();
}

bool UserCenter_MyDiscloseController::glimRefreshTableHeaderDataSourceIsLoading(GlimRefreshTableHeaderView&) {
    // True while a load-more is under way, which makes a pull wait. Otherwise the pull would set
    // pageNum_ to 1 and the pending further page would be taken for a first one.
    return reloading_;
}

base::Date UserCenter_MyDiscloseController::glimRefreshTableHeaderDataSourceLastUpdated(GlimRefreshTableHeaderView&) {
    return rt::now();
}
