/*
 * Builds a strip of channel buttons over a row of list pages and ties the two together.
 * viewDidLoad lays out empty containers and starts getChannelList; an accepted reply reaches
 * finishRequestUpViewData, and addChannleList then makes a button and a page for each channel. A
 * button's tag is the link: tag minus 11 indexes channelsLocalArray_ and channelsListArray_, which
 * must stay in the same order. Selection goes through makeCurrent, which sets curChannelId_ and
 * tells the page to load, so a page asks for nothing until its channel is chosen.
 */
#include "app/utilities/water/ShuiWuInforViewController.h"

#include "app/kit/frame/BaseScreenBuilders.h"
#include "app/kit/frame/FrameMetrics.h"
#include "app/news/Channel.h"
#include "app/utilities/water/ShuiWuGetDataClass.h"
#include "app/utilities/water/ShuiWuInforListView.h"
#include "app/utilities/water/WaterLook.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace {

constexpr double kStripHeight = 38;
// Leaves room for an arrow at either end. On a 320-point screen the strip keeps 320 - 28 = 292
// points, exactly four buttons of 73.
constexpr double kStripInset = 14;

}  // namespace

std::shared_ptr<ShuiWuInforViewController> ShuiWuInforViewController::create() {
    return std::shared_ptr<ShuiWuInforViewController>(new ShuiWuInforViewController());
}

void ShuiWuInforViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    kit::sizeViewToScreen(*this);
    const ui::Size size = view()->bounds().size;
    iosVerFloat_ = static_cast<float>(kit::statusBarOffset());
    const double top = iosVerFloat_;
    view()->setBackgroundColor(water_look::background());
    auto back = water_look::addDetailBar(*view(), top, std::nullopt);
    back->addTarget(sharedFromThis<ShuiWuInforViewController>(), &ShuiWuInforViewController::popSuperView,
                    ui::ControlEvent::TouchUpInside);
    auto title = water_look::label(50, top, 220, kit::kBarHeight, typeNews_ == "1" ? "水务资讯" : "水务公告",
                                   ui::Font::fontWithName("Arial", 20));
    title->setName("waterTitle");
    title->setTextColor(water_look::titleBlue());
    title->setTextAlignment(ui::TextAlignment::Center);
    view()->addSubview(title);

    const double stripTop = top + kit::kBarHeight;
    auto strip = ui::View::create({0, stripTop, size.width, kStripHeight});
    strip->setName("channelStrip");
    strip->addSubview(water_look::picture(0, 0, size.width, kStripHeight, "Public-TopBlue-Bar.png"));
    upScrollView_ = ui::ScrollView::create({kStripInset, 0, size.width - 2 * kStripInset, kStripHeight});
    upScrollView_->setName("upScrollView");
    upScrollView_->setPagingEnabled(true);
    upScrollView_->setShowsHorizontalScrollIndicator(false);
    upScrollView_->setShowsVerticalScrollIndicator(false);
    // Both scroll views report to this screen, through weak references because the screen owns
    // them.
    upScrollView_->setDelegate(std::weak_ptr<ui::ScrollViewDelegate>(sharedFromThis<ShuiWuInforViewController>()));
    strip->addSubview(upScrollView_);
    buttonBackground_ = ui::ImageView::create({0, 36, kChannelWidth, 2});
    buttonBackground_->setName("underline");
    buttonBackground_->setBackgroundColor(water_look::underlineBlue());
    // There is nothing to underline until addChannleList has placed the first button.
    buttonBackground_->setHidden(true);
    upScrollView_->addSubview(buttonBackground_);
    leftArrow_ = water_look::picture(3, 14, 7, 10, "Disclose-leftarrow.png");
    // The strip starts at offset 0, with nothing on the left to scroll back to.
    leftArrow_->setHidden(true);
    strip->addSubview(leftArrow_);
    rightArrow_ = water_look::picture(size.width - 10, 14, 7, 10, "Disclose-rightArrow.png");
    strip->addSubview(rightArrow_);
    view()->addSubview(strip);

    const double pagesTop = stripTop + kStripHeight;
    auto content = ui::View::create({0, pagesTop, size.width, size.height - pagesTop});
    content->setBackgroundColor(water_look::background());
    view()->addSubview(content);
    // Laid over the content view as its sibling, so the same frame, in the coordinates of view(),
    // fits both.
    myScrollView_ = ui::ScrollView::create(content->frame());
    myScrollView_->setName("myScrollView");
    myScrollView_->setPagingEnabled(true);
    myScrollView_->setShowsHorizontalScrollIndicator(false);
    myScrollView_->setShowsVerticalScrollIndicator(false);
    myScrollView_->setDelegate(std::weak_ptr<ui::ScrollViewDelegate>(sharedFromThis<ShuiWuInforViewController>()));
    view()->addSubview(myScrollView_);
    // A view loaded again (after a memory warning) starts with no channels
    // and the first channel current; its fetch fills the new strip and pages.
    channelsLocalArray_.clear();
    curChannelId_ = kFirstChannelTag;
    // addChannleList numbers new buttons from the size of this array; left filled, it would keep
    // the first button of a rebuilt strip from getting tag 11.
    channelsListArray_.clear();
    getChannelList();
}

void ShuiWuInforViewController::popSuperView() { dismissViewControllerAnimated(ui::Animated::Yes); }

void ShuiWuInforViewController::getChannelList() {
    // The kind is copied into the worker's closure, so that thread does not read the screen's
    // members.
    water_look::request(std::weak_ptr<ShuiWuInforViewController>(sharedFromThis<ShuiWuInforViewController>()),
                        [type = typeNews_] { return reloadUpViewData(type); },
                        [](ShuiWuInforViewController& screen, const std::optional<base::Value>& reply) {
                            screen.finishRequestUpViewData(reply);
                        });
}

std::optional<base::Value> ShuiWuInforViewController::reloadUpViewData(const std::string& typeNews) {
    return ShuiWuGetDataClass().getShuiWuInfor(typeNews);
}

void ShuiWuInforViewController::finishRequestUpViewData(const std::optional<base::Value>& reply) {
    if (!isAcceptedWaterReply(reply)) return;
    const base::Value* list = reply->asDictionary()->find("list");
    if (!list || !list->isArray()) return;
    std::vector<std::shared_ptr<Channel>> fetched;
    for (const auto& element : *list->asArray()) {
        // An element that gives no channel is skipped before either array grows, so tags and pages
        // keep matching the channels.
        if (auto channel = DicElement::elementWithDic<Channel>(&element)) fetched.push_back(channel);
    }
    // Stored before the buttons are made: addChannleList ends by selecting the first channel, and
    // makeCurrent looks up its id in this array. In the other order the first page would be asked
    // with an empty id.
    channelsLocalArray_.insert(channelsLocalArray_.end(), fetched.begin(), fetched.end());
    addChannleList(fetched);
}

// Positions go on from the pages already there: the third channel has index 2, so tag 13, button x
// 146 and page x 640. A list gets its kind here but its channel id later, from makeCurrent.
void ShuiWuInforViewController::addChannleList(const std::vector<std::shared_ptr<Channel>>& channels) {
    const double pageHeight = myScrollView_->bounds().size.height;
    auto self = sharedFromThis<ShuiWuInforViewController>();
    for (const auto& channel : channels) {
        const auto index = static_cast<long>(channelsListArray_.size());
        auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
        button->setTag(kFirstChannelTag + index);
        button->setFrame({kChannelWidth * static_cast<double>(index), 0, kChannelWidth, kStripHeight});
        button->setTitle(channel->title.value_or(""), ui::ControlState::Normal);
        button->setTitleColor(ui::Color::blackColor(), ui::ControlState::Normal);
        button->titleLabel()->setFont(ui::Font::systemFontOfSize(15));
        button->addTarget(self, &ShuiWuInforViewController::switchChannel, ui::ControlEvent::TouchUpInside);
        upScrollView_->addSubview(button);

        auto list =
            ShuiWuInforListView::initWithFrame({kPageWidth * static_cast<double>(index), 0, kPageWidth, pageHeight});
        list->setTypeType(typeNews_);
        // The list keeps this weakly; the screen owns the list, so a strong reference would close
        // a cycle.
        list->setSuperControl(self);
        channelsListArray_.push_back(list);
        myScrollView_->addSubview(list);
    }
    // Counts all pages, not just the new ones: five channels give 365 points of strip and 1600 of
    // pages.
    const auto count = static_cast<double>(channelsListArray_.size());
    upScrollView_->setContentSize({kChannelWidth * count, kStripHeight});
    myScrollView_->setContentSize({kPageWidth * count, pageHeight});
    // The buttons were added after the underline and would otherwise lie over it.
    upScrollView_->bringSubviewToFront(buttonBackground_);
    // Without a channel there is no button tagged 11, and the lines below use it without a test.
    if (channelsListArray_.empty()) return;
    auto first = channelButton(kFirstChannelTag);
    buttonBackground_->setFrame({first->frame().origin.x, 36, kChannelWidth, 2});
    buttonBackground_->setHidden(false);
    firstSwitchChannel(nullptr);
}

// Tag 11 gives 0 and tag 13 gives 2. The range is not checked here; makeCurrent compares the index
// with both array sizes.
std::size_t ShuiWuInforViewController::pageIndex(long tag) {
    return static_cast<std::size_t>(tag - kFirstChannelTag);
}

// Null when the strip holds no button with the tag, as before the channels arrive.
std::shared_ptr<ui::Button> ShuiWuInforViewController::channelButton(long tag) const {
    return std::dynamic_pointer_cast<ui::Button>(upScrollView_->viewWithTag(tag));
}

// The old button is looked up before curChannelId_ changes, and its colour is set before the new
// one's, because firstSwitchChannel may pass the button that is already current.
void ShuiWuInforViewController::makeCurrent(ui::Button& button, const ui::Color& previousTitle, std::size_t index) {
    if (auto previous = channelButton(curChannelId_)) {
        previous->setBackgroundImage(nullptr, ui::ControlState::Normal);
        previous->setTitleColor(previousTitle, ui::ControlState::Normal);
    }
    button.setTitleColor(water_look::titleBlue(), ui::ControlState::Normal);
    curChannelId_ = button.tag();
    // An index past the end keeps the page chosen before; with none chosen yet, nothing is asked.
    if (index < channelsListArray_.size()) newsListView_ = channelsListArray_[index];
    if (!newsListView_) return;
    // Without a channel at the index the page falls back on the id it already holds.
    // starRequestData itself skips a page that has loaded.
    const auto channel = index < channelsLocalArray_.size() ? channelsLocalArray_[index] : nullptr;
    newsListView_->starRequestData(channel ? channel->channelId.value_or("") : newsListView_->channelID());
}

void ShuiWuInforViewController::switchChannel(ui::Button& button) {
    const double stripX = upScrollView_->contentOffset().x;
    const double visibleEnd = stripX + upScrollView_->bounds().size.width;
    if (stripX > 0) {
        leftArrow_->setHidden(false);
        if (visibleEnd < upScrollView_->contentSize().width) rightArrow_->setHidden(true);
    }
    if (button.tag() == kFirstChannelTag + 4) {
        leftArrow_->setHidden(false);
        rightArrow_->setHidden(true);
        upScrollView_->setContentOffset({kChannelWidth, 0}, ui::Animated::Yes);
    }
    const ui::Rect target = button.frame();
    // The animation gets the frame by value and the underline weakly, so it keeps no part of the
    // screen alive.
    std::weak_ptr<ui::ImageView> underline = buttonBackground_;
    ui::View::animateWithDuration(0.1, [underline, target] {
        if (auto line = underline.lock()) line->setFrame({target.origin.x, 36, target.size.width, 2});
    });
    // A tap on the current button ends here, with no colours set and nothing asked.
    if (button.tag() == curChannelId_) return;
    // A tap on the button tagged 100 shows the last page.
    makeCurrent(button, ui::Color::blackColor(),
                button.tag() == kLastPageTag ? channelsListArray_.size() - 1 : pageIndex(button.tag()));
    // Pages lie 320 points apart in tag order, so tag 13 goes to 640. scrollViewDidScroll ignores
    // this move, as it comes from the paging area.
    const double pageX = kPageWidth * static_cast<double>(button.tag() - kFirstChannelTag);
    myScrollView_->setContentOffset({pageX, 0}, ui::Animated::No);
}

void ShuiWuInforViewController::firstSwitchChannel(ui::Button* button) {
    if (button == nullptr) {
        // curChannelId_ already names this button, so makeCurrent meets it as the old and the new
        // one at once. Blue is passed as the old colour so that it stays blue throughout.
        auto current = channelButton(curChannelId_);
        if (!current) return;
        current->setTitleColor(water_look::titleBlue(), ui::ControlState::Normal);
        makeCurrent(*current, water_look::titleBlue(), pageIndex(curChannelId_));
        return;
    }
    if (button->tag() == curChannelId_) return;
    // The button losing the selection turns grey here, where switchChannel turns it black.
    makeCurrent(*button, ui::Color(0.4, 0.4, 0.4, 1), pageIndex(button->tag()));
}

void ShuiWuInforViewController::scrollViewDidScroll(ui::ScrollView& scrollView) {
    if (&scrollView != upScrollView_.get()) return;
    const bool atStart = scrollView.contentOffset().x == 0;
    leftArrow_->setHidden(atStart);
    rightArrow_->setHidden(!atStart);
}
