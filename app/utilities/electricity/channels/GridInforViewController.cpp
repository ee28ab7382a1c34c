/*
 * Shows the grid news channels as a pager whose pages are NewsListView lists. Loading the view
 * builds the bar and page areas first, because buildPager takes its frames from them, and then
 * either lays out the channels already known or requests them. The reply fills channelsLocalArray_
 * and hands it to addChannleList, which calls back into the hooks at the end for looks, pages and
 * loading. The channel list outlives an unloaded view, so a rebuilt one needs no new request.
 */
#include "app/utilities/electricity/channels/GridInforViewController.h"

#include "app/kit/frame/BaseScreenBuilders.h"
#include "app/kit/frame/FrameMetrics.h"
#include "app/news/Channel.h"
#include "app/news/screens/NewsListView.h"
#include "app/utilities/electricity/grid/ElectricityVisitStatistics.h"
#include "app/utilities/electricity/grid/GridChannel.h"
#include "platform/base/Value.h"
#include "platform/sdk/analytics/AppAnalytics.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace {

// The numbers depend on each other: 4 + 28 puts the underline at y 32, and its 2 points end at 34,
// inside the bar's content height of 35.
constexpr double kGridButtonY = 4;
constexpr double kGridButtonHeight = 28;
constexpr double kGridUnderlineY = 32;
constexpr double kGridUnderlineHeight = 2;

ui::Color gridIdleTitle() { return ui::Color::rgb255(102, 102, 102); }

std::shared_ptr<ui::Button> gridOutletButton(const char* name) {
    auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
    button->setName(name);
    return button;
}

}  // namespace

// Only a height of exactly 568 replaces the caller's layout name; other heights keep it.
std::shared_ptr<GridInforViewController> GridInforViewController::initWithNibName(std::string nibName) {
    if (kit::screenHeight() == 568) nibName = kTallNibName;
    return std::shared_ptr<GridInforViewController>(new GridInforViewController(std::move(nibName)));
}

GridInforViewController::GridInforViewController(std::string nibName)
    : ChannelPagerViewController(std::move(nibName)) {
    // Done once per object and not in viewDidLoad, where it would throw away the channels kept for
    // a rebuilt view.
    setupInternal();
}

GridInforViewController::~GridInforViewController() = default;

void GridInforViewController::viewDidLoad() {
    ChannelPagerViewController::viewDidLoad();
    kit::sizeViewToScreen(*this);
    if (kit::statusBarOverlaps()) {
        // Laid out as under an opaque status bar: y 0 is 20 points down.
        ui::Rect bounds = view()->bounds();
        bounds.origin.y = -kit::statusBarOffset();
        view()->setBounds(bounds);
    }
    view()->setBackgroundColor(ui::Color::rgb255(248, 248, 248));
    // Follows the change of bounds, since the pages' height is worked out from them, and precedes
    // buildPager, which reads the frames of both areas.
    buildOutlets();
    if (auto navigation = navigationController()) navigation->setNavigationBarHidden(true);
    initNavigationView();

    // Starts under the first button, exactly where underlineFrame would put it, as the first
    // highlighting does not move it.
    auto underline = ui::ImageView::create({0, kGridUnderlineY, kChannelWidth, kGridUnderlineHeight});
    underline->setBackgroundColor(kit::houseBlue());
    buildPager(channelListView_->frame(), contentView_->frame(), kArrowsY, std::move(underline));
    // Channels are known here when the view was unloaded and loaded again, or when the reply came
    // while no view was loaded.
    if (!channelsLocalArray_.empty()) {
        addKnownChannelsLater();
    } else {
        getChannelList();
    }
    reloadStatistics();
}

void GridInforViewController::reloadStatistics() {
    ElectricityVisitStatistics::send(ElectricityVisitStatistics::kGridInformationScreen);
}

// What the layout files hold: the bar area under the title bar, the pages'
// area below it to the bottom, and the two buttons no action is wired to.
void GridInforViewController::buildOutlets() {
    const ui::Rect bounds = view()->bounds();
    const double width = bounds.size.width;
    channelListView_ = ui::View::create({0, kBarAreaY, width, kBarAreaHeight});
    channelListView_->setName("channelListView");
    channelListView_->setBackgroundColor(ui::Color::whiteColor());
    view()->addSubview(channelListView_);
    const double pagesTop = kBarAreaY + kBarAreaHeight;
    // The bottom edge is taken in the view's own coordinates. With bounds starting at y -20 and
    // 568 high, it lies at 548, so the pages end at the screen's edge and not 20 points below it.
    contentView_ = ui::View::create({0, pagesTop, width, bounds.origin.y + bounds.size.height - pagesTop});
    contentView_->setName("contentView");
    view()->addSubview(contentView_);
    orderBtn_ = gridOutletButton("orderBtn");
    refreshBtn_ = gridOutletButton("refreshBtn");
    view()->addSubview(orderBtn_);
    view()->addSubview(refreshBtn_);
}

void GridInforViewController::initNavigationView() {
    const double width = kit::screenWidth();
    const double offset = kit::statusBarOffset();
    // The bar picture starts above y 0 by the status bar's height and is taller by the same
    // amount, so it also fills the strip behind the status bar. Title and back button stay below
    // that strip.
    auto bar = ui::ImageView::create({0, -offset, width, kit::kBarHeight + offset});
    bar->setName("navImage");
    bar->setImage(ui::Image::imageNamed("Public_navDetail_Image.png"));
    view()->addSubview(bar);
    // From x 50 to 270, the title is centred on a 320-point screen and leaves the first 50 points
    // to the back button.
    auto title = ui::Label::create({50, 0, 220, kit::kBarHeight});
    title->setName("gridTitle");
    title->setBackgroundColor(ui::Color::clearColor());
    title->setFont(ui::Font::fontWithName("Arial", 17));
    title->setTextColor(kit::skyBlue());
    title->setTextAlignment(ui::TextAlignment::Center);
    title->setText(kTitle);
    view()->addSubview(title);
    auto back = kit::makeBarButton("backButton", {0, 0, 50, kit::kBarHeight});
    back->setHidden(false);
    back->setImage(ui::Image::imageNamed("Public_navDetailBack_Image.png"), ui::ControlState::Normal);
    back->setImage(ui::Image::imageNamed("Public_navDetailBack_ImageON.png"), ui::ControlState::Highlighted);
    back->addTarget(sharedFromThis<GridInforViewController>(), &GridInforViewController::popSuperView,
                    ui::ControlEvent::TouchUpInside);
    view()->addSubview(back);
}

void GridInforViewController::viewWillAppear(bool animated) {
    ChannelPagerViewController::viewWillAppear(animated);
    sdk::AppAnalytics::beginLogPageView(kClassName);
}

// The page name must be the one given in viewWillAppear, so that begin and end match. When another
// screen merely covers this one, neither condition below holds and the channel call goes on.
void GridInforViewController::viewDidDisappear(bool animated) {
    ChannelPagerViewController::viewDidDisappear(animated);
    sdk::AppAnalytics::endLogPageView(kClassName);
    // Going away, the channel call is cancelled (its delegate is weak, so a
    // late reply would be dropped anyway). Not from the destructor: at exit
    // the download manager may already be gone.
    if (isBeingDismissed() || isMovingFromParentViewController()) DownloadOperation::cancelDownloadByDelegate(this);
}

// channelsLocalArray_ and newsListView_ are kept on purpose of the rebuild: the next viewDidLoad
// finds the channels, and addChannleList puts the current page back in its place.
void GridInforViewController::viewDidUnload() {
    ChannelPagerViewController::viewDidUnload();
    orderBtn_.reset();
    refreshBtn_.reset();
    contentView_.reset();
    channelListView_.reset();
    channelsListArray_.clear();
}

// The dismissal leads on to viewDidDisappear, which cancels a channel call still under way.
void GridInforViewController::popSuperView() {
    GridChannel::leaveAndReportBack();
    dismissViewControllerAnimated(ui::Animated::Yes);
}

void GridInforViewController::getChannelList() {
    // The reply handler appends to channelsLocalArray_ without clearing it, so two replies would
    // list the channels twice. Cancelling first leaves one call at a time.
    DownloadOperation::cancelDownloadByDelegate(this);
    auto operation = WSOperation::operationWithType(
        kGetNewsChannelListMethod,
        std::weak_ptr<WSOperationDelegate>(sharedFromThis<GridInforViewController>()));
    operation->doAsyncConnnect();
}

// A reply that is no dictionary, or has no "list" array, adds nothing; if the list is still empty,
// addChannleList then returns at once and the underline stays hidden.
void GridInforViewController::wsopt(WSOperation& operation, const base::Value& info) {
    if (operation.optType() != kGetNewsChannelListMethod) return;
    const base::Dictionary* reply = info.asDictionary();
    const base::Value* list = reply ? reply->find("list") : nullptr;
    if (list && list->isArray()) {
        for (const auto& element : *list->asArray()) {
            // Elements that yield no Channel are skipped, so the tags run on without gaps over
            // those that were kept.
            if (auto channel = DicElement::elementWithDic<Channel>(&element)) channelsLocalArray_.push_back(channel);
        }
    }
    addChannleList(channelsLocalArray_);
}

// A failure adds no channels; it can only lay out those known before.
bool GridInforViewController::wsopt(WSOperation& operation, const fnd::Error&) {
    if (operation.optType() == kGetNewsChannelListMethod && !channelsLocalArray_.empty()) {
        addChannleList(channelsLocalArray_);
    }
    return true;
}

// Narrows the base class's current page to its real type. The result is null before a page is
// current.
std::shared_ptr<NewsListView> GridInforViewController::newsListView() const {
    return std::dynamic_pointer_cast<NewsListView>(ChannelPagerViewController::newsListView());
}

std::shared_ptr<NewsListView> GridInforViewController::pageAt(std::size_t index) const {
    return index < channelsListArray().size() ? std::dynamic_pointer_cast<NewsListView>(channelsListArray()[index]) : nullptr;
}

ChannelPagerViewController::BarButtonLook GridInforViewController::barButtonLook() const {
    return {kGridButtonY, kGridButtonHeight, gridIdleTitle()};
}

// For the third button, at x 146 and y 4, this gives {146, 32, 73, 2}.
ui::Rect GridInforViewController::underlineFrame(const ui::Button& button) const {
    const ui::Rect frame = button.frame();
    return {frame.origin.x, frame.origin.y + kGridButtonHeight, frame.size.width, kGridUnderlineHeight};
}

// Takes the frames again, since layout comes later than buildPager, after a delay or a reply, and
// the areas may have been resized meanwhile. The inset has to match buildPager's: a 320-point area
// leaves 292, room for four buttons.
void GridInforViewController::willLayOutChannels() {
    const ui::Rect bar = channelListView_->frame();
    upScrollView_->setFrame({bar.origin.x + kBarInset, bar.origin.y, bar.size.width - 2 * kBarInset, bar.size.height});
    myScrollView_->setFrame(contentView_->frame());
}

// The list gets its controller and tag here, before startPage can ask it to load.
std::shared_ptr<ui::View> GridInforViewController::makePage(const ui::Rect& frame) {
    auto list = NewsListView::initWithFrame(frame, NewsListView::PullDown::Yes);
    list->setViewController(sharedFromThis<GridInforViewController>());
    list->setPublicTag(NewsListView::kGridChannel);
    return list;
}

void GridInforViewController::showPageButtons(bool shown) {
    orderBtn_->setHidden(!shown);
    refreshBtn_->setHidden(!shown);
}

// Shows the two buttons again in case the last page had hidden them. A channel without an id is
// loaded with an empty one.
void GridInforViewController::startPage(ui::View& page, const Channel& channel) {
    showPageButtons(true);
    if (auto* list = dynamic_cast<NewsListView*>(&page)) {
        list->updateNewsList(channel.channelId.value_or(""), NewsListView::ReOrder::No);
    }
}

// Loads by updateSubject and takes no channel, unlike the other pages.
void GridInforViewController::startLastPage(ui::View& page) {
    showPageButtons(false);
    if (auto* list = dynamic_cast<NewsListView*>(&page)) list->updateSubject();
}

void GridInforViewController::updateArrowsOnSwitch(const ui::Button& button) {
    // Read before the fifth channel's case scrolls the bar, so it describes the bar as it was when
    // the switch began.
    const bool atStart = upScrollView_->contentOffset().x == 0;
    switch (button.tag()) {
    // The first button lies at the very start, so the arrows are set for offset 0 even if the bar
    // is still at 73. After a swipe, switchChannel scrolls it back.
    case kFirstChannelTag:
        leftImage_->setHidden(true);
        rightImage_->setHidden(false);
        break;
    case kFirstChannelTag + 1:
        leftImage_->setHidden(atStart);
        rightImage_->setHidden(!atStart);
        break;
    case kFirstChannelTag + 2:
    // The third and fourth buttons fit in a 292-point bar at offset 0 as well as at 73, so at the
    // start the arrows stay as they are.
    case kFirstChannelTag + 3:
        if (!atStart) {
            leftImage_->setHidden(false);
            rightImage_->setHidden(true);
        }
        break;
    case kFifthChannelTag:
        leftImage_->setHidden(false);
        rightImage_->setHidden(true);
        scrollBarTo(kChannelWidth);
        break;
    // From the sixth channel on, the arrows change only when the bar itself scrolls.
    default:
        break;
    }
}
