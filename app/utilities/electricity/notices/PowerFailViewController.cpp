/*
 * Lists outage notices page by page for a whole city or one of its areas, and opens a tapped one
 * in the detail screen. Ordinary loads go from beginLoadingFlickrData through a serial queue to
 * pageLoaded; a pull-down goes from startLoading through a thread of its own to refreshLoaded.
 * Both capture the area before leaving the main thread and compare it with areaId_ once back
 * there, before datas_ changes. Accepted replies end in didFinishLoadingFlickrDataWithResults,
 * which resets the footer, the buttons and the progress view; a failed ordinary load ends in
 * requestError, which offers the retry button.
 */
#include "app/utilities/electricity/notices/PowerFailViewController.h"

#include <algorithm>
#include <utility>

#include "app/kit/frame/FrameMetrics.h"
#include "app/network/ReachabilityManager.h"
#include "app/network/ServerSettings.h"
#include "app/requests/MoreDataGetNetWork.h"
#include "app/utilities/electricity/grid/DetailHeader.h"
#include "app/utilities/electricity/grid/ElectricityVisitStatistics.h"
#include "app/utilities/electricity/grid/GridChannel.h"
#include "app/utilities/electricity/notices/GlobalStyle.h"
#include "app/utilities/electricity/notices/PowerFailDatailViewController.h"
#include "app/utilities/electricity/notices/SearchResultCell.h"
#include "platform/base/Format.h"
#include "platform/base/Guard.h"
#include "platform/runloop/Dispatch.h"
#include "platform/runloop/OperationQueue.h"
#include "platform/runloop/Thread.h"
#include "platform/sdk/analytics/AppAnalytics.h"
#include "platform/sdk/hud/ProgressHUD.h"
#include "platform/sdk/popover/Popover.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/controls/SmallControls.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/nib/NibRegistry.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/text/TextMetrics.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace {

constexpr double kListWidth = 320;
// The width for both measuring the places' text and laying out its label. If the two differed, the
// text would wrap into another number of lines than its row has room for.
constexpr double kAreaTextWidth = 259;
constexpr const char* kLoadingText = "正在加载...";

// Accepts any kind of value but null, so a time sent as a number still shows. A missing key or a
// null gives the empty text.
std::string noticeField(const base::Dictionary& row, std::string_view key) {
    const base::Value* value = row.find(key);
    return value && !value->isNull() ? value->stringValue() : std::string();
}

// A field shown as it is: only a text counts, any other kind reads as empty.
std::string noticeText(const base::Dictionary& row, std::string_view key) {
    const base::Value* value = row.find(key);
    const std::string* text = value ? value->asString() : nullptr;
    return text ? *text : std::string();
}

// The elements of a list as dictionaries; one that is no object stands as
// an empty dictionary (all its fields missing).
std::vector<base::Dictionary> dictionaries(const base::Array& elements) {
    // One row comes out for each element, even a malformed one, so positions are kept:
    // cellSelectedIndex uses the chooser's index directly on the area list.
    std::vector<base::Dictionary> rows;
    rows.reserve(elements.size());
    for (const base::Value& element : elements) {
        const base::Dictionary* dictionary = element.asDictionary();
        rows.push_back(dictionary ? *dictionary : base::Dictionary{});
    }
    return rows;
}

// The rows of a notice reply, when it carries a list of them (possibly empty).
std::optional<std::vector<base::Dictionary>> presentNoticeRows(const std::optional<base::Value>& reply) {
    // The key is looked up only once the reply is known to be a dictionary. No reply, another kind
    // of reply, a missing key and a value that is no list all give no result, which callers can
    // tell apart from an empty list.
    const base::Value* rows =
        reply && reply->isDictionary() ? reply->asDictionary()->find("getPowerFailMessage") : nullptr;
    if (rows == nullptr || !rows->isArray()) return std::nullopt;
    return dictionaries(*rows->asArray());
}

// The rows of a notice reply, when it has any: a page load without rows failed.
std::optional<std::vector<base::Dictionary>> noticeRows(const std::optional<base::Value>& reply) {
    // For ordinary page loads an empty list counts as a failure, so pageLoaded shows the error. A
    // pull-down uses presentNoticeRows instead, where an empty list is a valid answer that empties
    // the screen.
    auto rows = presentNoticeRows(reply);
    if (rows && rows->empty()) return std::nullopt;
    return rows;
}

// The area reply as the area list: its elements, or none when the fetch
// failed or did not answer with a list.
std::vector<base::Dictionary> areaRows(const std::optional<base::Value>& reply) {
    if (!reply || !reply->isArray()) return {};
    return dictionaries(*reply->asArray());
}

bool replyIsNext(const std::optional<base::Value>& reply) {
    // A reply that is missing, malformed or without "isNext" counts as the last page, so no
    // further page is asked for on a doubtful answer.
    const base::Value* isNext = reply && reply->isDictionary() ? reply->asDictionary()->find("isNext") : nullptr;
    return isNext != nullptr && isNext->boolValue();
}

// The decimal text of an area's "areaID" (a number or a numeric text).
std::string areaIdText(const base::Dictionary& area) {
    // Going through an integer gives the number 12 and the text "12" the same form, so the result
    // can be compared with areaId_ as a string. An area without an id reads as "0", the id that
    // stands for the whole city.
    const base::Value* id = area.find("areaID");
    return id ? std::to_string(id->integerValue()) : std::string("0");
}

}  // namespace

std::shared_ptr<PowerFailViewController> PowerFailViewController::initWithNibName(std::string nibName) {
    // On a screen 568 points high the taller layout replaces whatever name the caller passed.
    if (kit::screenHeight() == 568) nibName = "PowerFailNextViewController";
    return std::shared_ptr<PowerFailViewController>(new PowerFailViewController(std::move(nibName)));
}

void PowerFailViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    if (auto navigation = navigationController()) navigation->setNavigationBarHidden(true);
    view()->setBackgroundColor(ui::Color::rgb255(248, 248, 248));
    // Every load of the view starts over: the whole city, page 1, no rows
    // and no areas yet (a view loaded again after a memory warning too).
    areaId_ = "0";
    // The load started below appends to datas_, so rows kept from an earlier load of the view
    // would show twice.
    datas_.clear();
    areadData_.clear();
    pageIndex_ = 1;
    rsType_ = LoadKind::Ordinary;
    // The build order is also the stacking order: the backdrop goes in first, the retry button
    // after the list so that it lies above it. placeUnderStatusBar comes last because it works on
    // the views already added.
    buildSuperView();
    buildHeader();
    buildList();
    buildRetryButton();
    placeUnderStatusBar();

    progress_ = sdk::ProgressHUD::initWithView(view());
    view()->addSubview(progress_);
    operationQueue_ = rt::OperationQueue::create();
    // One operation at a time: loads finish in the order they were queued, and the request object
    // they share is used by one of them at a time.
    operationQueue_->setMaxConcurrentOperationCount(1);
    youhuiMessage_ = std::make_shared<MoreDataGetNetWork>();

    auto self = sharedFromThis<PowerFailViewController>();
    // Needs the table made in buildList. This view, the chooser and the progress view all have to
    // exist before the first load, since its end uses them, and with no network that end comes at
    // once.
    refreshView_ = RefreshView::initWithOwner(powerFailTableView_, std::weak_ptr<RefreshViewDelegate>(self));
    controller_ = showAreaTablevieController::create(ui::TableViewStyle::Plain);
    controller_->setTitle(kChooserTitle);
    controller_->setCellDelegate(std::weak_ptr<CellSelectIndexDelegate>(self));

    // Shown before the load starts, because a load without a network hides it again within the
    // call.
    progress_->show(ui::Animated::Yes);
    beginLoadingFlickrData();
    reloadStatistics();
}

void PowerFailViewController::reloadStatistics() {
    ElectricityVisitStatistics::send(ElectricityVisitStatistics::kPowerFailScreen);
}

// The screen's backdrop, under the header and the list's area.
void PowerFailViewController::buildSuperView() {
    superView_ = ui::View::create(view()->bounds());
    superView_->setName("superView");
    superView_->setBackgroundColor(ui::Color::rgb255(248, 248, 248));
    superView_->setAutoresizingMask(ui::AutoresizingMask::FlexibleWidth | ui::AutoresizingMask::FlexibleHeight);
    view()->addSubview(superView_);
}

void PowerFailViewController::buildHeader() {
    const double width = view()->bounds().size.width;
    auto self = sharedFromThis<PowerFailViewController>();

    headBg_ = ui::ImageView::create({0, 0, width, kit::kBarHeight});
    headBg_->setName("headBg");
    headBg_->setImage(ui::Image::imageNamed("Public_navDetail_Image.png"));
    view()->addSubview(headBg_);

    backButton_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    backButton_->setName("backButton");
    backButton_->setFrame({0, 0, 50, kit::kBarHeight});
    backButton_->setImage(ui::Image::imageNamed("Public_navDetailBack_Image.png"), ui::ControlState::Normal);
    backButton_->setImage(ui::Image::imageNamed("Public_navDetailBack_ImageON.png"), ui::ControlState::Highlighted);
    backButton_->addTarget(self, &PowerFailViewController::backClick, ui::ControlEvent::TouchUpInside);
    view()->addSubview(backButton_);

    selectContentLabel_ = ui::Label::create({70, 10, 170, 21});
    selectContentLabel_->setName("selectContentLabel");
    selectContentLabel_->setTextAlignment(ui::TextAlignment::Center);
    selectContentLabel_->setFont(ui::Font::boldSystemFontOfSize(17));
    selectContentLabel_->setTextColor(kit::skyBlue());
    selectContentLabel_->setBackgroundColor(ui::Color::clearColor());
    selectContentLabel_->setText(base::format("%@ ▼", ServerSettings::value(ServerSettings::kPowerFailCityName)));
    view()->addSubview(selectContentLabel_);

    // A clear button laid over the title, which is a plain label, takes the tap that opens the
    // area chooser. It is added after the label to lie on top of it. It starts disabled and is
    // enabled when a load first succeeds, as there are no areas to choose from before that.
    hiddenButton_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    hiddenButton_->setName("hiddenButton");
    hiddenButton_->setFrame({70, 0, 170, 40});
    hiddenButton_->setBackgroundColor(ui::Color::clearColor());
    hiddenButton_->setEnabled(false);
    hiddenButton_->addTarget(self, &PowerFailViewController::topCenter, ui::ControlEvent::TouchUpInside);
    view()->addSubview(hiddenButton_);
}

void PowerFailViewController::buildList() {
    const ui::Size size = view()->bounds().size;
    const double top = kit::kBarHeight;
    // Takes the room between the header bar and the bottom, less the status bar's offset by which
    // the content is moved down. The table inside is placed relative to this view, so it starts at
    // 0.
    listSuperView_ = ui::View::create({0, top, size.width, size.height - kit::statusBarOffset() - top});
    listSuperView_->setName("listSuperView");
    view()->addSubview(listSuperView_);

    powerFailTableView_ = ui::TableView::create({0, 0, kListWidth, listSuperView_->bounds().size.height});
    powerFailTableView_->setName("powerFailTableView");
    powerFailTableView_->setBackgroundColor(ui::Color::clearColor());
    auto self = sharedFromThis<PowerFailViewController>();
    powerFailTableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
    powerFailTableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
    listSuperView_->addSubview(powerFailTableView_);
}

// Under a status bar the header picture reaches up behind it and the
// content starts below it.
void PowerFailViewController::placeUnderStatusBar() { electricity::layOutUnderStatusBar(*view(), headBg_.get()); }

void PowerFailViewController::buildRetryButton() {
    const ui::Size size = view()->bounds().size;
    changeBtn_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    changeBtn_->setName("changeBtn");
    // Sits 20 points under the error label, which is 80 high and starts at (height - 80) / 2. In a
    // view 460 high the label spans 190 to 270 and the button starts at 290.
    changeBtn_->setFrame({(size.width - 100) / 2, (size.height - 80) / 2 + 100, 100, 36});
    changeBtn_->setTitleColor(ui::Color::whiteColor(), ui::ControlState::Normal);
    changeBtn_->setBackgroundColor(kit::skyBlue());
    changeBtn_->layer().setCornerRadius(6);
    // Hidden and disabled until requestError turns it into the retry button; a successful load
    // hides it again.
    changeBtn_->setHidden(true);
    changeBtn_->setEnabled(false);
    changeBtn_->addTarget(sharedFromThis<PowerFailViewController>(), &PowerFailViewController::changeClick,
                          ui::ControlEvent::TouchUpInside);
    view()->addSubview(changeBtn_);
}

// --- loading -------------------------------------------------------------------

PowerFailPage PowerFailViewController::synchronousLoadFlickrData(MoreDataGetNetWork& network, std::string areaId,
                                                                 long pageIndex, bool needAreas) {
    // Runs on the operation queue and blocks there until the replies are in. It works only with
    // what it is passed and touches no state of the screen, which belongs to the main thread. The
    // area and page go back inside the result so that pageLoaded can tell whether they are still
    // wanted.
    PowerFailPage page;
    page.areaId = std::move(areaId);
    page.pageIndex = pageIndex;
    // Row numbers start at 1 and both ends are included. The 9 goes with a page size of 10: page 1
    // asks for 1 to 10 and page 2 for 11 to 20. Another page size would need another offset here.
    const std::string startNum = std::to_string(pageIndex * kPageSize - 9);
    const std::string endNum = std::to_string(pageIndex * kPageSize);
    auto reply = network.getPowerFailMessage(page.areaId, startNum, endNum);
    // Left unset when the areas were not asked for, which tells pageLoaded to keep the list it
    // has. An area fetch that failed gives an empty list instead.
    if (needAreas) page.areas = areaRows(network.getArea(ServerSettings::value(ServerSettings::kPowerFailCityName)));
    page.rows = noticeRows(reply);
    page.isNext = replyIsNext(reply);
    return page;
}

// Starts an ordinary load for the current areaId_ and pageIndex_, so callers set both first. Only
// page 1 uses the progress view's text; a further page shows its progress in the footer.
void PowerFailViewController::beginLoadingFlickrData() {
    if (pageIndex_ == 1) progress_->setLabelText(kLoadingText);
    removeErrorLabel();
    // Checked before anything is queued, so a missing network is reported at once. requestError
    // then runs inside this call, before the caller's next line.
    if (!ReachabilityManager::sharedInstance()->status()) {
        requestError(kNoNetworkMessage);
        return;
    }
    // The load takes the area, page and pull count in force now; its rows
    // come back with them, so a reply for an area or page no longer shown,
    // or a further page of a list a pull-down has replaced, is dropped.
    std::weak_ptr<PowerFailViewController> weak = sharedFromThis<PowerFailViewController>();
    // The screen is held weakly, so a slow load does not keep it alive after it is closed, while
    // the request object is held strongly because the operation needs it to the end. The areas are
    // asked for again as long as fewer than two are known; after that the list is reused.
    operationQueue_->addOperationWithBlock([weak, network = youhuiMessage_, areaId = areaId_, pageIndex = pageIndex_,
                                            needAreas = areadData_.size() < 2, pulls = pulls_] {
        PowerFailPage page = synchronousLoadFlickrData(*network, areaId, pageIndex, needAreas);
        // Back to the main queue, where the views and the screen's fields are used.
        rt::DispatchQueue::main()->async(
            base::guard(weak, [page = std::move(page), pulls](PowerFailViewController& self) {
                self.pageLoaded(page, pulls);
            }));
    });
}

// Takes over the result of an ordinary load on the main thread. The areas are stored before the
// checks below, because they belong to the city and stay valid even when the rows are for an area
// or page no longer shown.
void PowerFailViewController::pageLoaded(PowerFailPage page, std::uint64_t pulls) {
    if (page.areas) areadData_ = std::move(*page.areas);
    if (page.areaId != areaId_ || page.pageIndex != pageIndex_) return;
    // Area and page alone can match by chance. Say page 2 is under way with pull count 0, a pull
    // raises the count to 1 and goes back to page 1, and then page 2 is asked for again: the first
    // reply matches both but still carries 0, and its rows would follow a list they were not
    // fetched for.
    if (page.pageIndex > 1 && pulls != pulls_) return;
    if (!page.rows) {
        requestError(kRequestFailedMessage);
        return;
    }
    // The rows are appended for page 1 too, so whoever starts a list over has to empty datas_
    // first, as viewDidLoad and cellSelectedIndex do.
    for (auto& row : *page.rows) datas_.push_back(std::move(row));
    hasMore_ = page.isNext;
    didFinishLoadingFlickrDataWithResults();
}

// The common end of ordinary loads and pull-downs. datas_ and hasMore_ have to be up to date
// before the call, because the footer and the rows are built from them here.
void PowerFailViewController::didFinishLoadingFlickrDataWithResults() {
    removeErrorLabel();
    progress_->hide(ui::Animated::Yes);
    hiddenButton_->setEnabled(true);
    changeBtn_->setEnabled(true);
    changeBtn_->setHidden(true);
    // The chooser gets the areas in the order of areadData_, which is what lets cellSelectedIndex
    // look up the chosen one by its index.
    controller_->setPopUpBoxDatasource(std::vector<base::Value>(areadData_.begin(), areadData_.end()));
    footerActivityIndicator(false);
    updateFooterView();
    powerFailTableView_->reloadData();
    powerFailTableView_->setHidden(false);
    // After a further page the list stays where the user was reading. Otherwise it goes back to
    // the top, but only when there is a row 0 to scroll to, and only after the reload has told the
    // table about it.
    if (loadingMore_) {
        loadingMore_ = false;
        powerFailTableView_->flashScrollIndicators();
    } else if (!datas_.empty()) {
        powerFailTableView_->scrollToRowAtIndexPath(ui::IndexPath::forRow(0, 0), ui::TableScrollPosition::Top,
                                                    ui::Animated::Yes);
    }
    // Only a pull-down has the refresh header open, so only then is it closed.
    if (rsType_ == LoadKind::PullToRefresh) stopLoading();
}

// Ends a failed load with a message and the retry button. The rows already loaded stay in datas_.
void PowerFailViewController::requestError(const std::string& message) {
    progress_->hide(ui::Animated::Yes);
    // One message at a time: loads queued together each end here.
    removeErrorLabel();
    const ui::Size size = view()->bounds().size;
    auto label = ui::Label::create({20, (size.height - 80) / 2, kit::screenWidth() - 40, 80});
    label->setTag(kErrorLabelTag);
    label->setName("errorLabel");
    label->setBackgroundColor(ui::Color::grey255(200));
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setTextColor(GlobalStyle::titleTextColor());
    label->setFont(ui::Font::boldSystemFontOfSize(20));
    label->setMinimumFontSize(10);
    label->setNumberOfLines(0);
    label->layer().setCornerRadius(10);
    label->setClipsToBounds(true);
    label->setText(message);
    view()->addSubview(label);

    changeBtn_->setHidden(false);
    changeBtn_->setEnabled(true);
    changeBtn_->setImage(ui::Image::imageNamed("public-refresh.png"), ui::ControlState::Normal);
    changeBtn_->setTitle("刷新", ui::ControlState::Normal);
    // changeClick reloads only when it finds this tag on the button.
    changeBtn_->setTag(kRetryTag);
}

void PowerFailViewController::removeErrorLabel() {
    // Finds the label by its tag, as no field holds it. Without one it does nothing, so it can be
    // called before every load.
    if (auto label = view()->viewWithTag(kErrorLabelTag)) label->removeFromSuperview();
}

void PowerFailViewController::changeClick(ui::Button& sender) {
    if (sender.tag() == kRetryTag) reload();
}

// --- pull to refresh -------------------------------------------------------------

void PowerFailViewController::refreshViewDidCallBack() { refresh(); }

void PowerFailViewController::refresh() {
    // Set before the load starts, since didFinishLoadingFlickrDataWithResults reads it to decide
    // whether to close the refresh header.
    rsType_ = LoadKind::PullToRefresh;
    startLoading();
}

void PowerFailViewController::startLoading() {
    refreshView_->startLoading();
    // The new count marks further pages still under way as belonging to the old list, and the page
    // number goes back to 1 so that the next pull up asks for page 2.
    ++pulls_;
    pageIndex_ = 1;
    std::weak_ptr<PowerFailViewController> weak = sharedFromThis<PowerFailViewController>();
    // Runs beside the operation queue, so a pull does not wait for queued loads. The area is
    // copied here on the main thread, and the screen is held weakly.
    rt::Thread::detach([weak, areaId = areaId_] { refreshLoadData(weak, areaId); });
}

void PowerFailViewController::refreshLoadData(const std::weak_ptr<PowerFailViewController>& screen,
                                              const std::string& areaId) {
    // Makes its own request object, because the shared one may be in use on the operation queue at
    // the same moment. It always asks for the first page.
    auto reply = MoreDataGetNetWork().getPowerFailMessage(areaId, "1", std::to_string(kPageSize));
    rt::DispatchQueue::main()->async(
        base::guard(screen, [areaId, reply = std::move(reply)](PowerFailViewController& self) {
            self.refreshLoaded(areaId, reply);
        }));
}

// Ends a pull-down on the main thread. Unlike pageLoaded, which appends rows, it replaces the
// whole list.
void PowerFailViewController::refreshLoaded(const std::string& areaId, std::optional<base::Value> reply) {
    if (areaId != areaId_) {
        // Another area was chosen meanwhile: its own load fills the list.
        stopLoading();
        return;
    }
    // Rows in the reply replace the list, even none; no reply leaves it.
    if (auto rows = presentNoticeRows(reply)) datas_ = std::move(*rows);
    hasMore_ = replyIsNext(reply);
    didFinishLoadingFlickrDataWithResults();
}

void PowerFailViewController::stopLoading() { refreshView_->stopLoading(); }

// --- load more -------------------------------------------------------------------

void PowerFailViewController::scrollViewDidScroll(ui::ScrollView& scrollView) {
    refreshView_->scrollViewDidScroll(scrollView);
    const double bottom = scrollView.contentOffset().y + scrollView.frame().size.height;
    // Compares the lower edge of the visible part with the end of the content. With content 900
    // high in a frame of 400, the offset has to pass 500 plus kLoadMoreDistance. Scrolling reports
    // many positions during one drag, so loadingMore_ is set before the load starts; without it
    // each report would ask for one more page.
    if (bottom > scrollView.contentSize().height + kLoadMoreDistance && hasMore_ && !loadingMore_) {
        rsType_ = LoadKind::Ordinary;
        loadingMore_ = true;
        autopagerize();
    }
}

void PowerFailViewController::scrollViewWillBeginDragging(ui::ScrollView& scrollView) {
    refreshView_->scrollViewWillBeginDragging(scrollView);
}

void PowerFailViewController::scrollViewDidEndDragging(ui::ScrollView& scrollView, bool willDecelerate) {
    refreshView_->scrollViewDidEndDragging(scrollView, willDecelerate);
}

void PowerFailViewController::autopagerize() {
    // Raised before the load, which captures the number, and pageLoaded later accepts only the
    // page that equals it.
    ++pageIndex_;
    loadNextPage();
}

void PowerFailViewController::loadNextPage() {
    footerActivityIndicator(true);
    beginLoadingFlickrData();
}

void PowerFailViewController::footerActivityIndicator(bool on) {
    // The label and the indicator are made together in autopagerizeView, so testing one covers
    // both. Before the first list with a further page there is no such footer and nothing to
    // switch.
    if (!loadLabel_) return;
    if (on) {
        loadLabel_->setText(kLoadingText);
        footerActivityIndicatorView_->startAnimating();
    } else {
        footerActivityIndicatorView_->stopAnimating();
        loadLabel_->setText("加载更多...");
    }
}

void PowerFailViewController::loadNextPageFailed(const std::string& text) {
    // The footer's label, once made; before that there is none to write in.
    if (!loadLabel_) return;
    footerActivityIndicatorView_->setFrame({30, 10, 25, 25});
    loadLabel_->setFrame({60, 12, 300, 20});
    loadLabel_->setTextAlignment(ui::TextAlignment::Left);
    loadLabel_->setText(text);
}

void PowerFailViewController::updateFooterView() {
    // Chosen anew after each accepted load, so the footer follows the latest answer about further
    // pages.
    powerFailTableView_->setTableFooterView(hasMore_ ? autopagerizeView() : noMoreData());
}

std::shared_ptr<ui::View> PowerFailViewController::autopagerizeView() {
    // Made once and reused, so loadLabel_ and the indicator keep pointing into the footer on show.
    if (autopagerizeView_) return autopagerizeView_;
    autopagerizeView_ = ui::View::create({0, 0, kListWidth, kLoadMoreDistance});
    autopagerizeView_->setName("autopagerizeView");
    footerActivityIndicatorView_ = ui::ActivityIndicatorView::create(ui::ActivityIndicatorViewStyle::Gray);
    footerActivityIndicatorView_->setHidesWhenStopped(true);
    footerActivityIndicatorView_->setFrame({100, 10, 25, 25});
    autopagerizeView_->addSubview(footerActivityIndicatorView_);
    loadLabel_ = ui::Label::create({130, 12, 100, 20});
    loadLabel_->setName("loadLabel");
    loadLabel_->setBackgroundColor(ui::Color::clearColor());
    loadLabel_->setFont(ui::Font::systemFontOfSize(15));
    loadLabel_->setTextAlignment(ui::TextAlignment::Left);
    loadLabel_->setText("上拉加载更多...");
    autopagerizeView_->addSubview(loadLabel_);
    return autopagerizeView_;
}

std::shared_ptr<ui::View> PowerFailViewController::noMoreData() {
    auto footer = ui::View::create({0, 0, kListWidth, 60});
    footer->setName("noMoreData");
    auto label = ui::Label::create({10, 5, 300, 20});
    label->setName("noMoreDataLabel");
    label->setFont(ui::Font::systemFontOfSize(15));
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setTextColor(ui::Color::rgb255(63, 41, 34));
    label->setBackgroundColor(ui::Color::clearColor());
    // With no rows at all the end-of-list text would make no sense, so the label stays blank. The
    // view is made anew each time because this depends on the current rows.
    label->setText(datas_.empty() ? "" : kEndOfListText);
    footer->addSubview(label);
    return footer;
}

// --- the area chooser ------------------------------------------------------------

void PowerFailViewController::topCenter(ui::Button& sender) {
    popover(std::static_pointer_cast<ui::View>(sender.sharedFromThis<ui::Button>()));
}

void PowerFailViewController::popover(const std::shared_ptr<ui::View>& anchor) {
    // Each opening makes a new popover around the same chooser, which therefore keeps the areas it
    // was last given.
    PF_ = sdk::PopoverController::create(controller_);
    PF_->setTint(sdk::PopoverTint::LightGray);
    PF_->setArrowDirection(sdk::kPopoverArrowAny);
    PF_->presentPopoverFromView(anchor);
}

void PowerFailViewController::dismiss() {
    // Nothing has been opened before the first tap, so there may be no popover to close.
    if (PF_) PF_->dismissPopoverAnimated(ui::Animated::Yes);
}

void PowerFailViewController::presentedNewPopoverController(sdk::PopoverController&, sdk::PopoverController& visible) {
    visible.dismissPopoverAnimated(ui::Animated::Yes);
}

void PowerFailViewController::cellSelectedIndex(long index) {
    // The index comes from the chooser's own list, so it is checked against the areas held here.
    // One out of range just closes the popover.
    if (index < 0 || static_cast<std::size_t>(index) >= areadData_.size()) {
        dismiss();
        return;
    }
    const base::Dictionary& area = areadData_[static_cast<std::size_t>(index)];
    const std::string name = noticeField(area, "areaName");
    // The entry's own id is what tells whether the choice changed; the whole
    // city's entry then asks for area "0", whatever its own id.
    const std::string ownId = areaIdText(area);
    if (ownId == areaId_) {
        dismiss();
        return;
    }
    // Keeps a retry from starting while the area changes. Either end of the load enables the
    // button again.
    changeBtn_->setEnabled(false);
    datas_.clear();
    // Set before the load, which captures it. From here on replies for the former area no longer
    // match and are dropped.
    areaId_ = name == ServerSettings::value(ServerSettings::kPowerFailWholeCityArea) ? std::string("0") : ownId;
    selectContentLabel_->setText(base::format("%@ ▼", name));
    pageIndex_ = 1;
    // The rows are already gone from datas_, but the table has not been reloaded; it stays hidden
    // until a load succeeds.
    powerFailTableView_->setHidden(true);
    progress_->show(ui::Animated::Yes);
    rsType_ = LoadKind::Ordinary;
    beginLoadingFlickrData();
    dismiss();
}

// --- rows --------------------------------------------------------------------------

double PowerFailViewController::areaTextHeight(const std::string& text) {
    // The limit of 20000 leaves the height practically free, so all lines of the text count. An
    // empty or one-line text still gets the minimum height, which keeps short rows from
    // collapsing.
    const ui::Size measured = ui::TextMetrics::sizeWithFont(text, ui::Font::systemFontOfSize(13),
                                                            ui::Size{kAreaTextWidth, 20000}, ui::LineBreakMode::WordWrap);
    return std::max(measured.height, kMinimumAreaTextHeight);
}

ui::TableViewCellPtr PowerFailViewController::cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    return createUserAroundCell(table, ip);
}

ui::TableViewCellPtr PowerFailViewController::createUserAroundCell(ui::TableView& table, const ui::IndexPath& ip) {
    // The cast also gives null when no cell is waiting for reuse, so one test covers both cases.
    auto cell = std::dynamic_pointer_cast<SearchResultCell>(
        table.dequeueReusableCellWithIdentifier(SearchResultCell::kReuseIdentifier));
    if (!cell) {
        // A new row comes out of its interface file, with this screen as owner.
        SearchResultCell::registerInterfaceFileIfNeeded();
        cell = ui::NibRegistry::loadFirst<SearchResultCell>(SearchResultCell::kInterfaceFileName, this);
        // Falls back to a cell built in code when the interface file gives none, so the code below
        // has a cell in either case.
        if (!cell) cell = SearchResultCell::create();
    }
    const base::Dictionary& row = datas_[static_cast<std::size_t>(ip.row)];
    cell->pfArea()->setText(noticeText(row, "PowerTitle"));
    cell->pfTime()->setText(base::format("停电时间：%@~%@", noticeField(row, "StartTime"), noticeField(row, "EndTime")));
    const std::string area = noticeText(row, "PowerArea");
    // A reused cell still has the frame of its former row, so the height is set anew each time. It
    // comes from areaTextHeight, as the row's height does, which keeps the label inside its row.
    cell->pfContent()->setFrame({41, 50, kAreaTextWidth, areaTextHeight(area)});
    cell->pfContent()->setText(area);
    // Clear, so that the white set in willDisplayCell shows through.
    cell->contentView()->setBackgroundColor(ui::Color::clearColor());
    auto selected = ui::View::create({0, 0, kListWidth, 49});
    selected->setBackgroundColor(ui::Color::rgb255(210, 210, 210));
    cell->setSelectedBackgroundView(selected);
    cell->setAccessoryType(ui::CellAccessoryType::DisclosureIndicator);
    return cell;
}

std::optional<double> PowerFailViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) {
    // datas_ can shrink before the table is reloaded, so a row the table still counts may be past
    // the end.
    if (ip.row < 0 || static_cast<std::size_t>(ip.row) >= datas_.size()) return std::nullopt;
    // The places' text is read with noticeText, as in the cell, so both measure the same string;
    // kRowChrome is the room for everything else in the row.
    return areaTextHeight(noticeText(datas_[static_cast<std::size_t>(ip.row)], "PowerArea")) + kRowChrome;
}

void PowerFailViewController::willDisplayCell(ui::TableView&, ui::TableViewCell& cell, const ui::IndexPath&) {
    cell.setBackgroundColor(ui::Color::whiteColor());
}

void PowerFailViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    table.deselectRowAtIndexPath(ip, ui::Animated::No);
    if (ip.row < 0 || static_cast<std::size_t>(ip.row) >= datas_.size()) return;
    auto detail = PowerFailDatailViewController::initWithNibName("PowerFailDatailViewController");
    // The detail gets its own copy of the record, so a later reload of this list does not change
    // an open notice. It is set before presenting, because the detail fills its table while its
    // view loads.
    detail->setDatas(datas_[static_cast<std::size_t>(ip.row)]);
    auto navigation = ui::NavigationController::create(detail);
    navigation->setNavigationBarHidden(true);
    presentViewController(navigation, ui::Animated::Yes);
}

// --- leaving -------------------------------------------------------------------------

void PowerFailViewController::backClick(ui::Button&) {
    GridChannel::leaveAndReportBack();
    dismissViewControllerAnimated(ui::Animated::Yes);
}

void PowerFailViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    // Paired with the end call in viewDidDisappear by the same page name.
    sdk::AppAnalytics::beginLogPageView(kClassName);
}

void PowerFailViewController::viewDidDisappear(bool animated) {
    ui::ViewController::viewDidDisappear(animated);
    sdk::AppAnalytics::endLogPageView(kClassName);
}
