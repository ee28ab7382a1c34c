/*
 * Loads one list of recommended items, shows it as tiles on horizontally paged pages and opens the
 * item behind a tapped tile. A load runs from beginLoadingView to the screen's queue, back to the
 * main queue in itemsAnswered, and on to either news_ and initView or requestError. Pages are
 * built on demand: the one on show when the list arrives, then whichever page a swipe comes to
 * rest on. The page control's current page is the shared state that turns a tile's number into an
 * item, so scrollViewDidEndDecelerating has to update it before openTile reads it.
 */
#include "app/news/detail/reading/RecommendReading.h"

#include <array>

#include "app/account/client/GetUserCenterData.h"
#include "app/account/signin/AccountReplyValues.h"
#include "app/kit/frame/BaseScreenBuilders.h"
#include "app/kit/frame/FrameMetrics.h"
#include "app/news/News.h"
#include "app/network/CheckNetwork.h"
#include "app/network/ReachabilityManager.h"
#include "app/news/detail/NewsDetailViewController.h"
#include "app/news/detail/richmedia/RichTextNewsViewController.h"
#include "platform/base/Format.h"
#include "platform/base/Guard.h"
#include "platform/runloop/Dispatch.h"
#include "platform/runloop/OperationQueue.h"
#include "platform/sdk/analytics/AppAnalytics.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/controls/SmallControls.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/Label.h"

namespace {

// The pages start 50 points down the view. The lowest tile ends at 475 in the tall layout and at
// 405 in the short one, so on a 480-point view the tiles end at 455, one point above the page
// control, which starts at 456.
constexpr double kReadingPagesTop = 50;
constexpr double kReadingPageControlHeight = 20;
constexpr double kReadingTileLabelInset = 8;

// One tile: its place in the page on a 568-point screen and on a shorter
// one, its colour and its label's font size and line limit (0: any).
struct TileLayout {
    ui::Rect tall;
    ui::Rect shortScreen;
    ui::Color colour;
    double fontSize;
    double shortFontSize;
    long lines;
};

// The position in this table is the tile's number, and the same number picks the handler in
// tileActions. Both tables must keep one order: a layout moved alone would show one item's title
// and open another's. Frames are relative to the page's left edge; initView shifts them.
const std::array<TileLayout, RecommendReading::kTilesPerPage>& tileLayouts() {
    static const ui::Color blue = ui::Color::rgb255(41, 128, 205);
    static const ui::Color cyan = ui::Color::rgb255(22, 168, 178);
    static const ui::Color brown = ui::Color::rgb255(160, 108, 66);
    static const std::array<TileLayout, RecommendReading::kTilesPerPage> layouts = {{
        {ui::Rect(8, 4, 304, 110), ui::Rect(8, 4, 304, 88), blue, 18, 17, 3},
        {ui::Rect(8, 121, 304, 70), ui::Rect(8, 99, 304, 55), blue, 18, 18, 2},
        {ui::Rect(8, 197, 120, 190), ui::Rect(8, 160, 120, 157), cyan, 18, 18, 0},
        {ui::Rect(136, 197, 176, 100), ui::Rect(136, 160, 176, 82), cyan, 16, 16, 0},
        {ui::Rect(136, 302, 176, 85), ui::Rect(136, 247, 176, 70), cyan, 16, 16, 0},
        {ui::Rect(8, 395, 96, 80), ui::Rect(8, 325, 96, 80), brown, 13, 13, 0},
        {ui::Rect(112, 395, 96, 80), ui::Rect(112, 325, 96, 80), brown, 13, 13, 0},
        {ui::Rect(216, 395, 96, 80), ui::Rect(216, 325, 96, 80), brown, 13, 13, 0},
    }};
    return layouts;
}

// Tile k's action, in the order of the layouts.
using TileAction = void (RecommendReading::*)(ui::Button&);
// Each handler passes its own fixed number to openTile, so the order here has to match those
// numbers, 0 to 7.
const std::array<TileAction, RecommendReading::kTilesPerPage>& tileActions() {
    static const std::array<TileAction, RecommendReading::kTilesPerPage> actions = {{
        &RecommendReading::blueBtn1Action, &RecommendReading::blueBtn2Action, &RecommendReading::cyanBtn_leftAction,
        &RecommendReading::cyanBtn_right1Action, &RecommendReading::cyanBtn_right2Action,
        &RecommendReading::brownBtn_1Action, &RecommendReading::brownBtn_2Action, &RecommendReading::brownBtn_3Action,
    }};
    return actions;
}

bool isTallScreen() { return kit::screenHeight() >= 568; }

// Gives an empty string when the item is no dictionary or the key yields no text, so callers can
// use the result without a check.
std::string itemText(const base::Value& item, const char* key) {
    const base::Dictionary* fields = item.asDictionary();
    return fields ? account_reply::textOf(fields->find(key)).value_or("") : std::string();
}

}  // namespace

// The constructor is protected, which std::make_shared cannot reach, so the object is made with
// new. It must be held by a shared_ptr because the methods below call sharedFromThis.
std::shared_ptr<RecommendReading> RecommendReading::initWithNibName(const std::string&) {
    return std::shared_ptr<RecommendReading>(new RecommendReading());
}

std::string RecommendReading::tileName(long page, long number) { return base::format("tile%ld.%ld", page, number); }

// Null for a page or number out of range, and also for a page not built yet, whose vector is still
// empty. tiles_ has kPages entries from the start, so checking the page against kPages is enough.
std::shared_ptr<ui::Button> RecommendReading::tile(long page, long number) const {
    if (page < 0 || page >= kPages) return nullptr;
    const auto& tiles = tiles_[static_cast<std::size_t>(page)];
    if (number < 0 || static_cast<std::size_t>(number) >= tiles.size()) return nullptr;
    return tiles[static_cast<std::size_t>(number)];
}

void RecommendReading::viewDidLoad() {
    kit::BaseScreen::viewDidLoad();
    kit::adoptStatusBarOffset(*this);
    account_frame::extendUnderStatusBar(*view());
    view()->setBackgroundColor(ui::Color::whiteColor());
    auto self = sharedFromThis<RecommendReading>();
    // The panel and the queue come before the network check because beginLoadingView and
    // requestError use both without testing for null.
    progress_ = ProgressPanel::initWithDiscloseView(view());
    operationQueue_ = rt::OperationQueue::create();
    operationQueue_->setMaxConcurrentOperationCount(1);

    initNavigation();
    if (auto navigation = navigationController()) navigation->setNavigationBarHidden(true);

    // Leaving here means no request is made and scrollView_ and pageControl_ stay null; initView,
    // openTile and didFinishLoadingFlickrDataWithResults test for that.
    if (!CheckNetwork::isExistenceNetwork()) {
        account_frame::showNoNetworkImage(*view(), 320);
        return;
    }
    const ui::Rect bounds = view()->bounds();
    const double width = kit::screenWidth();
    scrollView_ = ui::ScrollView::create(ui::Rect(0, kReadingPagesTop, width, bounds.maxY() - kReadingPagesTop));
    scrollView_->setName("myScrollView");
    scrollView_->setPagingEnabled(true);
    scrollView_->setShowsHorizontalScrollIndicator(false);
    // The content is three screens wide but exactly as high as the frame, so the pages move
    // sideways only.
    scrollView_->setContentSize(ui::Size(width * kPages, bounds.maxY() - kReadingPagesTop));
    scrollView_->setDelegate(std::weak_ptr<ui::ScrollViewDelegate>(self));
    view()->addSubview(scrollView_);

    pageControl_ = ui::PageControl::create(
        ui::Rect(0, bounds.maxY() - kReadingPageControlHeight - 4, width, kReadingPageControlHeight));
    pageControl_->setName("myPageControl");
    pageControl_->setNumberOfPages(kPages);
    pageControl_->setCurrentPage(0);
    pageControl_->setCurrentPageIndicatorTintColor(kit::houseBlue());
    pageControl_->setPageIndicatorTintColor(ui::Color::grey255(210));
    view()->addSubview(pageControl_);

    // Added after the scroll view and the page control so that the busy panel lies above them, and
    // before the load starts, which shows it.
    view()->addSubview(progress_);
    beginLoadingView();
}

// Begins the page view under className(); viewWillDisappear ends it under the same name, so the
// two calls must keep using one string.
void RecommendReading::viewWillAppear(bool animated) {
    kit::BaseScreen::viewWillAppear(animated);
    sdk::AppAnalytics::beginLogPageView(className());
}

void RecommendReading::viewWillDisappear(bool animated) {
    kit::BaseScreen::viewWillDisappear(animated);
    sdk::AppAnalytics::endLogPageView(className());
}

void RecommendReading::initNavigation() {
    auto back = account_frame::buildExtendedTitleBar(*view(), kTitle);
    back->addTarget(sharedFromThis<RecommendReading>(), &RecommendReading::popSuperView,
                    ui::ControlEvent::TouchUpInside);
}

// ---- loading ----

void RecommendReading::beginLoadingView() {
    // The panel is shown before the reachability test because both ways out, requestError and
    // didFinishLoadingFlickrDataWithResults, hide it again.
    progress_->setLabelText(kit::kLoadingText);
    progress_->show(ui::Animated::Yes);
    if (!ReachabilityManager::sharedInstance()->status()) {
        requestError(kUnreachableMessage);
        return;
    }
    std::weak_ptr<RecommendReading> weak = sharedFromThis<RecommendReading>();
    operationQueue_->addOperationWithBlock([weak] { synchronousLoadFlickrData(weak); });
}

void RecommendReading::synchronousLoadFlickrData(const std::weak_ptr<RecommendReading>& screen) {
    // This call blocks the queue's thread until the reply is there. Nothing of the screen is
    // touched here; the reply moves into the block, and the guard runs it only if the screen still
    // exists.
    auto reply = GetUserCenterData().getMcenterPushGetnews();
    rt::DispatchQueue::main()->async(
        base::guard(screen, [reply = std::move(reply)](RecommendReading& self) { self.itemsAnswered(reply); }));
}

void RecommendReading::itemsAnswered(const std::optional<base::Dictionary>& reply) {
    // A missing reply or "errorMsg" counts as a failure, as any text does.
    if (!account_reply::succeeded(reply)) {
        requestError(kRequestFailedMessage);
        return;
    }
    // A successful reply without a "data" array counts as an empty list: the tiles appear without
    // titles and no error is shown. The reply is dereferenced only after the success test above.
    const base::Array* items = reply->findArray("data");
    didFinishLoadingFlickrDataWithResults(items ? *items : base::Array());
}

void RecommendReading::didFinishLoadingFlickrDataWithResults(base::Array items) {
    // news_ is set before initView, which reads the titles from it. If the user swiped to page 1
    // while waiting, page 1 is built now, and page 0 when a swipe next rests there.
    news_ = std::move(items);
    progress_->hide(ui::Animated::Yes);
    initView(pageControl_ ? pageControl_->currentPage() : 0);
}

void RecommendReading::requestError(const std::string& message) {
    progress_->hide(ui::Animated::Yes);
    errorPanel_.show(*view(), ui::Rect(50, 180, 220, 150), kErrorTitle, message,
                     std::weak_ptr<showErrorDelegate>(sharedFromThis<RecommendReading>()));
}

void RecommendReading::backToMainUI() { errorPanel_.fadeOut(); }

// ---- the tiles ----

void RecommendReading::initView(long page) {
    if (!scrollView_ || page < 0 || page >= kPages) return;
    // Earlier tiles of the page stay under the new ones.
    auto& tiles = tiles_[static_cast<std::size_t>(page)];
    // Forgets the page's previous buttons, so tile() returns the newest set.
    tiles.clear();
    auto self = sharedFromThis<RecommendReading>();
    const double pageLeft = kit::screenWidth() * static_cast<double>(page);
    const bool tall = isTallScreen();
    for (long number = 0; number < kTilesPerPage; ++number) {
        const TileLayout& layout = tileLayouts()[static_cast<std::size_t>(number)];
        ui::Rect frame = tall ? layout.tall : layout.shortScreen;
        // Moves the tile onto its page: at a width of 320, tile 3 of page 2 lands at x = 136 + 640
        // = 776.
        frame.origin.x += pageLeft;
        auto tile = ui::Button::create(frame);
        tile->setName(tileName(page, number));
        tile->setTag(number);
        tile->setBackgroundColor(layout.colour);
        tile->addTarget(self, tileActions()[static_cast<std::size_t>(number)], ui::ControlEvent::TouchUpInside);

        // With 20 items, page 2 starts at index 16, so its tiles 0 to 3 carry titles and tiles 4
        // to 7 are blank.
        const std::size_t index = static_cast<std::size_t>(page * kTilesPerPage + number);
        auto label = ui::Label::create(ui::Rect(kReadingTileLabelInset, kReadingTileLabelInset,
                                                frame.size.width - 2 * kReadingTileLabelInset,
                                                frame.size.height - 2 * kReadingTileLabelInset));
        label->setName("title");
        label->setBackgroundColor(ui::Color::clearColor());
        label->setTextColor(ui::Color::whiteColor());
        label->setTextAlignment(ui::TextAlignment::Center);
        label->setFont(ui::Font::systemFontOfSize(tall ? layout.fontSize : layout.shortFontSize));
        label->setNumberOfLines(layout.lines);
        // The label covers most of the button, so it lets touches through; otherwise taps on the
        // title would not reach the tile's action.
        label->setUserInteractionEnabled(false);
        label->setText(index < news_.size() ? itemText(news_[index], "title") : std::string());
        tile->addSubview(label);
        scrollView_->addSubview(tile);
        tiles.push_back(std::move(tile));
    }
}

void RecommendReading::blueBtn1Action(ui::Button&) { openTile(0); }
void RecommendReading::blueBtn2Action(ui::Button&) { openTile(1); }
void RecommendReading::cyanBtn_leftAction(ui::Button&) { openTile(2); }
void RecommendReading::cyanBtn_right1Action(ui::Button&) { openTile(3); }
void RecommendReading::cyanBtn_right2Action(ui::Button&) { openTile(4); }
void RecommendReading::brownBtn_1Action(ui::Button&) { openTile(5); }
void RecommendReading::brownBtn_2Action(ui::Button&) { openTile(6); }
void RecommendReading::brownBtn_3Action(ui::Button&) { openTile(7); }

void RecommendReading::openTile(long number) {
    // The handlers know the tile's number but not its page, which is taken from the page control:
    // tile 3 on page 2 gives 2 × 8 + 3 = 19.
    const long page = pageControl_ ? pageControl_->currentPage() : 0;
    const long index = page * kTilesPerPage + number;
    // A tile past the end of a shorter list stays empty and opens nothing.
    if (index < 0 || static_cast<std::size_t>(index) >= news_.size()) return;
    gotoNewDetail(news_[static_cast<std::size_t>(index)]);
}

void RecommendReading::gotoNewDetail(const base::Value& item) {
    if (!item.isDictionary()) return;
    const std::string title = itemText(item, "title");
    const std::string newsId = itemText(item, "newsid");
    const base::Value* kind = item.asDictionary()->find("notice_type");
    // A missing "notice_type" is treated like 0 and takes the rich-media path below.
    if (kind && kind->intValue() != 0) {
        auto news = News::create();
        news->title = title;
        news->newsId = newsId;
        auto detail = NewsDetailViewController::create();
        detail->startLoadViewWithNews(std::move(news));
        presentViewController(detail, ui::Animated::Yes);
        return;
    }
    // The rich-media page can only be pushed, so without a navigation controller the tap does
    // nothing; the presented page above needs none.
    auto navigation = navigationController();
    if (!navigation) return;
    auto page = RichTextNewsViewController::initWithNibName("RichTextNewsViewController");
    page->loadNewsWithNewsID(newsId);
    page->setBackTarget(std::weak_ptr<RecommendReading>(sharedFromThis<RecommendReading>()),
                        &RecommendReading::backTolist);
    page->setTitleString(title);
    navigation->pushViewController(page, ui::Animated::Yes);
}

void RecommendReading::backTolist(RichTextNewsViewController& page) {
    // Uses the page's own navigation controller, which is null once the page has left the stack,
    // so a repeated back call then has no effect.
    if (auto stack = page.navigationController()) stack->popViewControllerAnimated(ui::Animated::Yes);
}

void RecommendReading::popSuperView() {
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(ui::Animated::Yes);
}

void RecommendReading::scrollViewDidEndDecelerating(ui::ScrollView& scrollView) {
    const double offset = scrollView.contentOffset().x;
    const double width = kit::screenWidth();
    for (long page = 0; page < kPages; ++page) {
        // Only an offset exactly on a page's left edge counts. At a width of 320, 640 selects page
        // 2, while 650 matches no page and leaves the page control and tiles as they are.
        if (offset != width * static_cast<double>(page)) continue;
        pageControl_->setCurrentPage(page);
        initView(page);
        return;
    }
}
