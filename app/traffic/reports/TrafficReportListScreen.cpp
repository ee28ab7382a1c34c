/*
 * Runs a paged table of road reports whose request, title bar, empty toast and page name come from
 * a subclass. Data goes round a loop: a page request runs on a worker thread, its reply comes back
 * to the main queue, pageArrived fills listArray_, and the table draws its rows from that list.
 * pageToken_ ties a reply to the latest load, while paging_ and isMore_ decide whether scrolling
 * asks for more. Playback goes through one shared voice player whose callbacks act on listCell_,
 * the row last started here.
 */
#include "app/traffic/reports/TrafficReportListScreen.h"

#include "app/traffic/list/TrafficVoiceListView.h"
#include "app/traffic/models/TrafficServerReply.h"
#include "app/traffic/reports/TrafficListDetailViewController.h"
#include "app/traffic/voice/TrafficPublicVoicePlayer.h"
#include "platform/base/Guard.h"
#include "platform/runloop/Clock.h"
#include "platform/runloop/Dispatch.h"
#include "platform/runloop/Thread.h"
#include "platform/sdk/analytics/AppAnalytics.h"
#include "platform/sdk/toast/Toast.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/views/View.h"

// The base builds the bar and its buttons, so it has to run before styleTitleBar touches them. The
// table must exist before reloadFirstPage, because pageArrived uses both the table and its refresh
// header.
void TrafficReportListScreen::viewDidLoad() {
    BaseOfBelvoViewController::viewDidLoad();
    leftButton_->setHidden(false);
    styleTitleBar();
    addBarLine();
    buildTable();
    weatherProgress_->show(ui::Animated::Yes);
    reloadFirstPage();
}

// The name given here must equal the one given in viewDidDisappear, so both calls take it from
// pageName().
void TrafficReportListScreen::viewDidAppear(bool animated) {
    BaseOfBelvoViewController::viewDidAppear(animated);
    sdk::AppAnalytics::beginLogPageView(pageName());
}

void TrafficReportListScreen::viewDidDisappear(bool animated) {
    BaseOfBelvoViewController::viewDidDisappear(animated);
    sdk::AppAnalytics::endLogPageView(pageName());
}

// The voice is stopped before the base handles the press, because the player is shared and would
// not end merely because this screen goes.
void TrafficReportListScreen::leftButtonPressed(ui::Button& sender) {
    TrafficPublicVoicePlayer::getInstance()->stopPlayVoice();
    BaseOfBelvoViewController::leftButtonPressed(sender);
}

void TrafficReportListScreen::addBarLine() {
    // Whatever the bar's colours, a 1-point blue line runs along its bottom.
    const ui::Rect bar = navBackView_->frame();
    // The line is placed in the coordinates of view() and not inside the bar: a bar whose bottom
    // edge is at 64 gets its line from 63 to 64. It is added after styleTitleBar.
    auto line = ui::View::create(ui::Rect(0, bar.maxY() - 1, bar.size.width, 1));
    line->setName("barLine");
    line->setBackgroundColor(ui::Color::rgb255(87, 189, 235));
    view()->addSubview(line);
}

void TrafficReportListScreen::buildTable() {
    auto self = sharedFromThis<TrafficReportListScreen>();
    const ui::Size size = baseContentView_->bounds().size;
    listTableView_ = ui::TableView::create(ui::Rect(0, 0, size.width, size.height));
    listTableView_->setName("reportTable");
    listTableView_->setBackgroundColor(ui::Color::clearColor());
    listTableView_->setSeparatorColor(ui::Color::clearColor());
    // The table belongs to this screen, so it gets only weak pointers back. Strong ones would form
    // a cycle that keeps both alive.
    listTableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
    listTableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
    baseContentView_->addSubview(listTableView_);

    // The header is as high as the table and sits wholly above the first row: in a table 400
    // points high it covers -400 to 0, so it comes into view only when the content is pulled down.
    refreshHeaderView_ = GlimRefreshNewTableHeaderView::create(ui::Rect(0, -size.height, size.width, size.height));
    refreshHeaderView_->setDelegate(std::weak_ptr<GlimRefreshNewTableHeaderDelegate>(self));
    listTableView_->addSubview(refreshHeaderView_);
}

// ---- pages ----

void TrafficReportListScreen::reloadFirstPage() {
    // This load does not come through takeScroll, so the request is reported to paging_ by hand,
    // after the restart so that it counts for the fresh run of pages.
    paging_.restart();
    paging_.requested();
    loadPage(1);
}

// Each load takes a new token, which makes the replies of all earlier loads stale. If page 3 left
// with token 5 and a pull then takes token 6, the reply carrying 5 is ignored whenever it comes.
void TrafficReportListScreen::loadPage(int page) {
    const std::uint64_t token = ++pageToken_;
    std::weak_ptr<TrafficReportListScreen> weak = sharedFromThis<TrafficReportListScreen>();
    // pageRequest(page) is evaluated here, on the main thread, as the closure is built; only the
    // resulting function runs on the worker. The weak pointer lets the screen go away while a
    // request is still under way.
    rt::Thread::detach([weak, token, request = pageRequest(page)] {
        auto reply = request();
        rt::DispatchQueue::main()->async(base::guard(
            weak,
            [token, reply = std::move(reply)](TrafficReportListScreen& self) { self.pageArrived(token, reply); }));
    });
}

// Every current reply, good or bad, first ends the waiting state and then takes one of three ways:
// no reply fails without a toast, a refused one fails with a toast, and a successful one changes
// the rows.
void TrafficReportListScreen::pageArrived(std::uint64_t token, const std::optional<base::Value>& reply) {
    // A reply overtaken by a pull is dropped: the pulled page 1 decides.
    if (token != pageToken_) return;
    weatherProgress_->hide(ui::Animated::Yes);
    // The flag falls before the header is told, so a header that asks
    // glimRefreshTableHeaderDataSourceIsLoading during the next call gets false.
    reloading_ = false;
    refreshHeaderView_->glimRefreshScrollViewDataSourceDidFinishedLoading(*listTableView_);
    if (!reply) {
        pageFailed();
        return;
    }
    if (!trafficReplySucceeded(*reply)) {
        sdk::Toast::show(kRequestFailedToast);
        pageFailed();
        return;
    }
    paging_.arrived();
    const base::Value data = trafficReplyData(*reply);
    // Page 1 replaces the rows and later pages are added behind them. Clearing waits until a good
    // reply is in hand, so a failed pull leaves the old rows on screen.
    if (paging_.page() == 1) listArray_.clear();
    for (auto& report : TrafficReport::listFrom(data.get("list"))) listArray_.push_back(std::move(report));
    // The whole list is tested, not the page: an empty page 2 behind ten rows shows no toast.
    if (listArray_.empty()) sdk::Toast::show(emptyListToast());
    // With a total of 23, ten rows give true and so do twenty; at 23 rows the test is 23 < 23 and
    // scrolling stops asking.
    isMore_ = static_cast<std::int64_t>(listArray_.size()) < data.get("total").integerValue();
    listTableView_->reloadData();
}

void TrafficReportListScreen::pageFailed() {
    // The list keeps what it shows and the same page is asked for again.
    paging_.failed();
}

void TrafficReportListScreen::scrollViewDidScroll(ui::ScrollView& scrollView) {
    if (&scrollView != listTableView_.get()) return;
    refreshHeaderView_->glimRefreshScrollViewDidScroll(scrollView);
    // takeScroll both decides and records, so a true answer must be followed by a load. Returning
    // early keeps the progress view from showing at every scroll step.
    if (!paging_.takeScroll(scrollView, isMore_)) return;
    weatherProgress_->show(ui::Animated::Yes);
    loadPage(paging_.page());
}

void TrafficReportListScreen::scrollViewDidEndDragging(ui::ScrollView& scrollView, bool) {
    refreshHeaderView_->glimRefreshScrollViewDidEndDragging(scrollView);
}

void TrafficReportListScreen::glimRefreshTableHeaderDidTriggerRefresh(GlimRefreshNewTableHeaderView&) {
    // Stopping tells nobody: the playing row is reset here.
    TrafficPublicVoicePlayer::getInstance()->stopPlayVoice();
    if (listCell_) listCell_->stopPlayVoice();
    // It stays true until the reply of the newest load arrives, since pageArrived leaves before
    // lowering it when the token is stale.
    reloading_ = true;
    reloadFirstPage();
}

bool TrafficReportListScreen::glimRefreshTableHeaderDataSourceIsLoading(GlimRefreshNewTableHeaderView&) {
    return reloading_;
}

base::Date TrafficReportListScreen::glimRefreshTableHeaderDataSourceLastUpdated(GlimRefreshNewTableHeaderView&) {
    return rt::now();
}

// ---- rows ----

long TrafficReportListScreen::numberOfRowsInSection(ui::TableView&, long) {
    return static_cast<long>(listArray_.size());
}

ui::TableViewCellPtr TrafficReportListScreen::cellForRowAtIndexPath(ui::TableView& table,
                                                                    const ui::IndexPath& indexPath) {
    // A filling replaces what the row showed before.
    auto cell = std::dynamic_pointer_cast<VoiceListCustomCell>(table.dequeueReusableCellWithIdentifier(kCellIdentifier));
    if (!cell) {
        cell = VoiceListCustomCell::create(kCellIdentifier);
        cell->setSelectionStyle(ui::CellSelectionStyle::None);
    }
    // Set on reused cells as well as new ones, and weakly, because the screen can hold a cell in
    // listCell_ and a strong pointer back would be a cycle.
    cell->setDelegate(std::weak_ptr<VoiceListCustomCellDelegate>(sharedFromThis<TrafficReportListScreen>()));
    // The row is used as an index without a check, so every change to listArray_ must be followed
    // by reloadData on the main thread before the table asks for rows again.
    cell->bulidCellInfor(listArray_[static_cast<std::size_t>(indexPath.row)]);
    return cell;
}

std::optional<double> TrafficReportListScreen::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) {
    return TrafficVoiceListView::rowHeight(listArray_[static_cast<std::size_t>(indexPath.row)]);
}

void TrafficReportListScreen::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) {
    table.deselectRowAtIndexPath(indexPath, ui::Animated::Yes);
    const std::string id = listArray_[static_cast<std::size_t>(indexPath.row)].id;
    TrafficPublicVoicePlayer::getInstance()->stopOldPlayVoice();
    // The player cancels only rows of another screen's kind: this list's
    // own playing row is reset here, or it would show playing on return.
    if (listCell_) listCell_->stopPlayVoice();
    // Without a navigation controller the tap only ends the playback.
    if (auto navigation = navigationController()) {
        auto detail = TrafficListDetailViewController::create();
        detail->setTrafficID(id);
        navigation->pushViewController(detail, ui::Animated::Yes);
    }
}

// ---- playing one report ----

void TrafficReportListScreen::startPlayTraffic(const TrafficReport& report, VoiceListCustomCell& cell) {
    // The player is shared between screens, so this screen binds its own four callbacks at every
    // start.
    auto player = TrafficPublicVoicePlayer::getInstance();
    player->bindingStopMethods(
        &TrafficReportListScreen::RoutList_StopMethods, &TrafficReportListScreen::RoutList_CompleteMethods,
        &TrafficReportListScreen::RoutList_StartMethods, &TrafficReportListScreen::RoutList_CancelMethods);
    // The old row is reset before listCell_ moves on, as the callbacks reach only the row
    // listCell_ points to. Starting the same row again skips the reset.
    if (listCell_ && listCell_.get() != &cell) listCell_->stopPlayVoice();
    listCell_ = cell.sharedFromThis<VoiceListCustomCell>();
    // A report without a recording is read out from its text.
    const bool recording = report.hasRecording();
    // A report with a recording passes its audio as an Address; one without passes its content as
    // Speech. The Caller::List mark is what RoutList_CancelMethods compares with later.
    player->startPlayVoiceWS(
        recording ? report.audio : report.content,
        recording ? TrafficPublicVoicePlayer::ContentType::Address : TrafficPublicVoicePlayer::ContentType::Speech,
        TrafficPublicVoicePlayer::Caller::List, sharedFromThis<TrafficReportListScreen>());
}

void TrafficReportListScreen::stopPlayTraffic(const TrafficReport&, VoiceListCustomCell&) {
    TrafficPublicVoicePlayer::getInstance()->stopPlayVoice();
}

// The row turns to its playing look when the player reports the start, not when startPlayTraffic
// asks for it.
void TrafficReportListScreen::RoutList_StartMethods() {
    if (listCell_) listCell_->startPlayVoice();
}

void TrafficReportListScreen::RoutList_StopMethods() {
    if (listCell_) listCell_->stopPlayVoice();
}

void TrafficReportListScreen::RoutList_CompleteMethods() {
    if (listCell_) listCell_->fisnishPlayVoice();
}

void TrafficReportListScreen::RoutList_CancelMethods() {
    // Another row of this list taking the player has stopped the old row
    // already; only another screen's start cancels it here.
    if (TrafficPublicVoicePlayer::getInstance()->getOldPlayClass() == TrafficPublicVoicePlayer::Caller::List) return;
    if (listCell_) listCell_->cancelPlayVoice();
}
