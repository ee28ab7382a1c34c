#include "app/news/screens/InforViewController.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "app/kit/frame/FrameMetrics.h"
#include "app/network/CheckNetwork.h"
#include "app/network/NullSafe.h"
#include "app/network/QVHTTPRequestEngine.h"
#include "app/news/Channel.h"
#include "app/news/screens/NewsScreenSupport.h"
#include "app/news/screens/order/NewListSequence.h"
#include "app/storage/DataBase.h"
#include "app/storage/DownloadOperation.h"
#include "app/storage/GlobalStatus.h"
#include "app/storage/Resource.h"
#include "platform/base/Format.h"
#include "platform/base/Guard.h"
#include "platform/base/Text.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/runloop/Perform.h"
#include "platform/sdk/analytics/AppAnalytics.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace {

constexpr double kTitleHeight = 44;
// The bar leaves room for its left margin and the order corner.
constexpr double kBarLeft = 10;
constexpr double kBarRightRoom = 26 + 35;
constexpr double kTitleSpacing = 18;
constexpr double kBarTapDelay = 0.1;
constexpr double kHideDuration = 0.05;
constexpr double kShowDuration = 0.5;
constexpr double kUnderlineDuration = 0.05;

ui::Color titleGrey() { return ui::Color::grey255(153); }
ui::Color firstSelectionColour() { return ui::Color::rgb255(77, 188, 230); }

ui::Font titleFont() { return ui::Font::fontWithName("Helvetica", InforViewController::kTitleFontSize); }

std::shared_ptr<ui::Button> makeOutletButton(const std::string& name) {
    auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
    button->setName(name);
    return button;
}

}  // namespace

std::shared_ptr<InforViewController> InforViewController::initWithNibName(const std::string&) {
    const char* nibName = kit::screenHeight() == 568 ? kTallNibName : kNibName;
    auto screen = std::shared_ptr<InforViewController>(new InforViewController(nibName));
    screen->setupInternal();
    return screen;
}

std::shared_ptr<InforViewController> InforViewController::create() { return initWithNibName({}); }

void InforViewController::setupInternal() {
    channelsLocalArray_.clear();
    curChannelId_ = kFirstTag;
}

std::shared_ptr<InforViewController> InforViewController::self() { return sharedFromThis<InforViewController>(); }

// ---- set-up ----

void InforViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    auto root = view();
    root->setBackgroundColor(ui::Color::grey255(248));
    buildOutlets();
    const double width = kit::screenWidth();
    if (kit::statusBarOverlaps()) {
        root->setBounds(ui::Rect(0, -20, root->bounds().size.width, root->bounds().size.height));
        navBarImage_->setFrame(ui::Rect(0, -20, width, 64));
    }

    // One registration whichever load of the view this is: a view loaded
    // again (after a memory warning) rebuilds the bar once per new order.
    auto& center = fnd::NotificationCenter::defaultCenter();
    center.removeObserver(std::weak_ptr<void>(self()), kChangeNewsListNotification);
    center.addObserver(self(), &InforViewController::changeNewsList, kChangeNewsListNotification);
    if (auto navigation = navigationController()) navigation->setNavigationBarHidden(true);
    boolNow_ = true;
    differIn_ = 0;
    currentPage_ = 0;
    displaysecondeViewBool_ = true;
    pointArray_.clear();
    everyArray_.clear();

    titleLabel_ = ui::Label::create(ui::Rect((width - 44) / 2, 0, 44, kTitleHeight));
    titleLabel_->setName("titleLabel");
    titleLabel_->setBackgroundColor(ui::Color::clearColor());
    titleLabel_->setFont(ui::Font::boldSystemFontOfSize(20));
    titleLabel_->setTextColor(ui::Color::whiteColor());
    titleLabel_->setText("资讯");
    root->addSubview(titleLabel_);

    const ui::Rect strip = channelListView_->frame();
    channelListView_->setFrame(ui::Rect(strip.origin.x, strip.origin.y, width, strip.size.height));
    contentView_->setFrame(ui::Rect(0, contentView_->frame().origin.y, width, kit::screenHeight() - kTitleHeight));
    listsBottom_ = news_screens::listsBottom(*this);

    myScrollView_ = makeListsScrollView();
    root->addSubview(myScrollView_);

    upView_ = ui::View::create(ui::Rect(0, 0, width, channelListView_->frame().size.height));
    upView_->setName("upView");
    upView_->setBackgroundColor(ui::Color::clearColor());
    channelListView_->addSubview(upView_);
    upScrollView_ = makeBarScrollView();
    upView_->addSubview(upScrollView_);

    const double stripWidth = channelListView_->frame().size.width;
    auto orderCorner = ui::ImageView::create(ui::Rect(stripWidth - 72, 0, 72, kBarHeight));
    orderCorner->setName("orderCorner");
    orderCorner->setImage(ui::Image::imageNamed("Infor_order_BackImage.png"));
    upView_->addSubview(orderCorner);
    orderButton_ = makeOutletButton("orderButton");
    orderButton_->setFrame(ui::Rect(stripWidth - 50, 1, 50, kBarHeight));
    orderButton_->setImage(ui::Image::imageNamed("Infor_order_Image.png"), ui::ControlState::Normal);
    orderButton_->setImage(ui::Image::imageNamed("Infor_order_ImageOn.png"), ui::ControlState::Highlighted);
    orderButton_->addTarget(self(), &InforViewController::orderButtonPressed, ui::ControlEvent::TouchUpInside);
    orderButton_->setEnabled(false);
    upView_->addSubview(orderButton_);

    buttonBackground_ = ui::ImageView::create(ui::Rect(0, kUnderlineY, kMinimumButtonWidth, kUnderlineHeight));
    buttonBackground_->setName("buttonBackground");
    buttonBackground_->setBackgroundColor(kit::houseBlue());
    buttonBackground_->setHidden(true);
    upScrollView_->addSubview(buttonBackground_);
    leftImage_ = ui::ImageView::create(ui::Rect(0, 0, 31, kBarHeight));
    leftImage_->setName("leftImage");
    leftImage_->setImage(ui::Image::imageNamed("leftShade.png"));
    leftImage_->setHidden(true);
    upView_->addSubview(leftImage_);

    channelsListArray_.clear();
    if (channelsLocalArray_.empty()) {
        // A view loaded again while the first load's channels are on their
        // way waits for that answer: a second one would append the channels
        // again and store them twice.
        if (!channelRequestPending_) getChannelList();
        return;
    }
    // A view loaded again (after a memory warning) shows the channels it
    // holds, from the first, without asking for them again: the bar and the
    // lists of the unloaded view went with it.
    channelButtons_.clear();
    curChannelId_ = kFirstTag;
    addChannleList(channelsLocalArray_);
}

// The parts an interface file would give: the title strip with its back
// button over the channel strip, and the content area below the title.
// The strip goes first, so that it slides behind the title strip when the
// bar hides.
void InforViewController::buildOutlets() {
    auto root = view();
    const double width = kit::screenWidth();

    contentView_ = ui::View::create(ui::Rect(0, kTitleHeight, width, kit::screenHeight() - kTitleHeight));
    contentView_->setName("contentView");
    root->addSubview(contentView_);

    channelListView_ = ui::View::create(ui::Rect(0, kTitleHeight, width, kBarHeight));
    channelListView_->setName("channelListView");
    channelListView_->setBackgroundColor(ui::Color::whiteColor());
    root->addSubview(channelListView_);

    navBarImage_ = ui::ImageView::create(ui::Rect(0, 0, width, kTitleHeight));
    navBarImage_->setName("navBarImage");
    navBarImage_->setImage(ui::Image::imageNamed("Public_FirstPage_NavImage.png"));
    root->addSubview(navBarImage_);

    backButton_ = makeOutletButton("backButton");
    backButton_->setFrame(ui::Rect(0, 0, 50, kTitleHeight));
    backButton_->setImage(ui::Image::imageNamed("Public-BackBtn.png"), ui::ControlState::Normal);
    backButton_->addTarget(self(), &InforViewController::btnPressed, ui::ControlEvent::TouchUpInside);
    root->addSubview(backButton_);

    // Outlets the screen switches without a look of their own.
    orderBtn_ = makeOutletButton("orderBtn");
    refreshBtn_ = makeOutletButton("refreshBtn");
    buttonEnd_ = makeOutletButton("buttonEnd");
    buttonEnd_->setEnabled(false);
    for (const auto& button : {orderBtn_, refreshBtn_, buttonEnd_}) root->addSubview(button);
}

std::shared_ptr<ui::ScrollView> InforViewController::makeListsScrollView() {
    auto scroll = ui::ScrollView::create(listsFrame(BarHidden::No));
    scroll->setName("myScrollView");
    scroll->setPagingEnabled(true);
    scroll->setShowsHorizontalScrollIndicator(false);
    scroll->setShowsVerticalScrollIndicator(false);
    scroll->setScrollsToTop(false);
    scroll->setDelegate(self());
    scroll->setContentSize(ui::Size());
    scroll->setContentInset(ui::EdgeInsets());
    return scroll;
}

std::shared_ptr<ui::ScrollView> InforViewController::makeBarScrollView() {
    const ui::Rect strip = channelListView_->frame();
    auto bar = ui::ScrollView::create(ui::Rect(kBarLeft, 0, strip.size.width - kBarRightRoom, strip.size.height));
    bar->setName("upScrollView");
    bar->setPagingEnabled(false);
    bar->setShowsHorizontalScrollIndicator(false);
    bar->setShowsVerticalScrollIndicator(false);
    bar->setScrollsToTop(false);
    bar->setDelegate(self());
    return bar;
}

// ---- appearance ----

void InforViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    sdk::AppAnalytics::beginLogPageView(kPageName);
    // Items read in the detail turn grey.
    if (newsListView_) newsListView_->tableView()->reloadData();
}

void InforViewController::viewDidDisappear(bool animated) {
    ui::ViewController::viewDidDisappear(animated);
    sdk::AppAnalytics::endLogPageView(kPageName);
    // Not from the destructor: by then the calls no longer name this screen
    // as their delegate, so none would be found to cancel.
    if (isGoingAway()) DownloadOperation::cancelDownloadByDelegate(this);
}

// The screen sits in the section's tab bar inside a navigation stack; the
// section goes as a whole when that stack is dismissed.
bool InforViewController::isGoingAway() const {
    if (isBeingDismissed() || isMovingFromParentViewController()) return true;
    for (auto container = parentViewController(); container; container = container->parentViewController()) {
        if (container->isBeingDismissed() || container->isMovingFromParentViewController()) return true;
    }
    return false;
}

void InforViewController::viewDidUnload() {
    ui::ViewController::viewDidUnload();
    orderBtn_.reset();
    refreshBtn_.reset();
    buttonEnd_.reset();
    backButton_.reset();
    channelListView_.reset();
    contentView_.reset();
    navBarImage_.reset();
    channelsListArray_.clear();
}

// ---- channels ----

void InforViewController::getChannelList() {
    channelRequestPending_ = true;
    QVHTTPRequestEngine::getInstance()->getNewsChannelList(
        kNewsType,
        base::guard(std::weak_ptr<InforViewController>(self()),
                    [](InforViewController& screen, const QVHTTPRequestOperation::Pointer&,
                       const QVHTTPRequestOperation::ResponseObject& reply) {
                        screen.channelsReplied(reply ? &*reply : nullptr);
                    }),
        base::guard(std::weak_ptr<InforViewController>(self()),
                    [](InforViewController& screen, const QVHTTPRequestOperation::Pointer&, const fnd::Error&) {
                        screen.channelsFailed();
                    }));
}

// The server's channels in reply order; when the stored list holds the
// same set (every channel by title and id), the stored order is the user's
// and shows instead. A list of another size is stored; one of the same size
// but another set shows unstored. A reply without channels (an error reply
// has no "data") is taken as a failure: storing its empty list would drop
// every stored channel and hide their news.
void InforViewController::channelsReplied(const base::Value* reply) {
    if (!reply || !reply->asDictionary()) {
        channelRequestPending_ = false;
        return;
    }
    std::vector<std::shared_ptr<Channel>> received;
    for (const auto& element : arrayObjectForKey(*reply, "data")) {
        const base::Dictionary* record = element.asDictionary();
        if (!record) continue;
        auto channel = Channel::create();
        channel->title = stringObjectForKey(*record, "channel_name");
        channel->channelId = stringObjectForKey(*record, "channel_id");
        received.push_back(std::move(channel));
    }
    if (received.empty()) {
        channelsFailed();
        return;
    }
    channelRequestPending_ = false;
    channelsLocalArray_.insert(channelsLocalArray_.end(), received.begin(), received.end());
    const auto& database = Resource::sharedResource()->db();
    auto stored = database->channelList();
    if (stored.size() == channelsLocalArray_.size()) {
        if (Channel::sameChannelSet(stored, channelsLocalArray_)) channelsLocalArray_ = std::move(stored);
    } else {
        database->saveChannelList(channelsLocalArray_);
    }
    addChannleList(channelsLocalArray_);
    if (buttonEnd_) buttonEnd_->setEnabled(true);
}

// The request counts as on its way until the fallback has shown: loading an
// unloaded view for the no-network picture asks for no channels again.
void InforViewController::channelsFailed() {
    showStoredChannelsOrNoNetwork(kit::screenWidth());
    channelRequestPending_ = false;
}

void InforViewController::showStoredChannelsOrNoNetwork(double imageWidth) {
    for (auto& channel : Resource::sharedResource()->db()->channelList()) channelsLocalArray_.push_back(channel);
    if (!channelsLocalArray_.empty()) {
        addChannleList(channelsLocalArray_);
        return;
    }
    if (CheckNetwork::isExistenceNetwork()) return;
    auto root = view();
    noNetworkImage_ = ui::ImageView::create(ui::Rect(0, 0, imageWidth, 120));
    noNetworkImage_->setName("noNetworkImage");
    noNetworkImage_->setImage(ui::Image::imageNamed(kNoNetworkImage));
    const ui::Rect area = root->bounds();
    noNetworkImage_->setCenter(ui::Point(area.origin.x + area.size.width / 2, area.origin.y + area.size.height / 2));
    root->addSubview(noNetworkImage_);
}

double InforViewController::titleWidth(const std::string& title) {
    return ui::TextMetrics::sizeWithFont(title, titleFont(), ui::Size(1e6, 16), ui::LineBreakMode::TruncateTail).width;
}

ui::Rect InforViewController::underlineFrame(const ui::Button& button) {
    const ui::Rect frame = button.frame();
    return ui::Rect(frame.origin.x, kUnderlineY, frame.size.width, kUnderlineHeight);
}

double InforViewController::pointAt(std::size_t index) const {
    return base::text::floatValue(pointArray_.at(index));
}

double InforViewController::everyAt(std::size_t index) const {
    return base::text::floatValue(everyArray_.at(index));
}

void InforViewController::addChannleList(const std::vector<std::shared_ptr<Channel>>& channels) {
    buttonBackground_->setHidden(false);
    if (channels.empty()) return;
    moreChannelNum_ = 6;
    pointArray_.clear();
    everyArray_.clear();
    double x = 0;
    for (const auto& channel : channels) {
        const double width = titleWidth(channel->title.value_or(""));
        pointArray_.push_back(base::format("%f", width));
        everyArray_.push_back(base::format("%f", x));
        x += width + kTitleSpacing;
    }

    const double screenWidth = kit::screenWidth();
    // While the view is unloaded the parts of its interface file are gone;
    // the lists are then made without an area of their own.
    const ui::Rect content = contentView_ ? contentView_->frame() : ui::Rect();
    const double listHeight = myScrollView_->frame().size.height;
    for (std::size_t i = 0; i < channels.size(); ++i) {
        const std::string title = channels[i]->title.value_or("");
        const double width = pointAt(i);
        auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
        button->setName("channel" + std::to_string(i));
        button->setAdjustsImageWhenHighlighted(false);
        button->titleLabel()->setFont(titleFont());
        button->setTitleColor(titleGrey(), ui::ControlState::Normal);
        button->setTitle(title, ui::ControlState::Normal);
        const double buttonWidth =
            width + 20 < kMinimumButtonWidth ? kMinimumButtonWidth : width + kTitleSpacing;
        button->setFrame(ui::Rect(everyAt(i), 0, buttonWidth, kBarHeight));
        button->setTag(static_cast<long>(kFirstTag + static_cast<std::int64_t>(i)));
        button->addTarget(self(), &InforViewController::switchChannel, ui::ControlEvent::TouchUpInside);
        upScrollView_->addSubview(button);
        channelButtons_.push_back(button);
        if (i == 0) buttonBackground_->setFrame(underlineFrame(*button));

        auto list = NewsListView::initWithFrame(
            ui::Rect(content.origin.x + static_cast<double>(i) * screenWidth, 0, content.size.width, listHeight),
            NewsListView::PullDown::Yes);
        // The lists grow and shrink with the pages as the channel bar hides
        // and shows, so they always end at the section's bottom bar.
        list->setAutoresizingMask(ui::AutoresizingMask::FlexibleHeight);
        list->setName("list" + std::to_string(i));
        list->setViewController(self());
        list->setPublicTag(NewsListView::kNewsChannel);
        list->setListDelegate(self());
        list->setChannelStr(title);
        channelsListArray_.push_back(list);
        myScrollView_->addSubview(list);
    }
    const std::size_t last = channels.size() - 1;
    upScrollView_->setContentSize(ui::Size(everyAt(last) + pointAt(last) + kTitleSpacing, kBarHeight));
    myScrollView_->setContentSize(ui::Size(screenWidth * static_cast<double>(channels.size()), listHeight));
    orderButton_->setEnabled(true);
    firstSwitchChannel(nullptr);
}

void InforViewController::changeNewsList(const fnd::Notification& notification) {
    const base::Value* order = notification.userInfo.asDictionary()
                                   ? notification.userInfo.asDictionary()->find("key")
                                   : nullptr;
    const base::Array* list = order ? order->asArray() : nullptr;
    if (!list) return;
    // A view unloaded meanwhile (a memory warning under the column ordering)
    // is loaded again first, so the bar and the lists are rebuilt in it.
    view();
    std::vector<std::shared_ptr<Channel>> channels;
    for (const auto& element : *list) {
        if (auto channel = element.asObject<Channel>()) channels.push_back(std::move(channel));
    }
    channelsListArray_.clear();
    channelsLocalArray_ = channels;
    buttonBackground_->setFrame(ui::Rect(0, 35.5, kMinimumButtonWidth, kUnderlineHeight));
    Resource::sharedResource()->db()->saveChannelList(channelsLocalArray_);
    curChannelId_ = kFirstTag;

    myScrollView_->removeFromSuperview();
    myScrollView_ = makeListsScrollView();
    view()->addSubview(myScrollView_);

    upScrollView_->removeFromSuperview();
    channelButtons_.clear();
    upScrollView_ = makeBarScrollView();
    upScrollView_->setPagingEnabled(true);
    upView_->addSubview(upScrollView_);
    upScrollView_->addSubview(buttonBackground_);

    addChannleList(channelsLocalArray_);
}

// ---- selection ----

std::shared_ptr<ui::Button> InforViewController::channelButton(std::int64_t tag) const {
    const std::int64_t index = tag - kFirstTag;
    if (index < 0 || index >= static_cast<std::int64_t>(channelButtons_.size())) return nullptr;
    return channelButtons_[static_cast<std::size_t>(index)];
}

void InforViewController::firstSwitchChannel(ui::Button* button) {
    if (button) {
        if (auto old = channelButton(curChannelId_)) old->setTitleColor(ui::Color::grey255(102), ui::ControlState::Normal);
        curChannelId_ = button->tag();
    }
    if (auto selected = channelButton(curChannelId_)) {
        selected->setTitleColor(firstSelectionColour(), ui::ControlState::Normal);
    }
    selectList(curChannelId_);
}

// Channel buttons carry kFirstTag + their index, however many channels
// there are: the bar makes no subject page, so no tag stands for one.
void InforViewController::selectList(std::int64_t tag) {
    const std::int64_t index = tag - kFirstTag;
    if (orderBtn_) orderBtn_->setHidden(false);
    if (refreshBtn_) refreshBtn_->setHidden(false);
    newsListView_ = channelsListArray_[static_cast<std::size_t>(index)];
    const auto& channel = channelsLocalArray_[static_cast<std::size_t>(index)];
    newsListView_->updateNewsList(channel->channelId.value_or(""), NewsListView::ReOrder::No);
}

void InforViewController::switchChannel(ui::Button& button) {
    sdk::AppAnalytics::event(button.currentTitle().value_or(""), "新闻", "");
    if (!displaysecondeViewBool_) {
        if (newsListView_) newsListView_->setDiffMovBool(false);
        hiddenSecondeView(BarHidden::No);
    }
    const std::int64_t tag = button.tag();
    updateLeftShade(tag);

    auto underline = buttonBackground_;
    const ui::Rect target = underlineFrame(button);
    ui::View::animateWithDuration(kUnderlineDuration, [underline, target] { underline->setFrame(target); });
    buttonBackground_->setTag(static_cast<long>(tag));
    if (differIn_ == 1) scrollBarToShow(button);

    if (tag == curChannelId_) {
        differIn_ = 0;
        return;
    }
    if (auto old = channelButton(curChannelId_)) old->setTitleColor(titleGrey(), ui::ControlState::Normal);
    curChannelId_ = tag;
    button.setTitleColor(kit::houseBlue(), ui::ControlState::Normal);
    selectList(tag);

    if (differIn_ == 0) {
        boolNow_ = false;
        currentFloat_ = 0;
        const std::string title = button.currentTitle().value_or("");
        const bool last = !channelsLocalArray_.empty() && title == channelsLocalArray_.back()->title.value_or("");
        if (last && channelsLocalArray_.size() > 5) {
            upScrollView_->setContentOffset(ui::Point(static_cast<double>(tag) * 49 - 735, 0), ui::Animated::Yes);
        }
        const double screenWidth = kit::screenWidth();
        myScrollView_->scrollRectToVisible(ui::Rect(static_cast<double>(tag - kFirstTag) * screenWidth, 85, screenWidth,
                                                    contentView_->frame().size.height),
                                           ui::Animated::No);
        rt::performAfterDelay(self(), "changeboolNow", [](InforViewController& screen) { screen.changeboolNow(); },
                              kBarTapDelay);
    }
    differIn_ = 0;
}

// The shade at the left end says the bar is scrolled away from its start.
void InforViewController::updateLeftShade(std::int64_t tag) {
    const bool atStart = upScrollView_->contentOffset().x == 0;
    if (tag == kFirstTag) {
        leftImage_->setHidden(true);
    } else if ((tag == 17 && atStart) || (tag >= 16 && tag <= 20 && !atStart) || tag == 21) {
        leftImage_->setHidden(false);
    }
}

// While swiping the lists, the bar follows so that the selected button
// shows: past the right end it moves on by the title (or to the end for the
// last channel), before the left end back by it.
void InforViewController::scrollBarToShow(const ui::Button& button) {
    if (!channelListView_) return;
    const std::int64_t tag = button.tag();
    const std::size_t index = static_cast<std::size_t>(tag - kFirstTag);
    const double visible = channelListView_->frame().size.width - kBarRightRoom;
    const double titleWidth = pointAt(index);
    const double x = button.frame().origin.x;
    const double current = upScrollView_->contentOffset().x;
    const double right = x + titleWidth - current;
    std::optional<double> offset;
    if (right > visible) {
        if (tag == static_cast<std::int64_t>(channelsLocalArray_.size()) + kFirstTag - 1) {
            offset = upScrollView_->contentSize().width - visible;
        } else if (right > titleWidth + 290 + kTitleSpacing) {
            offset = everyAt(index + 1) - 296;
        } else {
            offset = current + titleWidth + kTitleSpacing;
        }
    }
    if (right < titleWidth + kTitleSpacing) {
        if (tag == kFirstTag) {
            offset = 0;
        } else if (right < -x) {
            offset = x;
        } else {
            offset = current - titleWidth - 10;
        }
    }
    if (offset) upScrollView_->setContentOffset(ui::Point(*offset, 0), ui::Animated::Yes);
}

void InforViewController::changeboolNow() {
    boolNow_ = true;
    currentFloat_ = 0;
}

void InforViewController::loadScrollViewWithPage(long page) {
    if (!boolNow_ || page == currentPage_) return;
    const std::string title = channelsLocalArray_[static_cast<std::size_t>(page)]->title.value_or("");
    for (const auto& button : channelButtons_) {
        if (button->currentTitle().value_or("") != title) continue;
        differIn_ = 1;
        switchChannel(*button);
        break;
    }
    currentPage_ = static_cast<std::int32_t>(page);
}

void InforViewController::scrollViewDidScroll(ui::ScrollView& scrollView) {
    if (&scrollView != myScrollView_.get()) return;
    const double width = scrollView.frame().size.width;
    const long page = static_cast<long>(std::floor((scrollView.contentOffset().x - width / 2) / width)) + 1;
    if (page >= 0 && page < static_cast<long>(channelsLocalArray_.size())) loadScrollViewWithPage(page);
}

void InforViewController::scrollViewDidEndDecelerating(ui::ScrollView& scrollView) {
    if (&scrollView != upScrollView_.get()) return;
    leftImage_->setHidden(scrollView.contentOffset().x == 0);
}

// ---- the bar ----

void InforViewController::hiddenSecondeView(BarHidden hide) {
    if (!channelListView_) {
        // No strip to move while the view is unloaded.
        displaysecondeViewBool_ = hide == BarHidden::No;
        return;
    }
    const double width = kit::screenWidth();
    const double barHeight = channelListView_->frame().size.height;
    const ui::Rect listsTo = listsFrame(hide);
    auto strip = channelListView_;
    auto lists = myScrollView_;
    if (hide == BarHidden::Yes) {
        displaysecondeViewBool_ = false;
        ui::View::animateWithDuration(kHideDuration, [=] {
            strip->setFrame(ui::Rect(0, 6, width, barHeight));
            lists->setFrame(listsTo);
        });
        return;
    }
    displaysecondeViewBool_ = true;
    ui::View::animateWithDuration(kShowDuration, [=] {
        strip->setFrame(ui::Rect(0, kTitleHeight, width, barHeight));
        lists->setFrame(listsTo);
    });
}

// The pages of lists run from under the channel bar (or the title, while
// the bar is hidden) down to listsBottom_.
ui::Rect InforViewController::listsFrame(BarHidden hide) const {
    if (hide == BarHidden::Yes) return ui::Rect(0, kTitleHeight, kit::screenWidth(), listsBottom_ - kTitleHeight);
    const double top = channelListView_->frame().size.height + kTitleHeight;
    return ui::Rect(0, top, contentView_->frame().size.width, listsBottom_ - top);
}

// ---- buttons ----

// The ordering screen's interface files ("NewListSequenceNext" on a
// 568-point screen, else "NewListSequence") only give its root view; the
// grid is built in code.
void InforViewController::orderButtonPressed() {
    auto screen = NewListSequence::create(kit::screenHeight() == 568 ? "NewListSequenceNext" : "NewListSequence");
    screen->setList(channelsLocalArray_);
    presentViewController(screen, ui::Animated::Yes);
}

void InforViewController::btnPressed() {
    GlobalStatus::leaveGridChannel();
    dismissViewControllerAnimated(ui::Animated::Yes);
}

// ---- the old web service ----

void InforViewController::wsopt(WSOperation& operation, const base::Value& info) {
    if (operation.optType() != kGetNewsChannelListMethod) return;
    std::vector<std::shared_ptr<Channel>> channels;
    for (const auto& element : arrayObjectForKey(info, "list")) {
        if (auto channel = DicElement::elementWithDic<Channel>(&element)) channels.push_back(std::move(channel));
    }
    Resource::sharedResource()->db()->saveChannelList(channels);
    channelsLocalArray_ = channels;
    addChannleList(channelsLocalArray_);
    if (buttonEnd_) buttonEnd_->setEnabled(true);
}

bool InforViewController::wsopt(WSOperation& operation, const fnd::Error&) {
    if (operation.optType() != kGetNewsChannelListMethod) return false;
    showStoredChannelsOrNoNetwork(320);
    return true;
}
